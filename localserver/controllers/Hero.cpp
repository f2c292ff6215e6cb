// Controller "hero": the roster, the line-up, level-ups, skills, stars, rebirth and dismissal.
//
// Every cost is the one the client quotes (GetPercentAddValue over the hero tuning); levels stop at
// the player's level, skill levels at the hero's. A refusal changes nothing: the state puts back
// whatever a handler touched before refusing.

#include <algorithm>
#include <set>
#include <variant>

#include "localserver/Equips.h"
#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

constexpr int kSlots = 5;

const DBSetupHero& HeroSetup(Call& call) {
    return *call.state().tables().setup.setupHero;
}

// The bag's count of every prop of this kind.
int KindCount(Call& call, ItemKind kind) {
    int count = 0;
    for (const auto& prop : call.state().tables().props.props)
        if (prop && prop->kind == static_cast<int>(kind)) count += BagCount(call.me(), prop->id);
    return count;
}

// Takes `count` props of this kind from the bag; false when there are not enough.
bool TakeKind(Call& call, ItemKind kind, int count) {
    if (KindCount(call, kind) < count) return false;
    auto& props = call.me().props;
    for (auto& entry : props) {
        if (count == 0) break;
        const DBProp* prop = entry ? call.state().tables().Prop(entry->propId) : nullptr;
        if (!prop || prop->kind != static_cast<int>(kind)) continue;
        int used = std::min(count, entry->count);
        entry->count -= used;
        count -= used;
    }
    for (auto it = props.begin(); it != props.end();)
        it = (!*it || (*it)->count <= 0) ? props.erase(it) : it + 1;
    return true;
}

const DBProp* PropOfKind(Call& call, ItemKind kind) {
    for (const auto& prop : call.state().tables().props.props)
        if (prop && prop->kind == static_cast<int>(kind)) return prop.get();
    return nullptr;
}

int Stones(Call& call) {
    return KindCount(call, ItemKind::技能石);
}
int Souls(Call& call) {
    return KindCount(call, ItemKind::将魂);
}

// The hero level that its own achievement counts.
constexpr int kLevelSixty = 60;

void Counted(Call& call, TaskType type, int amount = 1) {
    Count(call.me(), static_cast<int>(type), amount);
}

// The hero with the pieces it wears, its owner's bonds and the player's power brought up to date.
void Refreshed(Call& call, DBUserHero& hero) {
    RefreshHero(call.state(), call.me(), hero);
}

// The answer to a training step: the hero brought up to date, the player, and the skill stones left
// where the answer carries them.
template <typename Msg>
Answer Trained(Call& call, const Ref<DBUserHero>& hero, Msg& m) {
    Refreshed(call, *hero);
    m.hero = hero;
    m.user = call.MyUser();
    if constexpr (requires { m.stoneCount; }) m.stoneCount = Stones(call);
    return Ok(m);
}

// Every hero so, with the pieces of consumed heroes free again.
void RefreshedAll(Call& call) {
    for (const auto& hero : call.me().heroes)
        if (hero) RefreshHero(call.state(), call.me(), *hero);
    call.user().fightPower = LineUpPower(call.me());
}

// Material ids of a star-up or a dismissal: known, distinct, out of the line-up and not `keep`.
// Gives the heroes, or a refusal text.
std::variant<Refs<DBUserHero>, std::string> Materials(Call& call, std::string_view text, int keep) {
    auto ids = ParseIds(text);
    if (!ids) return std::string("武将编号有误。");
    Refs<DBUserHero> heroes;
    std::set<int> seen;
    for (int id : *ids) {
        if (!seen.insert(id).second) return std::string("同一名武将不能选择两次。");
        auto hero = FindHero(call.me(), id);
        if (!hero || id == keep) return std::string("武将不存在。");
        if (hero->pos > 0) return std::string("上阵的武将不能作为材料。");
        heroes.push_back(hero);
    }
    return heroes;
}

// What training cost a hero: its levels and skill levels above 1, in silver, experience and stones.
struct Spent {
    std::int64_t money = 0;
    std::int64_t exp = 0;
    int stones = 0;
};
Spent SpentOn(const DBSetupHero& setup, const DBUserHero& hero) {
    Spent s;
    for (int level = 1; level < hero.level; ++level) {
        s.money += LevelUpMoney(setup, level);
        s.exp += LevelUpExp(setup, level);
    }
    for (int skillLevel : SkillLevels(hero)) {
        for (int level = 1; level < skillLevel; ++level) s.money += SkillMoney(setup, level);
        s.stones += skillLevel - 1;
    }
    return s;
}

// Pays back what was spent, as drops; nothing is counted as earned.
void PayBack(Call& call, const Spent& s, Refs<DropItem>& drops) {
    DBUser& user = call.user();
    auto add = [&](ItemKind kind, std::int64_t amount) {
        const DBProp* prop = PropOfKind(call, kind);
        if (!prop || amount <= 0) return;
        int count = static_cast<int>(std::min<std::int64_t>(amount, 2'000'000'000));
        if (kind == ItemKind::银币)
            user.money += count;
        else if (kind == ItemKind::武将经验)
            user.heroExp += count;
        else
            GiveProp(call.state(), call.me(), *prop, count);
        drops.push_back(std::make_shared<DropItem>(MakeDrop(*prop, count)));
    };
    add(ItemKind::银币, s.money);
    add(ItemKind::武将经验, s.exp);
    add(ItemKind::技能石, s.stones);
}

// A consumed hero's pieces go back to the bag.
void Strip(DBUserHero& hero) {
    for (auto& piece : hero.equipList)
        if (piece) piece->heroId = 0;
    hero.equipList.clear();
}

void Remove(Call& call, const Refs<DBUserHero>& gone) {
    for (const auto& hero : gone) Strip(*hero);
    auto& heroes = call.me().heroes;
    for (auto it = heroes.begin(); it != heroes.end();)
        it = std::find(gone.begin(), gone.end(), *it) != gone.end() ? heroes.erase(it) : it + 1;
}

Refs<DBUserHero> Roster(Call& call) {
    Refs<DBUserHero> heroes = call.me().heroes;
    heroes.SetEmpty();
    for (const auto& hero : call.me().heroes) heroes.push_back(hero);
    return heroes;
}

Answer GetHeros(Call& call, MsgGetHeros& m) {
    SavedPlayer& me = call.me();
    if (me.heroes.empty()) GiveStartingHero(call.state(), me);
    RefreshedAll(call);
    m.heros = Roster(call);
    m.stoneCount = Stones(call);
    m.soulCount = Souls(call);
    m.userActions.SetEmpty();
    for (const auto& action : me.actions)
        if (action && action->action == static_cast<int>(UserAction::获得武将))
            m.userActions.push_back(action);
    m.yokes = call.state().tables().yokes.yokes;
    m.yokes.SetEmpty();
    for (const auto& bond : call.state().tables().yokes.yokes) m.yokes.push_back(bond);
    return Ok(m);
}

// pos 0 takes a placed hero out (never the last one) or puts a free hero into the lowest empty
// slot; pos 1 to 5 places the hero there, and a hero already standing there takes the mover's old
// place (out of the line-up when the mover came from the bench).
Answer ChangeHeroTeam(Call& call, MsgChangeHeroTeam& m) {
    SavedPlayer& me = call.me();
    auto hero = FindHero(me, m.heroId);
    if (!hero) return Refuse("武将不存在。");
    if (m.pos < 0 || m.pos > kSlots) return Refuse("阵位有误。");
    auto at = [&](int pos) -> Ref<DBUserHero> {
        for (const auto& h : me.heroes)
            if (h->pos == pos) return h;
        return nullptr;
    };
    if (m.pos == 0) {
        if (hero->pos > 0) {
            int placed = static_cast<int>(
                std::count_if(me.heroes.begin(), me.heroes.end(), [](const auto& h) { return h->pos > 0; }));
            if (placed <= 1) return Refuse("阵容中至少需要一名武将。");
            hero->pos = 0;
        } else {
            int free = 0;
            for (int pos = kSlots; pos >= 1; --pos)
                if (!at(pos)) free = pos;
            if (free == 0) return Refuse("阵容已满，请先让一名武将下阵。");
            hero->pos = free;
        }
    } else if (hero->pos != m.pos) {
        if (auto other = at(m.pos)) other->pos = hero->pos;
        hero->pos = m.pos;
    }
    RefreshedAll(call);
    m.heros = Roster(call);
    m.power = me.user->fightPower;
    return Ok(m);
}

// level 1 raises one level; 0 as many as the player can pay for.
Answer HeroLevelUp(Call& call, MsgHeroLevelUp& m) {
    auto hero = FindHero(call.me(), m.userHeroId);
    if (!hero) return Refuse("武将不存在。");
    if (m.level != 0 && m.level != 1) return Refuse("请求数据有误，无法处理。");
    DBUser& user = call.user();
    const DBSetupHero& setup = HeroSetup(call);
    int cap = std::min(user.level, call.state().tables().setup.setup->userMaxLevel);
    int gained = 0;
    while (m.level == 0 || gained < 1) {
        if (hero->level >= cap) {
            if (gained > 0) break;
            return Refuse(hero->level >= call.state().tables().setup.setup->userMaxLevel
                              ? "武将已达到最高等级。"
                              : "武将等级不能超过主公等级。");
        }
        int money = LevelUpMoney(setup, hero->level);
        int exp = LevelUpExp(setup, hero->level);
        if (user.money < money || user.heroExp < exp) {
            if (gained > 0) break;
            return Refuse(user.money < money ? "升级武将所需的银币不足。" : "升级武将所需的经验不足。");
        }
        user.money -= money;
        user.heroExp -= exp;
        Counted(call, TaskType::银币消耗, money);
        ++hero->level;
        ++gained;
        if (hero->level == kLevelSixty) Counted(call, TaskType::升到60级武将);
    }
    Counted(call, TaskType::升级武将, gained);
    return Trained(call, hero, m);
}

// Why skill `index` cannot be raised one level now, or empty.
std::string SkillBlock(Call& call, const DBUserHero& hero, const std::vector<int>& levels,
                       std::size_t index) {
    const auto& skills = hero.roleData->skillList;
    if (index >= skills.size()) return "技能不存在。";
    if (skills[index]->type == 2) return "被动技能无法升级。";
    int cap = std::min(hero.level, call.state().tables().setup.setup->userMaxLevel);
    if (levels[index] >= cap) return "技能等级不能超过武将等级。";
    if (call.user().money < SkillMoney(HeroSetup(call), levels[index])) return "升级技能所需银币不足。";
    if (Stones(call) < 1) return "技能石不足。";
    return {};
}

void RaiseSkill(Call& call, DBUserHero& hero, std::vector<int>& levels, std::size_t index) {
    int money = SkillMoney(HeroSetup(call), levels[index]);
    call.user().money -= money;
    Counted(call, TaskType::银币消耗, money);
    TakeKind(call, ItemKind::技能石, 1);
    ++levels[index];
    SetSkillLevels(hero, levels);
    Counted(call, TaskType::升级技能);
}

Answer HeroUpdrageSkill(Call& call, MsgHeroUpdrageSkill& m) {
    auto hero = FindHero(call.me(), m.heroId);
    if (!hero || !hero->roleData) return Refuse("武将不存在。");
    if (m.skillIndex < 0) return Refuse("技能不存在。");
    auto levels = SkillLevels(*hero);
    std::string block = SkillBlock(call, *hero, levels, static_cast<std::size_t>(m.skillIndex));
    if (!block.empty()) return Refuse(block);
    RaiseSkill(call, *hero, levels, static_cast<std::size_t>(m.skillIndex));
    return Trained(call, hero, m);
}

// Raises the lowest raisable skill, one level at a time, while the player can pay.
Answer QuickHeroSkillUpdrage(Call& call, MsgQuickHeroSkillUpdrage& m) {
    auto hero = FindHero(call.me(), m.heroId);
    if (!hero || !hero->roleData) return Refuse("武将不存在。");
    auto levels = SkillLevels(*hero);
    m.updrageCount = 0;
    for (;;) {
        std::size_t best = levels.size();
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (SkillBlock(call, *hero, levels, i).empty() &&
                (best == levels.size() || levels[i] < levels[best]))
                best = i;
        if (best == levels.size()) break;
        RaiseSkill(call, *hero, levels, best);
        ++m.updrageCount;
    }
    return Trained(call, hero, m);
}

Answer HeroStarUp(Call& call, MsgHeroStarUp& m) {
    auto hero = FindHero(call.me(), m.heroId);
    if (!hero) return Refuse("武将不存在。");
    if (hero->star >= 6) return Refuse("已经到达最高星级");
    auto found = Materials(call, m.ids.str(), hero->id);
    if (auto* why = std::get_if<std::string>(&found)) return Refuse(*why);
    auto& materials = std::get<Refs<DBUserHero>>(found);
    int need = ListEntry(HeroSetup(call).heroStarNeedHeroCount.str(), hero->star - 1, 1);
    if (static_cast<int>(materials.size()) != need) return Refuse("武将升星材料不足。");
    for (const auto& material : materials) {
        if (material->roleId != hero->roleId) return Refuse("升星材料必须是相同的武将。");
        if (material->star > hero->star) return Refuse("升星材料的星级不能高于该武将。");
    }
    Remove(call, materials);
    ++hero->star;
    Counted(call, TaskType::升星武将);
    if (hero->star >= 5) Counted(call, hero->star == 5 ? TaskType::获得5星武将 : TaskType::获得6星武将);
    return Trained(call, hero, m);
}

Answer HeroRebron(Call& call, MsgHeroRebron& m) {
    auto hero = FindHero(call.me(), m.userHeroId);
    if (!hero) return Refuse("武将不存在。");
    Spent spent = SpentOn(HeroSetup(call), *hero);
    if (spent.money == 0 && spent.exp == 0 && spent.stones == 0) return Refuse("该武将尚未培养，无需重生。");
    int price = HeroSetup(call).rebronNeedDiamod;
    DBUser& user = call.user();
    if (user.diamond < price) return Refuse("元宝不足。");
    Spend(call, 1, price);
    m.items.SetEmpty();
    PayBack(call, spent, m.items);
    hero->level = 1;
    SetSkillLevels(*hero, std::vector<int>(SkillLevels(*hero).size(), 1));
    return Trained(call, hero, m);
}

// Each dismissed hero gives hero souls by its quality (heroBackSoul) times its stars, and what its
// training cost.
Answer BackHero(Call& call, MsgBackHero& m) {
    auto found = Materials(call, m.ids.str(), 0);
    if (auto* why = std::get_if<std::string>(&found)) return Refuse(*why);
    auto& heroes = std::get<Refs<DBUserHero>>(found);
    if (heroes.empty()) return Refuse("请放入要遣返的武将。");
    const DBSetupHero& setup = HeroSetup(call);
    Spent spent;
    std::int64_t souls = 0;
    for (const auto& hero : heroes) {
        Spent s = SpentOn(setup, *hero);
        spent.money += s.money;
        spent.exp += s.exp;
        spent.stones += s.stones;
        int quality = hero->roleData ? hero->roleData->quality : 0;
        souls += static_cast<std::int64_t>(ListEntry(setup.heroBackSoul.str(), quality, 10)) * hero->star;
    }
    Remove(call, heroes);
    m.items.SetEmpty();
    if (const DBProp* soul = PropOfKind(call, ItemKind::将魂); soul && souls > 0)
        m.items.push_back(std::make_shared<DropItem>(GiveProp(
            call.state(), call.me(), *soul, static_cast<int>(std::min<std::int64_t>(souls, 2'000'000'000)))));
    PayBack(call, spent, m.items);
    Counted(call, TaskType::遣返武将, static_cast<int>(heroes.size()));
    RefreshedAll(call);
    m.user = call.MyUser();
    m.stoneCount = Stones(call);
    m.soulCount = Souls(call);
    return Ok(m);
}

}  // namespace

// The hero page's three marks, tried on each line-up hero: a level it can pay for below the
// player's level, one of its two active skills below its level with silver and a stone for it,
// or enough free copies of no higher star for its next star.
bool HeroHint(Call& call) {
    const DBUser& user = call.user();
    const DBSetupHero& setup = HeroSetup(call);
    const int stones = Stones(call);
    for (const auto& hero : call.me().heroes) {
        if (!hero || hero->pos <= 0) continue;
        if (hero->level < user.level && user.money >= LevelUpMoney(setup, hero->level) &&
            user.heroExp >= LevelUpExp(setup, hero->level))
            return true;
        const auto levels = SkillLevels(*hero);
        for (std::size_t i = 0; i < std::min<std::size_t>(2, levels.size()); ++i)
            if (stones > 0 && levels[i] < hero->level && user.money >= SkillMoney(setup, levels[i]))
                return true;
        if (hero->star <= 5) {
            int copies = 0;
            for (const auto& other : call.me().heroes)
                if (other && other != hero && other->roleId == hero->roleId && other->pos == 0 &&
                    other->star <= hero->star)
                    ++copies;
            if (copies >= ListEntry(setup.heroStarNeedHeroCount.str(), hero->star - 1, 1)) return true;
        }
    }
    return false;
}

void AddHeroHandlers(Handlers& handlers) {
    handlers.Add(GetHeros);
    handlers.Add(ChangeHeroTeam);
    handlers.Add(HeroLevelUp);
    handlers.Add(HeroUpdrageSkill);
    handlers.Add(QuickHeroSkillUpdrage);
    handlers.Add(HeroStarUp);
    handlers.Add(HeroRebron);
    handlers.Add(BackHero);
}

}  // namespace localserver
