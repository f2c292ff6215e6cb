#pragma once
// What the feature page tests share: a game server scripted by the test on a real loopback
// connection to the client's socket (`ScriptedGame`), and a page fixture around it with an engine
// on a stepped clock, the packed templates and pictures, a player, taps by handler name, toasts and
// screenshots (`ScriptedPageFixture`). A feature's own fixture adds its tuning records.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "../framework/LoopbackPeers.h"
#include "../framework/NetTestSupport.h"
#include "OffscreenPainter.h"
#include "PageWorld.h"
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
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "shell/Config.h"

namespace scripts::page_test {

// The scripted server and the client's socket to it. The client runs only while the engine steps,
// so every wait here steps the engine of the fixture it is part of.
class ScriptedGame {
protected:
    explicit ScriptedGame(engine::Engine& e) : engine_(e), schedule{e} {}

    // Connects the socket and runs until the session is ready.
    void Connect() {
        socket->connect("127.0.0.1", server.Port());
        ASSERT_TRUE(server.Accept());
        server.SessionId();
        ASSERT_TRUE(RunUntil([this] { return socket->State() == SocketState::Ready; }));
    }

    template <class Done>
    bool RunUntil(Done&& done) {
        return net_test::PollUntil([this] { engine_.Step(0.05); }, done);
    }
    // The next request of class M, read while the client runs; requests of other classes before
    // it stay unanswered. Null when none comes.
    template <class M>
    Ref<M> NextOf() {
        for (Ref<SocketMessage> any = NextRequest(); any; any = NextRequest(server.Read(kNoWait)))
            if (any->action.str() == M::kAction) return FromJson<M>(any->data.str());
        return nullptr;
    }
    // The next request read as M while the client runs; null when another one came or none.
    template <class M>
    Ref<M> NextAs() {
        Ref<SocketMessage> any = NextRequest();
        if (!any || any->action.str() != M::kAction) return nullptr;
        return FromJson<M>(any->data.str());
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
        engine_.Run(0.5);
    }
    template <class M>
    void Refuse() {
        server.Refuse<M>("不行");
        EXPECT_TRUE(RunUntil([this] { return socket->PendingCount() == 0; })) << M::kAction;
        engine_.Run(0.5);
    }

private:
    static constexpr std::chrono::milliseconds kNoWait{0};

    // `taken` when it holds a request, else the next one that comes while the client runs. The
    // engine stops on the step that sent it, so the clock does not run on while the request waits
    // to be read: a page's reply timer sees only the time the client itself took.
    Ref<SocketMessage> NextRequest(Ref<SocketMessage> taken = nullptr) {
        if (taken) return taken;
        net_test::PollUntil([this] { engine_.Step(0.05); },
                            [&] { return (taken = server.Read(kNoWait)) != nullptr; });
        return taken;
    }

    engine::Engine& engine_;

protected:
    EngineSchedule schedule;
    CountedSpinner spinner;
    net_test::ScriptedServer server;
    std::shared_ptr<UniSocket> socket = UniSocket::Create(schedule, spinner);
};

// The page world comes first, so that the scripted game can step its engine.
class ScriptedPageFixture : public ::testing::Test, protected PageWorld, protected ScriptedGame {
protected:
    ScriptedPageFixture() : ScriptedGame(engine) {}

    void SetUp() override {
        services.socket = [this] { return socket; };
        config.me = std::make_shared<DBUser>();
        config.me->id = 7;
        config.me->level = 20;
        config.me->nickName = "曹孟德";
        config.me->guideIndex = 40;
        config.setup = std::make_shared<DBSetup>();
        Connect();
    }
    void TearDown() override { socket->Disconnect(); }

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
    // The texts of the toasts on screen, oldest first.
    std::vector<std::string> Toasts() const {
        std::vector<std::string> texts;
        for (engine::Node n : canvas.Children())
            if (n.Name() == "toast") texts.push_back(UniTransform::GetText(n.Find("bg/txt")));
        return texts;
    }
    std::string LastToast() const {
        auto t = Toasts();
        return t.empty() ? "" : t.back();
    }
    // With VELKOR_SHOTS set to a folder, draws the screen there as `name`.
    void Shot(const char* name) {
        const char* folder = std::getenv("VELKOR_SHOTS");
        if (folder == nullptr) return;
        if (!painter) painter = std::make_unique<testing_support::OffscreenPainter>(engine);
        ASSERT_TRUE(*painter);
        const std::filesystem::path file = std::filesystem::path(folder) / name;
        painter->Shot(file);
        EXPECT_TRUE(std::filesystem::exists(file));
    }

    std::unique_ptr<testing_support::OffscreenPainter> painter;
};

}  // namespace scripts::page_test
