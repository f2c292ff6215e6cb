// Controller "friend": blocking and unblocking players. The block list lives on the player record
// (DBUser.blacks); friendships and requests are not served yet.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/SocialMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The player's links as the friend page lists them. Blocked players are links of state 2; the
// friend controller adds its friends (1) and requests (0) here.
Refs<DBUserFriend> Links(Call& call) {
    Refs<DBUserFriend> links;
    links.SetEmpty();
    const DBUser& me = call.user();
    for (int id : BlackIds(me)) {
        const SavedPlayer* other = call.state().Player(id);
        if (!other) continue;
        auto link = std::make_shared<DBUserFriend>();
        link->id = id;
        link->userId = me.id;
        link->friendId = id;
        link->friendData = PublicUser(*other->user);
        link->state = 2;
        link->createTime = "";
        links.push_back(link);
    }
    return links;
}

Answer BlackFriend(Call& call, MsgBlackFriend& m) {
    DBUser& me = call.user();
    const SavedPlayer* other = call.state().Player(m.targetId);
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
    m.blacks = ids;
    m.friends = Links(call);
    return Ok(m);
}

// Unblocking also takes an id whose player no longer exists, so that the list can always be
// emptied. Blocking a blocked player, or unblocking one who is not blocked, changes nothing and
// answers with the list, which puts a page that had an old list right.
Answer ResumeFriend(Call& call, MsgResumeFriend& m) {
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
    handlers.Add(BlackFriend);
    handlers.Add(ResumeFriend);
}

}  // namespace localserver
