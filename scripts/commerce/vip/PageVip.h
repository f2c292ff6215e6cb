#pragma once
// PageVip: the VIP levels ("贵族" N) as pages of a horizontal page view, one per level from 0 in
// order, with the privileges of each, the progress to the next level, and the level reward that a
// reached level may claim once. The arrows step through the levels and carry red dots towards
// unclaimed reached levels. Opened hidden; pops in once the reply is drawn. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageVip final : public UniPage {
public:
    void GetData();
    void OnPageChanged(int page);
    void ShowVipReward(int page);
    // Draws a reply to MsgGetVipInfo; null levels and privileges are left out.
    void DrawInfo(const MsgGetVipInfo& reply);

private:
    engine::Node _txt_info, _progress, _page_view, _item_vip, _item_func, _hint_left, _hint_right, _arrowleft,
        _arrowright, _list_items, _btnGetReward, _btnPay, _dialog;
    engine::Node _list_vip;  // the page view's content
    Refs<DBVip> vips;
    Refs<DBUserAction> userActions;
    int page = 0;
    engine::Node payDialog;  // the top-up page's dialog, hidden while this page stands over it

    void Start() override;
    void Destroyed() override;
    bool Claimed(int vip) const;
    // Sizes the privileges' panel, and the dialog with it, to the rows of the level at page p.
    void FitLevel(int p);
    void ClickArrow(const TouchEvent& e);
    void ClickBtnGetReward();
    void ClickBtnPay();
    void ClickBtnClose();

    VELKOR_PAGE(PageVip, _txt_info, _progress, _page_view, _item_vip, _item_func, _hint_left, _hint_right,
                _arrowleft, _arrowright, _list_items, _btnGetReward, _btnPay, _dialog, ClickArrow,
                ClickBtnGetReward, ClickBtnPay, ClickBtnClose);
};

}  // namespace scripts
