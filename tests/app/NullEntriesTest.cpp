// Every page the client registers opens against a server whose replies hold null in each of their
// lists of records, and the process lives: the reader drops the null entries, so no page meets an
// empty hero, task or mail. Drawing those replies, no page asks for a node that is not there.

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <string>

#include "../framework/LoopbackPeers.h"
#include "../framework/NetTestSupport.h"
#include "TempFolder.h"
#include "app/Client.h"
#include "engine/core/Engine.h"
#include "framework/net/Schedule.h"
#include "framework/net/UniSocket.h"
#include "framework/ui/NodeAt.h"
#include "framework/ui/PageRegistry.h"
#include "framework/ui/PageServices.h"
#include "framework/ui/UniPage.h"
#include "framework/ui/UniTransform.h"
#include "records/Records.h"
#include "records/Registry.h"
#include "shell/Config.h"

namespace {

using namespace std::chrono_literals;

// The reply to a request as a server that means harm would give it: every list of records holds a
// null, every single record is there but empty.
std::string ReplyWithNulls(const scripts::RecordType& type) {
    boost::json::object data;
    data["controller"] = type.controller;
    data["action"] = type.action;
    for (const scripts::Member& m : type.members) {
        if (m.type->kind == scripts::FieldType::Kind::List &&
            m.type->element->kind == scripts::FieldType::Kind::Record)
            data[m.name] = boost::json::array{nullptr, boost::json::object{}, nullptr};
        else if (m.type->kind == scripts::FieldType::Kind::Record && m.name != "user")
            data[m.name] = boost::json::object{};
    }
    return boost::json::serialize(data);
}

TEST(NullEntries, EveryPageOpensOnRepliesWhoseListsHoldNulls) {
    engine::Engine engine{std::make_unique<engine::SteppedClock>()};
    app_test::TempFolder folder;
    velkor::ClientOptions options;
    options.data = folder.Path();
    options.packaged = VELKOR_PACKED_ASSETS;
    options.seed = 7;
    options.audio = false;
    options.settingsFile = folder.Path() / "settings.ini";
    std::string error;
    auto client = velkor::Client::Open(engine, options, error);
    ASSERT_TRUE(client) << error;
    engine.Step(1.0 / 60);

    scripts::EngineSchedule schedule{engine};
    scripts::CountedSpinner spinner;
    net_test::ScriptedServer server;
    std::shared_ptr<scripts::UniSocket> socket = scripts::UniSocket::Create(schedule, spinner);
    scripts::PageServices::Current()->socket = [socket] { return socket; };
    socket->connect("127.0.0.1", server.Port());
    ASSERT_TRUE(server.Accept());
    server.SessionId();
    auto step = [&engine] { engine.Step(0.05); };
    ASSERT_TRUE(net_test::PollUntil(step, [&] { return socket->State() == scripts::SocketState::Ready; }));

    auto me = std::make_shared<scripts::DBUser>();
    me->id = 7;
    me->level = 60;
    me->vip = 10;
    me->guideIndex = 999;
    scripts::Config::Get().me = me;

    int pages = 0, answered = 0;
    for (const scripts::BehaviourClass* cls : scripts::BehaviourClasses()) {
        if (!cls->page) continue;
        SCOPED_TRACE(cls->name);
        ++pages;
        engine::Node page = scripts::UniPage::Show(cls->name, true);
        // Answers what the page asks until it has asked nothing for a second of game time (or
        // has asked fifty times, for a page that keeps asking).
        for (int quiet = 0, asked = 0; quiet < 20 && asked < 50;) {
            step();
            scripts::Ref<scripts::SocketMessage> request = server.Read(1ms);
            if (!request) {
                ++quiet;
                continue;
            }
            quiet = 0;
            ++asked;
            const scripts::RecordType* type = scripts::FindMessage(request->action.str());
            ASSERT_NE(type, nullptr) << request->action.str();
            const std::size_t pending = socket->PendingCount();
            server.Reply(type->controller, type->action, ReplyWithNulls(*type));
            ++answered;
            // Runs until the page has taken it, or a little while when it asks again at once.
            net_test::PollUntil(
                step, [&] { return socket->PendingCount() < pending; }, 200ms);
        }
        scripts::UniTransform::Free(page, 0, 0);
        engine.Step(1.0 / 60);
    }
    // What the pages drew their replies into is there: no node path of theirs found nothing.
    for (const scripts::BehaviourClass* cls : scripts::BehaviourClasses())
        for (const std::string& path : scripts::MissedNodePaths(cls->name))
            ADD_FAILURE() << cls->name << ": " << path;
    EXPECT_GT(pages, 10);
    EXPECT_GT(answered, 20) << "the pages' opening requests were answered";
    socket->Disconnect();
}

}  // namespace
