// Controller "user": entering the game server, creating the role, the tutorial step, the player
// panels, gift codes and chat.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Heroes.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/Social.h"
#include "localserver/State.h"
#include "localserver/controllers/Arena.h"
#include "localserver/controllers/Controllers.h"
#include "records/Enums.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// The LL suffix makes the product 64-bit, and so also the product with a code's number of days.
constexpr std::int64_t kDayMillis = 24LL * 3600 * 1000;

// The channels a player may speak in; 1 is the system line, which only the server speaks.
enum ChatKind { kWorldLine = 2, kGuildLine = 3, kPrivateLine = 4 };

// Finds the player through the token alone, because the connection is tied to a player only by the
// Bind at the end. A refused entry therefore leaves it unbound.
Answer Enter(Call& call, MsgEnter& m) {
    State& state = call.state();
    SavedAccount* account = state.AccountByToken(m.token);
    if (!account) return Refuse("登录已失效，请重新登录。");

    SavedPlayer* player = state.PlayerOfAccount(account->id);
    // The first entry of an account creates its player. A user state of 1 means that the role is
    // still to be created, 0 that it exists.
    if (!player) player = &state.AddPlayer(*account);
    DBUser& user = *player->user;
    user.online = 1;
    user.loginTime = call.NowText();

    const SetupTable& setup = state.tables().setup;
    m.setup = setup.setup;
    m.setupEquip = setup.setupEquip;
    m.setupFight = setup.setupFight;
    m.setupHero = setup.setupHero;
    m.setupTrial = setup.setupTrial;
    m.setupActivity = setup.setupActivity;
    m.directGifts.SetEmpty();
    // A player with a role finds the residents, the first mails and a veteran's alliance waiting.
    if (user.state == 0) {
        // Runs at each entry of a player who has a role. CreateUser gives the arena rank itself
        // but calls neither seeding function, so a new role reaches them at its next entry.
        SeedServer(state);
        SeedPlayer(state, *player);
        GiveArenaRank(state, *player, call.NowText());
    }
    m.user = OwnUser(user, m.token);
    // Looked up after the seeding, so an alliance given there is already in the reply.
    m.user->guildData = GuildOf(state, user);
    call.Bind(account->id, user.id, m.token.str());
    return Ok(m);
}

// Turns a user in state 1 into a full role. Every check comes before the first write, so a refusal
// leaves the user as it was.
Answer CreateUser(Call& call, MsgCreateUser& m) {
    State& state = call.state();
    const ServerRules& rules = state.tables().rules;
    DBUser& user = call.user();
    if (user.state != 1) return Refuse("角色已经创建，不能再次创建。");
    // Names are measured in characters, while Chat measures its lines in UTF-16 units; the two
    // limits are not interchangeable.
    std::size_t length = CharacterCount(m.nickName);
    if (length < static_cast<std::size_t>(rules.nickNameMinLength))
        return Refuse("角色昵称不能少于" + std::to_string(rules.nickNameMinLength) + "个字符。");
    if (length > static_cast<std::size_t>(rules.nickNameMaxLength))
        return Refuse("角色昵称不能多于" + std::to_string(rules.nickNameMaxLength) + "个字符。");
    if (!NickNameCharacters(m.nickName)) return Refuse("角色昵称只能由数字、英文或中文组成。");
    if (state.PlayerByNickName(m.nickName)) return Refuse("该昵称已被使用，请换一个。");
    if (m.sex != 0 && m.sex != 1) return Refuse("请选择角色性别。");
    // Each sex has three faces: 1 to 3 for sex 0 and 4 to 6 for sex 1. The range is right only
    // because sex was checked just before.
    if (m.face < m.sex * 3 + 1 || m.face > m.sex * 3 + 3) return Refuse("请选择角色头像。");

    // Copied before the name is overwritten, since Renamed needs the old name when the user
    // already carries the new one.
    std::string oldName = user.nickName.str();
    user.nickName = m.nickName;
    user.sex = m.sex;
    user.face = m.face;
    // Closes role creation for this user and makes them visible to GetUserInfo and private chat,
    // which treat state 1 as no such player.
    user.state = 0;
    user.createTime = call.NowText();
    state.Renamed(call.me(), oldName);
    GiveStartingHero(state, call.me());
    GiveArenaRank(state, call.me(), call.NowText());
    m.user = call.MyUser();
    return Ok(m);
}

// Any step from 0 up is stored, also one lower than the current step.
Answer UpdateGuideIndex(Call& call, MsgUpdateGuideIndex& m) {
    if (m.index < 0) return Refuse("引导步骤无效。");
    call.user().guideIndex = m.index;
    return Ok(m);
}

// Replies with an empty hint list whatever the player's state is.
Answer CheckNotify(Call&, MsgCheckNotify& m) {
    m.hintInfo.SetEmpty();
    return Ok(m);
}

Answer GetMyInfo(Call& call, MsgGetMyInfo& m) {
    const SavedPlayer& me = call.me();
    m.round = CampaignText(me, call.state().tables().rules);
    m.heroCount = static_cast<int>(me.heroes.size());
    m.achievementCount = AchievementCount(me);
    m.guild = GuildOf(call.state(), *me.user);
    return Ok(m);
}

// Players without a role count as missing. The player's own id gets the full own record, any other
// id the listed form.
Answer GetUserInfo(Call& call, MsgGetUserInfo& m) {
    SavedPlayer* other = call.state().Player(m.userId);
    if (!other || other->user->state == 1) return Refuse("该玩家不存在。");
    m.user = m.userId == call.user().id ? call.MyUser() : Listed(call.state(), *other->user);
    m.heros = LineUp(*other);
    return Ok(m);
}

// Checks run from the player's level through the code's own limits to its earlier uses. Nothing is
// given or marked as used until all of them pass.
Answer UseCode(Call& call, MsgUseCode& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    DBUser& user = *me.user;
    if (m.code.empty()) return Refuse("请输入礼包码");
    int needLevel = state.tables().setup.setup->codeNeedLevel;
    if (user.level < needLevel)
        return Refuse("兑换礼包码需要主公等级达到" + std::to_string(needLevel) + "级");
    const DBCode* code = state.tables().GiftCode(m.code);
    if (!code || !code->itemData) return Refuse("礼包码无效，请检查后重新输入。");
    if (code->state != 1) return Refuse("该礼包码已失效。");
    // A count of 0 or less means no time limit. Otherwise the code opens at createTime and closes
    // exactly enableDay days later: with 3 days from a Monday noon, Thursday noon is already too
    // late. A time that cannot be parsed counts as not yet open.
    if (code->enableDay > 0) {
        auto from = Clock::Parse(code->createTime);
        if (!from || call.Now() < *from) return Refuse("该礼包码尚未开放兑换。");
        if (call.Now() >= *from + code->enableDay * kDayMillis) return Refuse("该礼包码已过期。");
    }
    // A code that names no channel works in all of them.
    if (!code->channel.empty() && code->channel.str() != user.channel.str())
        return Refuse("该礼包码不适用于当前渠道。");
    auto used = [&](const List<int>& ids) {
        return std::find(ids.begin(), ids.end(), code->id) != ids.end();
    };
    if (used(me.usedCodes)) return Refuse("您已经兑换过该礼包码。");
    // With forevery at 1 each player may use the code once; with any other value the first player
    // to redeem it uses it up for the whole server.
    if (code->forevery != 1 && used(state.SpentCodes())) return Refuse("该礼包码已被兑换。");

    const DBProp& prop = *code->itemData;
    // A pack is opened and its contents are given; any other prop is given as a single piece.
    if (prop.kind == static_cast<int>(ItemKind::礼包)) {
        m.items = GiveItems(state, me, prop.packItemsList);
    } else {
        m.items.SetEmpty();
        m.items.push_back(std::make_shared<DropItem>(GiveProp(state, me, prop, 1)));
    }
    // The player's own list is marked for both sorts of code, the server's list only for those
    // that work once.
    me.usedCodes.push_back(code->id);
    if (code->forevery != 1) state.SpentCodes().push_back(code->id);
    m.user = call.MyUser();
    return Ok(m);
}

// A line goes to the players of its channel who are online and have not blocked the speaker; the
// reply brings it back to the speaker, so no push does.
Answer Chat(Call& call, MsgChat& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    const DBUser& user = *me.user;
    // Counted in UTF-16 units, as the client counts before sending.
    std::size_t length = Utf16Length(m.content);
    int maxLength = state.tables().rules.chatMaxLength;
    if (length == 0) return Refuse("请输入聊天内容。");
    if (length > static_cast<std::size_t>(maxLength))
        return Refuse("聊天内容不能大于" + std::to_string(maxLength) + "个字符。");

    std::vector<int> hearers;
    switch (m.kind) {
        case kWorldLine: {
            // The client starts its wait when it sends; half a second covers the way here.
            std::int64_t wait = state.tables().setup.setup->worldChannelChatTime * 1000LL - 500;
            std::int64_t since = call.Now() - me.lastWorldChat;
            // A lastWorldChat of 0 means the player has not spoken yet and need not wait.
            if (me.lastWorldChat > 0 && since < wait) {
                // Adds the half second back and rounds up to whole seconds. With a wait of 10
                // seconds and 3200 ms gone, 6800 ms remain, shown as 7.
                std::int64_t left = (wait + 500 - since + 999) / 1000;
                return Refuse("距离下次世界频道发言还有" + std::to_string(left) + "秒。");
            }
            // Set only for an accepted line, so a line refused for coming too early does not
            // restart the wait.
            me.lastWorldChat = call.Now();
            hearers = call.OnlinePlayers();
            m.targetId = 0;
            break;
        }
        case kGuildLine: {
            if (user.guildId <= 0) return Refuse("您还没有加入联盟。");
            // The speaker is among these players too; the loop that sends the line leaves them
            // out.
            for (int id : call.OnlinePlayers()) {
                const SavedPlayer* other = state.Player(id);
                if (other && other->user->guildId == user.guildId) hearers.push_back(id);
            }
            m.targetId = 0;
            break;
        }
        case kPrivateLine: {
            const SavedPlayer* other = state.Player(m.targetId);
            if (!other || other->user->state == 1) return Refuse("该玩家不存在。");
            if (m.targetId == user.id) return Refuse("不能和自己私聊。");
            // The residents hear private lines wherever they are.
            if (!call.Online(m.targetId) && !IsResident(state, m.targetId)) return Refuse("该玩家不在线。");
            hearers.push_back(m.targetId);
            break;
        }
        // The system line ends up here as well, so a player cannot speak in it.
        default:
            return Refuse("无法在这个频道发言。");
    }

    // The same message is pushed to the hearers and returned, so the token the request carried
    // must be removed before the first push.
    m.token.SetNull();
    // Filled from the server's own record, replacing whatever sender the request held.
    m.sender = Listed(state, user);
    for (int id : hearers) {
        const SavedPlayer* other = state.Player(id);
        // A hearer who blocks the speaker is passed over silently: the speaker still gets the
        // normal reply.
        if (id == user.id || !other || other->user->state == 1 || Blocks(*other->user, user.id)) continue;
        call.Push(id, m);
    }
    return Ok(m);
}

}  // namespace

void AddUserHandlers(Handlers& handlers) {
    // Entering has to work before any player is bound, and creating a role before a role exists;
    // the other handlers keep the default access.
    handlers.Add(Enter, Access::Anyone);
    handlers.Add(CreateUser, Access::Entered);
    handlers.Add(UpdateGuideIndex);
    handlers.Add(CheckNotify);
    handlers.Add(GetMyInfo);
    handlers.Add(GetUserInfo);
    handlers.Add(UseCode);
    handlers.Add(Chat);
}

}  // namespace localserver
