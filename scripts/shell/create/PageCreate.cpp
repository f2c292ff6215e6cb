#include "shell/create/PageCreate.h"

#include "engine/tween/Ease.h"
#include "framework/UniHelper.h"
#include "framework/ui/UniTransform.h"
#include "framework/ui/UniTween.h"
#include "records/Records.h"
#include "shell/Config.h"
#include "shell/NativeSDK.h"
#include "shell/create/NameLists.h"
#include "shell/create/PageBeginStory.h"
#include "shell/login/LoginServices.h"

namespace scripts {

void PageCreate::Start() {
    sex = UniHelper::Random(2, 0);
    face = sex * 3 + 1 + UniHelper::Random(3, 0);
    SelectFace();
    SelectSex(sex, false);
    RollName();
}

engine::Node PageCreate::Slot(int i) const {
    return i == 1 ? _face1 : i == 2 ? _face2 : _face3;
}

void PageCreate::SelectSex(int newSex, bool anima) {
    sex = newSex;
    face = sex * 3 + 1 + UniHelper::Random(3, 0);
    UniTransform::SetImage(_male, resPath() + (sex == 1 ? "btn_male" : "btn_male_gray"));
    UniTransform::SetImage(_female, resPath() + (sex == 0 ? "btn_female" : "btn_female_gray"));
    std::string portrait = resPath() + (sex == 1 ? "male" : "female");
    if (!anima) {
        UniTransform::SetImage(_role, portrait);
    } else {
        UniTransform::CreateTween(_role)->Fade(0, 0.3f);
        UniTransform::CreateTween(_role)
            ->MoveX(-400, 0.3f)
            .SetEase(engine::Ease::InBack)
            .OnComplete([this, portrait] {
                UniTransform::SetImage(_role, portrait);
                UniTransform::CreateTween(_role)->Fade(1, 0.3f);
                UniTransform::CreateTween(_role)->MoveX(-75, 0.3f).SetEase(engine::Ease::OutBack);
            });
    }
    for (int i = 1; i <= 3; ++i)
        UniTransform::SetImage(Slot(i).FindChild("Image"), "imgs/face/face" + std::to_string(sex * 3 + i));
    SelectFace();
    RollName();
}

void PageCreate::SelectFace() {
    for (int i = 1; i <= 3; ++i) UniTransform::SetActive(Slot(i).FindChild("selected"), face == sex * 3 + i);
}

void PageCreate::RollName() {
    UniTransform::SetText(_inputNickName, NameLists::Get().Roll(sex));
}

void PageCreate::ClickMale() {
    if (sex != 1) SelectSex(1, true);
}

void PageCreate::ClickFemale() {
    if (sex != 0) SelectSex(0, true);
}

void PageCreate::ClickFace(const TouchEvent& e) {
    face = e.Index() + sex * 3;
    SelectFace();
}

void PageCreate::ClickBtnDice() {
    RollName();
}

std::string PageCreate::NickName() const {
    return UniTransform::GetText(_inputNickName);
}

void PageCreate::ClickBtnCreate() {
    std::string name = NickName();
    if (std::string why = CheckNickName(name); !why.empty()) {
        LoginServices::Toast(why);
        return;
    }
    MsgCreateUser msg;
    msg.sex = sex;
    msg.face = face;
    msg.nickName = name;
    Request(msg, [this](const MsgCreateUser& reply) {
        Config::Get().me = reply.user;
        NativeSDK::CreateRole();
        UniPage::Show<PageBeginStory>(true);
        Free(0.3f, 1);
    });
}

}  // namespace scripts
