#pragma once
// PageFristPay: the first-purchase reward. While the player has paid nothing its button leads to
// the top-up page; once paid, the same button claims the reward, after which the city's
// first-purchase button goes (the hint 首充隐藏). Opened hidden; pops in once the reward is drawn.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageFristPay final : public UniPage {
private:
    engine::Node _list_items, _btnGetReward, _image;

    void Start() override;
    void ClickBtnGetReward();
    void ClickBtnClose();
    void ClickBg();

    VELKOR_PAGE(PageFristPay, _list_items, _btnGetReward, _image, ClickBtnGetReward, ClickBtnClose, ClickBg);
};

}  // namespace scripts
