// The campaign page on its real template: a chapter's points and stars, the round panel, the
// fight-count countdown, the difficulty tabs, the chests, a sweep's rows and the road into and
// out of a fight.

#include "BattlePages.h"
#include "battle/PageRound.h"
#include "engine/ui/Graphics.h"
#include "framework/ui/PageView.h"
#include "framework/ui/UniButton.h"
#include "shell/popups/Cloud.h"

namespace scripts::battle_test {
namespace {

// Checks the campaign rules on hand-built round lists, then opens the page on its template and
// drives it with server replies made here. Drawn is the usual way in: it opens the page, takes its
// first request and answers with a Chapter, after which a test reads texts and images off the
// nodes, or taps a handler and picks up the next request. For ordinary chapter numbers the ids of
// won rounds and of the chapter's own rounds follow one formula, twelve per chapter plus 1000 for
// elite, so the two sets agree.
UserRound Won(int map, int round, int star, int hard = 0) {
    UserRound u;
    // Chapter 2, round 3 on normal difficulty gets 0 + 12 + 3 = 15; the same round on elite gets
    // 1015.
    u.map = map, u.round = round, u.star = star, u.hard = hard,
    u.roundId = hard * 1000 + (map - 1) * 12 + round;
    return u;
}

TEST(RoundRules, AChestWaitsWhereStarsReachItAndItIsNotClaimed) {
    std::vector<UserRound> rounds;
    for (int r = 1; r <= 8; ++r) rounds.push_back(Won(2, r, 3));  // 24 stars in chapter 2
    // Three elite stars in chapter 1 must not leak into the normal counts: the normal query for
    // chapter 1 below still finds nothing waiting.
    rounds.push_back(Won(1, 1, 3, 1));
    struct Row {
        std::vector<std::string> claimed;
        int hard, from, to;
        bool waiting;
    };
    // A claim is keyed like "2-0-12": chapter, difficulty, stars. With 24 stars the chests at 12
    // and 24 are within reach, so claiming the first still leaves one waiting and claiming both
    // leaves none. Three elite stars reach no chest, and a range that runs backwards, 3 to 2, is
    // empty.
    const Row rows[] = {{{}, 0, 1, 1, false},        {{}, 0, 2, 3, true},
                        {{"2-0-12"}, 0, 2, 2, true}, {{"2-0-12", "2-0-24"}, 0, 1, 3, false},
                        {{}, 1, 1, 1, false},        {{}, 0, 3, 2, false}};
    for (const Row& r : rows)
        EXPECT_EQ(round_rules::ChestWaiting(rounds, r.claimed, r.hard, r.from, r.to), r.waiting)
            << r.hard << " " << r.from << "-" << r.to;
    // The lower bound is written as a subtraction because 2147483648 does not fit an int literal.
    // An int counter stepped past the upper bound would overflow, so the range needs care at its
    // end.
    EXPECT_TRUE(round_rules::ChestWaiting(rounds, {}, 0, -2147483647 - 1, 2147483647)) << "the widest range";
    EXPECT_EQ(round_rules::StarSum(rounds, 2, 0), 24);
    EXPECT_EQ(round_rules::CountText(2, 10, 3), "剩余次数 9/12");
    // The total is the first two arguments added, and the third, the fights used, is taken from
    // it: 2 + 10 = 12 and 12 - 3 = 9 above. Here 2147483667 + 2147483648 = 4294967315, which an
    // int cannot hold, so the sums must be made in a wider type.
    EXPECT_EQ(round_rules::CountText(2147483647, 20, -2147483647 - 1), "剩余次数 4294967315/2147483667");
    // Text that holds no round list gives an empty result instead of an error, so a chapter
    // without usable records counts as one with nothing won.
    EXPECT_TRUE(round_rules::ParseUserRounds("").empty());
    EXPECT_TRUE(round_rules::ParseUserRounds("not json").empty());
}

class PageRoundTest : public PageFixture {
protected:
    static Ref<DBItem> Item(int propId) {
        auto item = std::make_shared<DBItem>();
        item->propId = propId;
        item->minCount = 10;
        item->propData = std::make_shared<DBProp>();
        item->propData->id = propId;
        item->propData->name = "银币";
        return item;
    }
    // Builds a whole reply of twelve rounds. The current round is set only when its number is met
    // in the loop, so a value outside 1 to 12 would leave currRound null.
    static MsgGetMapRound Chapter(int map, int hard, int current, const std::vector<UserRound>& won,
                                  int fightCount = 0) {
        MsgGetMapRound m;
        m.map = std::make_shared<DBMap>();
        m.map->number = map;
        m.map->name = "黄巾之乱";
        for (int n = 1; n <= 12; ++n) {
            auto r = std::make_shared<DBRound>();
            // Extreme chapter numbers stand for nonsense replies; their round ids do not matter.
            r->id = hard * 1000 + (map > 0 && map < 1000 ? (map - 1) * 12 : 0) + n;
            r->mapNumber = map;
            r->number = n;
            r->name = fmt::format("第{}关", n);
            r->power = 100 * n;
            // Prop 4 is the first-clear reward and prop 3 the ordinary one. Each round carries one
            // of both, so the length of the reward list tells which kinds are shown.
            r->fristItemList.push_back(Item(4));
            r->itemList.push_back(Item(3));
            m.rounds.push_back(r);
            if (n == current) m.currRound = r;
        }
        m.vipCount = 2;
        m.ticketCount = 5;
        // Two seconds are left on the countdown, so a test that runs three seconds sees it pass
        // zero once.
        m.lessTime = 2;
        m.roundInfo = std::make_shared<DBUserRoundInfo>();
        m.roundInfo->fightCount = fightCount;
        // The records travel as JSON text inside the reply. A comma goes in once the text is
        // longer than its opening bracket, so no won rounds give "[]" and two give "[a,b]".
        std::string text = "[";
        for (const UserRound& u : won) text += (text.size() > 1 ? "," : "") + ToJson(u);
        m.roundInfo->roundInfo = text + "]";
        m.roundInfo->starInfo = "";
        return m;
    }
    // Opens the page, checks its first request and sends the reply. It uses EXPECT because the
    // ASSERT macros return without a value and cannot stand in a function that returns a pointer.
    PageRound* Drawn(const MsgGetMapRound& reply) {
        PageRound* page = Open<PageRound>();
        auto ask = Next<MsgGetMapRound>();
        EXPECT_TRUE(ask && ask->mapNumber == 0 && ask->hard == 0) << "the server chooses the chapter";
        Answer(reply);
        return page;
    }
    engine::Node Point(PageRound* page, int map, int n) {
        return page->GetNode().Find(fmt::format("_pageView/content/map{}/point{}", map, n));
    }
};

TEST_F(PageRoundTest, TheTemplateBindsEverything) {
    ExpectAudited(*Open<PageRound>());
}

TEST_F(PageRoundTest, AChapterShowsItsPointsStarsAndTheSelectedRound) {
    PageRound* page = Drawn(Chapter(1, 0, 4, {Won(1, 1, 3), Won(1, 2, 2), Won(1, 3, 1)}, 3));
    const engine::Node node = page->GetNode();
    struct Row {
        int n;
        const char* image;
        int stars;
    };
    // Point 1 has three stars and none grey, point 3 has one star and two grey. The current and
    // the locked point have no star children at all, rather than three grey ones.
    for (const Row& r : {Row{1, "point_round_finished", 3}, Row{3, "point_round_finished", 1},
                         Row{4, "point_round_curr", 0}, Row{5, "point_round_locked", 0}}) {
        engine::Node point = Point(page, 1, r.n);
        EXPECT_EQ(UniTransform::GetImageName(point), std::string("pages/PageRound/res/") + r.image) << r.n;
        EXPECT_EQ(point.ChildCount(), r.stars ? 3 : 0) << r.n;
        int grey = 0;
        for (int i = 0; i < point.ChildCount(); ++i) grey += UniTransform::GetGray(point.Child(i));
        if (r.stars) {
            EXPECT_EQ(grey, 3 - r.stars) << r.n;
        }
    }
    // Nothing has been tapped yet, so the panel shows the current round, number 4, with its power
    // of 4 x 100.
    EXPECT_EQ(Text(node, "groupInfo/_txtName"), "第4关");
    EXPECT_EQ(Text(node, "groupInfo/_txtPower"), "推荐战力 400");
    EXPECT_EQ(Text(node, "groupInfo/_txtCount"), "剩余次数 9/12");
    EXPECT_EQ(Text(node, "groupInfo/_txtTickCount"), "剩余扫荡券 5");
    EXPECT_EQ(Text(node, "ribbon/_txtMapName"), "黄巾之乱");
    EXPECT_EQ(node.Find("groupInfo/rewards/content/_listItems").ChildCount(), 2)
        << "first-clear rewards of an unwon round too";
    // 3 + 2 + 1 stars from the three won rounds.
    EXPECT_EQ(Text(node, "_groupStar/_txtStarCount"), "已获星星：6");
    EXPECT_FLOAT_EQ(node.Find("_groupStar/progress/fill").Get<engine::Image>()->FillAmount(), 6.0f / 36.0f)
        << "the gauge shows the chapter's share of its 36 stars";
    EXPECT_FALSE(node.Find("_groupStar/_reward@1/hint").ActiveSelf());
    // A won round selected by its point shows only its ordinary rewards.
    TouchEvent tap;
    // The button's handler is called directly with the point as sender, so no touch position takes
    // part in choosing the round.
    tap.sender = Point(page, 1, 2);
    Point(page, 1, 2).Get<UniButton>()->onClick(tap);
    EXPECT_EQ(page->SelectedRound()->number, 2);
    EXPECT_EQ(node.Find("groupInfo/rewards/content/_listItems").ChildCount(), 1);
    engine.Run(0.5);
    Shot("round.png");
}

// The chapter in view is decoded with the reply that shows the page; its neighbours, which a drag
// brings in next, follow on the frames after, and the rest stay undecoded.
TEST_F(PageRoundTest, TheChapterInViewIsDecodedAtOnceAndItsNeighboursJustAfter) {
    struct Row {
        int chapter;
        bool atOnce[3], after[3];
    };
    for (const Row& r :
         {Row{1, {true, false, false}, {true, true, false}}, Row{2, {false, true, false}, {true, true, true}},
          Row{3, {false, false, true}, {false, true, true}}}) {
        SCOPED_TRACE(r.chapter);
        PageRound* page = Open<PageRound>();
        ASSERT_TRUE(Next<MsgGetMapRound>());
        server.Reply(Chapter(r.chapter, 0, 1, {}));
        // Frames run just until the page stops opening. Running longer would let the neighbours'
        // turn come and spoil the check of what is decoded at once.
        ASSERT_TRUE(RunUntil([&] { return !page->Opening(); }));
        auto art = [&](int map) {
            return page->GetNode().Find(fmt::format("_pageView/content/map{}/art", map));
        };
        // Takes one flag per map, chapter 1 at index 0. An undecoded map must be both inactive and
        // without a picture, so a map that is merely hidden fails.
        auto expect = [&](const bool(&shown)[3]) {
            for (int map = 1; map <= 3; ++map) {
                EXPECT_EQ(art(map).ActiveSelf(), shown[map - 1]) << map;
                EXPECT_EQ(UniTransform::GetImageName(art(map)),
                          shown[map - 1] ? fmt::format("pages/PageRound/res/map{}", map) : "")
                    << map;
            }
        };
        expect(r.atOnce);
        engine.Run(0.1);
        expect(r.after);
        if (r.chapter == 3) {
            // Page index 0 is chapter 1, which is still undecoded when the page opened on chapter
            // 3. No frame runs before the checks, so paging itself must bring the picture in.
            page->GetNode().Find("_pageView").Get<PageView>()->PageTo(0, true);
            EXPECT_TRUE(art(1).ActiveSelf()) << "the first chapter, once paged to";
            EXPECT_EQ(UniTransform::GetImageName(art(1)), "pages/PageRound/res/map1");
        }
        // Each pass needs a new page, because maps decoded for one chapter would stay decoded for
        // the next.
        page->GetNode().Destroy();
        engine.Run(0.1);
    }
}

// A first reply naming a chapter that the page has no map for draws nothing and, like a failed
// one, closes the page that was still opening instead of leaving it transparent over the city.
TEST_F(PageRoundTest, AChapterOutsideTheMapsIsNotDrawnAndClosesTheOpeningPage) {
    for (int chapter : {0, -1, 99, -2147483647 - 1, 2147483647}) {
        SCOPED_TRACE(chapter);
        // The returned page is ignored on purpose: it is expected to close, so the pointer must
        // not be used after the frames below.
        Drawn(Chapter(chapter, 0, 1, {}));
        engine.Run(0.5);
        EXPECT_FALSE(UniPage::GetPage<PageRound>());
    }
}

TEST_F(PageRoundTest, UsedFightsComeBackWhenTheCountdownPassesZero) {
    PageRound* page = Drawn(Chapter(1, 0, 4, {}, 3));
    const engine::Node node = page->GetNode();
    EXPECT_EQ(page->FightCount(), 3);
    // Kept from before the countdown ends, to be compared with the row found afterwards. A list
    // that was rebuilt would show the same reward on another node.
    const engine::Node firstReward = node.Find("groupInfo/rewards/content/_listItems").Child(0);
    engine.Run(3.0);
    EXPECT_TRUE(node.Find("groupInfo/_txtCountInfo").ActiveSelf());
    EXPECT_EQ(page->FightCount(), 2);
    // The countdown started at 2, so about one second of the new interval has gone when it is
    // read.
    EXPECT_GE(page->LessTime(), 598) << "restarted at the interval";
    EXPECT_EQ(Text(node, "groupInfo/_txtCount"), "剩余次数 10/12");
    // Only the count changes: the reward row a player may be tapping stays as it was.
    EXPECT_TRUE(firstReward.Alive());
    EXPECT_EQ(node.Find("groupInfo/rewards/content/_listItems").Child(0), firstReward);
}

TEST_F(PageRoundTest, ElitePicksItsTabAndMaskAndLoadsTheSameChapter) {
    PageRound* page = Drawn(Chapter(2, 0, 1, {}));
    page->SetHard(1);
    auto ask = Next<MsgGetMapRound>();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->hard, 1);
    // The request names chapter 2 instead of the 0 of the first load, so changing difficulty keeps
    // the player's place.
    EXPECT_EQ(ask->mapNumber, 2);
    const engine::Node node = page->GetNode();
    // The digit at the end of the picture's name is 1 for the chosen tab and 0 for the other. Tabs
    // and mask change before the reply arrives; the chapter's name follows with it.
    EXPECT_EQ(UniTransform::GetImageName(node.Find("hards/_btnHard@1/img")), "pages/PageRound/res/txt_hard1");
    EXPECT_EQ(UniTransform::GetImageName(node.Find("hards/_btnHard@0/img")),
              "pages/PageRound/res/txt_normal0");
    EXPECT_TRUE(node.Find("hards/_btnHard@1/selected").ActiveSelf());
    EXPECT_EQ(UniTransform::GetImageName(node.Find("_mapMask")), "pages/PageRound/res/mask1");
    Answer(Chapter(2, 1, 1, {}));
    EXPECT_EQ(Text(node, "ribbon/_txtMapName"), "黄巾之乱(精英)");
}

TEST_F(PageRoundTest, ATenfoldSweepListsTenRowsInOrderOnce) {
    PageRound* page = Drawn(Chapter(1, 0, 2, {Won(1, 1, 3)}));
    TouchEvent e;
    e.sender = page->GetNode().Find("groupInfo/_btnClear@10");
    Tap(page, "ClickBtnClear", e.sender);
    auto sweep = Next<MsgClearRound>();
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->count, 10);
    MsgClearRound reply;
    // One drop list per sweep, with one item each and amounts 100 to 109, so the ten lists differ.
    for (int i = 0; i < 10; ++i) {
        Refs<DropItem> drops;
        drops.push_back(std::make_shared<DropItem>(MakeDrop(*Item(3)->propData, 100 + i)));
        reply.results.push_back(drops);
    }
    reply.ticketCount = 0;
    reply.fightCount = 10;
    Answer(reply);
    EXPECT_EQ(Text(page->GetNode(), "groupInfo/_txtCount"), "剩余次数 2/12");
    // The rows are given time to come in; after 3.5 seconds all ten must be there.
    engine.Run(3.5);
    const engine::Node list = page->GetNode().Find("_groupResult/dialog/scroll/content/_listResult");
    ASSERT_EQ(list.ChildCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(UniTransform::GetText(list.Child(i).FindChild("txt")),
                  fmt::format("第{}次扫荡 奖励", i + 1));
        EXPECT_EQ(list.Child(i).FindChild("listItems").ChildCount(), 1);
    }
    // Ten more minutes of frames would bring out a timer that still adds rows to the finished
    // list.
    engine.Run(600);
    EXPECT_EQ(list.ChildCount(), 10) << "nothing appended again";
}

TEST_F(PageRoundTest, WinningTheTwelfthRoundLetsTheServerChooseTheChapter) {
    PageRound* page = Drawn(Chapter(1, 0, 12, {}));
    Tap(page, "ClickBtnFight");
    auto start = Next<MsgStartRoundFight>();
    ASSERT_TRUE(start);
    // Chapter 1, round 12 on normal: 0 + 0 + 12.
    EXPECT_EQ(start->roundId, 12);
    MsgStartRoundFight reply;
    reply.roundId = 12;
    Answer(reply);
    engine.Run(1.0);
    EXPECT_EQ(fights, std::vector<std::string>{"round 12"});
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 0);
    Cloud::Free();
    // The event carries whether the fight was won. After a loss the page only becomes visible
    // again.
    UniBus::Post<BusEventType::EventEndFight>(false);
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);
    UniBus::Post<BusEventType::EventEndFight>(true);
    auto ask = Next<MsgGetMapRound>();
    ASSERT_TRUE(ask) << "only a win reloads";
    // Chapter 0 leaves the choice to the server, as on the first load; asking for chapter 1 again
    // would keep the player on a chapter whose last round is won.
    EXPECT_EQ(ask->mapNumber, 0);
}

}  // namespace
}  // namespace scripts::battle_test
