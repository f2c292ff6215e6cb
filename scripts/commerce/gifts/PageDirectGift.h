#pragma once
// PageDirectGift: a timed offer of one pay goods that the server pushes (MsgShowDirectGift),
// shown as a dialog over a background or folded into a small side button with its countdown. The
// player folds and unfolds it; buying goes through the purchase road. The offer goes when its time
// runs out or when a directed-gift goods has been paid (MsgPayed of type 7). A second push while
// it is open shows the new offer on the same page, with the one countdown. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageDirectGift final : public UniPage {
public:
    void Init(const MsgShowDirectGift& offer);
    void OnTimer();

private:
    engine::Node _listItems, _btnBuy, _textTime, _btnLeft, _bg, _dialog;
    Ref<MsgShowDirectGift> result;
    bool freeing = false;

    void Start() override;
    void ClickBtnBuy();
    void ClickBtnLeft();
    void ClickBg();
    void OnPayed(const MsgPayed& payed);

    VELKOR_PAGE(PageDirectGift, _listItems, _btnBuy, _textTime, _btnLeft, _bg, _dialog, ClickBtnBuy,
                ClickBtnLeft, ClickBg, OnPayed);
};

}  // namespace scripts
