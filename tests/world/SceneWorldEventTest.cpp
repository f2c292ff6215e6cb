// The world scene against a world server scripted by the test: an event's dialog, and what a
// claim's answer does with it. A refusal that still carries data tells nothing of a reward. And
// auto-explore stopping for want of stamina in the midst of its fight.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../framework/LoopbackPeers.h"
#include "../framework/NetTestSupport.h"
#include "../support/PageWorld.h"
#include "engine/core/Camera.h"
#include "engine/core/ChildAt.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/GameUi.h"
#include "shell/connections/WorldSocket.h"
#include "world/MapWorld.h"
#include "world/SceneWorld.h"
#include "world/WorldRoutes.h"
#include "world/WorldScene.h"

namespace scripts {
namespace {

class SceneWorldEventTest : public ::testing::Test, protected page_test::PageWorld {
protected:
    void SetUp() override {
        RegisterUiComponents();  // the message box's own widgets
        ui.initWorld = [](const MsgWorldUserEnter& reply) {
            if (SceneWorld::instance) SceneWorld::instance->Init(reply);
        };
        engine::Node cam = engine::Node::Create("Main Camera");
        cam.Add<engine::Camera>()->halfHeight = kMapHalfHeight;
        cam.SetPosition({0, 0, -1});
        BuildWorldMap();
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        config.token = "token";
        config.debugMode = true;
        config.server = std::make_shared<DBServer>();
        config.server->worldPort = std::to_string(server.Port());
    }

    template <class Done>
    bool Run(Done&& done) {
        return net_test::PollUntil(
            [this] {
                if (auto s = WorldSocket::socket()) s->Tick();
                engine.Step(1.0 / 60);
            },
            done);
    }
    // The next request of class M, read while the client runs.
    template <class M>
    Ref<M> Next() {
        Ref<SocketMessage> taken;
        Run([&] { return (taken = server.Read(std::chrono::milliseconds(0))) != nullptr; });
        if (!taken || taken->action.str() != M::kAction) return nullptr;
        return FromJson<M>(taken->data.str());
    }
    // The next request of class M, passing over others (such as the walk's moves) on the way.
    template <class M>
    Ref<M> Await() {
        Ref<SocketMessage> taken;
        Run([&] {
            while ((taken = server.Read(std::chrono::milliseconds(0))))
                if (taken->action.str() == M::kAction) return true;
            return false;
        });
        return taken ? FromJson<M>(taken->data.str()) : nullptr;
    }
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (engine::Node n : canvas.Children())
            if (n.Name() == "toast") texts.push_back(UniTransform::GetText(n.Find("bg/txt")));
        return texts;
    }

    // Enters a map holding one element beside the player, with that much stamina.
    SceneWorld* Enter(int kind, const std::string& fileName, int power = 50) {
        SceneWorld* page = UniPage::Show<SceneWorld>(false);
        EXPECT_NE(page, nullptr);
        if (!page) return nullptr;
        engine.Run(0.1);  // the page starts and connects
        if (!server.Accept()) {
            ADD_FAILURE() << "no connection";
            return nullptr;
        }
        server.SessionId();
        EXPECT_TRUE(Next<MsgWorldUserEnter>());
        MsgWorldUserEnter entry;
        auto me = std::make_shared<DBUserWorld>();
        me->id = 100007;
        me->userId = 7;
        me->posX = 2;
        me->posY = 2;
        me->power = power;
        entry.user = me;
        entry.users.SetEmpty();
        entry.users.push_back(me);
        auto element = std::make_shared<Element>();
        element->id = 31;
        element->kind = kind;
        element->x = 3;
        element->y = 2;
        element->fileName = fileName;
        entry.elements.SetEmpty();
        entry.elements.push_back(element);
        server.Reply(entry);
        EXPECT_TRUE(Run([&] { return page->map && page->map->me; }));
        if (!page->map || page->map->elementNodes.empty()) return nullptr;
        return page;
    }

    // Enters a map holding one event beside the player, and opens its dialog.
    SceneWorld* OpenEvent() {
        SceneWorld* page = Enter(3, "chest");
        if (!page) return nullptr;

        page->GetEventInfo(page->map->elementNodes.front());
        EXPECT_TRUE(Next<MsgWorldGetEventInfo>());
        MsgWorldGetEventInfo info;
        info.data = std::make_shared<DBWorldElement>();
        info.data->name = "隐士";
        info.data->options = "拜访/隐士赠你一卷兵书。/隐士闭门不见。\n离开";
        info.data->rewardRate = 100;
        server.Reply(info);
        engine::Node dialog = engine::ChildAt(page->GetNode(), "_groupEventInfo");
        EXPECT_TRUE(Run([&] { return dialog.ActiveSelf(); }));
        return page;
    }

    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    GameUi ui;
    WorldSocket world{schedule, spinner, ui};
    net_test::ScriptedServer server;
};

TEST_F(SceneWorldEventTest, AGrantedClaimClosesTheDialogWithItsText) {
    SceneWorld* page = OpenEvent();
    ASSERT_NE(page, nullptr);
    page->GetClass().FindClick("ClickBtnEventGet")->call(*page, TouchEvent{});
    ASSERT_TRUE(Next<MsgWorldGetEventReward>());
    server.Reply(MsgWorldGetEventReward{});
    ASSERT_TRUE(Run([&] { return !page->pending; }));
    engine.Run(0.5);
    EXPECT_EQ(Toasts(), std::vector<std::string>{"隐士赠你一卷兵书。"});
    EXPECT_FALSE(engine::ChildAt(page->GetNode(), "_groupEventInfo").ActiveSelf());
}

TEST_F(SceneWorldEventTest, ARefusedClaimThatCarriesDataGrantsNothing) {
    SceneWorld* page = OpenEvent();
    ASSERT_NE(page, nullptr);
    page->GetClass().FindClick("ClickBtnEventGet")->call(*page, TouchEvent{});
    ASSERT_TRUE(Next<MsgWorldGetEventReward>());
    server.Frame(net_test::Envelope(MsgWorldGetEventReward::kController, MsgWorldGetEventReward::kAction, 1,
                                    std::string("体力不足。"), ToJson(MsgWorldGetEventReward{})));
    ASSERT_TRUE(Run([&] { return !page->pending; }));
    engine.Run(0.5);
    for (const std::string& toast : Toasts()) EXPECT_NE(toast, "隐士赠你一卷兵书。");
    EXPECT_TRUE(engine::ChildAt(page->GetNode(), "_groupEventInfo").ActiveSelf())
        << "the event stays to be tried again";
}

// Auto-explore stops on the first tick that finds the stamina below 10, also while the fight it
// started is waiting for the server or running. It keeps its target, and the fight's result page
// is left for the player to close.
class SceneWorldAutoStaminaTest : public SceneWorldEventTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SceneWorldAutoStaminaTest, AutoExploreStopsForStaminaDuringItsFightAndLeavesTheResultOpen) {
    const bool whileRunning = GetParam();
    int fights = 0;
    WorldRoutes::Get().initWorldFight = [&](const MsgWorldStartFight&, bool, int) { ++fights; };
    struct Unroute {
        ~Unroute() { WorldRoutes::Get().initWorldFight = nullptr; }
    } unroute;
    auto quits = std::make_shared<int>(0);
    UniBus::On<BusEventType::EventQuitFight>(quits, [quits] { ++*quits; });
    auto confirms = [this] {
        std::vector<std::string> texts;
        for (engine::Node n : canvas.Children())
            if (n.Name() == "confirm" && n.ActiveSelf())
                texts.push_back(UniTransform::GetText(n.Find("dialog/text")));
        return texts;
    };
    auto spend = [](SceneWorld* page) {
        MsgWorldPowerChanged spent;
        spent.power = 7;
        spent.maxPower = 100;
        page->OnPowerChanged(spent);
    };

    SceneWorld* page = Enter(2, "monster", 12);
    ASSERT_NE(page, nullptr);
    const engine::Node monster = page->map->elementNodes.front();
    page->ClickBtnAuto();
    ASSERT_TRUE(page->autoMode);
    const engine::Node overlay = engine::ChildAt(page->GetNode(), "_groupUI/bg");
    ASSERT_TRUE(overlay.ActiveSelf());
    ASSERT_TRUE(Await<MsgWorldGetMonsterInfo>());
    MsgWorldGetMonsterInfo info;
    info.needPower = 5;
    info.fightPower = 80;
    server.Reply(info);
    ASSERT_TRUE(Await<MsgWorldStartFight>());
    ASSERT_TRUE(page->pending);
    ASSERT_EQ(page->autoTarget, monster);

    if (!whileRunning)
        spend(page);  // the stamina is taken before the start is answered
    else {
        server.Reply(MsgWorldStartFight{});
        ASSERT_TRUE(Run([&] { return fights == 1; }));
        ASSERT_TRUE(page->fighting);
        ASSERT_TRUE(page->autoMode) << "stopped with stamina to spare";
        spend(page);
    }
    engine.Run(2.5);
    EXPECT_FALSE(page->autoMode);
    EXPECT_EQ(confirms(), std::vector<std::string>{"体力不足，自动探索已停止。"});
    EXPECT_EQ(page->autoTarget, monster) << "the target is kept";
    EXPECT_EQ(page->autoState, 1);
    EXPECT_FALSE(overlay.ActiveSelf());

    if (!whileRunning) {
        server.Reply(MsgWorldStartFight{});
        ASSERT_TRUE(Run([&] { return fights == 1; }));
        EXPECT_TRUE(page->fighting) << "the pending fight still starts";
    }
    // The fight ends on its result page, which no tick closes any more.
    engine::Node::Create("PageFightResult", canvas);
    ASSERT_TRUE(UniPage::GetPage("PageFightResult"));
    engine.Run(6.5);
    EXPECT_TRUE(UniPage::GetPage("PageFightResult")) << "a tick closed the result page";
    EXPECT_EQ(*quits, 0);
    EXPECT_TRUE(page->fighting);
    EXPECT_EQ(fights, 1);
    EXPECT_EQ(confirms().size(), 1U) << "the stop is told once";
}

INSTANTIATE_TEST_SUITE_P(PendingOrRunning, SceneWorldAutoStaminaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "WhileTheFightRuns" : "WhileTheStartIsPending";
                         });

// The player dialog's badge carries the VIP level of the player shown, and hides for one
// without; no label of the dialog is left showing a template's placeholder.
TEST_F(SceneWorldEventTest, ThePlayerDialogShowsTheVipOfThePlayerItShows) {
    SceneWorld* page = OpenEvent();
    ASSERT_NE(page, nullptr);
    UniTransform::Hide(engine::ChildAt(page->GetNode(), "_groupEventInfo"));
    engine::Node dialog = engine::ChildAt(page->GetNode(), "_groupUserInfo");
    engine::Node badge = dialog.FindChild("dialog").FindChild("itemUser").FindChild("vip");
    ASSERT_TRUE(badge);
    for (const int vip : {3, 0, 12}) {
        SCOPED_TRACE(vip);
        auto other = std::make_shared<DBUserWorld>();
        other->id = 900000 + vip;
        other->userId = 800000 + vip;
        other->nickName = "司马长风";
        other->level = 20;
        other->vip = vip;
        other->fightPower = 4321;
        engine::Node figure = engine::Node::Create("player");
        UniTransform::SetData(figure, other);
        page->GetUserInfo(figure);
        ASSERT_TRUE(Next<MsgWorldGetUserInfo>());
        MsgWorldGetUserInfo info;
        info.user = other;
        info.needPower = 8;
        server.Reply(info);
        ASSERT_TRUE(Run([&] { return dialog.ActiveSelf() && badge.ActiveSelf() == (vip > 0); }));
        if (vip > 0) {
            EXPECT_EQ(UniTransform::GetText(badge.FindChild("text")), std::to_string(vip));
        }
        std::vector<engine::Node> todo{dialog};
        while (!todo.empty()) {
            engine::Node n = todo.back();
            todo.pop_back();
            if (!n.ActiveInHierarchy()) continue;
            const std::string text = UniTransform::GetText(n);
            EXPECT_TRUE(text != "text" && text != "0" && text != "lv.1") << n.Name() << " reads " << text;
            for (engine::Node k : n.Children()) todo.push_back(k);
        }
        UniTransform::Hide(dialog);
        engine.Run(0.5);
        figure.Destroy();
    }
}

// A foe who fights alone (a boss) has its card at the tray's left and its name, calling and
// description beside it; a line-up of several gets the whole tray back for its cards.
TEST_F(SceneWorldEventTest, ALoneFoesCardFillsItsTrayWithWhoItIs) {
    SceneWorld* page = OpenEvent();
    ASSERT_NE(page, nullptr);
    UniTransform::Hide(engine::ChildAt(page->GetNode(), "_groupEventInfo"));
    engine::Node group = engine::ChildAt(page->GetNode(), "_groupMonsterInfo");
    engine::Node dialog = group.FindChild("dialog");
    engine::Node lone = dialog.FindChild("loneFoe");
    engine::Node heros = dialog.FindChild("listHeros");
    ASSERT_TRUE(lone && heros);
    const float whole = heros.Size().x;
    const std::string boss =
        R"([{"level":40,"roleData":{"name":"董卓","fileName":"dongzhuo","job":1,"des":"西凉军阀，专权乱政。"}}])";
    const std::string pair = R"([{"level":6,"roleData":{"name":"官兵","fileName":"dongzhuo","job":0}},)"
                             R"({"level":6,"roleData":{"name":"官兵","fileName":"dongzhuo","job":0}}])";
    struct Row {
        const std::string* line;
        bool alone;
    } rows[] = {{&boss, true}, {&pair, false}, {&boss, true}};
    engine::Node foe = engine::Node::Create("monster");
    UniTransform::SetData(foe, FromJson<Element>(R"({"id":5,"kind":1,"fileName":"dongzhuo"})"));
    for (const Row& row : rows) {
        SCOPED_TRACE(*row.line);
        page->GetMonsterInfo(foe);
        ASSERT_TRUE(Next<MsgWorldGetMonsterInfo>());
        const Ref<MsgWorldGetMonsterInfo> reply = FromJson<MsgWorldGetMonsterInfo>(
            R"({"fightPower":100,"needPower":10,"monsters":)" + *row.line + "}");
        ASSERT_TRUE(reply);
        server.Reply(*reply);
        ASSERT_TRUE(Run([&] { return group.ActiveSelf() && lone.ActiveSelf() == row.alone; }));
        if (row.alone) {
            EXPECT_EQ(UniTransform::GetText(lone.FindChild("txtName")), "董卓");
            EXPECT_EQ(UniTransform::GetText(lone.Find("job/txt")), "战士");
            EXPECT_EQ(UniTransform::GetText(lone.FindChild("txtDes")), "西凉军阀，专权乱政。");
            // The card keeps clear of the text beside it.
            EXPECT_LE(heros.Position().x + heros.Size().x, lone.Position().x);
        } else {
            EXPECT_EQ(heros.Size().x, whole);
        }
        UniTransform::Hide(group);
        engine.Run(0.5);
    }
    foe.Destroy();
}

// The enemy card names a listed boss by the boss list and any other foe by its lead fighter's
// role, with the lead's level; a fighter without a role is passed over.
TEST(SceneWorldFoe, TheCardNamesBossesByTheListAndOthersByTheirLead) {
    const Refs<Boss> bosses =
        FromJson<MsgWorldBossInfo>(R"({"infos":[{"name":"董卓","element":{"id":5,"kind":1},"rebronTime":0},)"
                                   R"({"name":"张角","element":null,"rebronTime":30}]})")
            ->infos;
    const std::string lord = R"([{"level":40,"roleData":{"name":"魔王","fileName":"dongzhuo"}}])";
    struct Row {
        const char* element;
        std::string line;
        const char* caption;
    } rows[] = {
        {R"({"id":5,"kind":1})", lord, "LV.40 董卓"},
        {R"({"id":9,"kind":1})", lord, "LV.40 魔王"},
        {R"({"id":5,"kind":2})", lord, "LV.40 魔王"},
        {R"({"id":3,"kind":2})", R"([{"level":1},{"level":6,"roleData":{"name":"官兵"}}])", "LV.6 官兵"},
        {R"({"id":3,"kind":2})", "[]", ""},
    };
    for (const Row& row : rows) {
        const Ref<Element> element = FromJson<Element>(row.element);
        const Ref<MsgWorldGetMonsterInfo> reply =
            FromJson<MsgWorldGetMonsterInfo>(std::string(R"({"monsters":)") + row.line + "}");
        ASSERT_TRUE(element && reply) << row.element;
        EXPECT_EQ(FoeCaption(*element, bosses, reply->monsters), row.caption)
            << row.element << " " << row.line;
    }
}

}  // namespace
}  // namespace scripts
