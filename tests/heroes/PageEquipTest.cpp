// The equipment page through its real template, real taps and a scripted game server: opening,
// quick equip, the smelt queue kept by piece id, a smelt reply kept when the page goes at once,
// and the tooltip's equipment panel with its comparison copy.

#include <gtest/gtest.h>

#include <unistd.h>

#include "../shell/ShellPages.h"
#include "../shell/ShellTestSupport.h"
#include "../support/ScriptedPages.h"
#include "../support/TempFolder.h"
#include "EquipFixtures.h"
#include "engine/platform/Preferences.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "heroes/equip/EquipInfo.h"
#include "heroes/equip/PageEquip.h"
#include "records/UserMessages.h"
#include "shell/Manager.h"
#include "shell/popups/PageGetItems.h"
#include "shell/popups/PageHint.h"

namespace scripts {
namespace {

using shell_test::ChildAt;

Ref<DBUserEquip> Piece(int id, int equipId, int pos, int heroId, int ori, int power, int quality = 0,
                       int suitId = 0) {
    Ref<DBUserEquip> p = equip_test::MakePiece(id, equipId, pos, heroId, ori, power, quality);
    p->att = static_cast<float>(power);
    p->equipData->name = "铁剑";
    p->equipData->img = "equips/iron_sword";
    p->equipData->suitId = suitId;
    if (suitId > 0) {
        p->equipData->suitData = std::make_shared<DBEquipSuit>();
        p->equipData->suitData->id = suitId;
        p->equipData->suitData->eff2Value = 5;
    }
    return p;
}

Ref<DBUserHero> Hero(int id, int pos, int level) {
    auto h = std::make_shared<DBUserHero>();
    h->id = id;
    h->pos = pos;
    h->level = level;
    h->star = 2;
    h->roleData = std::make_shared<DBRole>();
    h->roleData->name = id == 1 ? "关羽" : "张飞";
    h->roleData->fileName = id == 1 ? "guanyu" : "zhangfei";
    return h;
}

// Hears what the panel's first button posts.
class EquipListener final : public UniBehaviour {
public:
    Ref<DBUserEquip>* out = nullptr;

private:
    void EventSetHeroEquip(const Ref<DBUserEquip>& e) {
        if (out) *out = e;
    }
    VELKOR_BEHAVIOUR(EquipListener, EventSetHeroEquip);
};

class PageEquipTest : public shell_test::PageFixture, protected page_test::ScriptedGame {
protected:
    PageEquipTest() : ScriptedGame(engine) {}
    void SetUp() override {
        services.socket = [this] { return connected ? socket : nullptr; };
        config.me = std::make_shared<DBUser>();
        config.me->level = 30;
        config.me->money = 1000;
        config.setupEquip = std::make_shared<DBSetupEquip>();
        config.setupEquip->equipStrongMoney = 500;
        config.setupEquip->equipStrongStone = 2;
        config.setupEquip->equipStarNeedCount = "1,1,2,2,3";
        config.setupHero = std::make_shared<DBSetupHero>();
        config.setupHero->heroPieceCounts = "10,20,30,50,80";
        Connect();
        connected = true;
    }
    void TearDown() override { socket->Disconnect(); }

    template <class M>
    Ref<M> Next() {
        Ref<M> m = NextAs<M>();
        EXPECT_TRUE(m) << "expected " << M::kAction;
        return m;
    }

    // Opens the page with two heroes (hero 1 wears a sword) and four free pieces.
    PageEquip* Open() {
        PageEquip* page = UniPage::Show<PageEquip>(true);
        EXPECT_NE(page, nullptr);
        Frame();
        auto get = Next<MsgGetUserEquip>();
        MsgGetUserEquip reply;
        reply.heros = {Hero(2, 0, 9), Hero(1, 1, 3)};
        reply.equips = {Piece(10, 101, 0, 1, 100, 100), Piece(11, 101, 0, 0, 100, 140, 1),
                        Piece(12, 102, 1, 0, 30, 30, 4), Piece(13, 103, 2, 0, 20, 20, 2),
                        Piece(14, 104, 3, 0, 10, 10, 0)};
        reply.heros[1]->equipList = {reply.equips[0]};
        reply.stoneCount = 5;
        server.Reply(reply);
        Next<MsgGetBagProp>();
        server.Reply(MsgGetBagProp{});
        EXPECT_TRUE(RunUntil([&] { return page->Equips().size() == 5; }));
        Run(0.5);
        return page;
    }
    std::vector<int> ListedIds(PageEquip* page) {
        std::vector<int> ids;
        for (engine::Node cell : page->GetNode()
                                     .Find("_groupTabs/_groupEquips")
                                     .Find("scrollEquips")
                                     .Find("content/_listEquips")
                                     .Children()) {
            if (!cell.ActiveSelf()) continue;
            if (auto* data = UniTransform::GetData<Ref<DBUserEquip>>(cell)) ids.push_back((*data)->id);
        }
        return ids;
    }

    testing_support::TempFolder folder{"velkor-equip"};
    engine::Preferences preferences{folder / "preferences.json"};
    Manager manager{preferences};
    bool connected = false;
};

TEST_F(PageEquipTest, OpensOnTheLineUpHeroAndQuickEquipSendsTheBestPieceOfEachSlot) {
    PageEquip* page = Open();
    ASSERT_TRUE(page->SelectedHero());
    EXPECT_EQ(page->SelectedHero()->id, 1) << "line-up members stand first";
    EXPECT_FLOAT_EQ(UniTransform::GetOpacity(page->GetNode()), 1);
    // Sorted by power, free pieces only.
    EXPECT_EQ(ListedIds(page), (std::vector<int>{11, 12, 13, 14}));
    EXPECT_EQ(UniTransform::GetText(page->GetNode().Find("title/group_stone/_txtStone")), "5");
    // Red dots: the empty helmet slot has a free helmet; the sword that wins on fightPower alone
    // lights nothing; the hero's cell and the wearing tab show that something is to be had.
    engine::Node stage = ChildAt(page->GetNode(), "_groupHero/stage");
    EXPECT_TRUE(ChildAt(stage, "bodyEquip@1/hint").ActiveSelf());
    EXPECT_FALSE(ChildAt(stage, "bodyEquip@0/hint").ActiveSelf());
    EXPECT_FALSE(ChildAt(stage, "bodyEquip@4/hint").ActiveSelf());
    EXPECT_TRUE(ChildAt(page->GetNode(), "_groupTabs/tabs/_tab@0/hint").ActiveSelf());
    EXPECT_TRUE(ChildAt(page->GetNode(), "_tabRight@0/hint").ActiveSelf());
    Shot("page-equip-open");

    Tap(page->GetNode().Find("_groupTabs/_groupEquip/btnQuickEquip@"));
    auto set = Next<MsgSetEquip>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->userHeroId, 1);
    // The sword that wins only on fightPower is put on; then one piece for each empty slot.
    EXPECT_EQ(set->equipIds.str(), "11,12,13,14");
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PageEquipTest, TheSmeltQueueHoldsEachPieceOnceAndGivesBackWhatLeavesIt) {
    PageEquip* page = Open();
    page->SelectTab(4);
    Ref<DBUserEquip> helm;
    for (const auto& e : page->Equips())
        if (e->id == 12) helm = e;
    ASSERT_TRUE(helm);
    page->PushEquip(helm);
    page->PushEquip(helm);
    // A wearing reply replaces every record; the same piece in a new record is still one entry.
    MsgSetEquip worn;
    worn.hero = Hero(1, 1, 3);
    for (const auto& e : page->Equips()) worn.equips.push_back(std::make_shared<DBUserEquip>(*e));
    page->SetHeroEquip({14});
    ASSERT_TRUE(Next<MsgSetEquip>());
    server.Reply(worn);
    ASSERT_TRUE(RunUntil([&] {
        return std::none_of(page->Equips().begin(), page->Equips().end(),
                            [&](const auto& e) { return e == helm; });
    }));
    for (const auto& e : page->Equips())
        if (e->id == helm->id) page->PushEquip(e);
    ASSERT_EQ(page->SplitEquips().size(), 1u);
    EXPECT_EQ(ListedIds(page), (std::vector<int>{11, 13, 14})) << "a queued piece is out of the list";

    // Quick put adds the ticked qualities 0 to 2: never the worn sword, the queued helmet or quality 4.
    Tap(page->GetNode().Find("_groupTabs/_groupSplit/btnQuickPut@"));
    std::vector<int> queued;
    for (const auto& e : page->SplitEquips()) queued.push_back(e->id);
    EXPECT_EQ(queued, (std::vector<int>{helm->id, 11, 13, 14}));
    // The shortened list ends above the queue, and the queued pieces stand below its title.
    auto edges = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        return std::pair{std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                         std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    };
    Frame();
    engine::Node queue = ChildAt(page->GetNode(), "_groupTabs/splitQueue");
    EXPECT_GT(edges(ChildAt(page->GetNode(), "_groupTabs/_groupEquips")).first, edges(queue).second);
    engine::Node pieces = ChildAt(queue, "scrollSplit/content/_list_split");
    ASSERT_EQ(pieces.ChildCount(), 4u);
    for (engine::Node cell : pieces.Children())
        EXPECT_LT(edges(cell).second, edges(ChildAt(queue, "title")).first) << "a piece covers the title";

    // Taken out of the queue, a piece is back in the redrawn list.
    page->RemoveFromSplit(13);
    EXPECT_EQ(ListedIds(page), (std::vector<int>{13}));
    // Another tab empties the queue and lists everything free again.
    page->SelectTab(0);
    EXPECT_TRUE(page->SplitEquips().empty());
    EXPECT_EQ(ListedIds(page).size(), 4u);
}

TEST_F(PageEquipTest, ASmeltReplyIsKeptAndItsRewardsShownWhenThePageGoesAtOnce) {
    PageEquip* page = Open();
    page->SelectTab(4);
    page->PushEquip(page->Equips()[2]);
    const int queued = page->SplitEquips()[0]->id;
    Tap(page->GetNode().Find("_groupTabs/_groupSplit/btnSplitEquip@"));
    engine::Node confirm = canvas.Find("confirm");
    ASSERT_TRUE(confirm);
    Tap(ChildAt(confirm, "dialog/btnOK"));
    auto split = Next<MsgSplitEquip>();
    ASSERT_TRUE(split);
    EXPECT_EQ(split->ids.str(), std::to_string(queued));
    MsgSplitEquip reply;
    reply.money = 4321;
    reply.stoneCount = 9;
    auto drop = std::make_shared<DropItem>();
    drop->kind = 0;
    drop->count = 3;
    drop->prop = std::make_shared<DBProp>();
    drop->prop->name = "强化石";
    reply.items = {drop};
    server.Reply(reply);
    ASSERT_TRUE(RunUntil([&] { return page->StoneCount() == 9; }));
    // Stored at once, before the effect's half second.
    EXPECT_EQ(config.me->money, 4321);
    EXPECT_EQ(page->Equips().size(), 4u);
    EXPECT_TRUE(page->SplitEquips().empty());
    page->Free(0);
    Frame(2);
    EXPECT_TRUE(canvas.Find("PageGetItems")) << "the waiting reward pop-up is not lost";
}

TEST_F(PageEquipTest, ASmeltReplyThatFindsThePageGoneStillStoresTheSilverAndShowsTheRewards) {
    PageEquip* page = Open();
    page->SelectTab(4);
    page->PushEquip(page->Equips()[2]);
    Tap(page->GetNode().Find("_groupTabs/_groupSplit/btnSplitEquip@"));
    Tap(ChildAt(canvas.Find("confirm"), "dialog/btnOK"));
    ASSERT_TRUE(Next<MsgSplitEquip>());
    page->Free(0);
    Frame(2);
    MsgSplitEquip reply;
    reply.money = 777;
    auto drop = std::make_shared<DropItem>();
    drop->prop = std::make_shared<DBProp>();
    reply.items = {drop};
    server.Reply(reply);
    ASSERT_TRUE(RunUntil([&] { return config.me->money == 777; }));
    Frame(2);
    EXPECT_TRUE(canvas.Find("PageGetItems"));
}

TEST_F(PageEquipTest, AStarUpWithAHighStarMaterialAsksTwiceAndCancellingSendsNothing) {
    PageEquip* page = Open();
    // The worn sword (id 10) at star 2, and a free sword of its template and quality at star 2.
    MsgSetEquip worn;
    worn.hero = Hero(1, 1, 3);
    for (const auto& e : page->Equips()) worn.equips.push_back(std::make_shared<DBUserEquip>(*e));
    for (auto& e : worn.equips) {
        if (e->id == 10) e->star = 2;
        if (e->id == 11) {
            e->star = 2;
            e->quality = 0;
        }
    }
    for (const auto& e : worn.equips)
        if (e->id == 10) worn.hero->equipList = {e};
    page->SetHeroEquip({10});
    ASSERT_TRUE(Next<MsgSetEquip>());
    server.Reply(worn);
    ASSERT_TRUE(RunUntil([&] {
        const auto& list = page->SelectedHero()->equipList;
        return !list.empty() && list[0]->star == 2;
    }));
    page->SelectTab(2);
    EXPECT_TRUE(ChildAt(page->GetNode(), "_groupTabs/_groupStar/_btnStar@").ActiveSelf());
    Tap(ChildAt(page->GetNode(), "_groupTabs/_groupStar/_btnStar@"));
    engine::Node first = canvas.Find("confirm");
    ASSERT_TRUE(first);
    EXPECT_EQ(UniTransform::GetText(ChildAt(first, "dialog/text")),
              "作为升星材料的装备会消失，\n是否消耗1个[铁剑]提升星级?");
    Tap(ChildAt(first, "dialog/btnOK"));
    Run(0.4);
    engine::Node second = canvas.Find("confirm");
    ASSERT_TRUE(second);
    EXPECT_EQ(UniTransform::GetText(ChildAt(second, "dialog/text")), "升星材料中包含高星装备,是否继续?");
    Tap(ChildAt(second, "dialog/btnCancel"));
    Run(0.4);
    EXPECT_EQ(socket->PendingCount(), 0u) << "nothing was sent";
}

// The result counts the new stars as the piece's cell beside it does, its parchment ends just
// below the last value the piece has, and it stands in the middle of the screen at that height.
TEST_F(PageEquipTest, TheStarResultCountsStarsAsTheCellDoesEndsBelowItsLastValueAndStandsCentred) {
    PageEquip* page = Open();
    // The worn sword (id 10) and a free sword of its template and quality, both at star 1.
    MsgSetEquip worn;
    worn.hero = Hero(1, 1, 3);
    for (const auto& e : page->Equips()) worn.equips.push_back(std::make_shared<DBUserEquip>(*e));
    for (auto& e : worn.equips)
        if (e->id == 11) e->quality = 0;
    for (const auto& e : worn.equips)
        if (e->id == 10) worn.hero->equipList = {e};
    page->SetHeroEquip({10});
    ASSERT_TRUE(Next<MsgSetEquip>());
    server.Reply(worn);
    ASSERT_TRUE(RunUntil([&] {
        for (const auto& e : page->Equips())
            if (e->id == 11) return e->quality == 0;
        return false;
    }));
    page->SelectTab(2);
    Tap(ChildAt(page->GetNode(), "_groupTabs/_groupStar/_btnStar@"));
    engine::Node confirm = canvas.Find("confirm");
    ASSERT_TRUE(confirm);
    Tap(ChildAt(confirm, "dialog/btnOK"));
    auto sent = Next<MsgEquipStarUp>();
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->ids, "11");
    MsgEquipStarUp reply;
    reply.user = std::make_shared<DBUser>(*config.me);
    reply.hero = worn.hero;
    reply.equip = std::make_shared<DBUserEquip>(*worn.hero->equipList[0]);
    reply.equip->star = 3;
    reply.equip->att = 150;
    reply.equip->def = 40;
    server.Reply(reply);
    Run(1);

    engine::Node dialog = ChildAt(page->GetNode(), "_groupStarResult/dialog");
    ASSERT_TRUE(dialog.ActiveInHierarchy());
    auto shown = [](engine::Node row) {
        int n = 0;
        for (engine::Node star : row.Children()) n += star.ActiveSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(ChildAt(dialog, "stars")), shown(ChildAt(dialog, "itemEquip/stars")));
    EXPECT_EQ(shown(ChildAt(dialog, "attributes")), 2) << "attack and defence";

    auto bottom = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        return std::min({c[0].y, c[1].y, c[2].y, c[3].y});
    };
    const float lastLine = bottom(ChildAt(dialog, "attributes/line2"));
    EXPECT_LT(bottom(dialog), lastLine);
    EXPECT_GT(bottom(dialog), lastLine - 80) << "no blank parchment below the values";

    auto middle = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        return (std::min({c[0].y, c[1].y, c[2].y, c[3].y}) + std::max({c[0].y, c[1].y, c[2].y, c[3].y})) / 2;
    };
    EXPECT_NEAR(middle(dialog), middle(ChildAt(page->GetNode(), "_groupStarResult")), 1.0f)
        << "the shortened dialog is centred on the screen";
}

// The bag's tray lists the items first and fills the rest of its rows, and at least the rows in
// view, with empty carved wells; a reply with fewer items leaves no well or item of the last one.
TEST_F(PageEquipTest, TheBagTrayEndsInWholeRowsOfCarvedWells) {
    PageEquip* page = Open();
    engine::Node tray = ChildAt(page->GetNode(), "_groupItems/scrollItems/content/_listItems");
    ASSERT_TRUE(tray);
    const struct {
        int items;
        int cells;
    } rows[] = {{20, 21}, {4, 18}, {0, 18}, {18, 18}, {19, 21}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.items << " items");
        Tap(ChildAt(page->GetNode(), "_tabRight@1"));
        Next<MsgGetBagProp>();
        MsgGetBagProp reply;
        for (int i = 0; i < row.items; ++i) {
            reply.props.push_back(equip_test::MakeBagProp(500 + i, 40 + i, 1, 1));
        }
        server.Reply(reply);
        ASSERT_TRUE(RunUntil([&] { return tray.ChildCount() == row.cells; })) << tray.ChildCount();
        int index = 0;
        for (engine::Node cell : tray.Children()) {
            const bool well = UniTransform::GetImageName(cell) == "imgs/common/slot_carved";
            EXPECT_EQ(well, index >= row.items) << "cell " << index;
            EXPECT_TRUE(cell.ActiveSelf()) << "cell " << index;
            ++index;
        }
        // Choosing an item marks it alone, past the wells.
        if (row.items > 1) {
            Tap(tray.Children()[1]);
            EXPECT_TRUE(ChildAt(tray.Children()[1], "selected").ActiveSelf());
            EXPECT_FALSE(ChildAt(tray.Children()[0], "selected").ActiveSelf());
        }
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

// The chosen item's description tray reaches down to just above the topmost button shown, for an
// item that can be used in bulk (two buttons) and one that cannot (one), in either order.
TEST_F(PageEquipTest, TheBagDescriptionTrayEndsJustAboveTheButtonsShown) {
    PageEquip* page = Open();
    engine::Node info = ChildAt(page->GetNode(), "_groupItems/info");
    engine::Node tray = ChildAt(info, "descTray");
    Tap(ChildAt(page->GetNode(), "_tabRight@1"));
    Next<MsgGetBagProp>();
    MsgGetBagProp reply;
    for (int canUse : {1, 0}) {
        Ref<DBUserProp> prop = equip_test::MakeBagProp(600 + canUse, 70 + canUse, 3, canUse);
        prop->propData->des = "用于快速扫荡关卡";
        // A known kind and quality, then values past the tables, which must not be read out of range.
        prop->propData->kind = canUse ? static_cast<int>(ItemKind::扫荡券) : 99;
        prop->propData->quality = canUse ? 1 : 7;
        reply.props.push_back(prop);
    }
    server.Reply(reply);
    engine::Node list = ChildAt(page->GetNode(), "_groupItems/scrollItems/content/_listItems");
    ASSERT_TRUE(RunUntil([&] { return list.ChildCount() > 1; }));
    auto edges = [](engine::Node n) {
        glm::vec2 c[4];
        n.WorldCorners(c);
        return std::pair{std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
                         std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    };
    for (int index : {0, 1, 0}) {
        SCOPED_TRACE(testing::Message() << "item " << index);
        Tap(list.Children()[index]);
        Frame();
        const bool bulk = index == 0;
        engine::Node top = ChildAt(info, bulk ? "_btnUse@0" : "_btnUse@1");
        ASSERT_TRUE(top.ActiveSelf());
        EXPECT_EQ(ChildAt(info, "_btnUse@0").ActiveSelf(), bulk);
        const float gap = edges(tray).first - edges(top).second;
        EXPECT_GT(gap, 0) << "the tray stays clear of the button";
        EXPECT_LT(gap, 30) << "no bare parchment between the tray and the button";
        EXPECT_EQ(UniTransform::GetText(ChildAt(tray, "txtDesc")), "用于快速扫荡关卡");
        EXPECT_GT(edges(ChildAt(tray, "txtDesc")).first, edges(top).second);
        // Its foot names the quality and the kind, clear of the text above and the button below.
        EXPECT_EQ(UniTransform::GetText(ChildAt(tray, "facts/quality/value")), bulk ? "精良" : "传说");
        EXPECT_EQ(ChildAt(tray, "facts/kind").ActiveSelf(), bulk);
        if (bulk) {
            EXPECT_EQ(UniTransform::GetText(ChildAt(tray, "facts/kind/value")), "扫荡券");
        }
        EXPECT_GT(edges(ChildAt(tray, "facts")).first, edges(top).second);
    }
    EXPECT_EQ(log.Errors(), 0) << log.All();
}

TEST_F(PageEquipTest, TheTooltipPanelKeepsTheComparisonMarkAndNamesItsButtons) {
    Manager::GetHooks().equipInfo = EquipInfo::FillHintBox;
    Ref<DBUserEquip> free = Piece(20, 101, 0, 0, 50, 50, 2, 1);
    Ref<DBUserEquip> worn = Piece(21, 101, 0, 1, 40, 40, 1);
    PageHint* hint = PageHint::Open();
    ASSERT_NE(hint, nullptr);
    hint->ShowEquip(free, {200, -100, 0}, true, worn, {worn});
    Frame(2);
    engine::Node box = hint->GetNode().Find("_groupEquip");
    engine::Node copy = hint->GetNode().Find("groupEquipCompare");
    ASSERT_TRUE(box && copy);
    EXPECT_FALSE(ChildAt(box, "info/txt_curr").ActiveSelf());
    EXPECT_TRUE(ChildAt(copy, "info/txt_curr").ActiveSelf()) << "the compared piece keeps its mark";
    EXPECT_EQ(UniTransform::GetText(ChildAt(box, "buttons/btn1/txt")), "装备");
    EXPECT_EQ(UniTransform::GetText(ChildAt(box, "buttons/btn2/txt")), "熔炼");
    EXPECT_FALSE(ChildAt(copy, "buttons").ActiveSelf());
    EXPECT_TRUE(ChildAt(box, "txt_suit").ActiveSelf());
    EXPECT_FALSE(ChildAt(copy, "txt_suit").ActiveSelf()) << "a piece without a suit has no suit block";
    EXPECT_EQ(UniTransform::GetText(ChildAt(box, "info/txt_power")), "战力:50");
    Run(0.4);
    Shot("page-equip-tooltip");

    // The first button posts and closes the tooltip.
    Ref<DBUserEquip> posted;
    engine::Node holder = engine::Node::CreateUI("listener", canvas);
    holder.GetOrAdd<EquipListener>()->out = &posted;
    const engine::Node page = hint->GetNode();
    Tap(ChildAt(box, "buttons/btn1"));
    EXPECT_EQ(posted, free);
    // The tap's frames may already have freed the tooltip: then it is gone, which is as closed.
    auto* still = page.Get<PageHint>();
    EXPECT_TRUE(!still || still->Closing());
}

}  // namespace
}  // namespace scripts
