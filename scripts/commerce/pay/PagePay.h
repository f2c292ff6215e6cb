#pragma once
// PagePay: the top-up page. Three tabs of pay goods (元宝 packs; the month, season and lifetime
// cards; gift packs), the progress towards the next VIP level with its rewards, and a buy button
// per goods that starts the purchase road (GameSocket::Pay). Nothing is shown as bought before the
// server's MsgPayed push, on which the page reloads. Opened hidden; shows itself with its first
// reply. Main thread only.

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PagePay final : public UniPage {
public:
    // Which tab shows a goods type: 0 元宝, 1 the three cards, 2 gift packs; -1 none.
    static int TabOf(int type);

    void GetData();

private:
    engine::Node _group_diamond, _txtDiamond, _txtVip, _txtMoney, _txtInfo, _progress, _txtProgress,
        _listRewards, _btnTab0, _btnTab1, _btnTab2, _btnVip, _list_goods, _item_goods;
    int tabIndex = 0;
    Refs<DBPayGoods> goods;
    Refs<DBUserAction> userActions;
    Ref<DBUserActivity> info;

    void Start() override;
    void DrawInfo(const MsgGetPayInfo& reply);
    void ShowGoods();
    // Pads the goods row so that a short one stands in the middle of its window.
    void CenterGoods();
    void BuyGoods(const Ref<DBPayGoods>& goods);
    void ClickBtnTab(const TouchEvent& e);
    void ClickBtnVip();
    void ClickBtnBack();
    void OnPayed(const MsgPayed& payed);

    VELKOR_PAGE(PagePay, _group_diamond, _txtDiamond, _txtVip, _txtMoney, _txtInfo, _progress, _txtProgress,
                _listRewards, _btnTab0, _btnTab1, _btnTab2, _btnVip, _list_goods, _item_goods, ClickBtnTab,
                ClickBtnVip, ClickBtnBack, OnPayed);
};

}  // namespace scripts
