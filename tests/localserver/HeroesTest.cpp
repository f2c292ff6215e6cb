// The hero factory and the tables it draws on: roles, skills, buffs and bonds.

#include <algorithm>
#include <map>
#include <set>

#include "TestClient.h"
#include "localserver/Heroes.h"
#include "localserver/Tables.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Loaded once and shared by the tests below, which is why it is const; the test that swaps the
// bonds works on a copy.
const Tables& Shipped() {
    static const Tables tables = Tables::Load(VELKOR_LOCALSERVER_DATA);
    return tables;
}

TEST(HeroTables, SkillsUseEveryRuleAndHeroesFillEveryJobAndQuality) {
    const Tables& t = Shipped();
    std::set<int> targets, effects, triggers, kinds, buffKinds;
    for (const auto& skill : t.skills.skills) {
        targets.insert(skill->target);
        effects.insert(skill->effKind);
        triggers.insert(skill->tigger);
        kinds.insert(skill->kind);
        for (const auto& buff : skill->bufferList) buffKinds.insert(static_cast<int>(buff->kind));
    }
    // Gives the set 0 to n-1. Comparing whole sets catches a value that no skill uses as well as
    // one beyond the range: nine targets means 0 to 8, each used at least once.
    auto range = [](int n) {
        std::set<int> all;
        for (int i = 0; i < n; ++i) all.insert(i);
        return all;
    };
    EXPECT_EQ(targets, range(9));
    EXPECT_EQ(effects, range(6));
    EXPECT_EQ(triggers, range(11));
    EXPECT_EQ(kinds, range(5));
    EXPECT_EQ(buffKinds, range(28));

    std::set<int> heroes;
    std::set<int> jobs, qualities, monsters, bosses;
    for (const auto& role : t.roles.roles) {
        // The id tells what a role is: heroes below 100, monsters 1001 to 1010, bosses 2001 to
        // 2005. Other ids are not counted, but their figure files are still checked.
        if (role->id < 100) {
            heroes.insert(role->id);
            jobs.insert(role->job);
            qualities.insert(role->quality);
        } else if (role->id >= 1001 && role->id <= 1010) {
            monsters.insert(role->id);
        } else if (role->id >= 2001 && role->id <= 2005) {
            bosses.insert(role->id);
        }
        // Every figure exists among the rigs.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(VELKOR_LOCALSERVER_DATA) /
                                            "../../assets/spines/roles" / role->fileName.str()))
            << role->fileName.str();
    }
    // Heroes have only a lower bound, so more can be added freely, while the monster and boss
    // ranges must be filled without a gap.
    EXPECT_GE(heroes.size(), 25u);
    EXPECT_EQ(jobs, range(5));
    EXPECT_EQ(qualities, range(5));
    EXPECT_EQ(monsters.size(), 10u);
    EXPECT_EQ(bosses.size(), 5u);
    // Compares the resolved roles with the ids in the text. An id that finds no role leaves the
    // list shorter: "11,12,14" must give three entries.
    for (const auto& bond : t.yokes.yokes)
        EXPECT_EQ(bond->roleList.size(), ParseIds(bond->roleIds.str())->size());
}

TEST(HeroFactory, AHeroIsCompleteAndGrowsWithLevelAndStar) {
    const Tables& t = Shipped();
    // Runs over monsters and bosses too, since the same factory builds them.
    for (const auto& role : t.roles.roles) {
        auto hero = MakeHero(t, role->id, 1, 1);
        ASSERT_TRUE(hero);
        EXPECT_GT(hero->hp, 0);
        EXPECT_GT(hero->att, 0);
        EXPECT_GE(hero->hit, 95);
        EXPECT_GE(hero->cirtDamage, 100);
        EXPECT_GT(hero->roleData->attLength, 0.5f);
        EXPECT_LT(hero->roleData->attLength, 12.0f);
        EXPECT_EQ(SkillLevels(*hero).size(), hero->roleData->skillList.size());
        // Counts the entries in the raw text, one more than its commas, so that the stored list
        // itself has a level for each skill: "1,1,1" for three.
        EXPECT_EQ(std::count(hero->skillLevels.str().begin(), hero->skillLevels.str().end(), ',') + 1,
                  static_cast<long>(hero->roleData->skillList.size()));
        EXPECT_GT(hero->fightPower, 0);
        EXPECT_EQ(hero->state, 1);
    }
    // An unknown role gives null, so callers must check the result before using it.
    EXPECT_FALSE(MakeHero(t, 999999, 1, 1));

    // Growth compounds 6% a level and 20% a star on attack, defence and hit points, rounded.
    auto base = MakeHero(t, 7, 1, 1);
    // Level 11 is ten steps above level 1 and star 3 is two steps above star 1.
    auto grown = MakeHero(t, 7, 11, 3);
    // Levels are applied before stars, and each call returns a whole number, so swapping them
    // could shift the result by rounding. Together they give about 1.79 × 1.44, or 2.58 times the
    // base, which is why hit points must more than double.
    int att = GetPercentAddValue(GetPercentAddValue(static_cast<int>(base->att), 6.f, 10), 20.f, 2);
    EXPECT_EQ(grown->att, att);
    EXPECT_GT(grown->hp, base->hp * 2);
    // Critical chance is no growth value: level and star leave it alone.
    EXPECT_EQ(grown->cirt, base->cirt);
    EXPECT_GT(grown->fightPower, base->fightPower);
    // A star above the limit is lowered to 6, not refused.
    EXPECT_EQ(MakeHero(t, 7, 1, 9)->star, 6);
}

TEST(HeroFactory, WornPiecesSuitsAndBondsRaiseTheValues) {
    const Tables& t = Shipped();
    auto hero = MakeHero(t, 14, 1, 1);  // in the first bond with roles 11 and 12
    float bare = hero->att;
    // The first effect of a suit needs two pieces and the second needs four. Both are set, but
    // only two pieces are worn, so the second must stay without effect.
    auto suit = std::make_shared<DBEquipSuit>();
    suit->eff2Type = 0;
    suit->eff2Value = 10;  // +10% attack
    suit->eff4Type = 3;
    suit->eff4Value = 5;  // +5 critical
    auto equip = std::make_shared<DBEquip>();
    equip->suitId = 1;
    equip->suitData = suit;
    for (int i = 0; i < 2; ++i) {
        auto piece = std::make_shared<DBUserEquip>();
        piece->id = 50 + i;
        piece->att = 7;
        piece->equipData = equip;
        hero->equipList.push_back(piece);
    }
    // Adding a piece to the list changes no value by itself; the refresh works out the totals and
    // the id text from the worn pieces.
    RefreshHero(t, *hero);
    // The two pieces give 7 each. The suit's 10% is taken from the bare attack, not from the
    // attack with those 14 points, and is rounded by itself.
    EXPECT_EQ(hero->att, bare + 14 + std::nearbyint(bare * 0.10f));
    EXPECT_EQ(hero->cirt, MakeHero(t, 14, 1, 1)->cirt);  // four pieces are needed for that
    EXPECT_EQ(hero->equipIds, "50,51");

    float dressed = hero->att;
    // The last argument lists the roles that count for bonds. The bond needs 11, 12 and 14, so two
    // of the three give nothing, not a share.
    RefreshHero(t, *hero, {11, 14});  // one member missing: no bond
    EXPECT_EQ(hero->att, dressed);
    RefreshHero(t, *hero, {11, 12, 14});
    // The percents of suit and bond are added before they are applied, so the factor is 1.2 and
    // not 1.1 × 1.1. The 14 points of the pieces come on top, untouched by either.
    EXPECT_EQ(hero->att, std::nearbyint(bare * 1.2) + 14);
    hero->equipList.clear();
    RefreshHero(t, *hero);
    // Each refresh starts again from the grown values, so repeated calls do not pile up and taking
    // the pieces off restores the bare attack.
    EXPECT_EQ(hero->att, bare);
}

TEST(HeroFactory, EachSuitTypeAndBondKindRaisesOnlyItsOwnValues) {
    using Value = float DBUserHero::*;
    // The order is part of the test: the index of a value here is the suit type that raises it,
    // and the bond table below uses the same indexes.
    constexpr Value kValues[] = {&DBUserHero::att,  &DBUserHero::def,        &DBUserHero::hp,
                                 &DBUserHero::cirt, &DBUserHero::cirtDamage, &DBUserHero::speed,
                                 &DBUserHero::hit,  &DBUserHero::dodge};
    // A copy, because the bonds are replaced further down and the shared tables must stay as
    // loaded.
    Tables t = Shipped();
    auto bare = MakeHero(t, 14, 1, 1);
    ASSERT_TRUE(bare);
    // Checks all eight values each time: the listed ones must be higher and the rest exactly
    // equal, so a bonus that lands on a second value fails.
    auto expectRaised = [&](const DBUserHero& hero, const std::set<std::size_t>& raised) {
        for (std::size_t i = 0; i < std::size(kValues); ++i) {
            SCOPED_TRACE(i);
            if (raised.contains(i))
                EXPECT_GT(hero.*kValues[i], bare.get()->*kValues[i]);
            else
                EXPECT_EQ(hero.*kValues[i], bare.get()->*kValues[i]);
        }
    };

    // Two pieces of a suit: types 0 to 2 add a percent of the grown value, 3 to 7 points.
    for (int type = 0; type < 8; ++type) {
        SCOPED_TRACE("suit type " + std::to_string(type));
        auto suit = std::make_shared<DBEquipSuit>();
        suit->eff2Type = type;
        suit->eff2Value = 10;
        auto equip = std::make_shared<DBEquip>();
        equip->suitId = 1;
        equip->suitData = suit;
        // A new hero for each type, so that the pieces of the type before do not count.
        auto hero = MakeHero(t, 14, 1, 1);
        for (int i = 0; i < 2; ++i) {
            auto piece = std::make_shared<DBUserEquip>();
            piece->equipData = equip;
            hero->equipList.push_back(piece);
        }
        RefreshHero(t, *hero);
        const auto raised = static_cast<std::size_t>(type);
        expectRaised(*hero, {raised});
        // Points can be checked to the exact amount, here 10. For the percent types it is enough
        // that the value rose.
        if (type >= 3) {
            EXPECT_FLOAT_EQ(hero.get()->*kValues[raised], bare.get()->*kValues[raised] + 10);
        }
    }

    // A bond of the hero alone, in place of the shipped bonds: the values that each kind raises.
    const std::vector<std::set<std::size_t>> bondRaises = {{0}, {1}, {2}, {3}, {4}, {5}, {0, 1, 2}, {6}, {7}};
    for (std::size_t kind = 0; kind < bondRaises.size(); ++kind) {
        SCOPED_TRACE("bond kind " + std::to_string(kind));
        auto bond = std::make_shared<DBRoleYoke>();
        bond->kind = static_cast<int>(kind);
        bond->value = 50;
        bond->roleIds = "14";
        // Leaves this one bond in the tables, so no shipped bond can add to the result. Only its
        // id text is filled, not its role list, which shows that the text decides who belongs.
        t.yokes.yokes = Refs<DBRoleYoke>{bond};
        auto hero = MakeHero(t, 14, 1, 1);
        RefreshHero(t, *hero, {14});
        expectRaised(*hero, bondRaises[kind]);
    }
}

TEST(HeroFactory, CostsAndListsFollowTheClientsRules) {
    // Compounds step by step: 100, 110, 121. With 0 steps the value comes back unchanged.
    EXPECT_EQ(GetPercentAddValue(100, 10, 2), 121);
    EXPECT_EQ(GetPercentAddValue(100, 10, 0), 100);
    EXPECT_EQ(GetPercentAddValue(5, 10, 0), 5);
    EXPECT_EQ(GetPercentAddValue(1, 50, 1), 2);   // 1.5 to the even 2
    EXPECT_EQ(GetPercentAddValue(5, -50, 1), 2);  // 2.5 to the even 2
    // Doubling a million 40 times goes far beyond an int, and the result stops at the largest one
    // instead of wrapping round.
    EXPECT_EQ(GetPercentAddValue(1000000, 100, 40), 2147483647);
    EXPECT_EQ(ParseIds("3,14, 15").value(), (std::vector<int>{3, 14, 15}));
    // Empty text is a valid list with no ids, unlike the malformed texts below, which give no list
    // at all. Callers that need at least one id must check for that themselves.
    EXPECT_EQ(ParseIds("").value(), std::vector<int>{});
    // An empty entry, a trailing comma, letters, a negative number, zero and a wrong separator:
    // one bad entry spoils the whole text. A blank after a comma is accepted.
    for (const char* bad : {"3,,4", "3,", "x", "-1", "0", "1;2"}) EXPECT_FALSE(ParseIds(bad)) << bad;
    // Positions count from 0, so 4 is the fifth entry; a position past the end gives the fallback
    // passed as the last argument.
    EXPECT_EQ(ListEntry("1,1,2,2,3", 4), 3);
    EXPECT_EQ(ListEntry("1,1,2", 5, -1), -1);
}

class StartingHeroTest : public ServerTest {};

TEST_F(StartingHeroTest, ANewRoleHasOneHeroInTheLineUpAndCanTrainIt) {
    Start();
    WithRole("player01", "刘玄德");
    // The edit is used only to read the save. A failed ASSERT inside leaves the lambda, not the
    // whole test.
    EditSave([](SaveFile& save) {
        SavedPlayer& me = PlayerIn(save, "刘玄德");
        ASSERT_EQ(me.heroes.size(), 1u);
        const DBUserHero& hero = *me.heroes[0];
        EXPECT_EQ(hero.pos, 1);
        EXPECT_EQ(hero.level, 1);
        EXPECT_EQ(hero.roleId, kStartingRole);
        // With a single hero in the line-up, the player's power must equal that hero's.
        EXPECT_EQ(me.user->fightPower, hero.fightPower);
        const Tables& t = Shipped();
        EXPECT_GE(me.user->heroExp, LevelUpExp(*t.setup.setupHero, 1));
        // The silver must cover one level and one skill step together, so that the player can do
        // both without earning more.
        EXPECT_GE(me.user->money, LevelUpMoney(*t.setup.setupHero, 1) + SkillMoney(*t.setup.setupHero, 1));
        int stones = 0;
        for (const auto& prop : me.props)
            if (t.Prop(prop->propId)->kind == static_cast<int>(ItemKind::技能石)) stones += prop->count;
        EXPECT_GE(stones, 1);
        EXPECT_EQ(ObtainedRoles(me), std::vector<int>{kStartingRole});
    });
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

// Enough to reach every hero panel: duplicates, all five qualities, a full line-up and bonds both
// complete and incomplete.
TEST_F(StartingHeroTest, AVeteranStartsWithTheHeroesOfTheTable) {
    // The option must be set before Start. No role is created here: the veteran account can enter
    // straight away.
    options_.veteran = true;
    Start();
    auto client = Entered("player01");
    auto reply = AskOk(*client, scripts::MsgGetHeros{});
    ASSERT_TRUE(reply);
    std::set<int> qualities;
    std::map<int, int> copies;
    int placed = 0;
    for (const auto& hero : reply->heros) {
        qualities.insert(hero->roleData->quality);
        ++copies[hero->roleId];
        placed += hero->pos > 0 ? 1 : 0;
        EXPECT_EQ(hero->state, 1);
    }
    EXPECT_EQ(qualities.size(), 5u);
    EXPECT_EQ(placed, 5);
    // At least three copies of one role, so that there is a hero with spare copies to use for
    // raising his star.
    EXPECT_TRUE(std::any_of(copies.begin(), copies.end(), [](const auto& c) { return c.second >= 3; }));
    std::vector<int> owned;
    for (const auto& a : reply->userActions) owned.push_back(a->value);
    int complete = 0, incomplete = 0;
    for (const auto& bond : reply->yokes) {
        // Judged by the roles obtained, not by the heroes now held. A bond with an empty role list
        // would count as complete, since all_of is true for an empty range.
        bool all = std::all_of(bond->roleList.begin(), bond->roleList.end(), [&](const auto& r) {
            return std::find(owned.begin(), owned.end(), r->id) != owned.end();
        });
        (all ? complete : incomplete) += 1;
    }
    EXPECT_GT(complete, 0);
    EXPECT_GT(incomplete, 0);
}

// The veteran's heroes wear pieces from the start, and the power he enters with counts them: the
// line-up page shows it before any change.
TEST_F(StartingHeroTest, AVeteranEntersWithThePowerOfHisDressedLineUp) {
    options_.veteran = true;
    Start();
    scripts::MsgEnter enter;
    // Entered fills `enter` with the reply to entering, so the power tested is the one sent before
    // any hero request.
    auto client = Entered("player01", &enter);
    ASSERT_TRUE(enter.user);
    auto reply = AskOk(*client, scripts::MsgGetHeros{});
    ASSERT_TRUE(reply);
    int power = 0;
    bool dressed = false;
    for (const auto& hero : reply->heros) {
        if (hero->pos > 0) power += hero->fightPower;
        // Only pieces on placed heroes count. Without at least one, the sums would agree even if
        // the power on entering left equipment out.
        dressed = dressed || (hero->pos > 0 && !hero->equipList.empty());
    }
    EXPECT_TRUE(dressed);
    EXPECT_EQ(enter.user->fightPower, power);
}

}  // namespace
}  // namespace localserver::test
