// Controller "equip": the equipment page's list, wearing, strengthening, star-up and smelting.

#include <algorithm>
#include <set>

#include "localserver/Equips.h"
#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

const DBSetupEquip& Setup(Call& call) {
    return *call.state().tables().setup.setupEquip;
}

Refs<DBUserHero> AllHeroes(Call& call) {
    Refs<DBUserHero> heroes;
    heroes.SetEmpty();
    for (auto& hero : call.me().heroes)
        if (hero) heroes.push_back(HeroReply(call.state(), call.me(), *hero));
    return heroes;
}

// The wearer of a piece as a reply carries it, or null for a free piece.
Ref<DBUserHero> Wearer(Call& call, const DBUserEquip& piece) {
    if (piece.heroId == 0) return nullptr;
    Ref<DBUserHero> hero = FindHero(call.me(), piece.heroId);
    return hero ? HeroReply(call.state(), call.me(), *hero) : nullptr;
}

Answer GetUserEquip(Call& call, MsgGetUserEquip& m) {
    if (call.me().heroes.empty()) GiveStartingHero(call.state(), call.me());
    m.equips = Linked(call.state(), Equips(call.state(), call.me()));
    m.heros = AllHeroes(call);
    m.stoneCount = StoneCount(call.me());
    return Ok(m);
}

// Each listed piece is taken off when the hero wears it and put on in its slot otherwise, in list
// order; a piece put on frees the one the hero wore in that slot.
Answer SetEquip(Call& call, MsgSetEquip& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    Ref<DBUserHero> hero = FindHero(me, m.userHeroId);
    if (!hero) return Refuse("没有这个武将。");
    List<int> ids;
    if (!ParseIds(m.equipIds.str(), ids) || ids.empty()) return Refuse("请选择要穿戴的装备。");
    std::set<int> seen;
    for (int id : ids) {
        Ref<DBUserEquip> piece = FindEquip(state, me, id);
        if (!piece) return Refuse("没有这件装备。");
        if (!seen.insert(id).second) return Refuse("装备重复了。");
        if (piece->heroId != 0 && piece->heroId != hero->id) return Refuse("这件装备已被其他武将穿戴。");
    }
    for (int id : ids) {
        Ref<DBUserEquip> piece = FindEquip(state, me, id);
        if (piece->heroId == hero->id) {
            piece->heroId = 0;
            continue;
        }
        for (auto& other : Equips(state, me))
            if (other->heroId == hero->id && other->pos == piece->pos) other->heroId = 0;
        piece->heroId = hero->id;
    }
    m.hero = HeroReply(state, me, *hero);
    m.equips = Linked(state, Equips(state, me));
    m.user = call.MyUser();
    return Ok(m);
}

// One level more for the piece when the level, the silver and the stones allow; the reason
// otherwise.
std::string StrongOnce(Call& call, DBUserEquip& piece) {
    DBUser& user = call.user();
    const auto& setup = Setup(call);
    if (piece.strong >= user.level) return "强化等级不能超过主公等级。";
    int money = StrongMoney(setup, piece.strong);
    int stones = StrongStone(setup, piece.strong);
    if (user.money < money) return "银币不足。";
    if (StoneCount(call.me()) < stones) return "强化石不足。";
    user.money -= money;
    // Each level counts for the tasks of strengthening and of spending silver.
    Count(call.me(), static_cast<int>(TaskType::银币消耗), money);
    Count(call.me(), static_cast<int>(TaskType::强化装备));
    TakeProp(call.me(), kStrongStonePropId, stones);
    ++piece.strong;
    Revalue(call.state(), piece);
    return {};
}

Answer StrongEquip(Call& call, MsgStrongEquip& m) {
    Ref<DBUserEquip> piece = FindEquip(call.state(), call.me(), m.userEquipId);
    if (!piece) return Refuse("没有这件装备。");
    if (std::string why = StrongOnce(call, *piece); !why.empty()) return Refuse(why);
    m.equips.SetEmpty();
    m.equips.push_back(Linked(call.state(), *piece));
    m.hero = Wearer(call, *piece);
    m.stoneCount = StoneCount(call.me());
    m.user = call.MyUser();
    return Ok(m);
}

// Strengthens the hero's pieces one level at a time, always the lowest first (by slot among
// equals), while anything can be paid.
Answer QuickStrongEquip(Call& call, MsgQuickStrongEquip& m) {
    State& state = call.state();
    Ref<DBUserHero> hero = FindHero(call.me(), m.userHeroId);
    if (!hero) return Refuse("没有这个武将。");
    Refs<DBUserEquip> worn;
    for (auto& piece : Equips(state, call.me()))
        if (piece->heroId == hero->id) worn.push_back(piece);
    if (worn.empty()) return Refuse("该武将没有穿戴装备。");
    std::set<int> changed;
    std::string why;
    std::set<int> stuck;
    while (stuck.size() < worn.size()) {
        Ref<DBUserEquip> next;
        for (auto& piece : worn)
            if (!stuck.contains(piece->id) && (!next || piece->strong < next->strong ||
                                               (piece->strong == next->strong && piece->pos < next->pos)))
                next = piece;
        std::string reason = StrongOnce(call, *next);
        if (reason.empty()) {
            changed.insert(next->id);
        } else {
            if (why.empty()) why = reason;
            stuck.insert(next->id);
        }
    }
    if (changed.empty()) return Refuse(why);
    m.equips.SetEmpty();
    for (auto& piece : worn)
        if (changed.contains(piece->id)) m.equips.push_back(Linked(state, *piece));
    m.hero = HeroReply(state, call.me(), *hero);
    m.stoneCount = StoneCount(call.me());
    m.user = call.MyUser();
    return Ok(m);
}

// `equipId` is the raised piece's own id; the materials are free pieces of the same template and
// quality with no more stars, as many as the star needs.
Answer EquipStarUp(Call& call, MsgEquipStarUp& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    Ref<DBUserEquip> piece = FindEquip(state, me, m.equipId);
    if (!piece) return Refuse("没有这件装备。");
    int need = StarNeed(Setup(call), piece->star);
    if (need < 0) return Refuse("已经到达最高星级");
    List<int> ids;
    if (!ParseIds(m.ids.str(), ids)) return Refuse("升星材料有误。");
    if (static_cast<int>(ids.size()) != need) return Refuse("升星材料不足。");
    std::set<int> seen;
    for (int id : ids) {
        Ref<DBUserEquip> material = FindEquip(state, me, id);
        if (!material || id == piece->id || !seen.insert(id).second) return Refuse("升星材料有误。");
        if (material->heroId != 0) return Refuse("穿戴中的装备不能作为升星材料。");
        if (material->equipId != piece->equipId || material->quality != piece->quality ||
            material->star > piece->star)
            return Refuse("升星材料必须是品质相同、星级不高于它的同种装备。");
    }
    auto& pieces = Equips(state, me);
    std::erase_if(pieces.vector(), [&](const auto& p) { return seen.contains(p->id); });
    ++piece->star;
    Revalue(state, *piece);
    m.equip = Linked(state, *piece);
    m.hero = Wearer(call, *piece);
    m.user = call.MyUser();
    return Ok(m);
}

// Free pieces turn into silver and strengthening stones: silver by quality and star, and back a
// share (equipSplitStoneRate percent) of the stones their strengthening took, at least one a
// quality step.
Answer SplitEquip(Call& call, MsgSplitEquip& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    const auto& setup = Setup(call);
    List<int> ids;
    if (!ParseIds(m.ids.str(), ids)) return Refuse("熔炼的装备有误。");
    if (ids.empty()) return Refuse("请放入要熔炼的装备。");
    std::set<int> seen;
    std::int64_t money = 0;
    std::int64_t stones = 0;
    for (int id : ids) {
        Ref<DBUserEquip> piece = FindEquip(state, me, id);
        if (!piece) return Refuse("没有这件装备。");
        if (!seen.insert(id).second) return Refuse("熔炼的装备重复了。");
        if (piece->heroId != 0) return Refuse("穿戴中的装备不能熔炼。");
        money += static_cast<std::int64_t>(setup.equipSplitMoney) * (piece->quality + 1) * piece->star;
        std::int64_t spent = 0;
        for (int level = 0; level < piece->strong; ++level) spent += StrongStone(setup, level);
        stones += piece->quality + 1 +
                  static_cast<std::int64_t>(std::llround(spent * setup.equipSplitStoneRate / 100));
    }
    std::erase_if(Equips(state, me).vector(), [&](const auto& p) { return seen.contains(p->id); });
    Count(me, static_cast<int>(TaskType::熔炼装备), static_cast<int>(seen.size()));
    m.items.SetEmpty();
    const auto& tables = state.tables();
    for (auto [propId, amount] : {std::pair{3, money}, std::pair{kStrongStonePropId, stones}}) {
        const DBProp* prop = tables.Prop(propId);
        if (prop && amount > 0)
            m.items.push_back(
                std::make_shared<DropItem>(GiveProp(state, me, *prop, static_cast<int>(amount))));
    }
    m.money = me.user->money;
    m.stoneCount = StoneCount(me);
    return Ok(m);
}

}  // namespace

void AddEquipHandlers(Handlers& handlers) {
    handlers.Add(GetUserEquip);
    handlers.Add(SetEquip);
    handlers.Add(StrongEquip);
    handlers.Add(QuickStrongEquip);
    handlers.Add(EquipStarUp);
    handlers.Add(SplitEquip);
}

}  // namespace localserver
