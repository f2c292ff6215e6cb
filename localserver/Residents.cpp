/*
 * Plays one round of the residents' social life each time the timer fires. Act builds a
 * short-lived Round, which notes the real players online, settles pending friend requests and
 * alliance applications, then performs at most one act of its own. These steps change the shared
 * state directly, but their pushes only collect in a queue; Flush commits the state and then sends
 * the queue, so it must run last. Requests and applications are settled for offline players too,
 * while the act is aimed at those online.
 */
#include "localserver/Residents.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "localserver/Hub.h"
#include "localserver/Players.h"
#include "localserver/Social.h"
#include "records/SocialMessages.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// Lives for one round. It holds bare pointers to saved players, so none may be removed or moved
// while it exists.
class Round {
public:
    explicit Round(Hub& hub) : hub_(hub), state_(hub.state()) {
        for (int id : hub.Players(Door::Game))
            if (SavedPlayer* p = state_.Player(id); p && !IsResident(state_, id)) online_.push_back(p);
    }

    void AcceptRequests() {
        const int most = state_.tables().setup.setup->maxFriend;
        for (int rid : Residents()) {
            SavedPlayer* r = state_.Player(rid);
            if (!r) continue;
            // The ids are gathered first, so the walk over the links is finished before
            // MakeFriends runs.
            std::vector<int> askers;
            for (const auto& link : Social(*r).links)
                if (link && link->state == 0 && !IsResident(state_, link->friendId))
                    askers.push_back(link->friendId);
            for (int id : askers) {
                SavedPlayer* p = state_.Player(id);
                // The counts are read anew for each asker, because a friendship made just before
                // may have filled the resident's list. An asker who does not fit is passed over,
                // and this loop leaves the request as it is.
                if (!p || FriendCount(*r) >= most || FriendCount(*p) >= most) continue;
                MakeFriends(state_, *r, *p);
                Say(*r, *p, 4, state_.tables().social.welcomeLine.str());
            }
        }
    }

    void AcceptApplicants() {
        for (auto& g : Shared(state_).guilds) {
            if (!g || !g->guild) continue;
            bool residentLeads = false;
            // Job 4 marks the leader and job 0 an applicant; the ids are gathered before Remove or
            // Admit is called on the alliance.
            std::vector<int> applicants;
            for (const auto& m : g->members) {
                if (!m) continue;
                if (m->job == 4 && IsResident(state_, m->userId)) residentLeads = true;
                if (m->job == 0 && !IsResident(state_, m->userId)) applicants.push_back(m->userId);
            }
            if (!residentLeads) continue;
            for (int id : applicants) {
                SavedPlayer* p = state_.Player(id);
                if (!p) continue;
                // Turned away are applicants already in an existing alliance, those for whom there
                // is no room and those who miss the conditions. A guildId whose alliance is not
                // found does not count as membership.
                if ((p->user->guildId > 0 && GuildById(state_, p->user->guildId)) ||
                    MemberCount(*g) >= g->guild->maxUser || !MeetsConditions(*g, *p->user, nullptr)) {
                    Remove(state_, *g, id);
                    continue;
                }
                Admit(state_, *g, *p, 1);
                AddRecord(state_, *g, p->user->nickName.str() + "加入了联盟。");
                MsgJoinGuild push;
                push.guildId = g->guild->id;
                push.name = g->guild->name;
                Send(id, PushFrame(push));
            }
        }
    }

    // One act, chosen in turn; an act that finds nobody to touch passes to the next.
    void OneAct() {
        SharedSocial& shared = Shared(state_);
        // The step counter is kept in the shared state, so the turn continues across rounds. Five
        // tries offer each kind once: from step 7 the order is 2, 3, 4, 0, 1, stopping at the
        // first act that succeeds.
        for (int tries = 0; tries < 5; ++tries) {
            const int kind = shared.lifeStep++ % 5;
            if (Act(kind)) return;
        }
    }

    void Flush() {
        // Committing first means no client is told of a change that has not been committed.
        state_.Commit();
        for (auto& [id, frame] : out_) hub_.Push(id, Door::Game, std::move(frame));
    }

private:
    std::vector<int> Residents() {
        const auto& ids = Shared(state_).residents;
        return std::vector<int>(ids.begin(), ids.end());
    }

    template <class T>
    T* Pick(std::vector<T*>& from) {
        // An empty list must return here, since size() - 1 would wrap to a huge upper bound.
        if (from.empty()) return nullptr;
        std::uniform_int_distribution<std::size_t> d(0, from.size() - 1);
        return from[d(state_.random())];
    }

    std::string Line(const List<Text>& lines) {
        if (lines.empty()) return "";
        std::uniform_int_distribution<std::size_t> d(0, lines.size() - 1);
        return lines[d(state_.random())].str();
    }

    void Send(int userId, std::string frame) { out_.emplace_back(userId, std::move(frame)); }

    // A line from a resident to one player, unless that player blocked the resident.
    void Say(SavedPlayer& resident, SavedPlayer& to, int kind, const std::string& content) {
        if (content.empty() || Blocks(*to.user, resident.user->id) ||
            !hub_.Connection(to.user->id, Door::Game))
            return;
        MsgChat line;
        line.kind = kind;
        line.content = content;
        // Only a private line (kind 4) names its target; world lines (2) and alliance lines (3)
        // carry 0.
        line.targetId = kind == 4 ? to.user->id : 0;
        line.sender = Listed(state_, *resident.user);
        line.token.SetNull();
        Send(to.user->id, PushFrame(line));
    }

    bool Act(int kind) {
        const SocialTable& table = state_.tables().social;
        switch (kind) {
            case 0: {  // a world line to everyone online
                std::vector<SavedPlayer*> speakers;
                for (int id : Residents())
                    if (SavedPlayer* r = state_.Player(id)) speakers.push_back(r);
                SavedPlayer* r = Pick(speakers);
                // Drawn once before the loop, so everyone reached reads the same line from the
                // same resident.
                std::string content = Line(table.worldLines);
                if (!r || online_.empty() || content.empty()) return false;
                for (SavedPlayer* p : online_) Say(*r, *p, 2, content);
                return true;
            }
            case 1: {  // a line in the alliance of someone online
                // Each alliance is listed once however many of its members are online; job 1 or
                // more leaves out applicants.
                std::vector<SavedGuild*> guilds;
                for (SavedPlayer* p : online_)
                    if (SavedGuild* g = GuildById(state_, p->user->guildId); g && JobIn(*g, p->user->id) >= 1)
                        if (std::find(guilds.begin(), guilds.end(), g) == guilds.end()) guilds.push_back(g);
                std::string content = Line(table.guildLines);
                for (SavedGuild* g : guilds) {
                    std::vector<SavedPlayer*> speakers;
                    for (const auto& m : g->members)
                        if (m && m->job >= 1 && IsResident(state_, m->userId))
                            if (SavedPlayer* r = state_.Player(m->userId)) speakers.push_back(r);
                    SavedPlayer* r = Pick(speakers);
                    // The first alliance with a resident to speak gets the line and ends the act;
                    // the others get none this time.
                    if (!r || content.empty()) continue;
                    for (SavedPlayer* p : online_)
                        if (p->user->guildId == g->guild->id) Say(*r, *p, 3, content);
                    return true;
                }
                return false;
            }
            case 2: {  // a private line to a friend who is online
                // One entry per friendship, so a player with three resident friends is three times
                // as likely to be addressed as a player with one.
                std::vector<std::pair<SavedPlayer*, SavedPlayer*>> pairs;
                for (SavedPlayer* p : online_)
                    for (const auto& link : Social(*p).links)
                        if (link && link->state == 1 && IsResident(state_, link->friendId))
                            if (SavedPlayer* r = state_.Player(link->friendId)) pairs.emplace_back(r, p);
                if (pairs.empty()) return false;
                std::uniform_int_distribution<std::size_t> d(0, pairs.size() - 1);
                auto [r, p] = pairs[d(state_.random())];
                Say(*r, *p, 4, Line(table.privateLines));
                return true;
            }
            case 3: {  // an application to the alliance of an officer who is online
                for (SavedPlayer* p : online_) {
                    SavedGuild* g = GuildById(state_, p->user->guildId);
                    if (!g || JobIn(*g, p->user->id) < 3 || MemberCount(*g) >= g->guild->maxUser) continue;
                    // A negative JobIn means no entry in the alliance, so a resident whose
                    // application is still waiting (job 0) does not apply twice.
                    std::vector<SavedPlayer*> free;
                    for (int id : Residents())
                        if (SavedPlayer* r = state_.Player(id); r && r->user->guildId <= 0 &&
                                                                JobIn(*g, id) < 0 &&
                                                                MeetsConditions(*g, *r->user, nullptr))
                            free.push_back(r);
                    SavedPlayer* r = Pick(free);
                    if (!r) continue;
                    std::string name = r->user->nickName.str();
                    std::string news;
                    // With autoPass 1 the resident joins at once as job 1 and the members online
                    // are told; otherwise the application waits as job 0 and only those with job 3
                    // or more are told.
                    if (g->guild->autoPass == 1) {
                        Admit(state_, *g, *r, 1);
                        AddRecord(state_, *g, name + "加入了联盟。");
                        news = name + "加入了联盟。";
                    } else {
                        Admit(state_, *g, *r, 0);
                        r->user->guildId = 0;  // an applicant is not yet a member
                        news = name + "申请加入联盟。";
                    }
                    MsgGuildMsg push;
                    push.content = news;
                    for (SavedPlayer* o : online_)
                        if (JobIn(*g, o->user->id) >= (g->guild->autoPass == 1 ? 1 : 3))
                            Send(o->user->id, PushFrame(push));
                    return true;
                }
                return false;
            }
            default: {  // a friend request to someone online
                const int most = state_.tables().setup.setup->maxFriend;
                for (SavedPlayer* p : online_) {
                    if (FriendCount(*p) >= most) continue;
                    // LinkTo must find nothing on either side, and the player must not have
                    // blocked the resident.
                    std::vector<SavedPlayer*> strangers;
                    for (int id : Residents())
                        if (SavedPlayer* r = state_.Player(id);
                            r && !LinkTo(*p, id) && !LinkTo(*r, p->user->id) && !Blocks(*p->user, id))
                            strangers.push_back(r);
                    SavedPlayer* r = Pick(strangers);
                    if (!r) continue;
                    AddRequest(state_, *r, *p);
                    return true;
                }
                return false;
            }
        }
    }

    Hub& hub_;
    State& state_;
    std::vector<SavedPlayer*> online_;
    std::vector<std::pair<int, std::string>> out_;
};

}  // namespace

// The table is read again before each wait: a reload may have changed or ended the residents' life.
Residents::Residents(Hub& hub)
    : hub_(hub),
      repeat_(
          hub.clock(),
          [this] { return static_cast<std::int64_t>(hub_.state().tables().social.lifeSeconds) * 1000; },
          [this] { Act(); }) {}

void Residents::Act() {
    // A server on which nobody has touched friends or alliances stays quiet.
    if (!Shared(hub_.state()).seeded) return;
    Round round(hub_);
    // Requests and applications come first, so a friendship or membership made in them can already
    // serve the act of the same round.
    round.AcceptRequests();
    round.AcceptApplicants();
    round.OneAct();
    round.Flush();
}

}  // namespace localserver
