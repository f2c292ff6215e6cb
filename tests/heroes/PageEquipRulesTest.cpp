// The equipment page's rules: list orders, the best piece of a slot, costs, star-up materials,
// red dots, the panel's texts and the bag's marks.

#include <gtest/gtest.h>

#include "EquipFixtures.h"
#include "heroes/equip/EquipRules.h"

namespace scripts {
namespace {

// Checks the equipment rules on hand-built pieces, in two ways. Where a rule depends on the whole
// list, the settings, the lord or the stones, Pieces holds those four and Rules() makes an
// EquipRules from them as they stand, so a test changes a field and asks again. Sorting, panel
// texts and bag marks are free functions called directly on records.
struct Pieces {
    Refs<DBUserEquip> list;
    DBSetupEquip setup;
    DBUser me;
    int stones = 0;

    // Silver, stones and level are ample for a first strengthening, so a refusal comes from what a
    // test changes.
    Pieces() {
        list.SetEmpty();
        setup.equipStrongMoney = 500;
        setup.equipStrongMoneyAddRate = 8;
        setup.equipStrongStone = 2;
        setup.equipStrongStoneAddRate = 6;
        setup.equipStarNeedCount = "1,1,2,2,3";
        me.level = 10;
        me.money = 100000;
        stones = 100;
    }
    // The returned piece is the very record in the list, so a test can alter its star or strong
    // value afterwards and the rules will see it.
    Ref<DBUserEquip> Add(int id, int equipId, int pos, int heroId, int ori, int power, int quality = 0,
                         int star = 1, int level = 1) {
        Ref<DBUserEquip> p =
            equip_test::MakePiece(id, equipId, pos, heroId, ori, power, quality, star, level);
        list.push_back(p);
        return p;
    }
    // Passes the addresses of this object's own members, so the result should not be used after
    // its Pieces is gone.
    EquipRules Rules() const { return EquipRules(list, &setup, &me, stones); }
};

TEST(PageEquipRules, SortKindsOrderByTheirKeyThenByTemplateIdDescending) {
    Pieces p;
    p.Add(1, 10, 2, 0, 5, 50, 1, 1, 30);
    p.Add(2, 11, 0, 0, 5, 70, 4, 1, 10);
    p.Add(3, 12, 5, 0, 5, 50, 2, 1, 30);
    p.Add(4, 13, 0, 0, 5, 60, 1, 1, 20);
    // Kind 0 is power, 1 level and 3 quality, each from high to low; kind 2 is the slot from low
    // to high. An unknown kind such as 9 sorts like 3. The list is not rebuilt between rows, so
    // only the template id tie-break keeps the result free of the previous order: at power 50,
    // template 12 stands before 10.
    struct Case {
        int kind;
        std::vector<int> ids;
    } cases[] = {
        {0, {2, 4, 3, 1}}, {1, {3, 1, 4, 2}}, {2, {4, 2, 1, 3}}, {3, {2, 3, 4, 1}}, {9, {2, 3, 4, 1}}};
    for (const auto& c : cases) {
        SortEquips(p.list, c.kind);
        std::vector<int> ids;
        for (const auto& e : p.list) ids.push_back(e->id);
        EXPECT_EQ(ids, c.ids) << "kind " << c.kind;
    }
}

TEST(PageEquipRules, HeroColumnPutsTheLineUpFirstBySlotAndTheRestByLevel) {
    Refs<DBUserHero> heros;
    // The first element must name std::tuple, since the type of the list is deduced from it and
    // the bare braces after it give none.
    for (auto [id, pos, level] : {std::tuple{1, 0, 5}, {2, 3, 1}, {3, 1, 2}, {4, 0, 9}, {5, 2, 1}}) {
        auto h = std::make_shared<DBUserHero>();
        h->id = id;
        h->pos = pos;
        h->level = level;
        heros.push_back(h);
    }
    SortEquipHeros(heros);
    std::vector<int> ids;
    for (const auto& h : heros) ids.push_back(h->id);
    EXPECT_EQ(ids, (std::vector<int>{3, 5, 2, 4, 1}));
}

TEST(PageEquipRules, TheBestFreePieceMustBeatTheWornOneAndOnlyBasePowerLightsTheDot) {
    Pieces p;
    auto worn = p.Add(1, 10, 0, 7, 100, 100);
    auto samePowerStronger = p.Add(2, 10, 0, 0, 100, 140);
    // Far stronger than the rest, but worn by hero 8, so it must be neither offered nor hinted.
    auto otherHero = p.Add(3, 10, 0, 8, 500, 500);
    auto helmA = p.Add(4, 20, 1, 0, 30, 30);
    auto helmB = p.Add(5, 21, 1, 0, 30, 30);
    EquipRules r = p.Rules();
    // Quick equip takes the piece that wins on fightPower, but no dot shows for it.
    EXPECT_EQ(r.GetHightPowerEquip(0, worn), samePowerStronger);
    // Base power is 100 on both sides, and a tie is not enough for the dot, although fightPower
    // 140 beats 100.
    EXPECT_FALSE(r.CheckHighPowerEquip(0, worn));
    EXPECT_EQ(r.WornAt(7, 0), worn);
    EXPECT_EQ(r.WornAt(7, 1), nullptr);
    (void)otherHero;
    // An empty slot with two equal pieces: the earlier wins, and both cells show the dot.
    EXPECT_EQ(r.GetHightPowerEquip(1, nullptr), helmA);
    EXPECT_TRUE(r.CheckHighPowerEquip(1, nullptr));
    EXPECT_TRUE(r.ListCellHint(helmA, 7));
    EXPECT_TRUE(r.ListCellHint(helmB, 7));
    EXPECT_FALSE(r.CheckHighPowerEquip(2, nullptr));
    // A stronger free piece raises the dot.
    p.Add(6, 10, 0, 0, 120, 120);
    // Base power 120 against the worn 100. Rules() is called again here so that the question is
    // put to the list with the new piece.
    EXPECT_TRUE(p.Rules().CheckHighPowerEquip(0, worn));
}

TEST(PageEquipRules, StrengthenCostsGrowFromTheirBase) {
    Pieces p;
    // The second row gives 3 × 1.5 = 4.5 and expects 4, so halves do not go up. In the third, 100
    // × 1.05^45 is about 898.501 when worked exactly, yet 898 is expected: the row holds the
    // functions to their present arithmetic, and a change of precision or rounding there can show
    // up here.
    struct Case {
        int money, moneyRate, stone, stoneRate, level, wantMoney, wantStone;
    } cases[] = {{500, 8, 2, 6, 0, 500, 2}, {3, 50, 3, 50, 1, 4, 4}, {100, 5, 100, 5, 45, 898, 898}};
    for (const auto& c : cases) {
        p.setup.equipStrongMoney = c.money;
        p.setup.equipStrongMoneyAddRate = static_cast<float>(c.moneyRate);
        p.setup.equipStrongStone = c.stone;
        p.setup.equipStrongStoneAddRate = static_cast<float>(c.stoneRate);
        EXPECT_EQ(p.Rules().GetStrongMoney(c.level), c.wantMoney);
        EXPECT_EQ(p.Rules().GetStrongStone(c.level), c.wantStone);
    }
}

TEST(PageEquipRules, StrengtheningNeedsALevelBelowTheLordsSilverAndStones) {
    Pieces p;
    auto piece = p.Add(1, 10, 0, 7, 10, 10);
    // The first row has exactly the base cost, 500 silver and 2 stones, which is enough. Each
    // later row breaks one condition alone: strong already at the lord's level, one silver short,
    // one stone short.
    struct Case {
        int strong, level;
        std::int64_t money;
        int stones;
        bool can;
    } cases[] = {
        {0, 10, 500, 2, true}, {10, 10, 100000, 100, false}, {0, 10, 499, 2, false}, {0, 10, 500, 1, false}};
    for (const auto& c : cases) {
        piece->strong = c.strong;
        p.me.level = c.level;
        p.me.money = c.money;
        p.stones = c.stones;
        EXPECT_EQ(p.Rules().CheckCanStrong(piece), c.can) << c.strong << " " << c.money << " " << c.stones;
    }
    EXPECT_FALSE(p.Rules().CheckCanStrong(nullptr));
}

TEST(PageEquipRules, StarMaterialsComeFromTheEndOfTheListAndMatchTemplateQualityAndStar) {
    Pieces p;
    // Two are needed at star 1 while three pieces match (2, 7 and 8), so the result shows which
    // end of the list is used first and that it stops at the need.
    p.setup.equipStarNeedCount = "2,1,2,2,3";
    auto target = p.Add(1, 10, 0, 7, 10, 10, 1, 1);
    auto early = p.Add(2, 10, 0, 0, 10, 10, 1, 1);
    p.Add(3, 10, 0, 0, 10, 10, 2, 1);  // another quality
    p.Add(4, 10, 0, 0, 10, 10, 1, 2);  // more stars
    p.Add(5, 11, 0, 0, 10, 10, 1, 1);  // another template
    p.Add(6, 10, 0, 8, 10, 10, 1, 1);  // worn
    auto late = p.Add(7, 10, 0, 0, 10, 10, 1, 1);
    auto last = p.Add(8, 10, 0, 0, 10, 10, 1, 1);
    Refs<DBUserEquip> m = p.Rules().GetStarEquips(target);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], last);
    EXPECT_EQ(m[1], late);
    EXPECT_TRUE(p.Rules().CheckCanStar(target));
    (void)early;
    // Star 6, and a star without a need entry, are never ready; a need of 0 is ready with none.
    target->star = 6;
    EXPECT_FALSE(p.Rules().CheckCanStar(target));
    EXPECT_TRUE(p.Rules().GetStarEquips(target).empty());
    p.setup.equipStarNeedCount = "2";
    target->star = 2;
    EXPECT_FALSE(p.Rules().CheckCanStar(target));
    // Star 2 has an entry, and it is 0. Piece 4 now matches the target's star, but nothing is
    // taken because nothing is needed.
    p.setup.equipStarNeedCount = "0,0";
    EXPECT_TRUE(p.Rules().CheckCanStar(target));
    EXPECT_TRUE(p.Rules().GetStarEquips(target).empty());
}

TEST(PageEquipRules, AttributeAndSuitTextsOfThePanel) {
    DBUserEquip e;
    EXPECT_EQ(AttributeText(e), "");
    e.att = 33;
    // 120.25 lies exactly between two tenths and is shown as 120.2. Fields left at zero get no
    // line, and the last two values carry a percent sign.
    e.hp = 120.25f;
    e.cirt = 1.5f;
    e.dodge = 2;
    EXPECT_EQ(AttributeText(e), "攻击 33.0\n生命 120.2\n暴击 1.5%\n闪避 2.0%\n");

    auto suit = std::make_shared<DBEquipSuit>();
    suit->eff2Type = 0;
    suit->eff2Value = 5;
    suit->eff4Type = 4;
    suit->eff4Value = 2.5f;
    // Type 9 has no name of its own, so the text falls back to the number: 属性9.
    suit->eff6Type = 9;
    suit->eff6Value = 12;
    auto piece = [&](int suitId) {
        auto p = std::make_shared<DBUserEquip>();
        p->equipData = std::make_shared<DBEquip>();
        p->equipData->suitId = suitId;
        p->equipData->suitData = suit;
        return p;
    };
    auto shown = piece(3);
    Refs<DBUserEquip> body;
    EXPECT_EQ(GetSuitInfo(*shown, body),
              "<color=#aaaaaa>2件加成：攻击+5</color>\n<color=#aaaaaa>4件加成：暴伤+2.5</color>\n"
              "<color=#aaaaaa>6件加成：属性9+12</color>\n");
    // Four pieces of suit 3 reach the bonuses for 2 and 4, which lose their grey; the one for 6
    // keeps it.
    for (int i = 0; i < 4; ++i) body.push_back(piece(3));
    body.push_back(piece(1));
    EXPECT_EQ(GetSuitInfo(*shown, body),
              "2件加成：攻击+5\n4件加成：暴伤+2.5\n<color=#aaaaaa>6件加成：属性9+12</color>\n");
}

TEST(PageEquipRules, BagMarksAndQualityBoxes) {
    auto entry = [](int piece, int canUse, int quality, int count) {
        DBUserProp e;
        e.propData = std::make_shared<DBProp>();
        e.propData->piece = piece;
        e.propData->canUse = canUse;
        e.propData->quality = quality;
        e.count = count;
        return e;
    };
    // Quality indexes the need list from 0, so quality 1 needs 20 and 19 is too few. Pieces go by
    // that count alone, even when canUse is set, and quality 7 has no entry, so no count is
    // enough. Entries that are not pieces go by canUse.
    struct Case {
        DBUserProp e;
        bool hint;
    } cases[] = {{entry(1, 0, 1, 20), true},   {entry(1, 0, 1, 19), false}, {entry(1, 1, 1, 3), false},
                 {entry(1, 0, 7, 999), false}, {entry(0, 1, 0, 1), true},   {entry(0, 0, 0, 5), false}};
    for (const auto& c : cases) EXPECT_EQ(PropHint(c.e, "10,20,30,50,80"), c.hint);
    // A stored "1" ticks the box and "0" clears it, even for quality 1; text that is neither, such
    // as "x", leaves quality 3 unticked.
    struct Box {
        int quality;
        const char* stored;
        bool ticked;
    } boxes[] = {{0, "", true},  {2, "1", true}, {1, "0", false},
                 {3, "", false}, {3, "1", true}, {3, "x", false}};
    for (const auto& b : boxes)
        EXPECT_EQ(QualityTicked(b.quality, b.stored), b.ticked) << b.quality << b.stored;
}

}  // namespace
}  // namespace scripts
