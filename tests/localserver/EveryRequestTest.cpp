// Every message that the client can send reaches a real handler: for a fresh player each one is
// answered once, on its own connection, either with its message read back whole or with a refusal
// that the player can read. No request falls through to the server's "not supported" answer.

#include <set>
#include <string>
#include <string_view>

#include "TestClient.h"
#include "localserver/Handlers.h"
#include "records/Registry.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Messages that the client receives but never sends, or that never travel on a socket.
const std::set<std::string_view> kNotRequests = {
    // Pushes only.
    "MsgOtherLogin",
    "MsgGuildMsg",
    "MsgPayed",
    "MsgAccountBlack",
    "MsgReset",
    "MsgShowDirectGift",
    "MsgSysUpgrade",
    "MsgWorldUserQuit",
    "MsgWorldUserFightState",
    "MsgWorldPowerChanged",
    "MsgWorldElementCreate",
    "MsgWorldElementFree",
    "MsgWorldBossInfo",
    "MsgWorldGetItems",
    "MsgWorldNotify",
    "MsgWorldFightWin",
    // Carried over HTTP to the central server.
    "MsgLogin",
    "MsgFeedBack",
};

bool IsRequest(const RecordType& type) {
    if (type.action.empty()) return false;
    if (type.controller == "Service" || type.controller == "World") return false;  // between servers
    return !kNotRequests.contains(type.name);
}

// True when `text` holds a character outside ASCII: the refusals are written in Chinese.
bool Readable(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

class EveryRequestTest : public ServerTest {
protected:
    // Sends a new, unfilled message of `type` and reads its reply, past any pushes.
    std::optional<SocketMessage> AskEmpty(RawClient& client, const RecordType& type) {
        SocketMessage envelope;
        envelope.controller = type.controller;
        envelope.action = type.action;
        std::shared_ptr<void> message = type.make();
        std::string data;
        WriteJson(type, message.get(), data);
        envelope.data = data;
        client.Write(ClientFrame(envelope, client.sessionId()));
        for (int i = 0; i < 50; ++i) {
            auto reply = client.Envelope();
            if (!reply) return std::nullopt;
            if (reply->action == type.action) return reply;
        }
        return std::nullopt;
    }

    void ExpectServed(RawClient& client, const RecordType& type) {
        SCOPED_TRACE(std::string(type.name));
        auto reply = AskEmpty(client, type);
        ASSERT_TRUE(reply) << "no reply";
        EXPECT_EQ(reply->controller, type.controller);
        if (reply->code == 0) {
            EXPECT_TRUE(reply->msg.IsNull() || reply->msg.empty()) << reply->msg.str();
            ASSERT_FALSE(reply->data.empty());
            JsonError error;
            EXPECT_TRUE(ReadJson(type, reply->data.str(), &error)) << error.Message();
        } else {
            EXPECT_EQ(reply->code, 1);
            EXPECT_TRUE(Readable(reply->msg.str())) << reply->msg.str();
            EXPECT_EQ(reply->msg.str().find("暂不支持"), std::string::npos) << reply->msg.str();
        }
    }
};

TEST_F(EveryRequestTest, EveryRequestHasAHandlerThatAnswersAFreshPlayer) {
    UseRules({{"gmOpen", 1}});
    Start();
    auto game = WithRole("player01", "许仲康");
    auto login = Login("player01", "secret123");
    RawClient world(server_->WorldPort());
    ASSERT_TRUE(world.ReadSessionId());
    MsgWorldUserEnter enter;
    enter.token = login.token;
    ASSERT_EQ(world.Ask(enter).code, 0);

    int requests = 0;
    for (const RecordType* type : AllTypes()) {
        if (!IsRequest(*type)) continue;
        ++requests;
        ExpectServed(DoorOf(type->controller) == Door::World ? world : *game, *type);
    }
    // The catalogue's requests, so that a lost registration cannot make this pass unseen.
    EXPECT_GE(requests, 139);
}

}  // namespace
}  // namespace localserver::test
