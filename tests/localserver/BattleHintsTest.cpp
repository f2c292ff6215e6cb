// The red dots of the campaign, idle battle, tower, trials, heroes and tavern: each lights from the
// player's real state and goes dark once what it points at is taken or spent.

#include "BattleTestSupport.h"
#include "records/CommerceMessages.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

class BattleHintsTest : public BattleTest {
protected:
    // Asks for one hint and reads the flag stored under the enum's name in the reply. A refused
    // request or a missing key fails the test and then reads as dark, so an expected false cannot
    // pass on a lost answer.
    static bool Lit(RawClient& client, HintType area) {
        MsgCheckHint check;
        check.type = static_cast<int>(area);
        auto reply = AskOk(client, check);
        const bool* value = reply ? reply->hintInfo.Find(EnumName(area)) : nullptr;
        EXPECT_TRUE(value) << EnumName(area);
        return value && *value;
    }
};

TEST_F(BattleHintsTest, TheCampaignDotShowsAnEarnedChestUntilItIsClaimed) {
    Start();
    auto client = Edited([](SavedPlayer& p) {
        p.battle = std::make_shared<SavedBattle>();
        // Eleven rounds of one star give 11 stars, one short of the 12-star chest claimed below.
        // The twelfth round, added later, continues the same numbering with roundId 1012.
        for (int n = 1; n <= 11; ++n) {
            auto won = std::make_shared<UserRound>();
            won->map = 1, won->round = n, won->star = 1, won->roundId = 1000 + n;
            p.battle->won.push_back(won);
        }
    });
    EXPECT_FALSE(Lit(*client, HintType::征战)) << "11 stars earn no chest";
    // The client goes before the save is edited and enters again afterwards, so the change is not
    // made beneath a player who is logged in.
    client.reset();
    EditSave([](SaveFile& save) {
        auto won = std::make_shared<UserRound>();
        won->map = 1, won->round = 12, won->star = 1, won->roundId = 1012;
        PlayerIn(save, "曹孟德").battle->won.push_back(won);
    });
    client = Entered("player01");
    EXPECT_TRUE(Lit(*client, HintType::征战));
    MsgGetStarReward claim;
    claim.map = 1, claim.hard = 0, claim.star = 12;
    ASSERT_TRUE(AskOk(*client, claim));
    EXPECT_FALSE(Lit(*client, HintType::征战));
}

TEST_F(BattleHintsTest, TheTowerDotShowsWhileACleanedFloorCanBeSwept) {
    Start();
    auto client = NewPlayer();
    EXPECT_FALSE(Lit(*client, HintType::镇龙塔)) << "nothing cleared, nothing to sweep";
    client.reset();
    // Only the level is set, without a fight, which shows that towerLevel is enough to make a
    // sweep possible.
    EditSave([](SaveFile& save) { PlayerIn(save, "曹孟德").user->towerLevel = 4; });
    client = Entered("player01");
    EXPECT_TRUE(Lit(*client, HintType::镇龙塔));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(AskOk(*client, MsgTowerClear{}));
    EXPECT_FALSE(Lit(*client, HintType::镇龙塔)) << "the day's sweeps are spent";
    // Step counts milliseconds. A full 24 hours crosses into a new day whatever hour the clock
    // started at.
    Step(24LL * 3600 * 1000);
    EXPECT_TRUE(Lit(*client, HintType::镇龙塔)) << "a new day brings the sweeps back";
}

TEST_F(BattleHintsTest, TheTrialDotShowsWhileAnyTrialHasATryLeft) {
    Start();
    auto client = Edited([](SavedPlayer& p) { p.user->level = 20; });
    EXPECT_TRUE(Lit(*client, HintType::试炼));
    // Starting a trial is what spends the try: no result is sent here, yet two starts of each kind
    // use up its tries.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(AskOk(*client, MsgStartTrialMoney{}));
        ASSERT_TRUE(AskOk(*client, MsgStartTrialExp{}));
    }
    EXPECT_TRUE(Lit(*client, HintType::试炼)) << "the boss trial is still untried";
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(AskOk(*client, MsgStartTrialBoss{}));
    EXPECT_FALSE(Lit(*client, HintType::试炼));
}

TEST_F(BattleHintsTest, TheIdleDotShowsAQuickRewardLeftOrMoreThanAnHourWaiting) {
    Start();
    auto client = Edited([](SavedPlayer& p) { p.user->level = 20; });
    EXPECT_TRUE(Lit(*client, HintType::探险)) << "quick rewards are left";
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(AskOk(*client, MsgGetFastFightReward{}));
    EXPECT_FALSE(Lit(*client, HintType::探险));
    // The quick rewards are spent by now, so the waiting time alone decides. At 3,600,000 ms the
    // dot is still dark, and one second more lights it.
    Step(3600LL * 1000);
    EXPECT_FALSE(Lit(*client, HintType::探险)) << "one hour exactly is not yet more than one";
    Step(1000);
    EXPECT_TRUE(Lit(*client, HintType::探险));
    ASSERT_TRUE(AskOk(*client, MsgGetFightReward{}));
    EXPECT_FALSE(Lit(*client, HintType::探险)) << "collected";
}

// Each row lays one state over a player whose line-up hero can do nothing: the hero's level, its
// skills and its copies each light the dot on their own.
TEST_F(BattleHintsTest, TheHeroDotShowsWhatALineUpHeroCanBeTrainedIn) {
    // One row of the table: edit runs on the stripped player and its line-up hero, lit is the dot
    // expected afterwards, and name is printed when they differ.
    struct Case {
        const char* name;
        std::function<void(SavedPlayer&, DBUserHero&)> edit;
        bool lit;
    };
    // Takes away the means to pay, so that a lit dot can be put down to what the row itself adds.
    auto broke = [](SavedPlayer& p) {
        p.user->level = 20;
        p.user->money = 0;
        p.user->heroExp = 0;
    };
    const std::vector<Case> cases = {
        {"nothing to pay with", [](SavedPlayer&, DBUserHero&) {}, false},
        {"a level paid for", [](SavedPlayer& p, DBUserHero&) { p.user->money = p.user->heroExp = 1'000'000; },
         true},
        {"a level paid for, at the player's level",
         [](SavedPlayer& p, DBUserHero& h) {
             p.user->money = p.user->heroExp = 1'000'000;
             // The hero now equals the player's level of 20, which bars a further level however
             // much money and heroExp there is.
             h.level = 20;
             h.skillLevels = "20,20,1";
         },
         false},
        {"silver but no stone for a skill",
         [](SavedPlayer& p, DBUserHero& h) {
             p.user->money = 1'000'000;
             // At the player's level the hero cannot rise, and the skills have room to grow, so
             // the missing stones are what keeps the dot dark.
             h.level = 20;
             h.skillLevels = "1,1,1";
         },
         false},
        {"a free copy of no higher star",
         [](SavedPlayer& p, DBUserHero& h) {
             // Copying h keeps its role and star, while the new id and pos 0 make it a separate
             // hero outside the line-up. Growing the list leaves h valid, because h refers to the
             // shared hero and not to a slot in the list.
             auto copy = std::make_shared<DBUserHero>(h);
             copy->id = 99999;
             copy->pos = 0;
             p.heroes.push_back(copy);
         },
         true},
        {"a free copy of a higher star",
         [](SavedPlayer& p, DBUserHero& h) {
             auto copy = std::make_shared<DBUserHero>(h);
             copy->id = 99999;
             copy->pos = 0;
             // One star above h is enough to stop the copy from counting, where the equal star of
             // the row before lights the dot.
             copy->star = h.star + 1;
             p.heroes.push_back(copy);
         },
         false},
    };
    Start();
    NewPlayer();
    for (const Case& c : cases) {
        // The rows share one saved player, so what a row adds must be undone before the next:
        // money and heroExp go back to 0, copies are erased and the bag is emptied. The hero's
        // level and skillLevels are not reset and carry over, so the order of the rows matters.
        EditSave([&](SaveFile& save) {
            SavedPlayer& p = PlayerIn(save, "曹孟德");
            broke(p);
            // The line-up alone, with no stones in the bag.
            std::erase_if(p.heroes.vector(),
                          [](const auto& h) { return !h || h->pos <= 0 || h->id == 99999; });
            p.props.vector().clear();
            ASSERT_FALSE(p.heroes.empty());
            // Null and free entries have just been erased, so the first hero left is one of the
            // line-up.
            c.edit(p, *p.heroes[0]);
        });
        auto client = Entered("player01");
        EXPECT_EQ(Lit(*client, HintType::武将), c.lit) << c.name;
    }
}

TEST_F(BattleHintsTest, TheTavernDotShowsWhileAFreeSummonIsDue) {
    Start();
    auto client = NewPlayer();
    EXPECT_TRUE(Lit(*client, HintType::酒馆)) << "the first premium summon is free";
    // Kind 1 is the premium summon and kind 0 the normal one. Drawing them one at a time shows
    // that either free draw keeps the dot lit by itself.
    ASSERT_TRUE(AskOk(*client, MsgCallHero{.kind = 1, .count = 1}));
    EXPECT_TRUE(Lit(*client, HintType::酒馆)) << "the day's free normal summon is still due";
    ASSERT_TRUE(AskOk(*client, MsgCallHero{.kind = 0, .count = 1}));
    EXPECT_FALSE(Lit(*client, HintType::酒馆)) << "both free draws are counting down";
    // After 25 hours at least one free draw is due again; the check does not tell which.
    Step(25LL * 3600 * 1000);
    EXPECT_TRUE(Lit(*client, HintType::酒馆));
}

}  // namespace
}  // namespace localserver::test
