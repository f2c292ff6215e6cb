/*
 * Creates players' equipment, works out its values and ties it to the heroes who wear it. Equips
 * is the way to a player's pieces: its first call seeds them, and each call takes pieces off
 * heroes who no longer exist. A piece's heroId is the record of who wears it, and RefreshHero
 * rebuilds the hero's equipList and equipIds from it. So after a change to a piece's quality, star
 * or strong, Revalue must run before RefreshHero, and a change of wearer needs RefreshHero for
 * both heroes.
 */
#include "localserver/Equips.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "records/Enums.h"

namespace localserver {
namespace {

constexpr int kStarterStones = 10;

using scripts::DBUserEquip;

const scripts::DBSetupEquip& Setup(const State& state) {
    return *state.tables().setup.setupEquip;
}

// Applies the three growth factors and rounds to one decimal: 12.34 with factors 1.1, 1 and 1 is
// 13.574, which becomes 13.6.
float Grown(float value, float quality, float star, float strong) {
    return std::round(value * quality * star * strong * 10.0f) / 10.0f;
}

// Weighs the values into one number: att 10, def 5, hp 100 and speed 1, the rest 0, give 20 + 10 +
// 20 + 10 = 60. The cap of 2.0e9 keeps the cast within an int.
int PowerOf(float att, float def, float hp, float cirt, float cirtDamage, float speed, float hit,
            float dodge) {
    double power = att * 2.0 + def * 2.0 + hp * 0.2 + (cirt + cirtDamage * 0.5 + speed + hit + dodge) * 10.0;
    return static_cast<int>(std::min(std::nearbyint(power), 2.0e9));
}

// Works on the stored list directly and expects player.hero to exist and equipSeeded to be set
// already. A seed whose equipment is not in the tables is skipped.
void Seed(State& state, SavedPlayer& player, const Refs<EquipSeed>& seeds) {
    auto& pieces = player.hero->equips;
    for (const auto& seed : seeds) {
        Ref<scripts::DBEquip> equip = state.tables().Equip(seed->equipId);
        if (!equip) continue;
        Ref<DBUserEquip> piece = MakeEquip(state, player, *equip, seed->quality, seed->star, seed->strong);
        pieces.push_back(piece);
        Count(player, static_cast<int>(scripts::TaskType::获得装备));
        if (seed->wornBy == 0) continue;
        // wornBy is matched with a hero's pos, not its id, and 0 leaves the piece unworn. If two
        // seeds fill the same slot of a hero, the later one stays on.
        for (auto& hero : player.heroes) {
            if (!hero || hero->pos != seed->wornBy) continue;
            for (auto& other : pieces)
                if (other->heroId == hero->id && other->pos == piece->pos) other->heroId = 0;
            piece->heroId = hero->id;
            RefreshHero(state, player, *hero);
        }
    }
}

}  // namespace

int StrongMoney(const scripts::DBSetupEquip& setup, int level) {
    return GetPercentAddValue(setup.equipStrongMoney, setup.equipStrongMoneyAddRate, level);
}

int StrongStone(const scripts::DBSetupEquip& setup, int level) {
    return GetPercentAddValue(setup.equipStrongStone, setup.equipStrongStoneAddRate, level);
}

// Reads the need for the step from `star` to the next; there are five steps, since stars run from
// 1 to 6. With "0,1,2,3", star 1 gives 0 and star 5 gives -1. The result -1 means that no need is
// known, so callers must tell it from a need of 0.
int StarNeed(const scripts::DBSetupEquip& setup, int star) {
    if (star < 1 || star > 5) return -1;
    List<int> needs;
    if (!ParseIds(setup.equipStarNeedCount.str(), needs)) {
        // Entries may be 0, which ParseIds refuses; read them one by one.
        needs.SetEmpty();
        std::string_view text = setup.equipStarNeedCount.str();
        while (!text.empty()) {
            std::size_t comma = text.find(',');
            std::string_view part = text.substr(0, comma);
            int value = 0;
            auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
            // An unreadable entry holds its place as -1, so the later ones keep their index: in
            // "0,x,3", star 3 still gives 3.
            needs.push_back(ec == std::errc() && end == part.data() + part.size() ? value : -1);
            if (comma == std::string_view::npos) break;
            text.remove_prefix(comma + 1);
        }
    }
    if (static_cast<std::size_t>(star - 1) >= needs.size()) return -1;
    return needs[star - 1];
}

Refs<DBUserEquip>& Equips(State& state, SavedPlayer& player) {
    if (!player.hero) player.hero = std::make_shared<SavedHeroes>();
    if (!player.hero->equipSeeded) {
        // The flag must be set before Seed runs: Seed calls RefreshHero, which calls Equips again,
        // and without the flag that would recurse without end.
        player.hero->equipSeeded = 1;
        player.hero->equips.SetEmpty();
        Seed(state, player, state.veteran() ? state.tables().veteranEquips : state.tables().equips.starter);
        // Enough strengthening stones to try it at once.
        const scripts::DBProp* stone = state.tables().Prop(kStrongStonePropId);
        // Tops the stones up to the starting number: a player who has 4 gets 6 more.
        if (stone && StoneCount(player) < kStarterStones)
            GiveProp(state, player, *stone, kStarterStones - StoneCount(player));
    }
    // A piece whose hero is gone goes back to unworn, so it can be put on again.
    for (auto& piece : player.hero->equips)
        if (piece && piece->heroId != 0 && !FindHero(player, piece->heroId)) piece->heroId = 0;
    return player.hero->equips;
}

Ref<DBUserEquip> FindEquip(State& state, SavedPlayer& player, int id) {
    return WithId(Equips(state, player), id);
}

// Only builds the piece: the caller must add it to the player's list, and player.user must exist.
// Revalue comes last because it reads the quality, star and strong set here.
Ref<DBUserEquip> MakeEquip(State& state, const SavedPlayer& player, const scripts::DBEquip& equip,
                           int quality, int star, int strong) {
    auto piece = std::make_shared<DBUserEquip>();
    piece->id = state.NextEquipId();
    piece->userId = player.user->id;
    piece->equipId = equip.id;
    piece->pos = equip.pos;
    piece->quality = std::clamp(quality, 0, 4);
    piece->star = std::clamp(star, 1, 6);
    piece->strong = std::max(strong, 0);
    piece->createTime = state.clock().NowText();
    Revalue(state, *piece);
    return piece;
}

// Computes from the table's base values rather than the piece's present ones, so repeated calls
// don't compound. A piece whose equipment is not in the tables keeps its old values.
void Revalue(const State& state, DBUserEquip& piece) {
    Ref<scripts::DBEquip> equip = state.tables().Equip(piece.equipId);
    if (!equip) return;
    const auto& setup = Setup(state);
    piece.pos = equip->pos;
    const float q = 1 + setup.equipQualityAddRate / 100 * piece.quality;
    // Star 1 is the base and adds nothing, hence the - 1; quality and strong count from 0.
    const float s = 1 + setup.equipStarAddRate / 100 * (piece.star - 1);
    const float g = 1 + setup.equipStrongAddRate / 100 * piece.strong;
    auto power = [&](float strong) {
        return PowerOf(Grown(equip->att, q, s, strong), Grown(equip->def, q, s, strong),
                       Grown(equip->hp, q, s, strong), Grown(equip->cirt, q, s, strong),
                       Grown(equip->cirtDamage, q, s, strong), Grown(equip->speed, q, s, strong),
                       Grown(equip->hit, q, s, strong), Grown(equip->dodge, q, s, strong));
    };
    piece.att = Grown(equip->att, q, s, g);
    piece.def = Grown(equip->def, q, s, g);
    piece.hp = Grown(equip->hp, q, s, g);
    piece.cirt = Grown(equip->cirt, q, s, g);
    piece.cirtDamage = Grown(equip->cirtDamage, q, s, g);
    piece.speed = Grown(equip->speed, q, s, g);
    piece.hit = Grown(equip->hit, q, s, g);
    piece.dodge = Grown(equip->dodge, q, s, g);
    // The power without strengthening, which EquipHint compares so that stones spent on a worn
    // piece don't hide a better spare.
    piece.oriFightPower = power(1);
    piece.fightPower = power(g);
}

// Sets equipData on a copy, so the stored piece is left without the table's data.
Ref<DBUserEquip> Linked(const State& state, const DBUserEquip& piece) {
    auto copy = std::make_shared<DBUserEquip>(piece);
    copy->equipData = state.tables().Equip(piece.equipId);
    return copy;
}

Refs<DBUserEquip> Linked(const State& state, const Refs<DBUserEquip>& pieces) {
    Refs<DBUserEquip> out;
    out.SetEmpty();
    for (const auto& piece : pieces)
        if (piece) out.push_back(Linked(state, *piece));
    return out;
}

void RefreshHero(State& state, SavedPlayer& player, scripts::DBUserHero& hero) {
    Refs<DBUserEquip> worn;
    worn.SetEmpty();
    std::string ids;
    for (const auto& piece : Equips(state, player)) {
        if (!piece || piece->heroId != hero.id) continue;
        worn.push_back(Linked(state, *piece));
        ids += (ids.empty() ? "" : ",") + std::to_string(piece->id);
    }
    // Sorted by slot for equipList, while equipIds keeps the order of the player's list. Piece 7
    // in slot 3 and piece 9 in slot 1 give the ids "7,9" but the list 9, 7.
    std::stable_sort(worn.begin(), worn.end(), [](const auto& a, const auto& b) { return a->pos < b->pos; });
    hero.equipList = worn;
    hero.equipIds = ids;
    // The worn pieces must be set on the hero before this call, and the user's fightPower is taken
    // after it, from the refreshed hero.
    localserver::RefreshHero(state.tables(), player, hero);
    if (player.user) player.user->fightPower = LineUpPower(player);
}

Ref<scripts::DBUserHero> HeroReply(State& state, SavedPlayer& player, scripts::DBUserHero& hero) {
    RefreshHero(state, player, hero);
    return std::make_shared<scripts::DBUserHero>(hero);
}

// True if a hero with a pos above 0 has a spare piece to gain in slots 0 to 5, or if the player
// holds enough of some hero piece.
bool EquipHint(State& state, SavedPlayer& player) {
    const auto& pieces = Equips(state, player);
    for (const auto& hero : player.heroes) {
        if (!hero || hero->pos <= 0) continue;
        for (int pos = 0; pos < 6; ++pos) {
            const DBUserEquip* worn = nullptr;
            for (const auto& piece : pieces)
                if (piece->heroId == hero->id && piece->pos == pos) worn = piece.get();
            // An empty slot takes any spare for it; otherwise the spare must be strictly better. A
            // worn piece of base power 120, strengthened to 200, still gives a hint for a spare of
            // 130.
            for (const auto& piece : pieces)
                if (piece->heroId == 0 && piece->pos == pos &&
                    (!worn || piece->oriFightPower > worn->oriFightPower))
                    return true;
        }
    }
    const std::string counts = state.tables().setup.setupHero->heroPieceCounts.str();
    for (const auto& entry : player.props) {
        const scripts::DBProp* prop = entry ? state.tables().Prop(entry->propId) : nullptr;
        if (!prop || prop->piece != 1) continue;
        // With a need of 30, 29 pieces give no hint and 30 do; a need of 0 or less gives none.
        const int need = ListEntry(counts, prop->quality, 0);
        if (need > 0 && entry->count >= need) return true;
    }
    return false;
}

int StoneCount(const SavedPlayer& player) {
    for (const auto& entry : player.props)
        if (entry && entry->propId == kStrongStonePropId) return entry->count;
    return 0;
}

// Reads positive ids parted by commas: "3,7" gives 3 and 7, and an empty text gives an empty list
// and true. "3,", "3,,7", "3,0" and numbers too large for an int fail. On failure the ids read so
// far stay in the list, so check the result before using it.
bool ParseIds(std::string_view text, List<int>& ids) {
    ids.SetEmpty();
    if (text.empty()) return true;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view part = text.substr(0, comma);
        int value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || end != part.data() + part.size() || value <= 0) return false;
        ids.push_back(value);
        if (comma == std::string_view::npos) return true;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace localserver
