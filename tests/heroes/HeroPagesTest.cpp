// The hero pages on their real templates: every node and handler binds, and the summon page runs
// one reveal at a time however results and pop-up closes arrive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>

#include "../framework/NetTestSupport.h"
#include "../support/ScriptedPages.h"
#include "engine/core/ChildAt.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/Owner.h"
#include "framework/bus/UniBus.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniButton.h"
#include "framework/ui/UniPage.h"
#include "heroes/call/PageCall.h"
#include "heroes/gethero/PageGetHero.h"
#include "heroes/hero/PageHero.h"
#include "heroes/team/PageTeam.h"
#include "shell/Config.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {
namespace {

// The tests here build server replies by hand and pass them straight to a page, then let time go
// by with engine.Run. What they check is mostly read back from the page's nodes, as a player would
// see it.
class HeroPagesTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override {
        // Made anew for each test, so a balance stored by one test does not carry over into the
        // next.
        config.me = std::make_shared<DBUser>();
        config.me->level = 10;
    }
    // A call-info reply with both pools and no free draw due.
    static MsgGetCallInfo Info() {
        MsgGetCallInfo info;
        for (int kind : {0, 1}) {
            auto pool = std::make_shared<DBCall>();
            pool->kind = kind;
            pool->freeCount = 5;
            pool->price = 200;
            info.calls.push_back(pool);
        }
        info.userCall = std::make_shared<DBUserCall>();
        // With 600 left on both timers each draw has to be paid for. Tests that want a free draw
        // set the timers to 0.
        info.normalLessTime = 600;
        info.richLessTime = 600;
        return info;
    }
    static Refs<DropItem> Props(int count) {
        Refs<DropItem> drops;
        for (int i = 0; i < count; ++i) {
            // Each drop gets a prop object of its own, though all of them look the same. Kind 0
            // goes with the prop field, while a hero drop has kind 2 and fills the hero field.
            auto prop = std::make_shared<DBProp>();
            prop->name = "技能石";
            prop->img = "props/skill_stone";
            auto drop = std::make_shared<DropItem>();
            drop->kind = 0;
            drop->count = 1;
            drop->prop = prop;
            drops.push_back(drop);
        }
        return drops;
    }
    int Revealed(PageCall* page) {
        int n = 0;
        engine::Node cards = page->GetNode().Find("_groupResult/_groupCards");
        // A card counts once its face, the "info" child, is active. That happens halfway through
        // its turn, so a card can count while it is still moving.
        for (engine::Node card : cards.Children()) n += card.FindChild("info").ActiveSelf() ? 1 : 0;
        return n;
    }

    Lifetime life;
};

TEST_F(HeroPagesTest, EveryTemplateBindsEverything) {
    // The casts give the braced list a single element type, which the loop needs. All four pages
    // are shown before the first one is checked.
    for (UniPage* page : {static_cast<UniPage*>(UniPage::Show<PageHero>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageTeam>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageGetHero>(true)),
                          static_cast<UniPage*>(UniPage::Show<PageCall>(true))}) {
        ASSERT_NE(page, nullptr);
        const auto faults = AuditPage(*page);
        // Joins the faults one to a line, so that a failure names every node or handler that did
        // not bind and not only the first.
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
}

TEST_F(HeroPagesTest, NewResultsEndTheEarlierRevealAndACloseResumesOnlyAPausedOne) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    page->ShowInfo(Info());
    page->ShowResults(Props(3));
    engine.Run(0.3);  // the first reveal is waiting to turn its first card
    page->ShowResults(Props(3));
    // A pop-up closing while nothing waits for it starts no second reveal.
    UniBus::Post<BusEventType::EventHideHeroGet>();
    // Now 1.2 s have passed since the first results but only 0.9 s since the second. A first
    // reveal still running would be past the 1.1 s by which a face is expected, while the new one
    // is not there yet.
    engine.Run(0.9);  // an earlier reveal would have shown a card's face by now
    EXPECT_EQ(Revealed(page), 0);
    engine.Run(0.2);  // 0.7 s wait and half a turn after the new results
    EXPECT_EQ(Revealed(page), 1);
    // The later cards follow one at a time: two faces by 2.4 s after the new results and three by
    // 3.7 s.
    engine.Run(1.3);
    EXPECT_EQ(Revealed(page), 2);
    engine.Run(1.3);
    EXPECT_EQ(Revealed(page), 3);
    EXPECT_FALSE(page->Revealing());
}

// The wait before a card turns is the clock's, whatever the game's speed; the turn is game time.
TEST_F(HeroPagesTest, TheCardsWaitByTheClockWhateverTheGameSpeed) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    page->ShowInfo(Info());
    engine.Run(0.1);
    engine.SetTimeScale(2);
    page->ShowResults(Props(2));
    // At double speed 0.6 s of the clock is 1.2 s of game time, more than the 1.1 s by which a
    // face shows at normal speed. By the clock, 0.1 s of the wait is still left.
    engine.Run(0.6);  // a wait in game time would have turned the first card by now
    EXPECT_EQ(Revealed(page), 0);
    engine.Run(0.3);  // 0.7 s of the clock, then half a turn at double speed
    EXPECT_EQ(Revealed(page), 1);
    engine.SetTimeScale(1);
}

// A node's rectangle on the canvas: left, bottom, right, top.
glm::vec4 CanvasBox(engine::Node n) {
    glm::vec2 c[4];
    n.WorldCorners(c);
    // Takes the lowest and highest of all four corners, so neither their order nor a mirrored or
    // turned node can swap the edges. Corners at x 30, 10, 10 and 30 give left 10 and right 30.
    return {std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
            std::max({c[0].x, c[1].x, c[2].x, c[3].x}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
}

TEST_F(HeroPagesTest, SummonResultCardsAreOneSizeCentredWithTheirPicturesInside) {
    for (int count : {1, 3, 10}) {
        PageCall* page = UniPage::Show<PageCall>(true);
        ASSERT_NE(page, nullptr);
        page->ShowInfo(Info());
        engine.Run(0.1);  // the page has started
        page->ShowResults(Props(count));
        TouchEvent skip;
        skip.sender = page->GetNode();
        // Calls the skip handler by name, as there is no real touch here. Waiting for the cards to
        // turn would take about 1.3 s for each of them.
        page->GetClass().FindClick("ClickBtnSkip")->call(*page, skip);
        engine.Run(0.1);
        engine::Node result = page->GetNode().Find("_groupResult");
        engine::Node cards = result.FindChild("_groupCards");
        ASSERT_EQ(cards.ChildCount(), count);
        const glm::vec4 screen = CanvasBox(result);
        // Starts inside out, with left and bottom far above right and top, so that the first card
        // replaces all four edges.
        glm::vec4 all{1e9f, 1e9f, -1e9f, -1e9f};
        std::set<std::pair<int, int>> cardSizes, pictureSizes;
        for (engine::Node card : cards.Children()) {
            const glm::vec4 box = CanvasBox(card);
            all = {std::min(all.x, box.x), std::min(all.y, box.y), std::max(all.z, box.z),
                   std::max(all.w, box.w)};
            // Rounds to whole units before comparing, so that float noise does not count as a
            // second size: widths of 120.02 and 119.98 both become 120. A set that ends with one
            // entry means all cards match.
            cardSizes.insert(
                {static_cast<int>(std::lround(box.z - box.x)), static_cast<int>(std::lround(box.w - box.y))});
            // A card holds two "info" nodes, one directly and one under its shadow, and the
            // picture in each of them has to stay inside the card.
            for (engine::Node side : {card.FindChild("info"), engine::ChildAt(card, "shadow/info")}) {
                const glm::vec4 picture = CanvasBox(side.FindChild("model"));
                EXPECT_GE(picture.x, box.x) << count;
                EXPECT_GE(picture.y, box.y) << count;
                EXPECT_LE(picture.z, box.z) << count;
                EXPECT_LE(picture.w, box.w) << count << ": the picture stays below the card's top";
                pictureSizes.insert({static_cast<int>(std::lround(picture.z - picture.x)),
                                     static_cast<int>(std::lround(picture.w - picture.y))});
            }
        }
        EXPECT_EQ(cardSizes.size(), 1u) << count;
        EXPECT_EQ(pictureSizes.size(), 1u) << count << ": every prop's picture is drawn at one size";
        // Compares the middle of the whole row with the middle of the result panel, within one
        // unit. A row from 100 to 700 on a panel from 0 to 800 has its middle at 400, as the panel
        // does.
        EXPECT_NEAR((all.x + all.z) / 2, (screen.x + screen.z) / 2, 1) << count << " cards, centred across";
        EXPECT_GT(all.x, screen.x) << count;
        EXPECT_LT(all.w, screen.w - 80) << count << " cards, clear of the currency bar";
        // The check before this keeps a fixed 80 units from the panel's top. This one measures
        // against the ticket group itself, whose y in the box is its bottom edge.
        EXPECT_LT(all.w, CanvasBox(page->GetNode().Find("header/_groupRichTicket")).y)
            << count << " cards, below the currency bar";
        // Frees the page and lets the engine run, so that the next count is laid out on a new page
        // without these cards.
        UniTransform::Free(page->GetNode());
        engine.Run(0.1);
    }
}

// The hero page, the summoning cards and the hero-get pop-up draw a hero's quality with one
// badge; a quality the tables do not know shows the nearest badge, not a missing picture.
TEST_F(HeroPagesTest, EveryPageShowsAHerosQualityWithTheSameBadge) {
    // The last two rows lie beyond either end of the known qualities: 9 has to show the badge and
    // word of 4, and -1 those of 0.
    const struct {
        int quality;
        const char* badge;
        const char* word;  // beside the hero page's badge
    } rows[] = {{0, "imgs/common/quality0", "勇将"},
                {2, "imgs/common/quality2", "猛将"},
                {4, "imgs/common/quality4", "神将"},
                {9, "imgs/common/quality4", "神将"},
                {-1, "imgs/common/quality0", "勇将"}};
    for (const auto& row : rows) {
        auto role = std::make_shared<DBRole>();
        role->id = 7;
        role->name = "周泰";
        role->fileName = "zhoutai";
        role->quality = row.quality;
        auto hero = std::make_shared<DBUserHero>();
        hero->id = 70;
        hero->roleId = 7;
        hero->roleData = role;
        hero->star = 1;
        hero->level = 1;

        PageHero* heroPage = UniPage::Show<PageHero>(true);
        ASSERT_NE(heroPage, nullptr);
        MsgGetHeros roster;
        roster.heros.push_back(hero);
        heroPage->ShowRoster(roster);
        engine.Run(0.1);
        EXPECT_EQ(UniTransform::GetImageName(heroPage->GetNode().Find("_groupInfo/_imgQuality")), row.badge)
            << row.quality;
        EXPECT_EQ(UniTransform::GetText(heroPage->GetNode().Find("_groupInfo/txtQuality")), row.word)
            << row.quality;

        PageGetHero* getHero = UniPage::Show<PageGetHero>(true);
        ASSERT_NE(getHero, nullptr);
        getHero->Init(hero);
        engine.Run(0.1);
        EXPECT_EQ(UniTransform::GetImageName(getHero->GetNode().Find("_groupInfo/_quality")), row.badge)
            << row.quality;

        PageCall* call = UniPage::Show<PageCall>(true);
        ASSERT_NE(call, nullptr);
        call->ShowInfo(Info());
        engine.Run(0.1);
        auto drop = std::make_shared<DropItem>();
        // Kind 2 marks the drop as a hero, so the card takes its badge from the hero field.
        drop->kind = 2;
        drop->count = 1;
        drop->hero = hero;
        call->ShowResults({drop});
        TouchEvent skip;
        skip.sender = call->GetNode();
        call->GetClass().FindClick("ClickBtnSkip")->call(*call, skip);
        engine.Run(0.1);
        engine::Node cards = call->GetNode().Find("_groupResult/_groupCards");
        ASSERT_EQ(cards.ChildCount(), 1);
        EXPECT_EQ(UniTransform::GetImageName(engine::ChildAt(cards.Children().front(), "info/quality")),
                  row.badge)
            << row.quality;

        // All three pages go before the next row, so that no badge of this quality is left to be
        // read for the next one.
        for (engine::Node page : {heroPage->GetNode(), getHero->GetNode(), call->GetNode()})
            UniTransform::Free(page);
        engine.Run(0.1);
    }
}

TEST_F(HeroPagesTest, ASingleDrawShowsItsTicketOnlyWhenItIsNotFree) {
    struct Row {
        std::int64_t lessTime;
        // Counts the free draws still left, not those used: with the timer at 0, a count of 3
        // makes the draw free and a count of 0 makes it paid.
        int normalTodayCount;
        bool paid;
    } rows[] = {{600, 3, true}, {0, 3, false}, {0, 0, true}};
    for (const Row& row : rows) {
        PageCall* page = UniPage::Show<PageCall>(true);
        ASSERT_NE(page, nullptr);
        MsgGetCallInfo info = Info();
        // Both pools get the same timer, so any difference between their buttons comes from the
        // normal pool's count alone.
        info.normalLessTime = row.lessTime;
        info.richLessTime = row.lessTime;
        info.userCall->normalTodayCount = row.normalTodayCount;
        page->ShowInfo(info);
        engine.Run(0.1);
        const engine::Node content = page->GetNode().Find("_groupCall/_pageView/Viewport/content");
        engine::Node normal = content.Find("bgNormal/btnNormal@1");
        EXPECT_EQ(normal.FindChild("ticket").ActiveSelf(), row.paid)
            << row.lessTime << "/" << row.normalTodayCount;
        // The premium pool has one free draw a day, whatever the normal pool's count.
        engine::Node rich = content.Find("bgRich/btnRich@1");
        // The third row tells the two rules apart: with timer 0 and count 0 the normal button
        // shows its ticket and this one does not.
        EXPECT_EQ(rich.FindChild("ticket").ActiveSelf(), row.lessTime != 0) << row.lessTime;
        const std::pair<engine::Node, const char*> counts[] = {{normal, "_txtNormal1"}, {rich, "_txtRich1"}};
        for (const auto& [button, name] : counts) {
            const bool shown = button.FindChild("ticket").ActiveSelf();
            const glm::vec4 count = CanvasBox(button.FindChild(name));
            const glm::vec4 mid = CanvasBox(button);
            // The count has to sit more than one unit right of the button's middle exactly when
            // the ticket is shown. With the middle at 100, a count centred on 100 belongs to a
            // free draw and one centred on 120 to a paid draw.
            EXPECT_EQ((count.x + count.z) / 2 > (mid.x + mid.z) / 2 + 1, shown) << "the count moves aside";
        }
        UniTransform::Free(page->GetNode());
        engine.Run(0.1);
    }
}

TEST_F(HeroPagesTest, CountdownsFromTheFarEndsOfTheirRangeTickWithoutOverflow) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    MsgGetCallInfo info = Info();
    // The smallest 64-bit value leaves no room to count down any further, and the largest leaves
    // none for adding a present time to it. Signed overflow is undefined in C++, so the page has
    // to avoid both.
    info.normalLessTime = std::numeric_limits<std::int64_t>::min();
    info.richLessTime = std::numeric_limits<std::int64_t>::max();
    // The player's own draw record is left out as well, so the page has to show its pools without
    // one.
    info.userCall = nullptr;
    page->ShowInfo(info);
    engine.Run(2.1);
    EXPECT_TRUE(page->GetNode().Alive());
}

// Fewer than no tickets count as none: the offer to pay asks for the price of the one draw.
TEST_F(HeroPagesTest, ANegativeTicketCountAsksForThePriceOfTheDrawsOnly) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    MsgGetCallInfo info = Info();
    // Working out the missing tickets as draws minus tickets would go wrong here. With -3 tickets,
    // one draw would seem to lack 4 and cost 800 instead of 200, and with this value the
    // subtraction would overflow.
    info.richTicketCount = std::numeric_limits<std::int64_t>::min();
    page->ShowInfo(info);
    TouchEvent e;
    e.sender = page->GetNode();
    page->GetClass().FindClick("ClickBtnRich")->call(*page, e);
    engine::Node confirm;
    // The question opens beside the page as a child of the canvas, so it is looked for there by
    // name.
    for (engine::Node n : canvas.Children())
        if (n.Name() == "confirm") confirm = n;
    ASSERT_TRUE(confirm);
    EXPECT_EQ(UniTransform::GetText(engine::ChildAt(confirm, "dialog/text")),
              "至尊招募券不足，是否要再支付200个元宝招募?");
}

TEST_F(HeroPagesTest, ClosingTheSummonPageBeforeTheCardsTurnShowsTheirRewards) {
    PageCall* page = UniPage::Show<PageCall>(true);
    ASSERT_NE(page, nullptr);
    page->ShowInfo(Info());
    engine.Run(0.1);  // the page has started
    page->ShowResults(Props(3));
    // The first face shows by 1.1 s and the second only about 1.3 s after it, so 1.2 s falls
    // between the two.
    engine.Run(1.2);  // one card turned, two still blank
    EXPECT_EQ(Revealed(page), 1);
    UniTransform::Free(page->GetNode());
    engine.Run(0.5);
    engine::Node items = UniPage::GetPage<PageGetItems>();
    ASSERT_TRUE(items);
    // Only the two cards that were still blank are listed. The reward already turned over has been
    // seen and is not shown again.
    EXPECT_EQ(items.Find("dialog/scrollView/content/_listItems").ChildCount(), 2);
}

// A dismissal reply stores its balances and drops its heroes at once; when its effect ends and the
// queue empties, a hero queued meanwhile is a candidate again instead of going with the next batch;
// and a page closed during the effect still shows the rewards.
TEST_F(HeroPagesTest, ADismissalReplyIsStoredAtOnceAndFreesHeroesQueuedMeanwhile) {
    // The first pass lets the effect run to its end on the open page, and the second closes the
    // page while the effect is still going.
    for (bool closeEarly : {false, true}) {
        MsgGetHeros roster;
        for (int id = 1; id <= 4; ++id) {
            auto role = std::make_shared<DBRole>();
            role->id = id;
            role->fileName = "zhoutai";
            auto h = std::make_shared<DBUserHero>();
            h->id = id;
            h->roleId = id;
            h->roleData = role;
            // Hero 1 alone has a place in the line-up, which keeps it out of the candidates.
            // Heroes 2, 3 and 4 can be tapped.
            h->pos = id == 1 ? 1 : 0;
            h->state = 1;
            h->star = 1;
            h->level = 1;
            roster.heros.push_back(h);
        }
        PageHero* page = UniPage::Show<PageHero>(true);
        ASSERT_NE(page, nullptr);
        page->ShowRoster(roster);
        engine.Run(0.1);
        TouchEvent tab;
        tab.sender = page->GetNode().Find("groupTab/_tab@4");
        page->GetClass().FindClick("ClickTab")->call(*page, tab);
        EXPECT_FALSE(page->GetNode().Find("btnTeam@").ActiveSelf())
            << "no line-up button under the dismissal panel";
        // Finds the cell by the hero's id and not by its position, and walks the list anew on each
        // call, since a tap can change what the list holds. An id that is not there fails the test
        // instead of passing unnoticed.
        auto tapCandidate = [&](int id) {
            for (engine::Node cell :
                 page->GetNode().Find("_groupSplit/candidates/content/_listSplitHeros").Children()) {
                const auto* h = UniTransform::GetData<Ref<DBUserHero>>(cell);
                if (h && (*h)->id == id) {
                    TouchEvent e;
                    e.sender = cell;
                    cell.Get<UniButton>()->onClick(e);
                    // Stops right after the tap, as the handler may have changed the cells being
                    // walked.
                    return;
                }
            }
            ADD_FAILURE() << "no candidate " << id;
        };
        tapCandidate(2);  // sent
        tapCandidate(3);  // queued while the request is on its way
        MsgBackHero reply;
        reply.user = std::make_shared<DBUser>();
        reply.user->money = 777;
        reply.soulCount = 10;
        reply.items = Props(1);
        // The second argument names the heroes the request was sent for. Hero 3 is not among them,
        // though it was queued before the reply came.
        page->DismissalArrived(reply, {2});
        // No time has run since the reply, so the balance and the shorter roster cannot have
        // waited for the effect. Of four heroes, 1, 3 and 4 remain.
        EXPECT_EQ(Config::Get().me->money, 777);
        EXPECT_EQ(page->Heros().size(), 3u);
        if (closeEarly) {
            // Still no time has run, so the effect cannot have ended. The rewards have to come up
            // although their page is gone.
            UniTransform::Free(page->GetNode());
            engine.Run(0.5);
            EXPECT_TRUE(UniPage::GetPage<PageGetItems>());
            UniTransform::Free(UniPage::GetPage<PageGetItems>());
            engine.Run(0.1);
            continue;
        }
        engine.Run(1.1);
        // Every hero started with state 1, so a 1 here shows that hero 3 has been released from
        // the queue.
        for (const auto& h : page->Heros()) EXPECT_EQ(h->state, 1) << h->id;
        // The two candidates are heroes 3 and 4: hero 1 is in the line-up and hero 2 has been
        // dismissed.
        EXPECT_EQ(page->GetNode().Find("_groupSplit/candidates/content/_listSplitHeros").ChildCount(), 2);
        EXPECT_EQ(UniTransform::GetText(page->GetNode().Find("_groupSplit/line/title")), "遣返武将 (0)");
        UniTransform::Free(page->GetNode());
        // The pop-up has to go too, or the second pass would find this one and take it for its
        // own.
        UniTransform::Free(UniPage::GetPage<PageGetItems>());
        engine.Run(0.1);
    }
}

}  // namespace
}  // namespace scripts
