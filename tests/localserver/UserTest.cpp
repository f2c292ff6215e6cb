// The "user" and "hint" controllers.

#include <map>

#include "TestClient.h"
#include "records/Enums.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Checks role creation, hint dots and player records by sending requests from entered clients and
// reading the replies, where code 0 is success and 1 a refusal. States that would take long to
// play are written into the save with EditSave, which stops the server, rewrites the file and
// starts a new server. Clients from before such an edit are of no further use, so the tests enter
// again under the same account, whose role is kept in the save.
TEST_F(ServerTest, RoleCreationChecksTheNicknameSexAndFace) {
    Start();
    // Holds the nickname that the "taken" case below collides with. The second client has entered
    // but has no role yet, the state in which a creation is accepted.
    auto other = WithRole("player00", "周公瑾");
    auto client = Entered("player01");
    struct Case {
        const char* nickName;
        int sex;
        int face;
        int code;
    };
    // The order matters, since one client sends them all: the refusals come before the one
    // success, because afterwards even a valid new name such as the last one is refused for the
    // role that already exists. Each refused case before the success breaks the rule noted beside
    // it. Face 2 fails with sex 1 here but is accepted with sex 0 in the last test of this file.
    const Case cases[] = {
        {"甲", 1, 4, 1},                  // too short
        {"一二三四五六七八九", 1, 4, 1},  // too long
        {"周 瑜", 1, 4, 1},               // a space
        {"ａｂ", 1, 4, 1},                // full-width letters
        {"周公瑾", 1, 4, 1},              // taken
        {"陆伯言", 1, 2, 1},              // a face of the other sex
        {"陆伯言", 2, 7, 1},              // no such sex
        {"陆伯言", 1, 5, 0},
        {"陆伯言二", 1, 5, 1},  // a second creation
    };
    for (const Case& c : cases) {
        MsgCreateUser create;
        create.nickName = c.nickName;
        create.sex = c.sex;
        create.face = c.face;
        SocketMessage reply = client->Ask(create);
        EXPECT_EQ(reply.code, c.code) << c.nickName << ": " << reply.msg.str();
        if (reply.code == 0) {
            auto m = FromJson<MsgCreateUser>(reply.data);
            ASSERT_TRUE(m && m->user);
            EXPECT_EQ(m->user->state, 0);
            EXPECT_EQ(m->user->nickName, c.nickName);
            // The client replaces its own record with this one, so a reply without the token would
            // lose it.
            EXPECT_FALSE(m->user->token.empty());
        }
    }
}

TEST_F(ServerTest, WithoutARoleOnlyTheCreationIsServed) {
    Start();
    auto client = Entered("player01");
    // The same state in which the test above creates a role: the client has entered, but any
    // role-bound request like this one gets a refusal.
    EXPECT_EQ(client->Ask(MsgGetMyInfo{}).code, 1);
}

TEST_F(ServerTest, HintsAnswerEveryAreaAndTheMainTask) {
    Start();
    auto client = WithRole("player01", "典韦");
    for (int type : {0, 7}) {
        MsgCheckHint ask;
        ask.type = type;
        SocketMessage reply = client->Ask(ask);
        ASSERT_EQ(reply.code, 0) << type;
        auto m = FromJson<MsgCheckHint>(reply.data);
        ASSERT_TRUE(m);
        // Find gives a pointer, so this checks that the area is in the reply and the next line
        // that its dot is dark. An area can be present and false, which differs from "全部" below,
        // which must be absent.
        ASSERT_TRUE(m->hintInfo.Find("首充隐藏")) << type;
        EXPECT_FALSE(*m->hintInfo.Find("首充隐藏"));
        EXPECT_TRUE(m->hintInfo.Find("酒馆"));
        EXPECT_FALSE(m->hintInfo.Find("全部"));
        ASSERT_TRUE(m->mainTask) << type;
        EXPECT_FALSE(m->mainTask->name.empty());
        EXPECT_EQ(m->mainTask->type, static_cast<int>(TaskType::普通关卡进度));
        EXPECT_EQ(m->progress, 0);  // the first task asks for the first round
    }
    MsgCheckHint bad;
    // A type that names no area is refused rather than answered with an empty set.
    bad.type = 99;
    EXPECT_EQ(client->Ask(bad).code, 1);
}

// The dots of the areas whose state lies with the fight, tower, trial, summon and arena rules.
TEST_F(ServerTest, HintsLightWhereThereIsSomethingToTakeOrDo) {
    Start();
    // Enters anew on each call, so it also works after EditSave has replaced the server. An area
    // that the reply lacks is left out of the map instead of being recorded as dark.
    auto hints = [&] {
        auto m = AskOk(*Entered("player01"), MsgCheckHint{});
        std::map<std::string, bool> lit;
        if (m)
            for (const char* area : {"酒馆", "征战", "探险", "镇龙塔", "试炼", "竞技场", "武将", "世界"})
                if (const bool* v = m->hintInfo.Find(area)) lit[area] = *v;
        return lit;
    };
    // The returned client is dropped at once; only the role it created is needed, and hints()
    // enters with the same account.
    WithRole("player01", "典韦");
    auto fresh = hints();
    EXPECT_TRUE(fresh["酒馆"]) << "the first summons are free";
    EXPECT_TRUE(fresh["探险"]) << "quick idle rewards are left";
    EXPECT_TRUE(fresh["试炼"]);
    EXPECT_FALSE(fresh["征战"]);
    EXPECT_FALSE(fresh["镇龙塔"]) << "no floor climbed, nothing to sweep";
    EXPECT_FALSE(fresh["武将"]) << "the starting hero stands at the lord's level";
    EXPECT_TRUE(fresh["世界"]) << "the world map waits for its first visit";
    // 竞技场 has no check of its own above, so the count of eight is what shows that the reply
    // carried it.
    EXPECT_EQ(fresh.size(), 8u);

    // Twelve stars on the first chapter earn its first chest; a floor climbed can be swept.
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "典韦");
        // Four rounds of three stars each on map 1 at hard 0 give 4 * 3 = 12 stars, exactly what
        // the first chest asks for.
        for (int round = 1; round <= 4; ++round) {
            auto won = std::make_shared<UserRound>();
            won->hard = 0;
            won->map = 1;
            won->round = round;
            won->star = 3;
            p.battle->won.push_back(won);
        }
        p.user->towerLevel = 2;
        // The hero dot needs both a lord above the hero's level and experience to spend. Level 5
        // opens the gap that a fresh player lacks, and the next line supplies the means.
        p.user->level = 5;
        p.user->money = p.user->heroExp = 1'000'000;
        p.world = std::make_shared<SavedWorld>();
        p.world->entered = true;
        p.world->power = 100;
    });
    auto earned = hints();
    EXPECT_TRUE(earned["征战"]);
    EXPECT_TRUE(earned["镇龙塔"]);
    EXPECT_TRUE(earned["武将"]);
    EXPECT_TRUE(earned["世界"]) << "full stamina";

    // Opened, swept and tried out for the day, the dots go dark.
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "典韦");
        // Marks as taken the chest earned by the earlier edit: map 1, hard 0, 12 stars. The won
        // rounds are still in the save, so the dot goes dark because of this entry alone.
        p.battle->chests.push_back(Text("1-0-12"));
        // Each counter is set to the player's full allowance: three sweeps, two tries of each
        // trial and three quick rewards. The climbed floor stays in the save, so only the used
        // sweeps darken the tower.
        p.battle->towerSweeps = 3;
        p.battle->trialMoney = p.battle->trialExp = p.battle->trialBoss = 2;
        p.battle->fastRewards = 3;
        // The level gap from the earlier edit remains; taking away the experience is enough to
        // darken the dot.
        p.user->heroExp = 0;
        p.world = std::make_shared<SavedWorld>();
        // The new SavedWorld replaces the earlier one, so the visit has to be marked again or the
        // dot would light for a first visit.
        p.world->entered = true;
        p.world->power = 10;
    });
    auto spent = hints();
    EXPECT_FALSE(spent["征战"]);
    EXPECT_FALSE(spent["镇龙塔"]);
    EXPECT_FALSE(spent["试炼"]);
    EXPECT_FALSE(spent["探险"]) << "less than an hour idled and no quick reward left";
    EXPECT_FALSE(spent["武将"]) << "no hero experience to level with";
    EXPECT_FALSE(spent["世界"]) << "stamina still refilling";
}

TEST_F(ServerTest, MyInfoCountsWhatThePlayerHas) {
    Start();
    WithRole("player01", "许仲康");
    auto fresh = AskOk(*Entered("player01"), MsgGetMyInfo{});
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->round, "尚未通关");
    EXPECT_EQ(fresh->heroCount, 1) << "the starting hero";
    EXPECT_EQ(fresh->achievementCount, 0);
    EXPECT_FALSE(fresh->guild);

    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "许仲康");
        // The counter runs on across maps. The first map takes up 12 rounds, so 14 is 14 - 12 = 2
        // rounds into the second, which the reply words as "第2章 第2关".
        p.counters.Set("普通关卡进度", 14);  // the second round of the second map
        p.heroes.clear();
        // The starting hero was cleared, so the count must come to exactly these two. The one at
        // pos 0 stands outside the line-up and is counted all the same.
        for (int pos : {0, 1}) {
            auto hero = std::make_shared<DBUserHero>();
            hero->pos = pos;
            p.heroes.push_back(hero);
        }
        // Three entries but an achievementCount of 2: the entry with action 0 must not be counted.
        for (int action : {14, 14, 0}) {  // two achievements and a first-purchase reward
            auto a = std::make_shared<DBUserAction>();
            a->action = action;
            p.actions.push_back(a);
        }
        p.user->diamond = 100'000;
    });
    auto client = Entered("player01");
    MsgCreateGuild found;
    found.guildName = "虎豹骑";
    ASSERT_TRUE(AskOk(*client, found));
    auto info = AskOk(*client, MsgGetMyInfo{});
    ASSERT_TRUE(info && info->guild);
    EXPECT_EQ(info->round, "第2章 第2关");
    EXPECT_EQ(info->heroCount, 2);
    EXPECT_EQ(info->achievementCount, 2);
    EXPECT_EQ(info->guild->name, "虎豹骑");
}

TEST_F(ServerTest, PlayerInfoShowsOthersWithoutTheirSecrets) {
    Start();
    // The order of creation gives the ids used below: 1 for this player, 2 for the next.
    WithRole("player01", "许仲康");
    WithRole("player02", "夏侯元让");
    EditSave([](SaveFile& save) {
        SavedPlayer& p = PlayerIn(save, "夏侯元让");
        // Filled in so that the empty fields checked in the reply show that the server blanked
        // them, not that they were never set.
        p.user->phone = "13800000000";
        p.user->blacks = "1";
        p.heroes.clear();
        // Stored out of order on purpose: the ids become 12, 10 and 11. The reply must drop 10,
        // whose pos is 0, and list 11 before 12.
        for (int pos : {2, 0, 1}) {
            auto hero = std::make_shared<DBUserHero>();
            hero->id = 10 + pos;
            hero->pos = pos;
            p.heroes.push_back(hero);
        }
    });
    // Entered after the edit, so that its token is the one the restarted server gave and can be
    // compared with the player's own record below.
    MsgEnter entered;
    auto a = Entered("player01", &entered);
    MsgGetUserInfo ask;
    ask.userId = 2;
    auto other = AskOk(*a, ask);
    ASSERT_TRUE(other && other->user);
    EXPECT_EQ(other->user->nickName, "夏侯元让");
    EXPECT_TRUE(other->user->token.empty());
    EXPECT_TRUE(other->user->phone.empty());
    EXPECT_TRUE(other->user->ip.empty());
    EXPECT_TRUE(other->user->blacks.empty());
    // The line-up, in slot order; a hero outside it is not shown.
    ASSERT_EQ(other->heros.size(), 2u);
    EXPECT_EQ(other->heros[0]->id, 11);
    EXPECT_EQ(other->heros[1]->id, 12);

    // Asking for oneself takes the same request, but the record has to come whole, token included.
    ask.userId = 1;
    auto self = AskOk(*a, ask);
    ASSERT_TRUE(self && self->user);
    ExpectComplete(*self->user, entered.user->token.str());
    ask.userId = 99;
    EXPECT_EQ(a->Ask(ask).code, 1);
}

TEST_F(ServerTest, AVeteranStartsWithARoleTheTutorialDoneAndAFullPurse) {
    // Set before Start, which builds the server from the options.
    options_.veteran = true;
    Start();
    MsgEnter reply;
    auto client = Entered("player01", &reply);
    ASSERT_TRUE(reply.user);
    const DBUser& user = *reply.user;
    EXPECT_EQ(user.state, 0);
    EXPECT_EQ(user.level, 40);
    EXPECT_EQ(user.vip, 5);
    EXPECT_EQ(user.guideIndex, 33);
    EXPECT_GE(user.money, 1'000'000);
    EXPECT_GE(user.diamond, 10'000);
    EXPECT_FALSE(user.nickName.empty());
    ExpectComplete(user, user.token.str());
    EXPECT_EQ(client->Ask(MsgGetMyInfo{}).code, 0);

    // Read from disk while the server is still running, so the new player must already have been
    // saved. The folder is fresh and one account has logged in, which makes it players[0].
    auto save = FromJson<SaveFile>(SaveText());
    ASSERT_TRUE(save);
    const SavedPlayer& p = *save->players[0];
    EXPECT_GE(p.props.size(), 5u);
    for (const auto& entry : p.props) EXPECT_GT(entry->count, 0);
}

TEST_F(ServerTest, TheCreatedRoleComesWhole) {
    Start();
    MsgEnter entered;
    auto client = Entered("player01", &entered);
    MsgCreateUser create;
    create.nickName = "太史子义";
    create.sex = 0;
    create.face = 2;
    auto created = AskOk(*client, create);
    ASSERT_TRUE(created && created->user);
    ExpectComplete(*created->user, entered.user->token.str());
    EXPECT_EQ(created->user->guideIndex, 0);
    // Empty but not null: ExpectComplete has already turned down a null here.
    EXPECT_TRUE(created->user->blacks.empty());
}

}  // namespace
}  // namespace localserver::test
