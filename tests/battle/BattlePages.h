#pragma once
// What the battle page tests share: an engine on a stepped clock with the packed templates and
// pictures, a scripted game server on a real connection, the tuning records, the routes into a
// fight written down, and taps by handler name. With VELKOR_SHOTS set to a folder, Shot draws
// the screen there.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "../shell/ShellTestSupport.h"
#include "battle/FightRoutes.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Scene.h"
#include "framework/assets/UniAsset.h"
#include "framework/bus/UniBus.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/PageAudit.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Config.h"

namespace scripts::battle_test {

inline std::filesystem::path PackedAssets() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() / "assets";
}

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        services.loadTemplate = [](std::string_view path, engine::Node parent) {
            return UniAsset::LoadPrefab(path, parent);
        };
        services.socket = [this] { return socket; };
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        config.me->level = 20;
        config.me->nickName = "曹孟德";
        config.me->guideIndex = 40;
        config.setup = std::make_shared<DBSetup>();
        config.setupFight = std::make_shared<DBSetupFight>();
        config.setupFight->maxMap = 3;
        config.setupFight->maxRoundFightCount = 10;
        config.setupFight->addFightCountInterval = 600;
        config.setupTrial = std::make_shared<DBSetupTrial>();
        config.setupTrial->trialMoneyCount = 2;
        config.setupTrial->trialExpCount = 2;
        config.setupTrial->trialBossCount = 1;
        FightRoutes& r = FightRoutes::Get();
        r.initRound = [this](const MsgStartRoundFight& m) {
            fights.push_back(fmt::format("round {}", m.roundId));
        };
        r.initTower = [this](const MsgTowerStartFight& m) {
            fights.push_back(fmt::format("tower {}", m.tower ? m.tower->level : 0));
        };
        r.initTrialMoney = [this](const MsgStartTrialMoney&) { fights.push_back("money"); };
        r.initTrialExp = [this](const MsgStartTrialExp&) { fights.push_back("exp"); };
        r.initTrialBoss = [this](const MsgStartTrialBoss&) { fights.push_back("boss"); };
        socket->connect("127.0.0.1", server.Port());
        ASSERT_TRUE(server.Accept());
        server.SessionId();
        ASSERT_TRUE(RunUntil([this] { return socket->State() == SocketState::Ready; }));
    }
    void TearDown() override {
        FightRoutes::Get() = {};
        socket->Disconnect();
    }

    template <class Done>
    bool RunUntil(Done&& done) {
        return net_test::PollUntil([this] { engine.Step(0.05); }, done);
    }
    // The next request of class M, read while the client runs; requests of other classes before
    // it stay unanswered. Null when none comes.
    template <class M>
    Ref<M> Next() {
        Ref<M> m;
        std::atomic<bool> done = false;
        std::thread reader([&] {
            for (;;) {
                Ref<SocketMessage> any = server.Read();
                if (!any) break;
                if (any->action.str() != M::kAction) continue;
                m = FromJson<M>(any->data.str());
                break;
            }
            done = true;
        });
        while (!done) engine.Step(0.05);
        reader.join();
        return m;
    }
    // Answers the request that is out and runs until the page has taken the answer.
    template <class M>
    void Answer(const M& reply) {
        Answer(reply, [this] { return socket->PendingCount() == 0; });
    }
    // The same, running until `taken` says the page has taken it.
    template <class M, class Taken>
    void Answer(const M& reply, Taken&& taken) {
        server.Reply(reply);
        EXPECT_TRUE(RunUntil(taken)) << M::kAction;
        engine.Run(0.5);
    }
    template <class M>
    void Refuse() {
        server.Refuse<M>("不行");
        EXPECT_TRUE(RunUntil([this] { return socket->PendingCount() == 0; })) << M::kAction;
        engine.Run(0.5);
    }
    template <class T>
    void Tap(T* page, const char* handler, engine::Node sender = {}) {
        const auto* click = page->GetClass().FindClick(handler);
        ASSERT_NE(click, nullptr) << handler;
        TouchEvent e;
        e.sender = sender;
        click->call(*page, e);
    }
    template <class T>
    T* Open() {
        T* page = UniPage::Show<T>(true);
        EXPECT_NE(page, nullptr);
        engine.Step(1.0 / 60);
        return page;
    }
    static void ExpectAudited(const UniPage& page) {
        const auto faults = AuditPage(page);
        EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    }
    static std::string Text(engine::Node page, std::string_view path) {
        return UniTransform::GetText(page.Find(path));
    }
    void Shot(const char* name) {
        const char* folder = std::getenv("VELKOR_SHOTS");
        if (folder == nullptr) return;
        if (!renderer) {
            renderer = engine::Renderer::Offscreen(static_cast<int>(engine::Screen::kCanvasWidth),
                                                   static_cast<int>(engine::Screen::kCanvasHeight));
            ASSERT_TRUE(renderer);
            renderer->SyncSize(engine.Service<engine::Screen>());
            engine.Service<engine::Painter>().SetRenderer(renderer.get());
        }
        auto& painter = engine.Service<engine::Painter>();
        const std::string file = (std::filesystem::path(folder) / name).string();
        painter.RequestShot(file);
        painter.Invalidate();
        painter.DrawIfNeeded();
        EXPECT_TRUE(std::filesystem::exists(file));
    }

    net_test::LogLines log;
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    engine::Node canvas = engine::Canvas::Create();
    UniBus bus;
    PageServices services;
    UniAssetState assets{UniAssetSettings{.dataFolder = PackedAssets()}};
    Config config;
    EngineSchedule schedule{engine};
    CountedSpinner spinner;
    shell_test::ScriptedServer server;
    std::shared_ptr<UniSocket> socket = UniSocket::Create(schedule, spinner);
    std::vector<std::string> fights;
    std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace scripts::battle_test
