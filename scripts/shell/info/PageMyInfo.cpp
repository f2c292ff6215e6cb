/*
 * Fills the panel in two passes: what Config already holds is written at once by FillFromMe, and
 * the figures that need the server follow in the MsgGetMyInfo callback, which is also where the
 * dialog is shown. The volume sliders write each change through to the preferences and the audio
 * state, so there is no separate save step. The gift-code and feedback forms are child groups,
 * inactive until their buttons open them through OpenGroup. Both check their input locally before
 * sending, and their fields are emptied only in a success callback.
 */
#include "shell/info/PageMyInfo.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Widgets.h"
#include "framework/assets/UniAudio.h"
#include "framework/net/UniHttp.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/NativeSDK.h"
#include "shell/popups/PageGetItems.h"

namespace scripts {

namespace {

engine::Slider* SliderOf(engine::Node node) {
    return node.Get<engine::Slider>();
}

}  // namespace

void PageMyInfo::Start() {
    // OpenGroup only activates and scales a group, so both are brought to the origin here,
    // wherever the template keeps them.
    for (engine::Node group : {_groupCode, _groupFeedBack}) {
        UniTransform::SetActive(group, false);
        UniTransform::SetPosition(group, {0, 0, 0});
    }
    if (engine::Slider* music = SliderOf(_music_volume)) {
        // The stored volume goes in before the handler is attached, so opening the panel does not
        // run OnMusicVolumeChanged and write preferences the player never touched. The sound
        // slider below keeps the same order.
        music->SetValue(UniAudio::music_volume(), false);
        music->onValueChanged = [this](float) { OnMusicVolumeChanged(); };
    }
    if (engine::Slider* sound = SliderOf(_sound_volume)) {
        sound->SetValue(UniAudio::sound_volume(), false);
        sound->onValueChanged = [this](float) { OnSoundVolumeChanged(); };
    }
    FillFromMe();
    Request(MsgGetMyInfo{}, [this](const MsgGetMyInfo& reply) {
        const Ref<DBUser>& me = Config::Get().me;
        UniTransform::SetText(_round, reply.round.str());
        // The stored tower level counts from zero and the label from one: towerLevel 4 reads
        // "第5层". Without a user it reads "第1层".
        UniTransform::SetText(_tower, fmt::format("第{}层", (me ? me->towerLevel : 0) + 1));
        UniTransform::SetText(_heroCount, fmt::format("{}个", reply.heroCount));
        UniTransform::SetText(_achievement, fmt::format("{}个", reply.achievementCount));
        UniTransform::SetText(_rank, fmt::format("第{}名", me ? me->pvpRank : 0));
        UniTransform::SetText(_guild, reply.guild ? reply.guild->name.str() : std::string("未加入"));
        Show(_dialog);
    });
}

// Writes only what Config holds and leaves the labels untouched when there is no user. Start calls
// it before the request, so these values are in place when the dialog appears.
void PageMyInfo::FillFromMe() {
    const Ref<DBUser>& me = Config::Get().me;
    if (!me) return;
    UniTransform::SetImage(_face, fmt::format("imgs/face/face{}", me->face));
    UniTransform::SetText(_name, me->nickName.str());
    UniTransform::SetText(_level, std::to_string(me->level));
    UniTransform::SetText(_power, std::to_string(me->fightPower));
    UniTransform::SetText(_id, std::to_string(me->id));
    const Ref<DBServer>& server = Config::Get().server;
    UniTransform::SetText(_server, server ? server->name.str() : std::string());
    UniTransform::SetText(_exp, fmt::format("{}/{}", me->exp, me->nextLevelExp));
    // A next-level need of zero gives an empty bar instead of a division by zero.
    float part =
        me->nextLevelExp > 0 ? static_cast<float>(me->exp) / static_cast<float>(me->nextLevelExp) : 0.f;
    // With 50 of 200 experience the bar is 0.25 * 190 = 47.5 wide. With 300 of 200 the share of
    // 1.5 is clamped to 1, so the bar stops at 190 while the text still reads "300/200".
    UniTransform::SetUIWidth(_progressExp, std::clamp(part, 0.f, 1.f) * kExpWidth);
    UniTransform::SetImgText(_txtVip, "imgs/common/VIPNumber", me->vip);
}

// The value goes to three places: the preferences, the value Start reads back when the panel opens
// again, and the music itself through SetMusicVolume. Without preferences the last two still
// happen, so the change holds for the running session.
void PageMyInfo::OnMusicVolumeChanged() {
    engine::Slider* slider = SliderOf(_music_volume);
    if (!slider) return;
    float value = slider->Value();
    if (engine::Preferences* prefs = UniAudioState::Current().GetPreferences()) {
        prefs->SetFloat(UniAudio::kMusicVolume, value);
        prefs->SetInt(UniAudio::kVolumeSet, 1);
    }
    UniAudio::music_volume() = value;
    UniAudio::SetMusicVolume(value);
}

// Works like the music handler, except that only the stored value changes and no set call follows.
void PageMyInfo::OnSoundVolumeChanged() {
    engine::Slider* slider = SliderOf(_sound_volume);
    if (!slider) return;
    float value = slider->Value();
    if (engine::Preferences* prefs = UniAudioState::Current().GetPreferences()) {
        prefs->SetFloat(UniAudio::kSoundVolume, value);
        prefs->SetInt(UniAudio::kVolumeSet, 1);
    }
    UniAudio::sound_volume() = value;
}

void PageMyInfo::ClickBtnClose() {
    Free(0.3f);
}

void PageMyInfo::ClickBtnCopyID() {
    const Ref<DBUser>& me = Config::Get().me;
    if (!me) return;
    engine::Input::SetClipboard(std::to_string(me->id));
    Manager::Toast("您的帐号已复制到剪贴板。");
}

// An empty code is turned away first, then a level that is too low, and only then is a request
// sent. With a need of 10, level 9 gets the toast and level 10 passes.
void PageMyInfo::ClickBtnUse() {
    std::string code = UniTransform::GetText(_inputCode);
    if (code.empty()) return Manager::Toast("请输入礼包码");
    Config& config = Config::Get();
    // Without a setup record the need is 0, so the level does not hold the player back; a missing
    // user is still refused by the next test.
    int need = config.setup ? config.setup->codeNeedLevel : 0;
    if (!config.me || config.me->level < need)
        return Manager::Toast(fmt::format("兑换礼包码需要主公等级达到{}级", need));
    Request(MsgUseCode{.code = code},
            [this](const MsgUseCode& reply) {
                Manager::UpdateMyInfo(reply.user);
                if (PageGetItems* items = PageGetItems::Open()) items->Init(reply.items);
                UniTransform::SetText(_inputCode, "");
                UniTransform::Hide(_groupCode);
            },
            {.lock = _btnUse});
}

// Only the title is required; the content may be empty. The user id is sent as 0 when there is no
// user.
void PageMyInfo::ClickBtnSubmitFeedBack() {
    std::string title = UniTransform::GetText(_inputFeedBackTitle);
    if (title.empty()) return Manager::Toast("请输入反馈标题");
    Config& config = Config::Get();
    MsgFeedBack feedback{.userId = config.me ? config.me->id : 0,
                         .title = title,
                         .content = UniTransform::GetText(_inputFeedBack)};
    UniTransform::Lock(_btnSubmitFeedBack);
    // Thanked, emptied and closed only once the central server has taken it; a failed post has
    // already told the player, and what was written stays for another try.
    UniHttp::Post(config.centerServerUrl + "app/FeedBack", ToJson(feedback), Owner(GetNode()),
                  [this](const std::string&) {
                      UniTransform::UnLock(_btnSubmitFeedBack);
                      Manager::Toast("感谢您的宝贵意见和反馈，我们会尽快安排处理。");
                      UniTransform::SetText(_inputFeedBackTitle, "");
                      UniTransform::SetText(_inputFeedBack, "");
                      UniTransform::Hide(_groupFeedBack);
                  });
    // A failed post does not call back: the button is free again at once.
    After(0.5f, [this] { UniTransform::UnLock(_btnSubmitFeedBack); });
}

void PageMyInfo::ClickBtnLogout() {
    // The callback captures nothing from the page, so it does not depend on the panel still being
    // there when the player confirms.
    Manager::ShowConfirm("确定要注销当前账户回到登录界面吗?", [] {
        NativeSDK::Logout();
        Manager::Logout();
    });
}

// Only the child named "dialog" is scaled up; the rest of the group is not part of that animation.
void PageMyInfo::OpenGroup(engine::Node group) {
    UniTransform::Show(group);
    UniTransform::ShowScale(group.FindChild("dialog"), 0.3f);
}

void PageMyInfo::ClickBtnCode() {
    OpenGroup(_groupCode);
}

// Hiding does not clear the input, so a code typed but not redeemed is still there when the group
// is opened again.
void PageMyInfo::ClickBtnCloseCode() {
    UniTransform::Hide(_groupCode);
}

void PageMyInfo::ClickBtnFeedBack() {
    OpenGroup(_groupFeedBack);
}

void PageMyInfo::ClickBtnCloseFeedBack() {
    UniTransform::Hide(_groupFeedBack);
}

}  // namespace scripts
