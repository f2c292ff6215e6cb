// The misbehaving server: its nonsense is well-typed, its choices follow the seed, and each
// misdeed reaches the client as a network or a faulty server would deliver it.

#include "TestClient.h"
#include "localserver/Chaos.h"
#include "records/Json.h"
#include "records/Registry.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Checks the misbehaving server on two levels. The first tests use a Chaos object alone and look
// at the text it makes up and the deeds it picks. The others switch a running server between modes
// with SetChaos and watch what a client receives. Settings are a mode, a rate and a seed, and the
// same settings give the same run of deeds, which the delay test relies on. Each SetChaos is
// waited for before the next request, so that request meets the new mode.
TEST(Chaos, NonsenseReadsBackAsItsOwnMessageForEveryMessage) {
    Chaos chaos;
    chaos.Set({ChaosMode::Nonsense, 1, 11});
    bool sawNull = false, sawHuge = false;
    for (const RecordType* type : AllTypes()) {
        // A type without a controller is not a message and has nothing to answer to, so it is
        // passed over.
        if (type->controller.empty()) continue;
        for (int i = 0; i < 8; ++i) {
            std::string text = chaos.Nonsense(*type);
            JsonError error;
            auto read = ReadJson(*type, text, &error);
            ASSERT_TRUE(read) << type->name << ": " << error.Message() << " in " << text;
            // The reply still names what it answers.
            auto head = boost::json::parse(text).as_object();
            EXPECT_EQ(head.at("controller").as_string(), type->controller) << text;
            EXPECT_EQ(head.at("action").as_string(), type->action) << text;
            // Gathered over all types and draws, since a single text need not hold a null or the
            // largest 32-bit integer.
            sawNull = sawNull || text.find(":null") != std::string::npos;
            sawHuge = sawHuge || text.find("2147483647") != std::string::npos;
        }
    }
    EXPECT_TRUE(sawNull);
    EXPECT_TRUE(sawHuge);
}

TEST(Chaos, TheSeedMakesTheMisdeedsAndTheRateTheirShare) {
    auto deeds = [](ChaosSettings s) {
        Chaos chaos;
        chaos.Set(s);
        std::vector<Chaos::Deed> out;
        out.reserve(400);
        for (int i = 0; i < 400; ++i) out.push_back(chaos.Next());
        return out;
    };
    auto a = deeds({ChaosMode::Mixed, 0.5, 3});
    EXPECT_EQ(a, deeds({ChaosMode::Mixed, 0.5, 3}));
    EXPECT_NE(a, deeds({ChaosMode::Mixed, 0.5, 4}));
    long none = std::count(a.begin(), a.end(), Chaos::Deed::None);
    // At a rate of 0.5 about 200 of the 400 requests are left alone. The wide band leaves room for
    // the luck of a seed.
    EXPECT_GT(none, 140);
    EXPECT_LT(none, 260);
    for (auto d : {Chaos::Deed::Refuse, Chaos::Deed::Delay, Chaos::Deed::Drop, Chaos::Deed::Nonsense})
        EXPECT_NE(std::find(a.begin(), a.end(), d), a.end());
    // Two ways to switch it off: the mode Off, even at a rate of 1, and a rate of 0, even in the
    // mode Drop.
    for (ChaosSettings off : {ChaosSettings{ChaosMode::Off, 1, 3}, ChaosSettings{ChaosMode::Drop, 0, 3}})
        EXPECT_EQ(deeds(off), std::vector<Chaos::Deed>(400, Chaos::Deed::None));
    EXPECT_EQ(ChaosModeNamed("mixed"), ChaosMode::Mixed);
    EXPECT_FALSE(ChaosModeNamed("Mixed"));
}

TEST_F(ServerTest, RefusedDroppedAndNonsenseRepliesReachTheClient) {
    Start();
    auto client = WithRole("chaos01", "乱一");
    auto honest = client->Ask(MsgCheckNotify{});
    ASSERT_EQ(honest.code, 0);

    server_->SetChaos({ChaosMode::Refuse, 1, 5}).wait();
    auto refused = client->Ask(MsgCheckNotify{});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.data.IsNull());
    ASSERT_FALSE(refused.msg.empty());
    // A first byte of the form 1110xxxx opens a three-byte UTF-8 character, as Chinese ones are: 汉
    // begins with E6, and E6 & F0 is E0. The refusal thus starts with readable Chinese text.
    EXPECT_EQ(static_cast<unsigned char>(refused.msg.str()[0]) & 0xF0, 0xE0) << refused.msg.str();

    server_->SetChaos({ChaosMode::Nonsense, 1, 5}).wait();
    bool differed = false;
    for (int i = 0; i < 6; ++i) {
        auto garbled = client->Ask(MsgCheckNotify{});
        // Nonsense passes for a success that reads as the right message; the values alone are
        // wrong. Six tries are made because one garbled reply could happen to equal the honest
        // one.
        EXPECT_EQ(garbled.code, 0);
        EXPECT_TRUE(FromJson<MsgCheckNotify>(garbled.data)) << garbled.data.str();
        differed = differed || garbled.data != honest.data;
    }
    EXPECT_TRUE(differed);

    server_->SetChaos({ChaosMode::Drop, 1, 5}).wait();
    // Sent without waiting for an answer, since a dropped request ends in a closed connection.
    // This client is of no use afterwards.
    client->Send(MsgCheckNotify{});
    EXPECT_TRUE(client->Closed());

    // Off again: a new connection is served honestly.
    server_->SetChaos({}).wait();
    EXPECT_EQ(Entered("chaos01")->Ask(MsgCheckNotify{}).code, 0);
}

TEST_F(ServerTest, ADelayedRequestIsServedOnlyOnceTheClockHasMovedOn) {
    Start();
    auto client = WithRole("chaos02", "乱二");
    // A seed whose first request is delayed and whose second is served at once.
    ChaosSettings settings{ChaosMode::Mixed, 0.5, 0};
    // Tries seeds from 0 upward on a separate Chaos until the first two deeds fit. This predicts
    // the server's choices because it is then given the same settings and these are its first two
    // requests.
    for (;; ++settings.seed) {
        Chaos probe;
        probe.Set(settings);
        if (probe.Next() == Chaos::Deed::Delay && probe.Next() == Chaos::Deed::None) break;
    }
    server_->SetChaos(settings).wait();
    client->Send(MsgCheckNotify{});
    SocketMessage other;
    // An action the server does not know is still answered, which makes it a cheap second request
    // with a name of its own.
    other.controller = "user";
    other.action = "MsgNoSuchThing";
    other.data = "{}";
    client->Write(ClientFrame(other, client->sessionId()));
    auto first = client->Envelope();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->action.str(), "MsgNoSuchThing");
    // Switching the chaos off neither drops nor frees the request already held back. It waits on
    // the server's clock, so the step that follows is what lets it through.
    server_->SetChaos({}).wait();
    server_->Advance(8001).wait();
    auto late = client->Envelope();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->action.str(), "MsgCheckNotify");
    EXPECT_EQ(late->code, 0);
}

}  // namespace
}  // namespace localserver::test
