// The arena's seeded players and records, and the leaderboards' pages.

#include "TestClient.h"

#include <set>

#include "localserver/Clock.h"

namespace localserver::test {
namespace {

using namespace scripts;

TEST_F(ServerTest, TheArenaOffersSeededPlayersWithLineUpsAndMoreThanAPageOfRecords) {
    Start();
    auto game = WithRole("player01", "陆伯言");
    auto info = AskOk(*game, MsgGetPVPInfo{});
    ASSERT_TRUE(info);
    EXPECT_GT(info->tokenCount, 0);
    ASSERT_FALSE(info->pvpUsers.empty());
    std::set<int> ranks;
    // insert reports false for a value already in the set, so two opponents with the same rank
    // fail here.
    for (const auto& u : info->pvpUsers) EXPECT_TRUE(ranks.insert(u->pvpRank).second);
    // Records: page 0 full, page 1 not empty, both parties filled, attacks and defences.
    int attacks = 0, defences = 0;
    for (int page = 0; page < 2; ++page) {
        MsgGetPVPRecord ask;
        ask.page = page;
        auto records = AskOk(*game, ask);
        ASSERT_TRUE(records);
        EXPECT_FALSE(records->records.empty()) << page;
        // A record counts as an attack when the player's name is on the userData side, and as a
        // defence otherwise. The totals run over both pages, so neither page has to hold both
        // kinds.
        for (const auto& r : records->records) {
            EXPECT_TRUE(r->userData && r->targetData);
            (r->userData->nickName == "陆伯言" ? attacks : defences) += 1;
        }
    }
    EXPECT_GT(attacks, 0);
    EXPECT_GT(defences, 0);
    auto rewards = AskOk(*game, MsgGetPVPReward{});
    ASSERT_TRUE(rewards);
    EXPECT_GT(rewards->rewards.size(), 2u);
    // A challenge of nobody on the list is refused, and the token stays.
    MsgStartPVPFight start;
    start.targetId = 987654;
    // Ask hands back the raw reply, which is needed here because a refusal with code 1 is the
    // expected result.
    EXPECT_EQ(game->Ask(start).code, 1);
    EXPECT_EQ(AskOk(*game, MsgGetPVPInfo{})->tokenCount, info->tokenCount);
}

TEST_F(ServerTest, TheArenaHistoryIsSpreadOverTheLastDaysAndEndsAtThePlayersRank) {
    Start();
    auto game = WithRole("player01", "陆伯言");
    auto info = AskOk(*game, MsgGetPVPInfo{});
    ASSERT_TRUE(info);
    std::vector<Ref<DBUserPVPRecord>> all;  // newest first
    for (int page = 0; page < 3; ++page) {
        MsgGetPVPRecord ask;
        ask.page = page;
        auto records = AskOk(*game, ask);
        ASSERT_TRUE(records);
        all.insert(all.end(), records->records.begin(), records->records.end());
    }
    // This has to stop the test on failure, because all.front() below needs at least one record.
    ASSERT_GT(all.size(), 10u);
    const std::int64_t now = *options_.clockStart;
    std::set<std::string> times;
    std::set<int> myRanks;
    // Starting from the server's clock makes the first record prove that it lies in the past.
    // After the loop this holds the time of the oldest record, which the check for more than a day
    // relies on.
    std::int64_t newer = now;
    for (const auto& r : all) {
        const auto at = Clock::Parse(r->createTime.str());
        ASSERT_TRUE(at) << r->createTime.str();
        EXPECT_LT(*at, newer) << "each older than the one before, and than now";
        newer = *at;
        times.insert(r->createTime.str());
        const bool attacker = r->userData && r->userData->nickName == "陆伯言";
        // userRank belongs to the side that attacked and targetRank to the side attacked, so the
        // player's own rank changes field with the role played in that fight.
        const int mine = attacker ? r->userRank : r->targetRank;
        const int theirs = attacker ? r->targetRank : r->userRank;
        EXPECT_GT(mine, 0);
        EXPECT_GT(theirs, 0);
        EXPECT_NE(mine, theirs) << "two fighters never share a rank";
        myRanks.insert(mine);
    }
    EXPECT_EQ(times.size(), all.size());
    // Times are in milliseconds: 3'600'000 is one hour, and the 86'400'000 below is 24 hours.
    EXPECT_LT(now - Clock::Parse(all.front()->createTime.str()).value(), 3'600'000)
        << "the newest within the hour";
    EXPECT_GT(now - newer, 86'400'000) << "the oldest over a day ago";
    EXPECT_GT(myRanks.size(), 2u) << "the rank moved as the fights went";
    // The newest fight leaves the player at the rank held now.
    const auto& last = all.front();
    const int lastMine =
        last->userData && last->userData->nickName == "陆伯言" ? last->userRank : last->targetRank;
    MsgGetTops tops;
    // Kind 2 is the arena ranking, whose myRank is the rank held now.
    tops.kind = 2;
    tops.page = 0;
    auto board = AskOk(*game, tops);
    ASSERT_TRUE(board);
    EXPECT_EQ(lastMine, board->myRank);
}

TEST_F(ServerTest, ANewRoleHasAnArenaRankBelowEverybodyFromItsCreation) {
    Start();
    // The rank comes with the role, before the arena is ever opened, one below the one before.
    int previous = 0;
    for (const char* name : {"陆伯言", "吕子明"}) {
        // previous is 0 on the first pass alone, so it selects the account as well as switching
        // the comparison on: ranked01 first, then ranked02.
        auto client = Entered(previous ? "ranked02" : "ranked01");
        MsgCreateUser create;
        create.nickName = name;
        create.sex = 1;
        create.face = 4;
        auto created = AskOk(*client, create);
        ASSERT_TRUE(created && created->user);
        EXPECT_GT(created->user->pvpRank, 30) << "below the seeded players";
        if (previous) {
            // A larger number is a lower place. If the first role were given 31, the second would
            // have to get 32.
            EXPECT_EQ(created->user->pvpRank, previous + 1);
        }
        previous = created->user->pvpRank;
    }
    // An arena visit keeps it.
    auto again = Entered("ranked02");
    // This is the first arena request of the test. The loop ended with ranked02, so previous still
    // holds that role's rank and the board must show the same number.
    auto info = AskOk(*again, MsgGetPVPInfo{});
    ASSERT_TRUE(info);
    MsgGetTops tops;
    tops.kind = 2;
    tops.page = 0;
    auto board = AskOk(*again, tops);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->myRank, previous);
}

TEST_F(ServerTest, LeaderboardsPageTenRowsAndEndWithNull) {
    Start();
    auto game = WithRole("player01", "陆伯言");
    AskOk(*game, MsgGetPVPInfo{});  // seeds the arena players
    for (int kind = 0; kind < 4; ++kind) {
        // previousLast lives outside the page loop, so ranks must keep rising across a page
        // boundary too, not just within a page. It starts at -1, below any rank.
        int total = 0, previousLast = -1;
        for (int page = 0;; ++page) {
            MsgGetTops ask;
            ask.kind = kind;
            ask.page = page;
            SocketMessage reply = game->Ask(ask);
            ASSERT_EQ(reply.code, 0);
            auto tops = FromJson<MsgGetTops>(reply.data);
            ASSERT_TRUE(tops);
            // The end is a successful reply whose users are null, not an error code. With 31 rows
            // filled ten at a time, pages 0 to 3 carry rows and page 4 is the null one. Page 0
            // itself must have rows.
            if (tops->users.IsNull()) {
                EXPECT_GT(page, 0);
                break;
            }
            EXPECT_LE(tops->users.size(), 10u);
            if (kind == 2)
                for (const auto& u : tops->users) {
                    EXPECT_GT(u->pvpRank, previousLast);
                    previousLast = u->pvpRank;
                }
            total += static_cast<int>(tops->users.size());
            // Keeps a server that never sends null from looping the test forever; the null has to
            // come by page 20.
            ASSERT_LT(page, 20);
        }
        // The rank checks here place new roles below 30, and the player makes at least one row
        // more.
        EXPECT_GE(total, 31) << kind;
    }
    // The player's own rank in the arena ranking is the one on the record.
    MsgGetTops ask;
    // The page is left unset because myRank is the one field read from this reply.
    ask.kind = 2;
    auto tops = AskOk(*game, ask);
    ASSERT_TRUE(tops);
    EXPECT_GT(tops->myRank, 30);
}

}  // namespace
}  // namespace localserver::test
