// The saved state: what a restart keeps, and a save file that cannot be read.

#include "TestClient.h"
#include "localserver/Store.h"

namespace localserver::test {
namespace {

using namespace scripts;

TEST_F(ServerTest, ARestartKeepsAccountsRolesAndTokens) {
    Start();
    MsgLogin login = Login("player01", "secret123");
    {
        SocketMessage entered;
        // The client lives in this block only, so its connection is closed before the restart.
        auto client = EnterWith(login.token, &entered);
        ASSERT_EQ(entered.code, 0);
        MsgCreateUser create;
        create.nickName = "诸葛孔明";
        create.sex = 1;
        create.face = 6;
        ASSERT_EQ(client->Ask(create).code, 0);
        MsgUpdateGuideIndex guide;
        guide.index = 12;
        ASSERT_EQ(client->Ask(guide).code, 0);
    }
    Restart();

    // The token of before the restart still enters, and the player is as acknowledged.
    SocketMessage reply;
    auto client = EnterWith(login.token, &reply);
    ASSERT_EQ(reply.code, 0) << reply.msg.str();
    auto m = FromJson<MsgEnter>(reply.data);
    ASSERT_TRUE(m && m->user);
    EXPECT_EQ(m->user->state, 0);
    EXPECT_EQ(m->user->nickName, "诸葛孔明");
    EXPECT_EQ(m->user->face, 6);
    EXPECT_EQ(m->user->guideIndex, 12);
    // The same id shows that the account was read back and not made anew, and the wrong password
    // that a proof of the right one survived, although the save holds no plain password.
    EXPECT_EQ(Login("player01", "secret123").account->id, login.account->id);
    EXPECT_EQ(Login("player01", "wrong1234").code, 1);
}

TEST_F(ServerTest, AnUnreadableSaveStopsTheStartAndStaysUntouched) {
    std::filesystem::create_directories(options_.dataDir);
    const std::string broken = R"({"version":1,"accounts":[{"id":)";
    std::ofstream(options_.dataDir / "save.json") << broken;
    // A server of the test's own, so that the exception from Start can be caught here. FAIL
    // returns from the test at once, and the handler accepts only a SaveFileError.
    LocalServer server(options_);
    try {
        server.Start();
        FAIL() << "started on a broken save";
    } catch (const SaveFileError& e) {
        EXPECT_NE(std::string(e.what()).find((options_.dataDir / "save.json").string()), std::string::npos)
            << e.what();
    }
    EXPECT_FALSE(server.Running());
    std::ifstream in(options_.dataDir / "save.json");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), broken);
}

TEST_F(ServerTest, ASaveCutShortByAKillLeavesTheLastOneInPlace) {
    Start();
    MsgLogin login = Login("player01", "secret123");
    // The server is stopped first, so that it cannot write to the folder while the partial file is
    // put there.
    server_->Stop();
    // A kill during a save leaves at most a partial file beside the save, never in its place.
    std::ofstream(options_.dataDir / "save.json.tmp") << R"({"version":1,"acc)";
    Start();
    EXPECT_EQ(Login("player01", "secret123").account->id, login.account->id);
    // A new account has to be saved although a leftover file was there at the start; after the
    // restart player02 must get in with this password.
    EXPECT_EQ(Login("player02", "secret123").code, 0);
    Restart();
    EXPECT_EQ(Login("player02", "secret123").code, 0);
    EXPECT_EQ(Login("player02", "secret999").code, 1);
}

TEST_F(ServerTest, ARefusedRequestChangesNothing) {
    Start();
    auto first = WithRole("player01", "孙伯符");
    auto second = Entered("player02");
    MsgCreateUser taken;
    taken.nickName = "孙伯符";
    taken.sex = 0;
    taken.face = 2;
    EXPECT_EQ(second->Ask(taken).code, 1);
    std::ifstream in(options_.dataDir / "save.json");
    std::string save((std::istreambuf_iterator<char>(in)), {});
    auto state = FromJson<SaveFile>(save);
    ASSERT_TRUE(state);
    int named = 0;
    // Counted in the save itself: 0 would mean that the first player's name was lost, 2 that the
    // refused request was stored.
    for (const auto& p : state->players) named += p->user->nickName == "孙伯符" ? 1 : 0;
    EXPECT_EQ(named, 1);
}

}  // namespace
}  // namespace localserver::test
