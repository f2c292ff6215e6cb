// Friends, mail and alliances: the lists, the rights and limits the server keeps, and what the
// residents do on their own.

#include <set>
#include <tuple>
#include <vector>

#include "TestClient.h"
#include "records/SocialMessages.h"

namespace localserver::test {
namespace {

using namespace scripts;

// Shared tools for the social tests. Time is moved with Step, the server and its residents then do
// what is due, and what was pushed to a client is read with NextPush or Drain. Link, Veteran,
// GuildNamed and JoinOf shorten the setup and the lookups.
class SocialTest : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        // Rules are set before a test calls Start. With the ticker interval at zero, the tests
        // move the clock themselves through Step.
        UseRules({{"tickerIntervalSeconds", 0}});
    }
    // Advance hands back a future; waiting for it makes its effects visible to the next line of a
    // test. ASSERT_EQ returns from Step alone, so a timeout marks the test as failed without
    // ending it.
    void Step(int millis) { ASSERT_EQ(server_->Advance(millis).wait_for(kWait), std::future_status::ready); }
    // The pointer leads into the list that was passed in, so it is good only as long as that
    // answer is kept. Null entries and entries without friend data are skipped, and an unknown id
    // gives null.
    static const DBUserFriend* Link(const Refs<DBUserFriend>& links, int id) {
        for (const auto& l : links)
            if (l && l->friendData && l->friendData->id == id) return l.get();
        return nullptr;
    }
    // The next push of this message, skipping others; null when none comes.
    template <class T>
    static Ref<T> NextPush(RawClient& client) {
        // At most 20 envelopes are looked at, and skipped ones are gone for later calls. An older
        // push of the same type would be returned first, so tests drain old pushes where that
        // matters.
        for (int i = 0; i < 20; ++i) {
            auto e = client.Envelope();
            if (!e) return nullptr;
            if (e->action == T::kAction) return FromJson<T>(e->data);
        }
        return nullptr;
    }
    // The actions of the frames that arrive before the answer to a request sent now.
    static std::vector<std::string> Drain(RawClient& client, std::vector<Ref<MsgChat>>* lines = nullptr) {
        // The request serves as a marker: its answer closes the list, so what was already on its
        // way is collected without waiting for a timeout. If the connection gives nothing more,
        // the loop ends on null.
        client.Send(MsgCheckNotify{});
        std::vector<std::string> actions;
        while (auto e = client.Envelope()) {
            if (e->action == "MsgCheckNotify") break;
            actions.push_back(e->action.str());
            if (lines && e->action == "MsgChat") lines->push_back(FromJson<MsgChat>(e->data));
        }
        return actions;
    }
    // A veteran, and the entry's record.
    std::unique_ptr<RawClient> Veteran(const std::string& account, int& id, int* guildId = nullptr) {
        MsgEnter entered;
        auto client = Entered(account, &entered);
        // ASSERT macros need a void function, so a failed entry is reported through id 0 and left
        // for the caller to notice.
        id = entered.user ? entered.user->id : 0;
        if (guildId) *guildId = entered.user ? entered.user->guildId : 0;
        return client;
    }
    // The id of the first alliance that a search by `name` finds; 0 when it finds none.
    static int GuildNamed(RawClient& client, const std::string& name) {
        MsgSearchGuilds search;
        search.name = name;
        auto found = AskOk(client, search);
        return found && !found->guilds.empty() ? found->guilds[0]->id : 0;
    }
    static MsgJoinGuild JoinOf(int id) {
        MsgJoinGuild m;
        m.guildId = id;
        return m;
    }
};

TEST_F(SocialTest, TwoPlayersBecomeFriendsAndEveryAnswerCarriesTheWholeList) {
    Start();
    int idA = 0, idB = 0;
    auto a = Role("player01", "刘玄德", idA);
    auto b = Role("player02", "孙仲谋", idB);
    MsgRequestFriend ask;
    ask.targetId = idB;
    auto asked = AskOk(*a, ask);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->nickName.IsNull());

    auto before = AskOk(*b, MsgGetFriends{});
    ASSERT_TRUE(before);
    // The request is seen from the receiver's side as state 0. An agreed friend is state 1 and a
    // blocked player state 2.
    const DBUserFriend* request = Link(before->friends, idA);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->state, 0);
    ASSERT_TRUE(request->friendData);
    EXPECT_TRUE(request->friendData->token.empty());

    MsgAgreeFriend agree;
    agree.targetId = idA;
    auto agreed = AskOk(*b, agree);
    ASSERT_TRUE(agreed && Link(agreed->friends, idA));
    EXPECT_EQ(Link(agreed->friends, idA)->state, 1);
    auto theirs = AskOk(*a, MsgGetFriends{});
    ASSERT_TRUE(theirs && Link(theirs->friends, idB));
    EXPECT_EQ(Link(theirs->friends, idB)->state, 1);
    // Both gained a friend, for their tasks.
    auto save = FromJson<SaveFile>(SaveText());
    ASSERT_TRUE(save);
    for (const char* name : {"刘玄德", "孙仲谋"}) {
        // A counter that was never raised may not be found at all, so null is ruled out before the
        // value is read.
        const int* added = PlayerIn(*save, name).counters.Find("添加好友");
        EXPECT_TRUE(added && *added == 1) << name;
    }

    // Blocking ends the friendship and lists the player once, as blocked; unblocking empties the list.
    MsgBlackFriend block;
    block.targetId = idA;
    auto blocked = AskOk(*b, block);
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->blacks.vector(), std::vector<int>{idA});
    ASSERT_TRUE(Link(blocked->friends, idA));
    EXPECT_EQ(Link(blocked->friends, idA)->state, 2);
    EXPECT_EQ(blocked->friends.size(), 1u);
    MsgResumeFriend resume;
    resume.targetId = idA;
    auto resumed = AskOk(*b, resume);
    ASSERT_TRUE(resumed);
    // The list must be present but empty: null and empty are different answers. The link is gone
    // altogether, so unblocking does not bring the friendship back.
    EXPECT_FALSE(resumed->blacks.IsNull());
    EXPECT_TRUE(resumed->blacks.empty());
    EXPECT_EQ(Link(resumed->friends, idA), nullptr);
}

TEST_F(SocialTest, FriendsAreCappedOnBothSides) {
    EditTable("Setup.json",
              [](boost::json::value& t) { t.as_object()["setup"].as_object()["maxFriend"] = 1; });
    Start();
    int idA = 0, idB = 0, idC = 0;
    auto a = Role("player01", "刘玄德", idA);
    auto b = Role("player02", "孙仲谋", idB);
    auto c = Role("player03", "曹孟德", idC);
    // Both requests are accepted although only one friend is allowed, so waiting requests do not
    // count towards the limit; it is checked on agreeing.
    for (RawClient* from : {b.get(), c.get()}) {
        MsgRequestFriend ask;
        ask.targetId = idA;
        ASSERT_EQ(from->Ask(ask).code, 0);
    }
    MsgAgreeFriend agree;
    agree.targetId = idB;
    ASSERT_EQ(a->Ask(agree).code, 0);
    agree.targetId = idC;
    SocketMessage full = a->Ask(agree);
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.msg, "好友数量已达上限。");
}

TEST_F(SocialTest, AnEmptyWordRecommendsStrangersAndAWordSearchesByName) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    MsgRecommondFriend recommend;
    auto offered = AskOk(*a, recommend);
    ASSERT_TRUE(offered);
    EXPECT_FALSE(offered->users.empty());
    std::set<int> ids;
    for (const auto& u : offered->users) {
        ASSERT_TRUE(u);
        EXPECT_NE(u->nickName, "刘玄德");
        // insert reports false for an id already in the set, so this catches a player offered
        // twice.
        EXPECT_TRUE(ids.insert(u->id).second);
    }
    // Part of a name is enough: 孔明 finds 诸葛孔明.
    recommend.word = "孔明";
    auto found = AskOk(*a, recommend);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->users.size(), 1u);
    EXPECT_EQ(found->users[0]->nickName, "诸葛孔明");
    ASSERT_TRUE(found->users[0]->guildData);
    EXPECT_EQ(found->users[0]->guildData->name, "卧龙岗");
}

TEST_F(SocialTest, AVeteranHasMailsFriendsRequestsAndAnAllianceHeLeads) {
    options_.veteran = true;
    Start();
    MsgEnter entered;
    auto v = Entered("player01", &entered);
    ASSERT_TRUE(entered.user);
    EXPECT_GT(entered.user->guildId, 0);

    auto mails = AskOk(*v, MsgGetMails{});
    ASSERT_TRUE(mails);
    int with = 0, without = 0;
    for (const auto& mail : mails->mails) {
        if (mail->itemInfo.empty()) {
            ++without;
            continue;
        }
        ++with;
        // The attachments are a JSON list held as text within the mail. Each entry repeats its
        // count and item id inside data, and the two places have to agree.
        auto items = ListFromJson<MailItem>(mail->itemInfo.str());
        ASSERT_FALSE(items.empty()) << mail->itemInfo.str();
        for (const auto& item : items) {
            ASSERT_TRUE(item->data);
            EXPECT_EQ(item->data->minCount, item->count);
            EXPECT_EQ(item->data->propId, item->itemId);
        }
    }
    EXPECT_GT(with, 0);
    EXPECT_GT(without, 0);
    EXPECT_NE(mails->mails[0]->itemInfo, "[]");

    auto friends = AskOk(*v, MsgGetFriends{});
    ASSERT_TRUE(friends);
    std::set<int> states, online;
    for (const auto& l : friends->friends) {
        states.insert(l->state);
        if (l->state == 1) online.insert(l->friendData->online);
        if (l->state == 1 && l->friendData->online == 0) {
            // The bound has thirteen digits, which a present-day Unix time reaches in milliseconds
            // but not in seconds.
            EXPECT_GT(l->friendData->offlineTime, 1'000'000'000'000);
        }
    }
    // Sets drop repeats, so these compare which values occur: waiting requests and friends but
    // nobody blocked, and among the friends both online and offline ones.
    EXPECT_EQ(states, (std::set<int>{0, 1}));
    EXPECT_EQ(online, (std::set<int>{0, 1}));

    auto info = AskOk(*v, MsgGetGuildInfo{});
    ASSERT_TRUE(info && info->guild);
    EXPECT_GT(info->guild->nextExp, 0);
    bool leader = false, applicant = false;
    for (const auto& m : info->guildUsers) {
        ASSERT_TRUE(m->userData);
        // Job 4 is the leader and 0 an applicant, who is listed with the members but is not one
        // yet.
        if (m->userId == entered.user->id) leader = m->job == 4;
        if (m->job == 0) applicant = true;
    }
    EXPECT_TRUE(leader);
    EXPECT_TRUE(applicant);
    // Starting at 1 leaves lists of none or one alone. The times are compared as text, and equal
    // ones may follow each other.
    for (std::size_t i = 1; i < info->records.size(); ++i)
        EXPECT_LE(info->records[i - 1]->time.str(), info->records[i]->time.str());
}

TEST_F(SocialTest, EveryRecordOfAnAllianceMemberCarriesTheAlliance) {
    options_.veteran = true;
    Start();
    MsgEnter entered;
    auto v = Entered("player01", &entered);
    ASSERT_TRUE(entered.user);
    const int vetId = entered.user->id, guildId = entered.user->guildId;
    ASSERT_GT(guildId, 0);
    // A missing user or missing alliance data counts as not belonging, so the check can be used on
    // a record without testing it for null first.
    auto inGuild = [&](const Ref<DBUser>& u) { return u && u->guildData && u->guildData->id == guildId; };
    EXPECT_TRUE(inGuild(entered.user));
    auto mine = AskOk(*v, MsgGetMyInfo{});
    ASSERT_TRUE(mine && mine->guild);
    EXPECT_EQ(mine->guild->id, guildId);
    auto sign = AskOk(*v, MsgGuildSign{});
    ASSERT_TRUE(sign);
    EXPECT_TRUE(inGuild(sign->user));

    // The leader and every member; an applicant belongs to no alliance yet.
    auto info = AskOk(*v, MsgGetGuildInfo{});
    ASSERT_TRUE(info);
    for (const auto& m : info->guildUsers) {
        ASSERT_TRUE(m->userData);
        if (m->job >= 1) {
            EXPECT_TRUE(inGuild(m->userData)) << m->userId;
        } else {
            EXPECT_FALSE(m->userData->guildData) << m->userId;
        }
    }

    // Another veteran, who leads an alliance of his own.
    MsgEnter second;
    auto other = Entered("player02", &second);
    ASSERT_TRUE(second.user);
    const int otherGuild = second.user->guildId;
    ASSERT_GT(otherGuild, 0);
    ASSERT_NE(otherGuild, guildId);
    MsgGetUserInfo card;
    card.userId = vetId;
    auto shown = AskOk(*other, card);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(inGuild(shown->user));
    // The ranking is read both by the veteran and by an outsider, because the alliance must be on
    // the record whoever asks.
    for (RawClient* asker : {v.get(), other.get()}) {
        bool found = false;
        for (int page = 0; page < 100 && !found; ++page) {
            MsgGetTops tops;
            tops.kind = 1;
            tops.page = page;
            auto rows = AskOk(*asker, tops);
            ASSERT_TRUE(rows);
            // A null list marks the page after the last. The bound of 100 pages ends the search
            // should that never come.
            if (rows->users.IsNull()) break;
            for (const auto& u : rows->users)
                if (u && u->id == vetId) {
                    found = true;
                    EXPECT_TRUE(inGuild(u));
                }
        }
        EXPECT_TRUE(found);
    }
    auto ownTops = AskOk(*v, MsgGetTops{});
    ASSERT_TRUE(ownTops && ownTops->myGuild);
    EXPECT_EQ(ownTops->myGuild->id, guildId);
    auto theirTops = AskOk(*other, MsgGetTops{});
    ASSERT_TRUE(theirTops && theirTops->myGuild);
    EXPECT_EQ(theirTops->myGuild->id, otherGuild);
}

TEST_F(SocialTest, AMembersPanelShowsThatMembersOwnLineUp) {
    options_.veteran = true;
    Start();
    int vetId = 0;
    auto v = Veteran("player01", vetId);
    // An answer that fails gives an empty list, which the callers have to check. The copied
    // references keep the heroes alive after the answer is gone.
    auto lineUp = [](RawClient& asker, int userId) {
        MsgGetUserInfo card;
        card.userId = userId;
        auto shown = AskOk(asker, card);
        std::vector<Ref<DBUserHero>> heroes;
        if (shown) heroes.assign(shown->heros.begin(), shown->heros.end());
        return heroes;
    };
    // What a panel shows of each hero.
    auto looks = [](const std::vector<Ref<DBUserHero>>& heroes) {
        // Ids and owners are left out: they differ between players even where the heroes look the
        // same, and would make such line-ups unequal.
        std::vector<std::tuple<int, int, int>> out;
        out.reserve(heroes.size());
        for (const auto& h : heroes) out.emplace_back(h->roleId, h->level, h->star);
        return out;
    };
    std::set<int> own;
    const auto mine = lineUp(*v, vetId);
    for (const auto& h : mine) own.insert(h->id);
    ASSERT_FALSE(own.empty());

    auto info = AskOk(*v, MsgGetGuildInfo{});
    ASSERT_TRUE(info);
    int others = 0;
    for (const auto& m : info->guildUsers) {
        if (m->job < 1 || m->userId == vetId) continue;
        ++others;
        auto heroes = lineUp(*v, m->userId);
        ASSERT_FALSE(heroes.empty()) << m->userId;
        EXPECT_NE(looks(heroes), looks(mine)) << m->userId;
        for (std::size_t i = 0; i < heroes.size(); ++i) {
            EXPECT_EQ(heroes[i]->userId, m->userId);
            // The hero records themselves must not be shared either, so no id of the veteran's
            // heroes may turn up.
            EXPECT_FALSE(own.contains(heroes[i]->id)) << m->userId;
            EXPECT_TRUE(heroes[i]->roleData) << m->userId;
            if (i > 0) {
                // Strictly rising positions mean sorted order and no place taken twice.
                EXPECT_LT(heroes[i - 1]->pos, heroes[i]->pos);
            }
        }
    }
    // Without this, an alliance with no other member would pass the loop unchecked.
    EXPECT_GT(others, 0);

    // Another player sees the veteran's own line-up, not his.
    auto other = Entered("player02");
    std::set<int> seen;
    for (const auto& h : lineUp(*other, vetId)) seen.insert(h->id);
    EXPECT_EQ(seen, own);
}

TEST_F(SocialTest, ResidentsOfAnOlderSaveGiveUpTheVeteransLineUpForOneOfTheirOwn) {
    options_.veteran = true;
    Start();
    int vetId = 0;
    auto v = Veteran("player01", vetId);
    auto info = AskOk(*v, MsgGetGuildInfo{});
    ASSERT_TRUE(info);
    int residentId = 0;
    for (const auto& m : info->guildUsers)
        if (m->job >= 1 && m->userId != vetId) residentId = m->userId;
    ASSERT_GT(residentId, 0);
    v.reset();
    // An older save: residents had started as veterans, with the veteran's heroes.
    EditSave([&](SaveFile& save) {
        ASSERT_TRUE(save.social);
        save.social->version = 0;
        const SavedPlayer* vet = nullptr;
        SavedPlayer* resident = nullptr;
        for (auto& p : save.players) {
            if (p->user->id == vetId) vet = p.get();
            if (p->user->id == residentId) resident = p.get();
        }
        ASSERT_TRUE(vet && resident);
        resident->heroes.SetEmpty();
        for (const auto& h : vet->heroes) {
            // A full copy of each hero, so that naming the resident as owner leaves the veteran's
            // record as it was. The hero ids stay the veteran's, as part of the state that has to
            // be given up.
            auto copy = std::make_shared<DBUserHero>(*h);
            copy->userId = residentId;
            resident->heroes.push_back(copy);
        }
    });
    auto again = Entered("player01");
    MsgGetUserInfo card;
    card.userId = residentId;
    auto shown = AskOk(*again, card);
    ASSERT_TRUE(shown && shown->user);
    ASSERT_FALSE(shown->heros.empty());
    // A line-up of the resident's own shows by its size and by heroes at exactly the resident's
    // level.
    EXPECT_LE(shown->heros.size(), 5u);
    for (const auto& h : shown->heros) EXPECT_EQ(h->level, shown->user->level);
}

TEST_F(SocialTest, AMailIsClaimedOnceAndDeletingAllSparesWaitingAttachments) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    auto mails = AskOk(*a, MsgGetMails{});
    ASSERT_TRUE(mails && !mails->mails.empty());
    const int id = mails->mails[0]->id;
    ASSERT_FALSE(mails->mails[0]->itemInfo.empty());

    // Deleting is answered with success even if nothing may go; the unchanged count below shows
    // that every mail was kept.
    EXPECT_EQ(a->Ask(MsgDelAllMail{}).code, 0);
    auto kept = AskOk(*a, MsgGetMails{});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->mails.size(), mails->mails.size());

    MsgGetMailItems claim;
    claim.mailId = id;
    auto claimed = AskOk(*a, claim);
    ASSERT_TRUE(claimed && claimed->user);
    EXPECT_FALSE(claimed->items.empty());
    SocketMessage again = a->Ask(claim);
    EXPECT_EQ(again.code, 1);

    SocketMessage deleted = a->Ask(MsgDelAllMail{});
    EXPECT_EQ(deleted.code, 0);
    EXPECT_FALSE(deleted.data.empty());
    auto left = AskOk(*a, MsgGetMails{});
    ASSERT_TRUE(left);
    EXPECT_TRUE(left->mails.empty());
}

TEST_F(SocialTest, TheBrowserPagesTenAtATimeAndFiltersConditions) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    MsgGetGuilds list;
    auto first = AskOk(*a, list);
    ASSERT_TRUE(first && first->setup);
    // A full page is ten. The second page holds one to nine more, so the browser has between 11
    // and 19 alliances to list here.
    EXPECT_EQ(first->guilds.size(), 10u);
    EXPECT_GT(first->setup->guildDiamond, 0);
    list.page = 1;
    auto second = AskOk(*a, list);
    ASSERT_TRUE(second);
    EXPECT_GT(second->guilds.size(), 0u);
    EXPECT_LT(second->guilds.size(), 10u);
    std::set<int> ids;
    // The ids are gathered across both pages, so an alliance shown on both would be caught, not
    // only one repeated within a page.
    for (const auto* page : {first.get(), second.get()})
        for (const auto& g : page->guilds) {
            EXPECT_GT(g->id, 0);
            EXPECT_TRUE(ids.insert(g->id).second);
        }
    list.page = 0;
    list.noCondition = 1;
    auto open = AskOk(*a, list);
    ASSERT_TRUE(open);
    for (const auto& g : open->guilds) {
        EXPECT_EQ(g->joinNeedLevel, 0);
        EXPECT_EQ(g->joinNeedPower, 0);
    }
}

TEST_F(SocialTest, JoiningChecksRoomConditionsAndApprovalAndQuittingMakesOneWait) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    auto find = [&](const std::string& name) { return GuildNamed(*a, name); };
    struct Case {
        const char* guild;
        const char* refusal;
    };
    // Each alliance stands for one outcome: full, level too low, approval needed. The last is code
    // 1 as well, although the application has been filed, so the text is what tells it from a real
    // refusal.
    for (const Case& c :
         {Case{"铜雀台", "该联盟人数已满。"}, Case{"虎牢关", "主公等级达到45级才能加入该联盟。"},
          Case{"江东水师", "入盟申请已提交，请等待盟主审核。"}}) {
        SocketMessage reply = a->Ask(JoinOf(find(c.guild)));
        EXPECT_EQ(reply.code, 1) << c.guild;
        EXPECT_EQ(reply.msg, c.refusal);
    }
    // The filed application stands: a resident leader accepts it with a push.
    Step(45'000);
    // Admission comes as a push, since the player's own request was already answered when it was
    // filed. It names the alliance by id and by name.
    auto admitted = NextPush<MsgJoinGuild>(*a);
    ASSERT_TRUE(admitted);
    EXPECT_EQ(admitted->guildId, find("江东水师"));
    EXPECT_EQ(admitted->name, "江东水师");

    SocketMessage quit = a->Ask(MsgQuitGuild{});
    EXPECT_EQ(quit.code, 0);
    EXPECT_FALSE(quit.data.empty());
    // No time has been stepped since quitting, so the whole 12 hours still lie ahead. Other tests
    // join this alliance at once with a new player, so only the wait stands in the way.
    SocketMessage again = a->Ask(JoinOf(find("卧龙岗")));
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.msg, "退出联盟后12小时内无法加入其它联盟。");
}

TEST_F(SocialTest, CreatingChecksTheNameInCharactersAndCharges) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    struct Case {
        std::string name;
        const char* refusal;
    };
    // Lengths are counted in characters, not bytes: 蜀 is one character but three bytes in UTF-8
    // and still too short, and the long name has 13 characters, one too many. The third name fails
    // on its underscore, the last because an alliance already has it.
    for (const Case& c :
         {Case{"蜀", "联盟名称不能少于2个字符。"},
          Case{"一二三四五六七八九十百千万", "联盟名称不能大于12个字符。"},
          Case{"桃_园", "联盟名称只能由数字、英文或中文组成。"}, Case{"卧龙岗", "该联盟名称已被使用。"}}) {
        MsgCreateGuild create;
        create.guildName = c.name;
        create.desc = "";
        SocketMessage reply = a->Ask(create);
        EXPECT_EQ(reply.code, 1) << c.name;
        EXPECT_EQ(reply.msg, c.refusal) << c.name;
    }
    MsgCreateGuild create;
    // Two Chinese characters and a digit pass all the name checks, so the price is what stops this
    // one.
    create.guildName = "季汉2";
    create.desc = "兴复汉室";
    SocketMessage poor = a->Ask(create);
    EXPECT_EQ(poor.code, 1);
    EXPECT_EQ(poor.msg, "元宝不足，创建联盟需要500元宝。");
}

TEST_F(SocialTest, OfficersRightsAreCheckedAndPushesSpareWhoAsked) {
    options_.veteran = true;
    Start();
    int leaderId = 0, guildId = 0, memberId = 0;
    auto leader = Veteran("player01", leaderId, &guildId);
    auto member = Veteran("player02", memberId);
    ASSERT_EQ(member->Ask(MsgDeleteGuild{}).code, 0);  // the second veteran gives up his own alliance
    ASSERT_EQ(member->Ask(JoinOf(guildId)).code, 1);   // filed: the veteran's alliance wants approval
    std::vector<std::string> told = Drain(*leader);
    EXPECT_NE(std::find(told.begin(), told.end(), "MsgGuildMsg"), told.end());

    MsgAgreeGuild agree;
    agree.targetId = memberId;
    ASSERT_EQ(leader->Ask(agree).code, 0);
    auto joined = NextPush<MsgJoinGuild>(*member);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->guildId, guildId);

    // A plain member may neither kick nor change settings; only the five settings are taken.
    MsgKickOutGuild kick;
    kick.targetId = leaderId;
    EXPECT_EQ(member->Ask(kick).code, 1);
    MsgModifyGuild modify;
    modify.guild = std::make_shared<DBGuild>();
    modify.guild->name = "改名";
    modify.guild->level = 99;
    modify.guild->notify = "新的公告";
    modify.guild->joinNeedLevel = 30;
    EXPECT_EQ(member->Ask(modify).code, 1);
    // The request is accepted as a whole, but name and level are passed over while the notice and
    // the join level are taken. Sending a field that may not be changed is therefore no error.
    ASSERT_EQ(leader->Ask(modify).code, 0);
    auto info = AskOk(*leader, MsgGetGuildInfo{});
    ASSERT_TRUE(info && info->guild);
    EXPECT_NE(info->guild->name, "改名");
    EXPECT_NE(info->guild->level, 99);
    EXPECT_EQ(info->guild->notify, "新的公告");
    EXPECT_EQ(info->guild->joinNeedLevel, 30);
    // 101 characters, one above the limit. The other fields are as in the accepted request, so the
    // notice alone causes the refusal.
    modify.guild->notify = std::string(101, 'a');
    EXPECT_EQ(leader->Ask(modify).msg, "联盟公告不得超过100个字符。");

    MsgChangeGuildJob job;
    job.targetId = memberId;
    job.job = 3;
    ASSERT_EQ(leader->Ask(job).code, 0);

    // The leader may not quit; a kick reaches the kicked, not the kicker.
    EXPECT_EQ(leader->Ask(MsgQuitGuild{}).code, 1);
    kick.targetId = memberId;
    ASSERT_EQ(leader->Ask(kick).code, 0);
    Step(1'000);  // pushes to one connection are spaced out
    EXPECT_TRUE(NextPush<MsgKickOutGuild>(*member));
    // The leader's own answer to the kick was already read by Ask, so a frame of this action here
    // would be a push.
    for (const std::string& action : Drain(*leader)) EXPECT_NE(action, "MsgKickOutGuild");
}

TEST_F(SocialTest, TheMembersAreToldWhoLeaves) {
    options_.veteran = true;
    Start();
    int leaderId = 0, guildId = 0, memberId = 0;
    auto leader = Veteran("player01", leaderId, &guildId);
    auto member = Veteran("player02", memberId);
    ASSERT_EQ(member->Ask(MsgDeleteGuild{}).code, 0);
    ASSERT_EQ(member->Ask(JoinOf(guildId)).code, 1);  // filed
    MsgAgreeGuild agree;
    agree.targetId = memberId;
    ASSERT_EQ(leader->Ask(agree).code, 0);
    // Older notices, such as the one about the application, have to go first, or NextPush could
    // return one of them instead of the notice about leaving.
    Drain(*leader);
    ASSERT_EQ(member->Ask(MsgQuitGuild{}).code, 0);
    Step(1'000);
    auto told = NextPush<MsgGuildMsg>(*leader);
    ASSERT_TRUE(told);
    EXPECT_NE(told->content.str().find("退出了联盟。"), std::string::npos) << told->content.str();
}

TEST_F(SocialTest, SignInAndBossAttemptsAreCountedPerDay) {
    options_.veteran = true;
    Start();
    auto v = Entered("player01");
    auto signed_ = AskOk(*v, MsgGuildSign{});
    ASSERT_TRUE(signed_ && signed_->user);
    EXPECT_FALSE(signed_->items.empty());
    EXPECT_EQ(v->Ask(MsgGuildSign{}).msg, "今天已经签到过了。");
    auto info = AskOk(*v, MsgGetGuildInfo{});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->signed_);
    EXPECT_EQ(info->bossFightCount, 0);
    EXPECT_GT(info->bossTotalCount, 0);
    MsgEndGuildBossFight end;
    end.damage = 100;
    EXPECT_EQ(v->Ask(end).msg, "没有进行中的首领挑战。");
    // 24 times 3,600,000 milliseconds is 86,400,000, exactly one day, so the clock stands at the
    // same hour of the next day and the sign-in is open again.
    Step(24 * 3'600'000);
    EXPECT_EQ(v->Ask(MsgGuildSign{}).code, 0);
}

TEST_F(SocialTest, ResidentsAcceptRequestsAndSpeakButNeverToWhoBlockedThem) {
    Start();
    auto a = WithRole("player01", "刘玄德");
    MsgRecommondFriend search;
    search.word = "赵子龙";
    auto found = AskOk(*a, search);
    ASSERT_TRUE(found && found->users.size() == 1);
    MsgRequestFriend ask;
    ask.targetId = found->users[0]->id;
    ASSERT_EQ(a->Ask(ask).code, 0);
    Step(45'000);
    auto welcome = NextPush<MsgChat>(*a);
    ASSERT_TRUE(welcome && welcome->sender);
    // Kind 4 is a line to one player; 3 goes to the alliance and 2 to the world channel.
    EXPECT_EQ(welcome->kind, 4);
    EXPECT_EQ(welcome->sender->id, ask.targetId);
    auto friends = AskOk(*a, MsgGetFriends{});
    ASSERT_TRUE(friends && Link(friends->friends, ask.targetId));
    EXPECT_EQ(Link(friends->friends, ask.targetId)->state, 1);

    // Over a few rounds the residents speak in the world channel too.
    std::set<int> kinds;
    // A world line need not come in the first round, so up to five rounds of 45 seconds are tried,
    // 225 seconds in all, and the loop stops once one was heard.
    for (int round = 0; round < 5 && !kinds.contains(2); ++round) {
        Step(45'000);
        std::vector<Ref<MsgChat>> lines;
        Drain(*a, &lines);
        for (const auto& line : lines)
            if (line) kinds.insert(line->kind);
    }
    EXPECT_TRUE(kinds.contains(2));
}

}  // namespace
}  // namespace localserver::test

namespace localserver::test {
namespace {

using namespace scripts;

// Adds Heard, which keeps the parsed chat lines from Drain and drops the list of actions. A line
// that did not parse is null in that list, so each one is tested before use.
class TwoPlayersTest : public SocialTest {
protected:
    // The chat lines that came in before the answer to a request sent now.
    static std::vector<Ref<MsgChat>> Heard(RawClient& client) {
        std::vector<Ref<MsgChat>> lines;
        Drain(client, &lines);
        return lines;
    }
};

TEST_F(TwoPlayersTest, TwoPlayersBecomeFriendsJoinOneAllianceAndTalkInEveryChannel) {
    Start();
    int idA = 0, idB = 0;
    auto a = Role("player01", "刘玄德", idA);
    auto b = Role("player02", "孙仲谋", idB);
    ASSERT_TRUE(Befriend(*a, idA, *b, idB));

    // Both join the same open alliance.
    const int guildId = GuildNamed(*a, "卧龙岗");
    ASSERT_NE(guildId, 0);
    for (RawClient* client : {a.get(), b.get()}) {
        auto joined = AskOk(*client, JoinOf(guildId));
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->guildId, guildId);
    }
    // Whatever the joins push is let through and thrown away, so that what is read later comes
    // from the chat.
    Step(1'000);
    Drain(*a);

    struct Row {
        int kind;
        int target;
        const char* content;
    };
    for (const Row& row : {Row{2, 0, "天下英雄"}, Row{3, 0, "盟友们好"}, Row{4, idB, "仲谋兄<sprite=1>"}}) {
        MsgChat line;
        line.kind = row.kind;
        line.targetId = row.target;
        line.content = row.content;
        auto said = AskOk(*a, line);
        ASSERT_TRUE(said && said->sender) << row.content;
        EXPECT_EQ(said->sender->id, idA);
        Step(1'000);
        bool heard = false;
        for (const auto& l : Heard(*b))
            if (l && l->content == row.content && l->kind == row.kind && l->sender && l->sender->id == idA)
                heard = true;
        EXPECT_TRUE(heard) << row.content;
        // The author has the line from the answer to the request and must not get it as a push
        // too. A null entry is compared as an empty text, which equals none of the rows.
        for (const auto& l : Heard(*a))
            EXPECT_NE(l ? l->content.str() : "", row.content) << "not back to its author";
    }
}

TEST_F(TwoPlayersTest, TheBossFightSpendsAnAttemptAtItsStartAndPaysOnItsReport) {
    Start();
    int id = 0;
    auto a = Role("player01", "刘玄德", id);
    const int guildId = GuildNamed(*a, "卧龙岗");
    ASSERT_NE(guildId, 0);
    ASSERT_EQ(a->Ask(JoinOf(guildId)).code, 0);
    auto start = AskOk(*a, MsgStartGuildBossFight{});
    ASSERT_TRUE(start && start->monster);
    EXPECT_FALSE(start->heros.empty());
    EXPECT_GT(start->monster->hp, 0);
    auto info = AskOk(*a, MsgGetGuildInfo{});
    ASSERT_TRUE(info);
    // Counted after the start and before any report, so a fight that is never reported still costs
    // its attempt.
    EXPECT_EQ(info->bossFightCount, 1);
    MsgEndGuildBossFight end;
    end.damage = 12345;
    auto paid = AskOk(*a, end);
    ASSERT_TRUE(paid && paid->user);
    EXPECT_FALSE(paid->items.empty());
    EXPECT_EQ(a->Ask(end).msg, "没有进行中的首领挑战。") << "one report per fight";
    // One attempt is spent already, so the count starts at 1: with three a day, two more rounds
    // would follow. Each fight is reported before the next begins.
    for (int i = 1; i < info->bossTotalCount; ++i) {
        ASSERT_EQ(a->Ask(MsgStartGuildBossFight{}).code, 0);
        ASSERT_EQ(a->Ask(end).code, 0);
    }
    EXPECT_EQ(a->Ask(MsgStartGuildBossFight{}).msg, "今日挑战次数已用完。");
}

}  // namespace
}  // namespace localserver::test
