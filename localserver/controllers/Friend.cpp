// Controller "friend": friends, requests, recommendations and the block list. Friendship is kept
// on both sides (SocialRecords.h); the block list lives on the player record (DBUser.blacks). Every
// answer that changes a link carries the player's whole list: requests, friends and the blocked.

#include <algorithm>
#include <random>
#include <set>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/SocialMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The player's links as the friend page lists them: requests (0), friends (1), the blocked (2).
Refs<DBUserFriend> Links(Call& call) {
    return FriendList(call.state(), call.me());
}

int MaxFriend(Call& call) {
    return call.state().tables().setup.setup->maxFriend;
}

// Another player with a role, or null.
SavedPlayer* Other(Call& call, int id) {
    SavedPlayer* other = call.state().Player(id);
    if (!other || other->user->state == 1 || id == call.user().id) return nullptr;
    return other;
}

Answer GetFriends(Call& call, MsgGetFriends& m) {
    Prepare(call);
    m.friends = Links(call);
    return Ok(m);
}

// An empty word recommends players who are neither linked nor blocked; any other word searches
// every player by name.
Answer RecommondFriend(Call& call, MsgRecommondFriend& m) {
    Prepare(call);
    State& state = call.state();
    SavedPlayer& me = call.me();
    std::string word = m.word.str();
    std::vector<SavedPlayer*> found;
    for (auto& p : state.save().players) {
        if (!p || !p->user || p->user->state == 1 || p->user->id == me.user->id) continue;
        if (word.empty()) {
            if (LinkTo(me, p->user->id) || Blocks(*me.user, p->user->id)) continue;
            if (LinkTo(*p, me.user->id)) continue;  // already asked
        } else if (p->user->nickName.str().find(word) == std::string::npos) {
            continue;
        }
        found.push_back(p.get());
    }
    const std::size_t most = static_cast<std::size_t>(std::max(1, state.tables().social.recommendCount));
    if (word.empty()) {
        std::shuffle(found.begin(), found.end(), call.random());
    } else {
        std::stable_sort(found.begin(), found.end(), [](auto* a, auto* b) {
            return a->user->nickName.size() < b->user->nickName.size();
        });
    }
    if (found.size() > most) found.resize(most);
    m.users.SetEmpty();
    for (SavedPlayer* p : found) m.users.push_back(Listed(state, *p->user));
    return Ok(m);
}

// A request to a friend, to oneself or twice changes nothing; one to a player who blocked the
// sender is dropped without a word, as the sender must not learn of the block.
Answer Request(Call& call, int targetId) {
    SavedPlayer& me = call.me();
    SavedPlayer* other = Other(call, targetId);
    if (!other) return Refuse("该玩家不存在。");
    if (Blocks(*me.user, targetId)) return Refuse("请先解除对该玩家的屏蔽。");
    if (DBUserFriend* link = LinkTo(me, targetId); link && link->state == 1)
        return Refuse("你们已经是好友了。");
    if (FriendCount(me) >= MaxFriend(call)) return Refuse("好友数量已达上限。");
    if (Blocks(*other->user, me.user->id)) return {};
    if (DBUserFriend* theirs = LinkTo(me, targetId); theirs && theirs->state == 0) {
        // They asked first: asking back makes friends.
        if (FriendCount(*other) >= MaxFriend(call)) return Refuse("对方好友数量已达上限。");
        MakeFriends(call.state(), me, *other);
        return {};
    }
    AddRequest(call.state(), me, *other);
    return {};
}

Answer RequestFriend(Call& call, MsgRequestFriend& m) {
    Prepare(call);
    Answer a = Request(call, m.targetId);
    if (a.code != 0) return a;
    m.nickName.SetNull();
    return Ok(m);
}

// Asks every listed player that can be asked; the others are passed over.
Answer RequestAllFriend(Call& call, MsgRequestAllFriend& m) {
    Prepare(call);
    std::set<int> seen;
    int asked = 0;
    std::string text = m.targetIds.str();
    for (std::size_t at = 0; at <= text.size();) {
        std::size_t comma = text.find(',', at);
        if (comma == std::string::npos) comma = text.size();
        int id = std::atoi(text.substr(at, comma - at).c_str());
        at = comma + 1;
        if (id <= 0 || !seen.insert(id).second) continue;
        if (Request(call, id).code == 0) ++asked;
    }
    if (asked == 0 && !seen.empty() && FriendCount(call.me()) >= MaxFriend(call))
        return Refuse("好友数量已达上限。");
    return Ok(m);
}

Answer AgreeFriend(Call& call, MsgAgreeFriend& m) {
    Prepare(call);
    SavedPlayer& me = call.me();
    DBUserFriend* link = LinkTo(me, m.targetId);
    SavedPlayer* other = Other(call, m.targetId);
    if (!link || link->state != 0 || !other) return Refuse("该好友申请已失效。");
    if (FriendCount(me) >= MaxFriend(call)) return Refuse("好友数量已达上限。");
    if (FriendCount(*other) >= MaxFriend(call)) return Refuse("对方好友数量已达上限。");
    MakeFriends(call.state(), me, *other);
    m.friends = Links(call);
    return Ok(m);
}

Answer RefuseFriend(Call& call, MsgRefuseFriend& m) {
    Prepare(call);
    SavedPlayer& me = call.me();
    DBUserFriend* link = LinkTo(me, m.targetId);
    if (!link || link->state != 0) return Refuse("该好友申请已失效。");
    auto& v = Social(me).links.vector();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l && l->friendId == m.targetId; }),
            v.end());
    m.friends = Links(call);
    return Ok(m);
}

Answer DelFriend(Call& call, MsgDelFriend& m) {
    Prepare(call);
    SavedPlayer& me = call.me();
    DBUserFriend* link = LinkTo(me, m.targetId);
    if (!link || link->state != 1) return Refuse("该玩家不是你的好友。");
    if (SavedPlayer* other = call.state().Player(m.targetId)) {
        DropLinks(me, *other);
    } else {
        auto& v = Social(me).links.vector();
        v.erase(
            std::remove_if(v.begin(), v.end(), [&](const auto& l) { return l && l->friendId == m.targetId; }),
            v.end());
    }
    m.friends = Links(call);
    return Ok(m);
}

// Blocking also ends a friendship or a request between the two, so that nobody is listed twice.
Answer BlackFriend(Call& call, MsgBlackFriend& m) {
    Prepare(call);
    DBUser& me = call.user();
    SavedPlayer* other = call.state().Player(m.targetId);
    if (!other || other->user->state == 1) return Refuse("该玩家不存在。");
    if (m.targetId == me.id) return Refuse("不能屏蔽自己。");
    List<int> ids = BlackIds(me);
    if (std::find(ids.begin(), ids.end(), m.targetId) == ids.end()) {
        int most = call.state().tables().rules.maxBlacks;
        if (static_cast<int>(ids.size()) >= most)
            return Refuse("黑名单最多" + std::to_string(most) + "人，请先解除一些。");
        ids.push_back(m.targetId);
        SetBlackIds(me, ids);
    }
    DropLinks(call.me(), *other);
    m.blacks = ids;
    m.friends = Links(call);
    return Ok(m);
}

// Unblocking also takes an id whose player no longer exists, so that the list can always be
// emptied. Blocking a blocked player, or unblocking one who is not blocked, changes nothing and
// answers with the list, which puts a page that had an old list right.
Answer ResumeFriend(Call& call, MsgResumeFriend& m) {
    Prepare(call);
    DBUser& me = call.user();
    List<int> ids = BlackIds(me);
    ids.vector().erase(std::remove(ids.vector().begin(), ids.vector().end(), m.targetId), ids.vector().end());
    SetBlackIds(me, ids);
    m.blacks = ids;
    m.friends = Links(call);
    return Ok(m);
}

}  // namespace

void AddFriendHandlers(Handlers& handlers) {
    handlers.Add(GetFriends);
    handlers.Add(RecommondFriend);
    handlers.Add(RequestFriend);
    handlers.Add(RequestAllFriend);
    handlers.Add(AgreeFriend);
    handlers.Add(RefuseFriend);
    handlers.Add(DelFriend);
    handlers.Add(BlackFriend);
    handlers.Add(ResumeFriend);
}

}  // namespace localserver
