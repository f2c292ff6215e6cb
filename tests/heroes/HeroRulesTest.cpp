// The hero pages' rules: list orders, quoted costs, star-up materials, bonds, the skill text, the
// red dots, the dismissal quick fill and the summon labels.

#include <gtest/gtest.h>

#include "heroes/HeroRules.h"

namespace scripts {
namespace {

// Checks the rule functions of the hero pages as plain calls on records built in memory, with no
// page, server or stored state. Hero, Tuning and Ids feed the tests: the first builds a hero, the
// second gives settings simple enough to work by hand, and the third reduces a list to ids so that
// an order can be compared at once. Each test fills its own records, so the tests can run in any
// order.
Ref<DBUserHero> Hero(int id, int roleId, int pos, int power, int level = 1, int star = 1, int quality = 0) {
    auto role = std::make_shared<DBRole>();
    role->id = roleId;
    role->quality = quality;
    auto h = std::make_shared<DBUserHero>();
    h->id = id;
    h->roleId = roleId;
    h->roleData = role;
    h->pos = pos;
    h->fightPower = power;
    h->level = level;
    h->star = star;
    // State 1 leaves a hero free for the dismissal quick fill; that test sets one hero to 2 and
    // expects it to be skipped.
    h->state = 1;
    h->skillLevels = "1,1,1";
    return h;
}

std::vector<int> Ids(const Refs<DBUserHero>& heros) {
    std::vector<int> ids;
    for (const auto& h : heros) ids.push_back(h->id);
    return ids;
}

// Rates are percentages compounded by level, and heroStarNeedHeroCount is read by star counted
// from 1, so star 3 takes the third entry, 2.
DBSetupHero Tuning() {
    DBSetupHero s;
    s.heroLevelUpMoney = 100;
    s.heroLevelUpMoneyRate = 10;
    s.heroLevelUpExp = 80;
    s.heroLevelUpExpRate = 10;
    s.heroSkillMoney = 1000;
    s.heroSkillMoneyRate = 10;
    s.heroSkillLevelAddRate = 10;
    s.heroStarNeedHeroCount = "1,1,2,2,3";
    return s;
}

TEST(HeroSort, LineUpFirstBySlotThenTheKindsKeyWithIdTies) {
    struct Case {
        int kind;
        std::vector<int> order;
    } cases[] = {
        // ids: 1 slot 3, 2 slot 1, 3..6 on the bench
        {0, {2, 1, 5, 4, 6, 3}},  // power 70, 60, 50, 40
        {1, {2, 1, 6, 4, 3, 5}},  // level 9, 5, 5 (id 4 before 3), 1
        {2, {2, 1, 3, 6, 5, 4}},  // star 6, then 2, 2, 2 by id descending
        {3, {2, 1, 5, 6, 3, 4}},  // quality 4, then 3 and 3 by id descending, then 0
    };
    for (const Case& c : cases) {
        // Rebuilt for every kind because SortHeros reorders the list in place; a tie must be
        // settled by id, not by what an earlier sort left behind.
        Refs<DBUserHero> list;
        list.SetEmpty();
        list.push_back(Hero(3, 10, 0, 40, 5, 6, 3));
        // Heroes 1 and 2 have less power than the whole bench, yet must lead it: the slot is
        // compared before the kind's key.
        list.push_back(Hero(1, 11, 3, 10, 1, 1, 0));
        list.push_back(Hero(4, 12, 0, 60, 5, 2, 0));
        list.push_back(Hero(2, 13, 1, 5, 1, 1, 0));
        list.push_back(Hero(5, 14, 0, 70, 1, 2, 4));
        list.push_back(Hero(6, 15, 0, 50, 9, 2, 3));
        SortHeros(list, c.kind);
        EXPECT_EQ(Ids(list), c.order) << "kind " << c.kind;
    }
}

TEST(HeroCosts, CompoundTheBaseByTheLevelWithHalvesToEven) {
    DBSetupHero s = Tuning();
    EXPECT_EQ(LevelUpMoney(s, 3), 133);  // 133.1
    EXPECT_EQ(LevelUpMoney(s, 0), 100);
    EXPECT_EQ(LevelUpExp(s, 1), 88);
    // 1000 × 1.1² = 1210.
    EXPECT_EQ(SkillUpgradeMoney(s, 2), 1210);
    EXPECT_EQ(StarNeed(s, 3), 2);
    // Five entries cover stars 1 to 5, so star 6 has no need and gives 0. StarReady must not take
    // that 0 as "nothing needed, go ahead".
    EXPECT_EQ(StarNeed(s, 6), 0);
}

TEST(HeroStars, MaterialsAreBenchedCopiesNotAboveTheStarFromTheListsEnd) {
    Refs<DBUserHero> list;
    list.SetEmpty();
    auto me = Hero(1, 7, 1, 100, 10, 3);
    list.push_back(me);
    list.push_back(Hero(2, 7, 0, 50, 1, 1));
    list.push_back(Hero(3, 7, 2, 50, 1, 1));  // in the line-up
    list.push_back(Hero(4, 7, 0, 50, 1, 4));  // above the star
    list.push_back(Hero(5, 8, 0, 50, 1, 1));  // another role
    list.push_back(Hero(6, 7, 0, 50, 1, 3));
    // Only heroes 2 and 6 pass on role, bench and star; equal stars are allowed, as hero 6 shows.
    // Walking from the end puts 6 before 2.
    EXPECT_EQ(Ids(StarCandidates(list, *me)), (std::vector<int>{6, 2}));
    DBSetupHero s = Tuning();
    EXPECT_TRUE(StarReady(s, list, *me));  // two needed at star 3
    auto lone = Hero(9, 8, 0, 1, 1, 1);
    list.push_back(lone);
    EXPECT_TRUE(StarReady(s, list, *lone));  // hero 5 is its copy
    // The list holds this same record, so the new star is seen there too. Hero 5 is still a
    // matching copy; what stops the star-up is that star 6 has no need entry.
    lone->star = 6;
    EXPECT_FALSE(StarReady(s, list, *lone));
}

TEST(HeroBonds, ActiveWhenEveryMemberIsObtainedAndTheHintColoursEach) {
    DBRoleYoke bond;
    bond.name = "桃园结义";
    bond.kind = 6;
    bond.value = 2.5f;
    bond.roleIds = "11,14";
    for (int id : {11, 14}) {
        // The roles in roleList supply the names for the hint, and an action's value is matched
        // against the role id.
        auto r = std::make_shared<DBRole>();
        r->id = id;
        r->name = id == 11 ? "刘备" : "关羽";
        bond.roleList.push_back(r);
    }
    Refs<DBUserAction> actions;
    actions.SetEmpty();
    auto owned = std::make_shared<DBUserAction>();
    owned->value = 11;
    actions.push_back(owned);
    EXPECT_FALSE(BondActive(bond, actions));
    EXPECT_EQ(BondHint(bond, actions),
              "桃园结义\n获得 <color=#ffffff>刘备</color>、<color=#9a9a9a>关羽</color>后自动激活");
    auto second = std::make_shared<DBUserAction>();
    second->value = 14;
    // The bond itself is unchanged: whether it is active is worked out from the actions passed in,
    // so one more entry is enough to flip it.
    actions.push_back(second);
    EXPECT_TRUE(BondActive(bond, actions));
    EXPECT_EQ(BondLine(bond), "桃园结义  全属性<color=#3b8b80>+2.5%</color>");

    Refs<DBRoleYoke> bonds;
    bonds.SetEmpty();
    bonds.push_back(std::make_shared<DBRoleYoke>(bond));
    EXPECT_EQ(BondsOf(bonds, 14).size(), 1u);
    EXPECT_TRUE(BondsOf(bonds, 1).empty());
}

TEST(HeroSkills, TheTextShowsTheLevelsGainAsAttTimesTheRiseOverAHundred) {
    DBSkill skill;
    skill.name = "龙胆";
    skill.att = 150;
    skill.des = "造成{0}%伤害";
    // The gain multiplies by the level itself: 150 × (10 × 3) / 100 = 45. Counting only the levels
    // above the first would give 30. Level 1 shows no gain at all.
    EXPECT_EQ(SkillText(skill, 3, 10), "<color=#604851>龙胆</color>  造成(150+45)%伤害");
    EXPECT_EQ(SkillText(skill, 1, 10), "<color=#604851>龙胆</color>  造成150%伤害");
}

TEST(HeroHints, LevelFollowsThePlayersLevelAndSkillsNeedAStone) {
    DBSetupHero s = Tuning();
    auto hero = Hero(1, 7, 1, 100, 3, 1);
    hero->skillLevels = "5,5,1";
    Purse purse{100000, 100000, 3, 0};
    EXPECT_FALSE(LevelUpReady(s, purse, *hero));  // at the player's level
    purse.playerLevel = 4;
    EXPECT_TRUE(LevelUpReady(s, purse, *hero));
    // 10 is below even the base cost of 80, so experience alone now blocks the level-up. It has no
    // part in the skill checks that follow.
    purse.heroExp = 10;
    EXPECT_FALSE(LevelUpReady(s, purse, *hero));
    EXPECT_FALSE(SkillReady(s, purse, *hero));  // no stones; and both levels above the hero's
    purse.stones = 1;
    EXPECT_FALSE(SkillReady(s, purse, *hero));
    // The second skill, at 2, is now below the hero's level 3, and one such skill is enough.
    hero->skillLevels = "5,2,1";
    EXPECT_TRUE(SkillReady(s, purse, *hero));
    hero->skillLevels = "5,5,1";  // the third skill never counts
    hero->level = 9;
    hero->skillLevels = "9,9,1";
    // A skill level equal to the hero's is already at its cap. The third skill at 1 would have
    // room, so a true here would mean it was counted.
    EXPECT_FALSE(SkillReady(s, purse, *hero));
}

TEST(HeroSplit, TheQuickFillTakesFreeHeroesOfTheCheckedQualities) {
    Refs<DBUserHero> list;
    list.SetEmpty();
    // Id 10 + q carries quality q, so the expected ids show directly which qualities were let in.
    for (int q = 0; q < 5; ++q) list.push_back(Hero(10 + q, q, 0, 1, 1, 1, q));
    list.push_back(Hero(20, 1, 1, 1, 1, 1, 0));  // in the line-up
    auto queued = Hero(21, 1, 0, 1, 1, 1, 0);
    queued->state = 2;
    list.push_back(queued);
    bool unstored[4] = {true, true, true, false};
    EXPECT_EQ(Ids(QuickFill(list, unstored)), (std::vector<int>{10, 11, 12}));
    bool all[4] = {true, true, true, true};
    EXPECT_EQ(Ids(QuickFill(list, all)), (std::vector<int>{10, 11, 12, 13}));  // never quality 4
}

TEST(CallLabels, FreeDrawsAndCountdowns) {
    // A draw is free only when its wait is 0 and, for the normal one, today's count is not 0: the
    // second row has no wait but 0/5, and still asks for a ticket. While a wait runs, the
    // countdown replaces the count, as 119 seconds gives 00:01:59. A free single draw also takes
    // one ticket off the ten.
    struct Case {
        std::int64_t normalLess, richLess;
        int today;
        const char *normal1, *normal10, *rich1, *rich10, *normalInfo, *richInfo;
    } cases[] = {
        {0, 0, 3, "免费", "x9", "免费", "x9", "免费次数3/5", "免费次数1/1"},
        {0, 119, 0, "X1", "x10", "x1", "x10", "免费次数0/5", "00:01:59后免费"},
        {30, 5, 2, "X1", "x10", "x1", "x10", "00:00:30后免费", "00:00:05后免费"},
    };
    for (const Case& c : cases) {
        CallLabels l = CallTexts(c.normalLess, c.richLess, c.today, 5);
        EXPECT_EQ(l.normal1, c.normal1);
        EXPECT_EQ(l.normal10, c.normal10);
        EXPECT_EQ(l.rich1, c.rich1);
        EXPECT_EQ(l.rich10, c.rich10);
        EXPECT_EQ(l.normalInfo, c.normalInfo);
        EXPECT_EQ(l.richInfo, c.richInfo);
    }
    EXPECT_EQ(TicketsNeeded(10, 0), 9);
    EXPECT_EQ(TicketsNeeded(10, 4), 10);
}

}  // namespace
}  // namespace scripts
