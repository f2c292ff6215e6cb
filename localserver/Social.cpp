/*
 * Keeps friends, alliances and mail in the saved state and fills them from the tables on first
 * use. Prepare seeds the server with residents, which are players made from table rows, and their
 * alliances, then gives the calling player starting mail and, in veteran mode, friends and an
 * alliance. Alliances, the resident list and the id counters live in one SharedSocial, while links
 * and mails belong to each player's SavedSocial. Alliance membership is held twice, in the member
 * list and in the user's guildId, and Admit and Remove change both together. The two hint
 * functions read this data to decide on red dots.
 */
#include "localserver/Social.h"

#include <boost/json.hpp>

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "records/Records.h"

namespace localserver {

using namespace scripts;

// Counts the lead byte of each UTF-8 sequence and skips continuation bytes. One ASCII letter, one
// three-byte character and one four-byte character give 1 + 1 + 2 = 4.
std::size_t Utf16Length(std::string_view text) {
    std::size_t n = 0;
    for (char c : text) {
        auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) == 0x80) continue;
        n += b >= 0xF0 ? 2 : 1;  // a code point above U+FFFF takes a surrogate pair
    }
    return n;
}

// Creates the shared record on first use, so a save without one works too. The reference points
// into the save, and changes through it are changes to the saved state.
SharedSocial& Shared(State& state) {
    Ref<SharedSocial>& shared = state.save().social;
    if (!shared) shared = std::make_shared<SharedSocial>();
    return *shared;
}

// Gives a player without social data an empty record and turns null lists into empty ones, so
// callers can walk and extend them without checking.
SavedSocial& Social(SavedPlayer& player) {
    if (!player.social) player.social = std::make_shared<SavedSocial>();
    if (player.social->mails.IsNull()) player.social->mails.SetEmpty();
    if (player.social->links.IsNull()) player.social->links.SetEmpty();
    return *player.social;
}

bool IsResident(State& state, int userId) {
    const auto& ids = Shared(state).residents;
    return std::find(ids.begin(), ids.end(), userId) != ids.end();
}

namespace {

SavedPlayer* ResidentByName(State& state, std::string_view name) {
    SavedPlayer* p = state.PlayerByNickName(name);
    return p && IsResident(state, p->user->id) ? p : nullptr;
}

// Builds the row without adding it to the alliance or touching the user's guildId; the caller does
// both where needed. Job 0 marks an application, 1 to 3 a member and 4 the leader.
Ref<DBGuildMember> NewMember(State& state, SavedGuild& guild, int userId, int job) {
    auto m = std::make_shared<DBGuildMember>();
    m->id = ++Shared(state).lastMemberId;
    m->guildId = guild.guild->id;
    m->userId = userId;
    m->job = job;
    m->createTime = state.clock().NowText();
    return m;
}

SavedGuild& NewGuild(State& state, std::string name, std::string des, std::string notify, int level) {
    const DBSetupGuild& setup = *state.tables().social.setupGuild;
    auto saved = std::make_shared<SavedGuild>();
    auto g = std::make_shared<DBGuild>();
    g->id = ++Shared(state).lastGuildId;
    g->name = std::move(name);
    g->des = std::move(des);
    g->notify = std::move(notify);
    g->level = std::max(1, level);
    // The table gives the size at level 1 and the places added per level: with 30 and 5, level 3
    // has 30 + 2 * 5 = 40. Member count and nextExp are left to Refresh, which callers run after
    // admitting members.
    g->maxUser = setup.guildInitMaxUser + (g->level - 1) * setup.guildLevelUpMaxUser;
    g->createTime = state.clock().NowText();
    saved->guild = g;
    saved->members.SetEmpty();
    saved->records.SetEmpty();
    Shared(state).guilds.push_back(saved);
    // The list holds shared pointers, so this reference stays valid when later alliances make the
    // list grow.
    return *saved;
}

// A missing entry gives 1, and so does text that is no number, since atoi yields 0 and the clamp
// lifts it. The upper bound keeps a table from naming a second leader, job 4, by this route.
int JobNumber(const List<Text>& jobs, std::size_t index) {
    if (index >= jobs.size()) return 1;
    int job = std::atoi(jobs[index].str().c_str());
    return std::clamp(job, 1, 3);
}

// A resident's line-up of five heroes, made once, of the roles the simulated players field, at the
// resident's level: other players' panels show it. The resident keeps the power of its row.
void GiveLineUp(State& state, SavedPlayer& resident, std::size_t index) {
    const auto& roles = state.tables().world.robotHeroes;
    if (!resident.heroes.empty() || roles.empty()) return;
    const int level = std::max(1, resident.user->level);
    for (std::size_t k = 0; k < 5 && k < roles.size(); ++k) {
        // Steps of three from the resident's own index give neighbours different line-ups. With
        // ten roles, index 2 takes rows 2, 5, 8, 1 and 4.
        const auto& row = roles[(index + k * 3) % roles.size()];
        if (!row) continue;
        auto hero = AddHero(state, resident, row->roleId, 1 + level / 20);
        if (!hero) continue;
        hero->isNew = 0;
        hero->level = level;
        hero->pos = static_cast<int>(k) + 1;
    }
    // Runs after the loop, when the heroes have their final level and position.
    for (const auto& hero : resident.heroes)
        if (hero) RefreshHero(state.tables(), resident, *hero);
}

// Every resident has a line-up, also in saves from before residents had one. Saves of the first
// form gave residents a veteran's start in veteran mode, and with it the veteran's own line-up;
// they get one of their own instead.
constexpr int kSocialVersion = 1;

// Safe to repeat: GiveLineUp leaves a resident with heroes alone. An outdated version empties the
// hero list first, because otherwise that check would keep the old line-up. The position in the
// resident list picks the roles.
void LineUpResidents(State& state) {
    SharedSocial& shared = Shared(state);
    const bool renew = shared.version < kSocialVersion;
    const auto& ids = shared.residents;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SavedPlayer* r = state.Player(ids[i]);
        if (!r) continue;
        if (renew) {
            r->heroes.SetEmpty();
            if (r->hero) r->hero->equips.SetEmpty();
        }
        GiveLineUp(state, *r, i);
    }
    shared.version = kSocialVersion;
}

}  // namespace

// Builds the residents and alliances once per save; the seeded flag sends later calls to the
// line-up step alone. Residents come before alliances, because alliance rows name their members by
// nickname.
void SeedServer(State& state) {
    SharedSocial& shared = Shared(state);
    if (shared.seeded) {
        LineUpResidents(state);
        return;
    }
    shared.seeded = 1;
    shared.residents.SetEmpty();
    shared.guilds.SetEmpty();
    const SocialTable& table = state.tables().social;
    const std::int64_t now = state.clock().Now();
    SavedAccount none;
    none.id = 0;
    none.road = "resident";
    for (const auto& row : table.residents) {
        // A nickname already in use skips the row, so that player is neither overwritten nor added
        // to the residents.
        if (!row || row->nickName.empty() || state.PlayerByNickName(row->nickName.str())) continue;
        SavedPlayer& p = state.AddPlayer(none, true);
        DBUser& u = *p.user;
        std::string old = u.nickName.str();
        u.nickName = row->nickName;
        u.face = row->face;
        u.sex = row->sex;
        u.level = row->level;
        u.vip = row->vip;
        u.fightPower = row->fightPower;
        u.online = row->online;
        // Minutes become milliseconds before now: 90 minutes put the time 5,400,000 back. The cast
        // makes the product 64-bit.
        u.offlineTime = now - static_cast<std::int64_t>(row->offlineMinutes) * 60'000;
        u.nextLevelExp = state.NextLevelExp(u.level);
        u.robot = 1;
        u.state = 0;
        // Needs the new nickname set and the old one passed along, since ResidentByName below
        // searches by nickname.
        state.Renamed(p, old);
        shared.residents.push_back(u.id);
    }
    for (const auto& row : table.guilds) {
        if (!row || row->members.empty()) continue;
        SavedGuild& g = NewGuild(state, row->name.str(), row->des.str(), row->notify.str(), row->level);
        g.guild->exp = row->exp;
        g.guild->autoPass = row->autoPass;
        g.guild->joinNeedLevel = row->joinNeedLevel;
        g.guild->joinNeedPower = row->joinNeedPower;
        for (std::size_t i = 0; i < row->members.size(); ++i) {
            SavedPlayer* r = ResidentByName(state, row->members[i].str());
            // A resident named by several alliances stays in the first that admits it.
            if (!r || r->user->guildId > 0) continue;
            // The first name listed leads. The jobs list has no entry for the leader, so member 1
            // reads jobs[0].
            Admit(state, g, *r, i == 0 ? 4 : JobNumber(row->jobs, i - 1));
        }
        for (const auto& line : row->records) AddRecord(state, g, line.str());
        // Lowers or raises the limit to the present count, which must wait until the admissions
        // above are done.
        if (row->full) g.guild->maxUser = MemberCount(g);
        Refresh(state, g);
    }
    LineUpResidents(state);
}

// Runs once per player and does nothing for residents. SeedServer must have run before it, since
// the veteran's friends and alliance members are found among the residents.
void SeedPlayer(State& state, SavedPlayer& player) {
    SavedSocial& social = Social(player);
    if (social.seeded || IsResident(state, player.user->id)) return;
    social.seeded = 1;
    const std::int64_t now = state.clock().Now();
    for (const auto& row : state.tables().social.newcomerMails)
        if (row) social.mails.vector().insert(social.mails.vector().begin(), MakeMail(state, *row, now));
    if (!state.veteran()) return;
    const VeteranTable& veteran = state.tables().veteran;

    {
        Refs<MailRow> rows = ListFromJson<MailRow>(veteran.mails.str());
        // Each entry is linked to its template here, as the table's own rewards are at load.
        for (const auto& row : rows) {
            if (!row) continue;
            Refs<DBItem> linked;
            linked.SetEmpty();
            for (const auto& item : row->items) {
                if (!item) continue;
                for (const auto& prop : state.tables().props.props)
                    if (prop && prop->id == item->propId) {
                        item->propData = prop;
                        if (item->name.empty()) item->name = prop->name;
                        // Only items with a matching template reach the new list; MakeMail would
                        // skip an item without propData.
                        linked.push_back(item);
                    }
            }
            row->items = linked;
            social.mails.push_back(MakeMail(state, *row, now));
        }
    }
    if (auto friends = FromJson<VeteranFriends>(veteran.friends.str())) {
        for (const auto& name : friends->friends)
            if (SavedPlayer* r = ResidentByName(state, name.str())) MakeFriends(state, player, *r);
        for (const auto& name : friends->requests)
            if (SavedPlayer* r = ResidentByName(state, name.str())) AddRequest(state, *r, player);
    }
    if (auto row = FromJson<VeteranGuild>(veteran.guild.str()); row && player.user->guildId <= 0) {
        // The player's id is appended to keep names apart between veterans: player 1001 gets the
        // row's name followed by 1001. If that name exists already, the whole alliance step is
        // skipped.
        std::string name = row->name.str() + std::to_string(player.user->id);
        if (!GuildByName(state, name)) {
            SavedGuild& g = NewGuild(state, name, row->des.str(), row->notify.str(), row->level);
            g.guild->exp = row->exp;
            Admit(state, g, player, 4);
            for (std::size_t i = 0; i < row->members.size(); ++i) {
                SavedPlayer* r = ResidentByName(state, row->members[i].str());
                if (!r) continue;
                if (SavedGuild* old = GuildById(state, r->user->guildId)) {
                    if (JobIn(*old, r->user->id) == 4) continue;  // a leader stays with his own
                    // Admit ends applications elsewhere but not full memberships, so the old
                    // membership has to be removed first.
                    Remove(state, *old, r->user->id);
                }
                // No shift by one here: the player leads and is not in the members list, so member
                // 0 reads jobs[0].
                Admit(state, g, *r, JobNumber(row->jobs, i));
            }
            for (const auto& applicant : row->applicants) {
                SavedPlayer* r = ResidentByName(state, applicant.str());
                if (!r || r->user->guildId > 0 || MemberOf(g, r->user->id)) continue;
                // Added directly instead of through Admit, which would set the applicant's guildId
                // as if already a member.
                g.members.push_back(NewMember(state, g, r->user->id, 0));
            }
            for (const auto& line : row->records) AddRecord(state, g, line.str());
            Refresh(state, g);
        }
    }
}

void Prepare(Call& call) {
    // The server comes first because SeedPlayer looks up residents by name. Both steps keep a
    // seeded flag, so repeated calls do not seed twice.
    SeedServer(call.state());
    SeedPlayer(call.state(), call.me());
}

// ----- friends ---------------------------------------------------------------------------------

Ref<DBUser> Listed(State& state, const DBUser& user) {
    Ref<DBUser> copy = PublicUser(user);
    // Set on the copy that PublicUser returned, apart from the user passed in.
    copy->guildData = GuildOf(state, user);
    return copy;
}

Ref<DBGuild> GuildOf(State& state, const DBUser& user) {
    SavedGuild* g = GuildById(state, user.guildId);
    // The id on the user is not enough: the alliance must also list the user with a job of at
    // least 1, so an applicant gets null.
    return g && g->guild && JobIn(*g, user.id) >= 1 ? g->guild : nullptr;
}

// Looks in one player's list only; a friendship is two links, one on each side. State 0 is an open
// request and 1 a friend. The list owns the result, so the pointer must not outlive the link.
DBUserFriend* LinkTo(SavedPlayer& player, int otherId) {
    for (auto& link : Social(player).links)
        if (link && link->friendId == otherId) return link.get();
    return nullptr;
}

int FriendCount(const SavedPlayer& player) {
    // Reads the field directly, since Social would create the record and needs a player that is
    // not const.
    if (!player.social) return 0;
    return static_cast<int>(std::count_if(player.social->links.begin(), player.social->links.end(),
                                          [](const auto& l) { return l && l->state == 1; }));
}

Refs<DBUserFriend> FriendList(State& state, SavedPlayer& player) {
    Refs<DBUserFriend> list;
    list.SetEmpty();
    for (const auto& link : Social(player).links) {
        if (!link) continue;
        const SavedPlayer* other = state.Player(link->friendId);
        if (!other) continue;
        // Copies the link so that friendData goes into the answer and not into the save.
        auto shown = std::make_shared<DBUserFriend>(*link);
        shown->friendData = Listed(state, *other->user);
        list.push_back(shown);
    }
    // Blocked players are kept as ids on the user and not as links, so entries are made up for
    // them with id 0 and state 2.
    for (int id : BlackIds(*player.user)) {
        const SavedPlayer* other = state.Player(id);
        if (!other) continue;
        auto shown = std::make_shared<DBUserFriend>();
        shown->id = 0;
        shown->userId = player.user->id;
        shown->friendId = id;
        shown->friendData = Listed(state, *other->user);
        shown->state = 2;
        shown->createTime = "";
        list.push_back(shown);
    }
    return list;
}

namespace {
void PutLink(State& state, SavedPlayer& owner, int otherId, int linkState) {
    // An existing link only changes its state and keeps its id and creation time, so one player
    // has no second link to the same person.
    if (DBUserFriend* link = LinkTo(owner, otherId)) {
        link->state = linkState;
        return;
    }
    auto link = std::make_shared<DBUserFriend>();
    link->id = ++Shared(state).lastLinkId;
    link->userId = owner.user->id;
    link->friendId = otherId;
    link->state = linkState;
    link->createTime = state.clock().NowText();
    Social(owner).links.push_back(link);
}
// Clears one side only, and drops null entries on the way.
void EraseLink(SavedPlayer& owner, int otherId) {
    auto& v = Social(owner).links.vector();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return !l || l->friendId == otherId; }),
            v.end());
}
}  // namespace

void AddRequest(State& state, SavedPlayer& from, SavedPlayer& to) {
    // A link in any state stops the request. A repeated request adds nothing, and a friend is not
    // set back to state 0.
    if (LinkTo(to, from.user->id)) return;
    PutLink(state, to, from.user->id, 0);
}

void MakeFriends(State& state, SavedPlayer& a, SavedPlayer& b) {
    // Each side gains a friend once, however the friendship came about.
    for (auto [self, other] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        const DBUserFriend* was = LinkTo(*self, other->user->id);
        // The old state must be read before PutLink overwrites it. Accepting a request (0 to 1)
        // counts, while a repeated call (1 to 1) does not.
        if (!was || was->state != 1) Count(*self, static_cast<int>(TaskType::添加好友));
        PutLink(state, *self, other->user->id, 1);
    }
}

// Erases both directions whatever their state, so it ends a friendship as well as an open request.
void DropLinks(SavedPlayer& a, SavedPlayer& b) {
    EraseLink(a, b.user->id);
    EraseLink(b, a.user->id);
}

// ----- alliances -------------------------------------------------------------------------------

SavedGuild* GuildById(State& state, int guildId) {
    // A guildId of 0 stands for no alliance, which lets callers pass the user's field unchecked.
    if (guildId <= 0) return nullptr;
    for (auto& g : Shared(state).guilds)
        if (g && g->guild && g->guild->id == guildId) return g.get();
    return nullptr;
}

SavedGuild* GuildByName(State& state, std::string_view name) {
    for (auto& g : Shared(state).guilds)
        if (g && g->guild && g->guild->name.str() == name) return g.get();
    return nullptr;
}

DBGuildMember* MemberOf(SavedGuild& guild, int userId) {
    for (auto& m : guild.members)
        if (m && m->userId == userId) return m.get();
    return nullptr;
}

// Gives -1 for someone not listed, which keeps strangers apart from applicants, whose job is 0.
int JobIn(SavedGuild& guild, int userId) {
    DBGuildMember* m = MemberOf(guild, userId);
    return m ? m->job : -1;
}

// Applicants share the member list but take up no place, so they are left out.
int MemberCount(const SavedGuild& guild) {
    return static_cast<int>(std::count_if(guild.members.begin(), guild.members.end(),
                                          [](const auto& m) { return m && m->job >= 1; }));
}

// Recomputes the values that depend on members and level, and so must follow a change to either.
// With a table value of 100, level 3 needs 300. The minimum of 1 keeps the loop in AddGuildExp
// from subtracting nothing.
void Refresh(State& state, SavedGuild& guild) {
    const DBSetupGuild& setup = *state.tables().social.setupGuild;
    guild.guild->userCount = MemberCount(guild);
    guild.guild->nextExp = std::max(1, setup.guildLevelUpValue * guild.guild->level);
}

void AddRecord(State& state, SavedGuild& guild, std::string content) {
    auto r = std::make_shared<DBGuildRecord>();
    r->id = ++Shared(state).lastRecordId;
    r->guildId = guild.guild->id;
    r->userId = 0;
    r->content = std::move(content);
    r->time = state.clock().NowText();
    guild.records.push_back(r);
    // The board keeps the newest fifty.
    if (guild.records.size() > 50) guild.records.vector().erase(guild.records.vector().begin());
}

// Carries surplus experience through several levels. With a table value of 100, adding 350 at
// level 1 with none stored uses 100, then 200, and leaves 50 at level 3. Negative amounts count as
// 0, and at level 99 experience is still added but no longer spent.
void AddGuildExp(State& state, SavedGuild& guild, std::int64_t amount) {
    const DBSetupGuild& setup = *state.tables().social.setupGuild;
    DBGuild& g = *guild.guild;
    g.exp += std::max<std::int64_t>(0, amount);
    Refresh(state, guild);
    while (g.level < 99 && g.exp >= g.nextExp) {
        g.exp -= g.nextExp;
        ++g.level;
        // Adds to the current limit instead of computing it from the level, so a limit that
        // SeedServer set to the member count is kept as the base.
        g.maxUser += setup.guildLevelUpMaxUser;
        // Updates nextExp for the new level before the loop tests it again.
        Refresh(state, guild);
        AddRecord(state, guild, "联盟升到了" + std::to_string(g.level) + "级。");
    }
}

// Serves newcomers, accepted applicants and changes of job alike. It checks neither free places
// nor the entry conditions.
void Admit(State& state, SavedGuild& guild, SavedPlayer& player, int job) {
    // Applications to other alliances end with the admission.
    for (auto& other : Shared(state).guilds)
        if (other && other.get() != &guild && JobIn(*other, player.user->id) == 0)
            Remove(state, *other, player.user->id);
    // Joining counts once, when the player becomes a member (an applicant is not one yet).
    const DBGuildMember* was = MemberOf(guild, player.user->id);
    if (job > 0 && (!was || was->job <= 0)) Count(player, static_cast<int>(TaskType::加入军团));
    if (DBGuildMember* m = MemberOf(guild, player.user->id)) {
        // An applicant's row is reused, so it keeps its id and creation time.
        m->job = job;
    } else {
        guild.members.push_back(NewMember(state, guild, player.user->id, job));
    }
    player.user->guildId = guild.guild->id;
    Refresh(state, guild);
}

// Handles members and applicants alike.
void Remove(State& state, SavedGuild& guild, int userId) {
    auto& v = guild.members.vector();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& m) { return !m || m->userId == userId; }),
            v.end());
    // Clears guildId only if it names this alliance. Dropping an application here leaves the
    // player's membership elsewhere untouched.
    if (SavedPlayer* p = state.Player(userId); p && p->user->guildId == guild.guild->id) p->user->guildId = 0;
    Refresh(state, guild);
}

// Admit makes the founder leader with job 4 and ends any applications the founder has open
// elsewhere.
SavedGuild& Found(State& state, SavedPlayer& leader, std::string name, std::string des) {
    SavedGuild& g = NewGuild(state, std::move(name), std::move(des), "", 1);
    Admit(state, g, leader, 4);
    AddRecord(state, g, leader.user->nickName.str() + "创建了联盟。");
    Refresh(state, g);
    return g;
}

// A requirement of 0 or less is switched off. Level is tested before power, so a user who fails
// both is told about the level. The text is written only on failure, and callers that need no
// reason may pass null.
bool MeetsConditions(const SavedGuild& guild, const DBUser& user, std::string* why) {
    const DBGuild& g = *guild.guild;
    if (g.joinNeedLevel > 0 && user.level < g.joinNeedLevel) {
        if (why) *why = "主公等级达到" + std::to_string(g.joinNeedLevel) + "级才能加入该联盟。";
        return false;
    }
    if (g.joinNeedPower > 0 && user.fightPower < g.joinNeedPower) {
        if (why) *why = "战力达到" + std::to_string(g.joinNeedPower) + "才能加入该联盟。";
        return false;
    }
    return true;
}

int QuitWaitHours(State& state, const DBUser& user, std::int64_t now) {
    if (user.guildQuitTime <= 0) return 0;
    // Widened before multiplying, because hours in milliseconds pass the 32-bit range at about 597
    // hours.
    const std::int64_t wait =
        static_cast<std::int64_t>(state.tables().social.setupGuild->guildQuitCDTime) * 3'600'000;
    const std::int64_t left = user.guildQuitTime + wait - now;
    // Rounds up to whole hours: with a 24-hour wait and 90 minutes gone, 22.5 hours are left and
    // the result is 23. One millisecond left still gives 1, so 0 means the wait is over.
    return left > 0 ? static_cast<int>((left + 3'599'999) / 3'600'000) : 0;
}

// ----- mail ------------------------------------------------------------------------------------

Ref<DBUserMail> MakeMail(State& state, const MailRow& row, std::int64_t now) {
    auto mail = std::make_shared<DBUserMail>();
    mail->id = ++Shared(state).lastMailId;
    mail->readed = row.readed;
    mail->geted = row.geted;
    // A mail of the table arrived a minute before it is first seen, or its hours before that.
    mail->createTime = Clock::Format(now - 60'000 - static_cast<std::int64_t>(row.hoursAgo) * 3'600'000);
    mail->name = row.name;
    mail->content = row.content;
    std::string info;
    for (const auto& item : row.items) {
        if (!item || !item->propData) continue;
        MailItem entry;
        // Works on a copy, so setting the counts leaves the table's item unchanged.
        entry.data = std::make_shared<DBItem>(*item);
        entry.data->maxCount = 0;
        entry.itemId = item->propId;
        entry.count = std::max(1, item->minCount);
        entry.data->minCount = entry.count;
        // Builds a JSON array piece by piece: the first item opens the bracket, later ones add a
        // comma, and the closing bracket follows the loop. A mail without usable items keeps an
        // empty text, which MailItems reads as an empty list.
        info += (info.empty() ? "[" : ",") + ToJson(entry);
    }
    mail->itemInfo = info.empty() ? "" : info + "]";
    return mail;
}

// Reverses the item text of MakeMail. The amount comes from the entry's count, raised to at least
// 1, and the result is separate from the mail, which stays as it is.
Refs<DBItem> MailItems(const DBUserMail& mail) {
    Refs<DBItem> items;
    items.SetEmpty();
    if (mail.itemInfo.empty()) return items;
    Refs<MailItem> entries = ListFromJson<MailItem>(mail.itemInfo.str());
    for (const auto& e : entries)
        if (e && e->data) {
            auto item = std::make_shared<DBItem>(*e->data);
            item->minCount = std::max(1, e->count);
            item->maxCount = 0;
            items.push_back(item);
        }
    return items;
}

// ----- red dots --------------------------------------------------------------------------------

bool SocialHint(Call& call) {
    // An open friend request or an unread mail is enough, and the first one found ends the search.
    SavedSocial& social = Social(call.me());
    for (const auto& link : social.links)
        if (link && link->state == 0) return true;
    for (const auto& mail : social.mails)
        if (mail && mail->readed == 0) return true;
    return false;
}

// Tests the day's sign-in, then unused boss fights, then waiting applications, and stops at the
// first that applies. Applicants and players without an alliance get no hint.
bool GuildHint(Call& call) {
    State& state = call.state();
    SavedGuild* g = GuildById(state, call.user().guildId);
    const int job = g ? JobIn(*g, call.user().id) : -1;
    if (job < 1) return false;
    SavedSocial& social = Social(call.me());
    const std::string today = call.NowText().substr(0, 10);
    if (social.signDay.str() != today) return true;
    // The fight count belongs to the day stored beside it, so a count from another day reads as 0
    // without being reset.
    const int fights = social.bossDay.str() == today ? social.bossFights : 0;
    if (fights < state.tables().social.setupGuild->guildBossFightCount) return true;
    // Only jobs 3 and 4 are alerted to waiting applications.
    if (job >= 3)
        for (const auto& m : g->members)
            if (m && m->job == 0) return true;
    return false;
}

}  // namespace localserver
