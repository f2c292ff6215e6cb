// The event bus: order, the one handler per receiver, owners, typed parameters, pushes by name,
// and posts during which receivers come and go.

#include <gtest/gtest.h>

#include <optional>

#include "NetTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "framework/bus/UniBus.h"
#include "records/Records.h"

namespace scripts {
namespace {

class BusTest : public ::testing::Test {
public:
    // A receiver that notes every EventUpdateMyInfo it hears under its name.
    void Listen(const Owner& owner, std::string name) {
        UniBus::On<BusEventType::EventUpdateMyInfo>(
            owner, [this, name = std::move(name)] { heard.push_back(name); });
    }

protected:
    net_test::LogLines log;
    UniBus bus;
    std::vector<std::string> heard;
};

TEST_F(BusTest, TheLastRegisteredHearsFirstAndEachReceiverOnce) {
    Lifetime a, b, c;
    Listen(a, "A");
    Listen(b, "B");
    Listen(c, "C");
    UniBus::Register(
        b, {BusHandler::Of<BusEventType::EventUpdateMyInfo>([this] { heard.push_back("B again"); })});
    UniBus::On<BusEventType::EventUpdateMyInfo>(c, [this] { heard.push_back("C's second handler"); });
    UniBus::UnRegister(Owner::Static(&heard));  // not registered: nothing happens
    EXPECT_EQ(UniBus::Count(), 3u);

    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(heard, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(BusTest, KindZeroReachesNobodyAndAnUnheardPushIsLogged) {
    Lifetime a;
    bool heardZero = false;
    UniBus::On<BusEventType::EventEnterGameServer>(a, [&] { heardZero = true; });
    UniBus::Post<BusEventType::EventEnterGameServer>();
    UniBus::Post<BusEventType::EventTeamChanged>();
    EXPECT_FALSE(heardZero);
    EXPECT_FALSE(log.Contains("无人接收消息"));

    UniBus::Post(MsgReset{});
    EXPECT_TRUE(log.Contains("无人接收消息 scripts.MsgReset"));
}

TEST_F(BusTest, ReceiversThatComeAndGoDuringAPost) {
    struct Row {
        const char* name;
        // What receiver "B" does when it hears the post; A, B and C are registered in that order.
        std::function<void(BusTest&, Lifetime& a, std::optional<Lifetime>& c, Lifetime& late)> act;
        std::vector<std::string> heard;
    };
    const std::vector<Row> rows = {
        {"nothing", [](BusTest&, Lifetime&, std::optional<Lifetime>&, Lifetime&) {}, {"C", "B", "A"}},
        {"removes one not yet visited",
         [](BusTest&, Lifetime& a, auto&, Lifetime&) { UniBus::UnRegister(a); },
         {"C", "B"}},
        {"removes one already visited",
         [](BusTest&, Lifetime&, auto& c, Lifetime&) { UniBus::UnRegister(*c); },
         {"C", "B", "A"}},
        {"destroys one already visited",
         [](BusTest&, Lifetime&, auto& c, Lifetime&) { c.reset(); },
         {"C", "B", "A"}},
        {"ends the owner of one not yet visited",
         [](BusTest&, Lifetime& a, auto&, Lifetime&) { a.End(); },
         {"C", "B"}},
        {"registers a new one",
         [](BusTest& t, Lifetime&, auto&, Lifetime& late) { t.Listen(late, "late"); },
         {"C", "B", "A"}},
        {"clears the bus", [](BusTest&, Lifetime&, auto&, Lifetime&) { UniBus::Clear(); }, {"C", "B"}},
    };
    for (const Row& row : rows) {
        UniBus::Clear();
        heard.clear();
        Lifetime a, b, late;
        std::optional<Lifetime> c(std::in_place);
        Listen(a, "A");
        UniBus::On<BusEventType::EventUpdateMyInfo>(b, [&] {
            heard.push_back("B");
            row.act(*this, a, c, late);
        });
        Listen(*c, "C");
        UniBus::Post<BusEventType::EventUpdateMyInfo>();
        EXPECT_EQ(heard, row.heard) << row.name;
    }
}

TEST_F(BusTest, AGoneOwnerNeverHearsAndAStaticOneLastsUntilClear) {
    std::optional<Lifetime> page(std::in_place);
    Listen(*page, "page");
    page.reset();
    int service = 0;
    const Owner serviceOwner = Owner::Static(&service);
    for (int i = 0; i < 2; ++i)
        UniBus::Register(serviceOwner, {BusHandler::Of<BusEventType::EventUpdateMyInfo>([&] { ++service; })});
    EXPECT_EQ(UniBus::Count(), 1u);
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(service, 1);

    UniBus::Clear();
    EXPECT_FALSE(UniBus::IsRegistered(serviceOwner));
    UniBus::Register(serviceOwner, {BusHandler::Of<BusEventType::EventUpdateMyInfo>([&] { service += 10; })});
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(service, 11);
}

TEST_F(BusTest, ParametersArriveTyped) {
    Lifetime page;
    std::string chatWith;
    bool showPanel = false;
    float downloaded = 0;
    float total = 0;
    UniBus::On<BusEventType::EventChatUser>(page, [&](const Ref<DBUser>& user, bool show) {
        chatWith = user->nickName.str();
        showPanel = show;
    });
    UniBus::On<BusEventType::EventUpdateProgress>(page, [&](float d, float t) {
        downloaded = d;
        total = t;
    });
    auto user = std::make_shared<DBUser>();
    user->nickName = "貂蝉";
    UniBus::Post<BusEventType::EventChatUser>(user, true);
    const std::int64_t bytes = 3'000'000'000;  // a byte count arrives as a float
    UniBus::Post<BusEventType::EventUpdateProgress>(bytes, bytes * 2);
    EXPECT_EQ(chatWith, "貂蝉");
    EXPECT_TRUE(showPanel);
    EXPECT_FLOAT_EQ(downloaded, 3e9f);
    EXPECT_FLOAT_EQ(total, 6e9f);
}

TEST_F(BusTest, PushesArriveAsTheirMessageClass) {
    Lifetime page;
    std::vector<std::string> lines;
    UniBus::On<MsgChat>(page, [&](const MsgChat& chat) { lines.push_back(chat.content.str()); });
    UniBus::On<BusEventType::EventUpdateMyInfo>(page, [&] { lines.emplace_back("wrong handler"); });

    UniBus::PostPush("MsgChat", R"({"content":"天下大势","kind":1})");
    MsgChat chat;
    chat.content = "合久必分";
    UniBus::Post(chat);
    EXPECT_EQ(lines, (std::vector<std::string>{"天下大势", "合久必分"}));

    EXPECT_THROW(UniBus::PostPush("MsgNoSuchThing", "{}"), std::runtime_error);
    EXPECT_THROW(UniBus::PostPush("MsgChat", "[1]"), std::runtime_error);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(BusTest, AnErrorInAHandlerEndsOnlyThatHandlerAndIsLogged) {
    Lifetime first, second, third;
    std::vector<std::string> errors;
    engine::LogHook hook([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    UniBus::On<MsgChat>(first, [&](const MsgChat&) { heard.emplace_back("first"); });
    UniBus::On<BusEventType::EventUpdateMyInfo>(first, [&] { heard.emplace_back("first"); });
    UniBus::On<MsgChat>(second, [&](const MsgChat&) { heard.emplace_back("second"); });
    UniBus::On<BusEventType::EventUpdateMyInfo>(second, [] { throw std::runtime_error("broken page"); });
    UniBus::On<MsgChat>(third, [&](const MsgChat&) { heard.emplace_back("third"); });

    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(heard, std::vector<std::string>{"first"})
        << "receivers after the broken one still hear the post";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken page"), std::string::npos);

    // A post by a class's name whose object is of another class does not fit the handlers: each
    // refuses it with a logged error, and nothing runs.
    heard.clear();
    UniBus::Post("scripts.MsgChat", TypeOf<MsgReset>(), nullptr);
    EXPECT_EQ(heard, std::vector<std::string>{});
    EXPECT_EQ(errors.size(), 4u);
}

TEST_F(BusTest, APostInsideAHandlerRunsToItsEndFirst) {
    Lifetime outer, inner;
    UniBus::On<BusEventType::EventUpdateMyInfo>(outer, [&] { heard.emplace_back("outer info"); });
    UniBus::On<BusEventType::EventTeamChanged>(outer, [&] { heard.emplace_back("outer team"); });
    UniBus::On<BusEventType::EventUpdateMyInfo>(inner, [&] {
        heard.emplace_back("inner info");
        UniBus::Post<BusEventType::EventTeamChanged>();
    });
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(heard, (std::vector<std::string>{"inner info", "outer team", "outer info"}));
}

TEST_F(BusTest, ANodeOwnsItsReceiversUntilItIsDestroyed) {
    engine::Engine engine(std::make_unique<engine::SteppedClock>());
    engine::Node page = engine::Node::Create("PageTask");
    Listen(page, "page");
    Listen(engine::Node{}, "nobody's");
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    page.Destroy();
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_EQ(heard, (std::vector<std::string>{"nobody's", "page", "nobody's"}));
    EXPECT_EQ(UniBus::Count(), 1u);
}

TEST(BusWithoutServiceTest, PostsAndRegistrationsDoNothing) {
    Lifetime page;
    bool called = false;
    UniBus::On<BusEventType::EventUpdateMyInfo>(page, [&] { called = true; });
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    UniBus bus;
    UniBus::Post<BusEventType::EventUpdateMyInfo>();
    EXPECT_FALSE(called);
    EXPECT_EQ(UniBus::Count(), 0u);
}

TEST(BusEventTypeTest, NamesFollowTheValues) {
    EXPECT_EQ(BusEventName(BusEventType::EventEnterGameServer), "EventEnterGameServer");
    EXPECT_EQ(BusEventName(BusEventType::EventSocketConnectFail), "EventSocketConnectFail");
    EXPECT_EQ(static_cast<int>(BusEventType::EventOnLoginFail), kBusEventTypeCount - 1);
    for (int v = 0; v < kBusEventTypeCount; ++v)
        EXPECT_FALSE(BusEventName(static_cast<BusEventType>(v)).empty()) << v;
    EXPECT_TRUE(BusEventName(static_cast<BusEventType>(kBusEventTypeCount)).empty());
}

}  // namespace
}  // namespace scripts
