#pragma once
// PageTrial: the three daily trials (rob the merchant for silver, protect the lord for hero
// experience, fight the boss for equipment). Each shows its tries left today over its total, the
// base of the trial tuning plus the VIP bonus, with a red dot while tries remain; a fight button
// starts it. While one start is out, all three buttons are locked, so that two trials cannot
// start together; a refusal (no tries left among them) unlocks them. The page reloads after
// every fight, won or lost. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Forward.h"
#include "records/Types.h"

namespace scripts {

// Tries of one trial: the VIP bonus of `func` (the first entry of the row; 0 without one) plus
// `base`, and what is left of that after `used` (negative when more were used).
struct TrialTries {
    int left{};
    int total{};
};
TrialTries CountTries(int used, int base, const DBVip* vip, int func);

class PageTrial final : public UniPage {
public:
    void GetData();
    void EventEndFight(bool win);

private:
    engine::Node _txt_count1, _hint1, _txt_count2, _hint2, _txt_count3, _hint3, _btnFight1, _btnFight2,
        _btnFight3, _groupInfo;

    void Start() override;
    void Lock(bool locked);
    template <class Msg, class Open>
    void Begin(Open open);
    void ClickBtnFight1();
    void ClickBtnFight2();
    void ClickBtnFight3();
    void ClickBtnBack();

    VELKOR_PAGE(PageTrial, _txt_count1, _hint1, _txt_count2, _hint2, _txt_count3, _hint3, _btnFight1,
                _btnFight2, _btnFight3, _groupInfo, EventEndFight, ClickBtnFight1, ClickBtnFight2,
                ClickBtnFight3, ClickBtnBack);
};

}  // namespace scripts
