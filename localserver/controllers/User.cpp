// Controller "user": entering the game server, creating the role, the tutorial step, and the
// player panels.

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/State.h"
#include "localserver/controllers/Controllers.h"
#include "records/UserMessages.h"

namespace localserver {
namespace {

using namespace scripts;

Answer Enter(Call& call, MsgEnter& m) {
    State& state = call.state();
    SavedAccount* account = state.AccountByToken(m.token);
    if (!account) return Refuse("登录已失效，请重新登录。");

    SavedPlayer* player = state.PlayerOfAccount(account->id);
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
    m.user = OwnUser(user, m.token);
    call.Bind(account->id, user.id, m.token.str());
    return Ok(m);
}

Answer CreateUser(Call& call, MsgCreateUser& m) {
    State& state = call.state();
    const ServerRules& rules = state.tables().rules;
    DBUser& user = call.user();
    if (user.state != 1) return Refuse("角色已经创建，不能再次创建。");
    std::size_t length = CharacterCount(m.nickName);
    if (length < static_cast<std::size_t>(rules.nickNameMinLength))
        return Refuse("角色昵称不能少于" + std::to_string(rules.nickNameMinLength) + "个字符。");
    if (length > static_cast<std::size_t>(rules.nickNameMaxLength))
        return Refuse("角色昵称不能多于" + std::to_string(rules.nickNameMaxLength) + "个字符。");
    if (!NickNameCharacters(m.nickName)) return Refuse("角色昵称只能由数字、英文或中文组成。");
    if (state.PlayerByNickName(m.nickName)) return Refuse("该昵称已被使用，请换一个。");
    if (m.sex != 0 && m.sex != 1) return Refuse("请选择角色性别。");
    if (m.face < m.sex * 3 + 1 || m.face > m.sex * 3 + 3) return Refuse("请选择角色头像。");

    std::string oldName = user.nickName.str();
    user.nickName = m.nickName;
    user.sex = m.sex;
    user.face = m.face;
    user.state = 0;
    user.createTime = call.NowText();
    state.Renamed(call.me(), oldName);
    m.user = call.MyUser();
    return Ok(m);
}

Answer UpdateGuideIndex(Call& call, MsgUpdateGuideIndex& m) {
    if (m.index < 0) return Refuse("引导步骤无效。");
    call.user().guideIndex = m.index;
    return Ok(m);
}

Answer CheckNotify(Call&, MsgCheckNotify& m) {
    m.hintInfo.SetEmpty();
    return Ok(m);
}

Answer GetMyInfo(Call& call, MsgGetMyInfo& m) {
    const DBUser& user = call.user();
    m.round = call.state().tables().rules.noRoundText;
    m.heroCount = 0;
    m.achievementCount = 0;
    m.guild = user.guildData;
    return Ok(m);
}

Answer GetUserInfo(Call& call, MsgGetUserInfo& m) {
    SavedPlayer* other = call.state().Player(m.userId);
    if (!other || other->user->state == 1) return Refuse("该玩家不存在。");
    m.user = m.userId == call.user().id ? call.MyUser() : PublicUser(*other->user);
    m.heros.SetEmpty();
    return Ok(m);
}

}  // namespace

void AddUserHandlers(Handlers& handlers) {
    handlers.Add(Enter, Access::Anyone);
    handlers.Add(CreateUser, Access::Entered);
    handlers.Add(UpdateGuideIndex);
    handlers.Add(CheckNotify);
    handlers.Add(GetMyInfo);
    handlers.Add(GetUserInfo);
}

}  // namespace localserver
