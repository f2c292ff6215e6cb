// The campaign: a new player's first round, rounds played in order, the day's fights and their
// return, sweeps and star chests, with the refusals of each.

#include <algorithm>

#include "BattleTestSupport.h"
#include "localserver/Players.h"
#include "records/UserMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Plays campaign rounds over a client connection and checks what the server then reports in the
// map book, the drops, the refusals and the save. A fight is opened by a start message and closed
// by an end or a lose message for the same round, and the server refuses a report without its
// start. Win sends the start and end pair for tests that need progress made by play. ChapterOneWon
// instead writes the progress into the save and is passed to Edited, which makes the player, edits
// the save and enters again.
class CampaignTest : public BattleTest {
protected:
    // Wins a round through the start and the end message.
    Ref<MsgEndRoundFight> Win(RawClient& client, int roundId, int star = 3) {
        MsgStartRoundFight start;
        start.roundId = roundId;
        // A refused start yields null here, so the caller's ASSERT_TRUE stops at the real cause
        // instead of at the end message, which would be refused for want of a start.
        if (!AskOk(client, start)) return nullptr;
        MsgEndRoundFight end;
        end.roundId = roundId;
        end.star = star;
        end.totalDamage = 500;
        end.time = 30;
        return AskOk(client, end);
    }
    // Every round of chapter 1, normal, won with three stars.
    static void ChapterOneWon(SavedPlayer& p) {
        // Replaces the whole battle record, so a test that wants other fields set, such as the
        // fight count, must set them after this call.
        p.battle = std::make_shared<SavedBattle>();
        for (int n = 1; n <= 12; ++n) {
            auto w = std::make_shared<UserRound>();
            // In chapter 1 on normal difficulty the round id equals the round number. Twelve
            // rounds at three stars make 36, the threshold of the last star chest.
            w->hard = 0, w->map = 1, w->round = n, w->star = 3, w->roundId = n;
            p.battle->won.push_back(w);
        }
    }
};

TEST_F(CampaignTest, ANewPlayerWinsTheFirstRoundAloneAndReachesLevelTwo) {
    Start();
    MsgEnter entered;
    WithRole("player01", "曹孟德");
    // This second entry fills `entered`, whose token the user record returned after the win is
    // checked against.
    auto client = Entered("player01", &entered);

    // Sent with its defaults, so the server picks the chapter. The same message is sent again
    // after the win to see the current round move on.
    MsgGetMapRound ask;
    auto book = AskOk(*client, ask);
    ASSERT_TRUE(book && book->map && book->currRound && book->roundInfo);
    EXPECT_EQ(book->map->number, 1);
    EXPECT_EQ(book->mapNumber, 1) << "chosen for a mapNumber of 0";
    EXPECT_EQ(book->currRound->number, 1);
    ASSERT_EQ(book->rounds.size(), 12u);
    for (const auto& r : book->rounds) EXPECT_EQ(r->mapNumber, 1);
    ASSERT_EQ(book->starRewards.size(), 3u);
    EXPECT_EQ(book->starRewards[2]->star, 36);
    // An empty JSON list, as no round is won yet. After the win the same text holds an entry with
    // three stars.
    EXPECT_EQ(book->roundInfo->roundInfo.str(), "[]");

    MsgStartRoundFight start;
    start.roundId = book->currRound->id;
    auto fight = AskOk(*client, start);
    ASSERT_TRUE(fight && fight->round && fight->map);
    EXPECT_TRUE(fight->storys.empty()) << "no stories under the tutorial's mask";
    ASSERT_EQ(fight->heros.size(), 1u);
    ExpectFighters(fight->heros);
    ExpectFighters(fight->monsters);
    // The starting hero alone, whatever the rolls: it never misses, and it outlasts the enemies
    // many times over even when every enemy hit is a critical.
    const DBUserHero& hero = *fight->heros[0];
    float enemyHp = 0, enemyBlow = 0;
    for (const auto& m : fight->monsters) {
        EXPECT_GE(hero.hit - m->dodge, 99) << m->roleData->name.str();
        enemyHp += m->hp;
        float best = 0;
        for (const auto& s : m->roleData->skillList) best = std::max(best, s->att);
        // Attack times the strongest skill's percent times the critical percent, less the hero's
        // defence, and at least 1. With attack 100, skill 150, critical 200 and defence 50 that is
        // 100 × 1.5 × 2 − 50 = 250. The sum is one volley in which all enemies land their best
        // critical.
        enemyBlow += std::max(1.0f, m->att * best / 100 * m->cirtDamage / 100 - hero.def);
    }
    // The health of all enemies together is set against one plain blow, with no skill percent
    // added, reduced by the first enemy's defence.
    EXPECT_LT(enemyHp, hero.att - fight->monsters[0]->def) << "one blow ends it";
    // The hero's health must cover more than 20 of those worst volleys.
    EXPECT_GT(hero.hp / enemyBlow, 20);

    MsgEndRoundFight end;
    end.roundId = start.roundId;
    end.star = 3;
    auto won = AskOk(*client, end);
    ASSERT_TRUE(won && won->user);
    ExpectComplete(*won->user, entered.user->token.str());
    EXPECT_EQ(won->user->level, 2);
    EXPECT_GT(DropOf(won->items, 0), 0) << "lord experience is a prop drop of kind 0";
    ExpectRefused(*client, end);  // reported once

    auto after = AskOk(*client, ask);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->currRound->number, 2);
    EXPECT_NE(after->roundInfo->roundInfo.str().find("\"star\":3"), std::string::npos);
}

TEST_F(CampaignTest, RoundsAreFoughtInOrderAndOnceReported) {
    Start();
    auto client = NewPlayer();
    MsgStartRoundFight skip;
    // Round 1 is not won yet, so round 2 is still closed.
    skip.roundId = 2;
    ExpectRefused(*client, skip);
    MsgStartRoundFight elite;
    // The first elite round. It is refused here and accepted further down, after normal round 1 is
    // won.
    elite.roundId = 1001;
    ExpectRefused(*client, elite);
    MsgEndRoundFight unstarted;
    // Round 1 is open to this player, so what is refused is the report of a fight that was never
    // started.
    unstarted.roundId = 1;
    unstarted.star = 3;
    ExpectRefused(*client, unstarted);
    ASSERT_TRUE(Win(*client, 1));
    // One star is a win too: round 3 can be started below on the strength of it.
    ASSERT_TRUE(Win(*client, 2, 1));
    ASSERT_TRUE(Win(*client, 1001)) << "elite round 1 opens once normal round 1 is won";
    // A lost fight is reported once too.
    MsgStartRoundFight start;
    start.roundId = 3;
    ASSERT_TRUE(AskOk(*client, start));
    MsgLoseRoundFight lose;
    lose.roundId = 3;
    EXPECT_TRUE(AskOk(*client, lose));
    ExpectRefused(*client, lose);
}

TEST_F(CampaignTest, EveryChapterAndDifficultyIsServedWithUniqueIdsAndRoundNineteenStartsChapterTwo) {
    Start();
    // Chapter 1 is won on normal only, yet the books of all three chapters on all three
    // difficulties must be served.
    auto client = Edited(ChapterOneWon);
    // Shared by all nine books, so an id used again in another chapter or difficulty is caught as
    // well: 9 × 12 = 108 different ids.
    std::set<int> ids;
    for (int hard = 0; hard < 3; ++hard) {
        for (int map = 1; map <= 3; ++map) {
            MsgGetMapRound ask;
            ask.hard = hard;
            ask.mapNumber = map;
            auto book = AskOk(*client, ask);
            ASSERT_TRUE(book);
            ASSERT_EQ(book->rounds.size(), 12u);
            for (const auto& r : book->rounds) {
                EXPECT_EQ(r->mapNumber, map);
                EXPECT_TRUE(ids.insert(r->id).second) << r->id;
            }
            EXPECT_EQ(book->starRewards.size(), 3u);
        }
    }
    // With no chapter asked for, the server goes by progress: the twelve rounds of chapter 1 are
    // won, so it opens chapter 2 at its first round.
    MsgGetMapRound chosen;
    auto book = AskOk(*client, chosen);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->map->number, 2) << "the chapter of the next round";
    EXPECT_EQ(book->currRound->number, 1);
}

TEST_F(CampaignTest, TheDaysFightsRunOutAndComeBackOneByOne) {
    UseRules({{"tickerIntervalSeconds", 0}});
    Start();
    auto client = Edited([](SavedPlayer& p) {
        ChapterOneWon(p);
        p.battle->fightCount = 20;  // every fight of the day used (VIP 0)
        // The moment at which the clock of ServerTest starts, so the wait for the first returned
        // fight has its full 1800 seconds to run.
        p.battle->fightCountSince = 1'700'000'000'000;
        // The number of the day, counted from the epoch with days that turn at 05:00 UTC:
        // (1,700,000,000,000 − 18,000,000) / 86,400,000 gives 19675. It marks the 20 fights as
        // fought today.
        p.battle->day = static_cast<int>((1'700'000'000'000 - std::int64_t{5} * 3'600'000) / 86'400'000);
    });
    MsgStartRoundFight start;
    // The round after the twelve won ones, so the order of rounds does not stand in its way. The
    // same message is accepted at the end, once a fight has come back.
    start.roundId = 13;
    ExpectRefused(*client, start);
    MsgGetMapRound ask;
    auto book = AskOk(*client, ask);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->roundInfo->fightCount, 20);
    EXPECT_EQ(book->lessTime, 1800);

    // Half a second past the wait. One fight comes back, 20 to 19, not the whole day's count, and
    // the wait for the next one starts over at 1800.
    Step(1800 * 1000 + 500);
    book = AskOk(*client, ask);
    EXPECT_EQ(book->roundInfo->fightCount, 19);
    EXPECT_EQ(book->lessTime, 1800);
    EXPECT_TRUE(AskOk(*client, start));
}

TEST_F(CampaignTest, SweepsNeedAWonRoundAndATicketEach) {
    Start();
    auto client = NewPlayer();
    MsgClearRound sweep;
    sweep.roundId = 1;
    sweep.count = 1;
    ExpectRefused(*client, sweep);  // not won
    ASSERT_TRUE(Win(*client, 1));
    ExpectRefused(*client, sweep);  // no tickets yet
    auto second = Win(*client, 2);  // its first clear gives two tickets
    ASSERT_TRUE(second);
    sweep.roundId = 2;
    // Three sweeps against two tickets are refused as a whole. None is carried out in part, since
    // both tickets are still there for the next request.
    sweep.count = 3;
    ExpectRefused(*client, sweep);
    sweep.count = 2;
    auto done = AskOk(*client, sweep);
    ASSERT_TRUE(done && done->user);
    ASSERT_EQ(done->results.size(), 2u);
    for (const auto& drops : done->results) EXPECT_GT(DropOf(drops, 2), 0) << "silver each time";
    EXPECT_EQ(done->ticketCount, 0);
    // Sweeps use up the day's fights too: two won rounds and two sweeps make 4, and the refused
    // requests add nothing.
    EXPECT_EQ(done->fightCount, 4);
    ExpectRefused(*client, sweep);
}

// The later rounds of the first chapter drop a piece of equipment, which the bag then holds and
// the tasks count.
TEST_F(CampaignTest, AWonRoundCanDropEquipmentThatTheBagHolds) {
    Start();
    auto client = Edited([](SavedPlayer& p) {
        ChapterOneWon(p);
        // Keeps the wins of rounds 1 to 6, which makes round 7 the next one that may be fought.
        p.battle->won.vector().resize(6);
    });
    auto before = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(before);
    auto won = Win(*client, 7);
    ASSERT_TRUE(won);
    Ref<DBUserEquip> piece;
    for (const auto& drop : won->items)
        if (drop->kind == 1) piece = drop->equip;
    ASSERT_TRUE(piece) << "no equipment among the drops";
    EXPECT_EQ(piece->equipId, 101);
    ASSERT_TRUE(piece->equipData);
    auto after = AskOk(*client, MsgGetUserEquip{});
    ASSERT_TRUE(after);
    ASSERT_EQ(after->equips.size(), before->equips.size() + 1);
    // The piece is looked up by the id given in the drop, and a heroId of 0 means that no hero
    // wears it yet.
    EXPECT_TRUE(std::any_of(after->equips.begin(), after->equips.end(),
                            [&](const auto& p) { return p->id == piece->id && p->heroId == 0; }));
    // Read from the save text and not from a reply, so the piece must already have been counted in
    // what the server stored.
    auto save = FromJson<SaveFile>(SaveText());
    ASSERT_TRUE(save);
    // The starting pieces count too, so the count is every piece the player has had.
    EXPECT_EQ(TaskProgress(*save->players[0], static_cast<int>(TaskType::获得装备)),
              static_cast<int>(after->equips.size()));
}

TEST_F(CampaignTest, AStarChestOpensOnceAtItsThreshold) {
    Start();
    auto client = Edited([](SavedPlayer& p) {
        ChapterOneWon(p);
        // Two stars fewer than the full 36. That opens the chests at 12 and 24 and leaves the one
        // at 36 closed.
        p.battle->won[0]->star = 1;  // 34 stars
    });
    struct Row {
        int map, hard, star;
        bool opens;
    };
    // The order matters: the second row repeats the first and is refused because that chest is
    // already open. The elite and chapter 2 rows fail because their stars are counted apart from
    // those of chapter 1 on normal. The last row has stars enough, but there is no chest at 18.
    const Row rows[] = {{1, 0, 12, true},  {1, 0, 12, false}, {1, 0, 36, false}, {1, 1, 12, false},
                        {2, 0, 12, false}, {1, 0, 24, true},  {1, 0, 18, false}};
    for (const Row& r : rows) {
        MsgGetStarReward claim;
        claim.map = r.map, claim.hard = r.hard, claim.star = r.star;
        if (!r.opens) {
            ExpectRefused(*client, claim);
            continue;
        }
        auto got = AskOk(*client, claim);
        ASSERT_TRUE(got && got->user);
        EXPECT_EQ(got->map, r.map);
        EXPECT_EQ(got->hard, r.hard);
        EXPECT_EQ(got->star, r.star);
        EXPECT_FALSE(got->items.empty());
    }
    MsgGetMapRound ask;
    // Named outright, because with chapter 1 won the server would choose chapter 2 by itself.
    ask.mapNumber = 1;
    auto book = AskOk(*client, ask);
    // Opened chests are kept as map-hard-star, joined by commas in the order of the claims. The
    // refused claims leave no trace.
    EXPECT_EQ(book->roundInfo->starInfo.str(), "1-0-12,1-0-24");
}

}  // namespace
}  // namespace localserver::test
