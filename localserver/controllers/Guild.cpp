// Controller "guild": the alliances. Everything the client only shows or hides is checked here:
// the rights of each job, the join conditions, the capacity, the price of founding, the wait after
// quitting, and the daily sign-in and boss counts. Members told of a change by a push never
// include the player who made it.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/SocialMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// Used both as the page length of GetGuilds and as the cap on the hits of SearchGuilds.
constexpr int kPageSize = 10;
// The refusal of every request that needs the player in an alliance.
constexpr const char* kNotJoined = "您还没有加入联盟。";
// The numeric order is the order of rank: rights are checked with < and >=, and JobName uses the
// value as an index, so a new job has to fit into both.
enum Job { kApplicant = 0, kMember = 1, kElite = 2, kDeputy = 3, kLeader = 4 };

Ref<DBSetupGuild> Setup(Call& call) {
    return call.state().tables().social.setupGuild;
}

std::string Today(Call& call) {
    // The first ten characters of the time text are the day's key. signDay and bossDay are only
    // compared with it for equality, so a new day reopens the sign-in and the boss count without
    // any reset step.
    return call.NowText().substr(0, 10);
}

// The player's alliance and job, or a refusal's text.
SavedGuild* Mine(Call& call, int* job = nullptr) {
    SavedGuild* g = GuildById(call.state(), call.user().guildId);
    if (!g) return nullptr;
    int j = JobIn(*g, call.user().id);
    // An applicant has an entry in the member list too, so a found entry is not enough; anything
    // below kMember counts as not joined.
    if (j < kMember) return nullptr;
    if (job) *job = j;
    return g;
}

// Tells the other members of the alliance who are online.
void Tell(Call& call, SavedGuild& guild, const std::string& content, int minJob = kMember) {
    MsgGuildMsg push;
    push.content = content;
    // minJob narrows the audience: an application is told with kDeputy, so only deputies and the
    // leader hear of it. The default, kMember, still leaves applicants out.
    for (const auto& m : guild.members)
        if (m && m->job >= minJob && m->userId != call.user().id && call.Online(m->userId))
            call.Push(m->userId, push);
}

std::string NameOf(Call& call, int userId) {
    const SavedPlayer* p = call.state().Player(userId);
    // A player who no longer exists gives an empty name, so the record text is still built, just
    // without a name in front.
    return p ? p->user->nickName.str() : "";
}

Refs<DBGuild> Shown(const std::vector<SavedGuild*>& guilds) {
    Refs<DBGuild> list;
    list.SetEmpty();
    // Each entry is a copy of the alliance's record, so the answer does not share objects with the
    // saved state.
    for (SavedGuild* g : guilds) list.push_back(std::make_shared<DBGuild>(*g->guild));
    return list;
}

// By level, then by the number of members, both descending; older alliances first among equals.
std::vector<SavedGuild*> Ordered(Call& call) {
    std::vector<SavedGuild*> all;
    // The pointers lead into the shared list and own nothing; they must not be kept past a change
    // such as the erase in DeleteGuild.
    for (auto& g : Shared(call.state()).guilds)
        if (g && g->guild) all.push_back(g.get());
    // The stable sort is what keeps list order among equals. Level 5 with 10 members comes before
    // level 4 with 30, as members only count within one level.
    std::stable_sort(all.begin(), all.end(), [](SavedGuild* a, SavedGuild* b) {
        if (a->guild->level != b->guild->level) return a->guild->level > b->guild->level;
        return a->guild->userCount > b->guild->userCount;
    });
    return all;
}

Answer GetGuilds(Call& call, MsgGetGuilds& m) {
    Prepare(call);
    std::vector<SavedGuild*> all;
    // With noCondition set to 1 only alliances that ask for neither level nor power stay. The
    // filter runs before the paging, so pages are counted over the filtered list.
    for (SavedGuild* g : Ordered(call))
        if (m.noCondition != 1 || (g->guild->joinNeedLevel == 0 && g->guild->joinNeedPower == 0))
            all.push_back(g);
    std::vector<SavedGuild*> page;
    if (m.page >= 0) {
        // Pages count from 0: page 2 covers the indexes 20 to 29. The cast comes before the
        // multiplication, so a huge page number does not overflow an int. A page past the end, or
        // a negative one, gives an empty list.
        const std::size_t from = static_cast<std::size_t>(m.page) * kPageSize;
        for (std::size_t i = from; i < all.size() && i < from + kPageSize; ++i) page.push_back(all[i]);
    }
    m.guilds = Shown(page);
    m.setup = Setup(call);
    return Ok(m);
}

Answer SearchGuilds(Call& call, MsgSearchGuilds& m) {
    Prepare(call);
    std::vector<SavedGuild*> found;
    // An empty name finds nothing; without this check it would match every alliance, since an
    // empty string is found in any text.
    if (!m.name.empty())
        for (SavedGuild* g : Ordered(call))
            if (g->guild->name.str().find(m.name.str()) != std::string::npos) found.push_back(g);
    // Cut after the ordering, so the hits that stay are the highest ranked ones. There is no
    // second page.
    if (found.size() > static_cast<std::size_t>(kPageSize)) found.resize(kPageSize);
    m.guilds = Shown(found);
    m.setup = Setup(call);
    return Ok(m);
}

// What keeps a player out of every alliance, or "".
std::string JoinBlocker(Call& call) {
    // The id alone does not block: if it points to an alliance that no longer exists, the player
    // counts as free to join.
    if (call.user().guildId > 0 && GuildById(call.state(), call.user().guildId)) return "你已经加入了联盟。";
    int hours = QuitWaitHours(call.state(), call.user(), call.Now());
    if (hours > 0) return "退出联盟后" + std::to_string(hours) + "小时内无法加入其它联盟。";
    return "";
}

Answer CreateGuild(Call& call, MsgCreateGuild& m) {
    Prepare(call);
    if (std::string why = JoinBlocker(call); !why.empty()) return Refuse(why);
    const std::string name = m.guildName.str();
    // Measured with Utf16Length because size() would count bytes: a common Chinese character is
    // one UTF-16 unit but three bytes in UTF-8. A name of two such characters just passes, one of
    // thirteen is refused.
    const std::size_t length = Utf16Length(name);
    if (length < 2) return Refuse("联盟名称不能少于2个字符。");
    if (length > 12) return Refuse("联盟名称不能大于12个字符。");
    if (Utf16Length(m.desc.str()) > 20) return Refuse("联盟宣言不能大于20个字符。");
    if (!NickNameCharacters(name)) return Refuse("联盟名称只能由数字、英文或中文组成。");
    if (GuildByName(call.state(), name)) return Refuse("该联盟名称已被使用。");
    DBUser& me = call.user();
    const int price = Setup(call)->guildDiamond;
    if (me.diamond < price) return Refuse("元宝不足，创建联盟需要" + std::to_string(price) + "元宝。");
    // Paid only after every check has passed, so a refused founding costs nothing. A new check
    // belongs above this line.
    Spend(call, 1, price);
    SavedGuild& g = Found(call.state(), call.me(), name, m.desc.str());
    m.guildId = g.guild->id;
    return Ok(m);
}

// Shared by JoinGuild and FastJoinGuild. guildId is written only when the player is admitted at
// once; after a refusal or a filed application it keeps the caller's value.
Answer Join(Call& call, SavedGuild& g, int& guildId) {
    if (std::string why = JoinBlocker(call); !why.empty()) return Refuse(why);
    if (MemberCount(g) >= g.guild->maxUser) return Refuse("该联盟人数已满。");
    std::string why;
    if (!MeetsConditions(g, call.user(), &why)) return Refuse(why);
    const std::string me = call.user().nickName.str();
    if (g.guild->autoPass == 1) {
        Admit(call.state(), g, call.me(), kMember);
        AddRecord(call.state(), g, me + "加入了联盟。");
        Tell(call, g, me + "加入了联盟。");
        guildId = g.guild->id;
        return {};
    }
    // Checked only where approval is needed. Someone who applied earlier, before the alliance
    // switched to autoPass, takes the branch above instead of being told to wait.
    if (JobIn(g, call.user().id) == kApplicant) return Refuse("你已经申请过该联盟，请等待审核。");
    auto entry = std::make_shared<DBGuildMember>();
    // The counter is shared by all alliances, so entries made here get different ids even in
    // different alliances.
    entry->id = ++Shared(call.state()).lastMemberId;
    entry->guildId = g.guild->id;
    entry->userId = call.user().id;
    entry->job = kApplicant;
    entry->createTime = call.NowText();
    g.members.push_back(entry);
    Tell(call, g, me + "申请加入联盟。", kDeputy);
    return Filed("入盟申请已提交，请等待盟主审核。");
}

Answer JoinGuild(Call& call, MsgJoinGuild& m) {
    Prepare(call);
    SavedGuild* g = GuildById(call.state(), m.guildId);
    if (!g) return Refuse("该联盟不存在。");
    int id = 0;
    Answer a = Join(call, *g, id);
    // Any code other than 0 is passed on as it is, so the id and name are filled in only for a
    // successful answer.
    if (a.code != 0) return a;
    m.guildId = id;
    m.name = g->guild->name;
    return Ok(m);
}

// The first alliance, in list order, that takes the player at once.
Answer FastJoinGuild(Call& call, MsgFastJoinGuild& m) {
    Prepare(call);
    if (std::string why = JoinBlocker(call); !why.empty()) return Refuse(why);
    for (SavedGuild* g : Ordered(call)) {
        // The autoPass check must come before Join: for an alliance that needs approval, Join
        // would file an application, and this loop would leave applications behind on its way down
        // the list.
        if (g->guild->autoPass != 1 || MemberCount(*g) >= g->guild->maxUser) continue;
        if (!MeetsConditions(*g, call.user(), nullptr)) continue;
        int id = 0;
        if (Join(call, *g, id).code != 0) continue;
        m.guildId = id;
        return Ok(m);
    }
    return Refuse("暂时没有可以直接加入的联盟。");
}

Answer GetGuildInfo(Call& call, MsgGetGuildInfo& m) {
    Prepare(call);
    SavedGuild* g = Mine(call);
    if (!g) return Refuse(kNotJoined);
    State& state = call.state();
    // Runs before the record is copied, so that the answer shows the refreshed values.
    Refresh(state, *g);
    m.guild = std::make_shared<DBGuild>(*g->guild);
    m.guildName = g->guild->name;
    m.user = nullptr;
    m.guildUsers.SetEmpty();
    // Members by job, the leader first; applicants after them.
    std::vector<Ref<DBGuildMember>> members(g->members.begin(), g->members.end());
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) {
        int ja = a->job == kApplicant ? -1 : a->job, jb = b->job == kApplicant ? -1 : b->job;
        return ja > jb;
    });
    for (const auto& member : members) {
        if (!member) continue;
        // userData is set on a copy, so the player data made for this answer does not end up in
        // the saved member entry. A member whose player is gone is still listed, without this data
        // being filled in.
        auto shown = std::make_shared<DBGuildMember>(*member);
        if (const SavedPlayer* p = state.Player(member->userId)) shown->userData = Listed(state, *p->user);
        m.guildUsers.push_back(shown);
    }
    m.records = g->records;
    m.records.SetEmpty();
    for (const auto& r : g->records)
        if (r) m.records.push_back(r);
    SavedSocial& social = Social(call.me());
    m.signed_ = social.signDay.str() == Today(call);
    m.bossTotalCount = Setup(call)->guildBossFightCount;
    // The stored count belongs to bossDay; on any other day it is shown as 0, though the old
    // number is still stored.
    m.bossFightCount = social.bossDay.str() == Today(call) ? social.bossFights : 0;
    m.setup = Setup(call);
    return Ok(m);
}

Answer GuildSign(Call& call, MsgGuildSign& m) {
    Prepare(call);
    SavedGuild* g = Mine(call);
    if (!g) return Refuse(kNotJoined);
    SavedSocial& social = Social(call.me());
    if (social.signDay.str() == Today(call)) return Refuse("今天已经签到过了。");
    // The day is marked on the player's own record, not the alliance's, and before the rewards are
    // given. A second request on the same day stops at the check above.
    social.signDay = Today(call);
    Count(call.me(), static_cast<int>(TaskType::军团签到次数));
    m.items = GiveItems(call.state(), call.me(), Setup(call)->guildSignItemList);
    AddGuildExp(call.state(), *g, Setup(call)->guildSignAddExp);
    AddRecord(call.state(), *g, call.user().nickName.str() + "完成了签到。");
    m.user = call.MyUser();
    return Ok(m);
}

// Only the five settings that the panel edits are taken from the record sent.
Answer ModifyGuild(Call& call, MsgModifyGuild& m) {
    Prepare(call);
    int job = 0;
    SavedGuild* g = Mine(call, &job);
    if (!g) return Refuse(kNotJoined);
    if (job < kDeputy) return Refuse("只有盟主和副盟主可以修改联盟信息。");
    if (!m.guild) return Refuse("请求数据有误，无法处理。");
    const DBGuild& sent = *m.guild;
    if (Utf16Length(sent.notify.str()) > 100) return Refuse("联盟公告不得超过100个字符。");
    if (Utf16Length(sent.des.str()) > 20) return Refuse("联盟宣言不得超过20个字符。");
    if (sent.autoPass != 0 && sent.autoPass != 1) return Refuse("请求数据有误，无法处理。");
    if (sent.joinNeedLevel < 0 || sent.joinNeedLevel > 1000 || sent.joinNeedPower < 0)
        return Refuse("加入条件无效。");
    // Writing starts only after all the checks, so a refused request leaves every setting as it
    // was.
    DBGuild& kept = *g->guild;
    kept.des = sent.des.str();
    kept.notify = sent.notify.str();
    kept.autoPass = sent.autoPass;
    kept.joinNeedLevel = sent.joinNeedLevel;
    kept.joinNeedPower = sent.joinNeedPower;
    // The answer carries a copy of the kept record, which replaces whatever the client sent in the
    // fields that are not taken over.
    m.guild = std::make_shared<DBGuild>(kept);
    return Ok(m);
}

// The officer's alliance and the entry of `targetId` in it, or a refusal.
struct Officer {
    // Both pointers refer to saved data and are owned elsewhere. The target must not be used after
    // Remove has been called for that player.
    SavedGuild* guild{};
    int job{};
    DBGuildMember* target{};
};
// Passing means only that the caller is at least a deputy and the target has an entry. The target
// may be an applicant, a higher rank or the caller, so each handler checks the target's job, and
// where it matters the caller's own id, itself.
Answer AsOfficer(Call& call, int targetId, Officer& out) {
    out.guild = Mine(call, &out.job);
    if (!out.guild) return Refuse(kNotJoined);
    if (out.job < kDeputy) return Refuse("您的职位无权进行此操作。");
    out.target = MemberOf(*out.guild, targetId);
    if (!out.target) return Refuse("该玩家不在联盟中。");
    return {};
}

Answer AgreeGuild(Call& call, MsgAgreeGuild& m) {
    Prepare(call);
    Officer o;
    if (Answer a = AsOfficer(call, m.targetId, o); a.code) return a;
    if (o.target->job != kApplicant) return Refuse("该申请已处理。");
    SavedPlayer* p = call.state().Player(m.targetId);
    // The player may have joined another alliance, or be gone, since applying. The outdated
    // application is then removed instead of staying in the list. A leftover id of an alliance
    // that no longer exists does not count as joined.
    if (!p || (p->user->guildId > 0 && GuildById(call.state(), p->user->guildId))) {
        Remove(call.state(), *o.guild, m.targetId);
        return Filed("该玩家已经加入了其他联盟。");
    }
    // A full alliance keeps the application, so it can be accepted later when a place is free.
    if (MemberCount(*o.guild) >= o.guild->guild->maxUser) return Refuse("联盟人数已满。");
    // The members are told before the newcomer is one of them; the newcomer gets MsgJoinGuild.
    Tell(call, *o.guild, p->user->nickName.str() + "加入了联盟。");
    Admit(call.state(), *o.guild, *p, kMember);
    AddRecord(call.state(), *o.guild, p->user->nickName.str() + "加入了联盟。");
    MsgJoinGuild push;
    push.guildId = o.guild->guild->id;
    push.name = o.guild->guild->name;
    call.Push(m.targetId, push);
    m.guildId = 0;
    return Ok(m);
}

Answer RefuseGuild(Call& call, MsgRefuseGuild& m) {
    Prepare(call);
    Officer o;
    if (Answer a = AsOfficer(call, m.targetId, o); a.code) return a;
    // Without this check a refusal would remove a full member and get past the rank rule of
    // KickOutGuild.
    if (o.target->job != kApplicant) return Refuse("该申请已处理。");
    Remove(call.state(), *o.guild, m.targetId);
    return Ok(m);
}

Answer KickOutGuild(Call& call, MsgKickOutGuild& m) {
    Prepare(call);
    Officer o;
    if (Answer a = AsOfficer(call, m.targetId, o); a.code) return a;
    if (m.targetId == call.user().id) return Refuse("无法将自己踢出联盟。");
    if (o.target->job < kMember) return Refuse("该玩家不在联盟中。");
    // The target must rank strictly lower: a deputy (3) can remove members (1) and elites (2) but
    // not another deputy, while the leader (4) can remove deputies as well.
    if (o.target->job >= o.job) return Refuse("只能请离职位比自己低的成员。");
    const std::string name = NameOf(call, m.targetId);
    Remove(call.state(), *o.guild, m.targetId);
    AddRecord(call.state(), *o.guild, name + "被请离了联盟。");
    Tell(call, *o.guild, name + "被请离了联盟。");
    call.Push(m.targetId, MsgKickOutGuild{});
    return Ok(m);
}

const char* JobName(int job) {
    // Indexed by the values of Job, so the order here must match the enum.
    static const char* names[] = {"申请中", "成员", "精英", "副盟主", "盟主"};
    return job >= 0 && job <= 4 ? names[job] : "";
}

Answer ChangeGuildJob(Call& call, MsgChangeGuildJob& m) {
    Prepare(call);
    Officer o;
    if (Answer a = AsOfficer(call, m.targetId, o); a.code) return a;
    if (m.targetId == call.user().id) return Refuse("无法任命自己。");
    if (o.target->job < kMember) return Refuse("该玩家不在联盟中。");
    // Leadership changes hands only through TransferGuild, which also steps the old leader down;
    // allowing it here would leave two leaders.
    if (m.job == kLeader) return Refuse("请使用转让盟主。");
    if (m.job < kMember || m.job > kDeputy) return Refuse("职位无效。");
    // Below the leader, both the new job and the target's present one must be lower than the
    // officer's own. A deputy (3) can turn a member (1) into an elite (2), but can neither appoint
    // a deputy nor demote one.
    if (o.job != kLeader && (m.job >= o.job || o.target->job >= o.job))
        return Refuse("您的职位无权进行此任命。");
    // Naming the job the player already has succeeds without adding a record.
    if (o.target->job != m.job) {
        o.target->job = m.job;
        AddRecord(call.state(), *o.guild, NameOf(call, m.targetId) + "被任命为" + JobName(m.job) + "。");
    }
    return Ok(m);
}

Answer TransferGuild(Call& call, MsgTransferGuild& m) {
    Prepare(call);
    Officer o;
    if (Answer a = AsOfficer(call, m.targetId, o); a.code) return a;
    if (o.job != kLeader) return Refuse("只有盟主可以转让联盟。");
    if (m.targetId == call.user().id) return Refuse("无法转让给自己。");
    if (o.target->job < kMember) return Refuse("该玩家不在联盟中。");
    o.target->job = kLeader;
    // The old leader becomes a deputy. This relies on the self-transfer check above: with both
    // entries the same, the leader would be demoted and the alliance left without one.
    if (DBGuildMember* me = MemberOf(*o.guild, call.user().id)) me->job = kDeputy;
    AddRecord(call.state(), *o.guild, NameOf(call, m.targetId) + "成为了新的盟主。");
    return Ok(m);
}

Answer QuitGuild(Call& call, MsgQuitGuild& m) {
    Prepare(call);
    int job = 0;
    SavedGuild* g = Mine(call, &job);
    if (!g) return Refuse(kNotJoined);
    if (job == kLeader) return Refuse("盟主无法退出联盟，请先转让或解散联盟。");
    const std::string name = call.user().nickName.str();
    Remove(call.state(), *g, call.user().id);
    AddRecord(call.state(), *g, name + "退出了联盟。");
    Tell(call, *g, name + "退出了联盟。");
    // Starts the waiting time that JoinBlocker asks for through QuitWaitHours before the player
    // can join or found another alliance.
    call.user().guildQuitTime = call.Now();
    return Ok(m);
}

Answer DeleteGuild(Call& call, MsgDeleteGuild& m) {
    Prepare(call);
    int job = 0;
    SavedGuild* g = Mine(call, &job);
    if (!g) return Refuse(kNotJoined);
    if (job != kLeader) return Refuse("只有盟主可以解散联盟。");
    // Copied out because g points into the list that is erased from below; the id is still needed
    // while the erase runs.
    const int id = g->guild->id;
    for (const auto& member : g->members) {
        if (!member) continue;
        // An applicant here may belong to another alliance by now, so guildId is cleared only
        // where it names this one.
        if (SavedPlayer* p = call.state().Player(member->userId); p && p->user->guildId == id)
            p->user->guildId = 0;
        // Applicants get no push, and the leader who dissolves the alliance learns of it from the
        // answer.
        if (member->job >= kMember && member->userId != call.user().id)
            call.Push(member->userId, MsgDeleteGuild{});
    }
    auto& all = Shared(call.state()).guilds.vector();
    all.erase(std::remove_if(all.begin(), all.end(), [&](const auto& s) { return !s || s->guild->id == id; }),
              all.end());
    return Ok(m);
}

int BossFightsToday(Call& call) {
    SavedSocial& social = Social(call.me());
    return social.bossDay.str() == Today(call) ? social.bossFights : 0;
}

// An attempt is spent when the fight starts, so that leaving a fight does not give it back.
Answer StartGuildBossFight(Call& call, MsgStartGuildBossFight& m) {
    Prepare(call);
    if (!Mine(call)) return Refuse(kNotJoined);
    const int total = Setup(call)->guildBossFightCount;
    if (BossFightsToday(call) >= total) return Refuse("今日挑战次数已用完。");
    // Checked before the attempt is counted, so an empty line-up does not cost one.
    Refs<DBUserHero> heros = LineUp(call.me());
    if (heros.empty()) return Refuse("请先布置上阵武将。");
    SavedSocial& social = Social(call.me());
    // The count must be taken before bossDay changes. With 3 fights stored from yesterday,
    // BossFightsToday gives 0 and this stores 1; with bossDay set first it would store 4.
    social.bossFights = BossFightsToday(call) + 1;
    social.bossDay = Today(call);
    // Allows one EndGuildBossFight. It is a flag, not a count: starting twice without ending
    // spends two attempts but allows only one reward.
    social.bossOpen = 1;
    m.heros = heros;
    // A copy, so the answer does not share the boss record of the tables.
    m.monster = std::make_shared<DBUserHero>(*call.state().tables().social.boss);
    return Ok(m);
}

Answer EndGuildBossFight(Call& call, MsgEndGuildBossFight& m) {
    Prepare(call);
    SavedGuild* g = Mine(call);
    if (!g) return Refuse(kNotJoined);
    SavedSocial& social = Social(call.me());
    // Only the flag is checked, not the day, so a fight started before midnight can still be ended
    // after it.
    if (!social.bossOpen) return Refuse("没有进行中的首领挑战。");
    // Refused before the flag is cleared, so the fight stays open and can be ended with a valid
    // number.
    if (m.damage < 0) return Refuse("伤害数值无效。");
    // Cleared before the rewards are given, so each start pays out at most once.
    social.bossOpen = 0;
    Count(call.me(), static_cast<int>(TaskType::军团boss));
    // The client reports the damage, so it is capped by the table. With a cap of 5000, a report of
    // 8000 becomes 5000; a negative cap counts as 0. The number goes into the answer and the
    // record only, while items and experience are fixed by the setup.
    const int damage = std::min(m.damage, std::max(0, call.state().tables().social.maxBossDamage));
    m.damage = damage;
    m.items = GiveItems(call.state(), call.me(), Setup(call)->guildBossItemList);
    AddGuildExp(call.state(), *g, Setup(call)->guildBossAddExp);
    AddRecord(call.state(), *g,
              call.user().nickName.str() + "对联盟首领造成了" + std::to_string(damage) + "点伤害。");
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

// The handlers sit in the unnamed namespace and cannot be named from another source file, so a new
// one has to be added here to be reached.
void AddGuildHandlers(Handlers& handlers) {
    handlers.Add(GetGuilds);
    handlers.Add(SearchGuilds);
    handlers.Add(CreateGuild);
    handlers.Add(JoinGuild);
    handlers.Add(FastJoinGuild);
    handlers.Add(GetGuildInfo);
    handlers.Add(GuildSign);
    handlers.Add(ModifyGuild);
    handlers.Add(AgreeGuild);
    handlers.Add(RefuseGuild);
    handlers.Add(KickOutGuild);
    handlers.Add(ChangeGuildJob);
    handlers.Add(TransferGuild);
    handlers.Add(QuitGuild);
    handlers.Add(DeleteGuild);
    handlers.Add(StartGuildBossFight);
    handlers.Add(EndGuildBossFight);
}

}  // namespace localserver
