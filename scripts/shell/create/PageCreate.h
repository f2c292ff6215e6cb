#pragma once
// PageCreate: role creation for an account without a role. The player picks a sex, one of three
// faces of that sex and a nickname (typed or rolled from the name lists); the server creates the
// role, the native side hears of it, and the opening slideshow follows.
//
// Faces 1-3 are female and 4-6 male: the face is always sex * 3 + slot. The page opens with a
// random sex, a random face of it and a random nickname.

#include "engine/core/Node.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"

namespace scripts {

class PageCreate final : public UniPage {
public:
    int sex = 1;   // 1 male, 0 female
    int face = 1;  // 1-6

    void SelectSex(int sex, bool anima);
    void SelectFace();

    void ClickMale();
    void ClickFemale();
    void ClickFace(const TouchEvent& e);
    void ClickBtnDice();
    void ClickBtnCreate();

    // The typed nickname, as the field holds it.
    std::string NickName() const;

protected:
    void Start() override;

private:
    engine::Node _role, _male, _female, _face1, _face2, _face3, _btn_dice, _inputNickName;
    void RollName();
    engine::Node Slot(int i) const;

    VELKOR_PAGE(PageCreate, _role, _male, _female, _face1, _face2, _face3, _btn_dice, _inputNickName,
                ClickMale, ClickFemale, ClickFace, ClickBtnDice, ClickBtnCreate);
};

}  // namespace scripts
