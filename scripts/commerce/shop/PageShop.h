#pragma once
// PageShop: the shops of the game's own currencies, one tab per shop kind (0 general, 1 honour,
// 2 alliance, 3 second general, 4 hero soul), each a two-wide grid of goods with its price, its
// period limit and its level note, and a purchase dialog with a quantity. The server decides;
// every purchase reloads the page. Opened hidden, optionally on a tab (ShowKind) before it starts.

#include <array>
#include <cstdint>
#include <string>

#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"

namespace scripts {

class PageShop final : public UniPage {
public:
    void ShowKind(int kind) { shopKind = kind; }
    void GetData();

    // The largest quantity the dialog allows for `goods`: the balance of its currency divided by
    // its price (the full 64-bit balance), held to what is left of its limit, and at least 1.
    // Real money (moneyKind 4) and unknown kinds afford nothing, so the result is 1.
    static int MaxCount(const DBShopGoods& goods, std::int64_t balance, int bought);
    static int GetGoodsQuality(const DBShopGoods& goods);
    static int GetGoodsKind(const DBShopGoods& goods);
    static std::string GetGoodsDesc(const DBShopGoods& goods);
    // "今日可购买3次 (限贵族2)" and the like.
    static std::string LimitText(const DBShopGoods& goods, int shopKind, int bought);

private:
    engine::Node _group_tabs, _tab0, _tab1, _tab2, _tab3, _tab4, _imgPlate, _list_goods, _item_goods,
        _group_money, _txtMoney, _group_diamond, _txtDiamond, _group_honor, _txt_honor, _group_guild_point,
        _txt_guild_point, _group_soul, _txt_soul, _btnAddMoney, _btnAddDiamond, _group_buy, _btnMin, _btnSub1,
        _btnAdd1, _btnSub10, _btnAdd10, _btnMax;
    Refs<DBShop> shops;
    Refs<DBUserGoods> userGoods;
    Refs<DBUserProp> userProps;
    int shopKind = 0;
    int buyCount = 1;
    Ref<DBShopGoods> buyGoods;
    int honor = 0, guildPoint = 0, soul = 0;

    void Start() override;
    void DrawInfo(const MsgGetShopInfo& reply);
    void ApplyTab(int kind);
    void ShowGoods();
    void ShowDialog();
    int GetMaxCount() const;
    int Bought(int goodsId) const;
    std::string HaveText(const DBShopGoods& goods) const;
    std::int64_t Balance(int moneyKind) const;
    void WriteCount();
    void ClickTab(const TouchEvent& e);
    void ClickBtnAdd(const TouchEvent& e);
    void ClickBtnSub(const TouchEvent& e);
    void ClickBtnMax();
    void ClickBtnMin();
    void ClickBtnOK();
    void ClickBtnCancel();
    void ClickBtnClose();
    void ClickBtnAddMoney();
    void ClickBtnAddDiamond();
    void ClickBtnBack();
    void EventUpdateMyInfo();

    VELKOR_PAGE(PageShop, _group_tabs, _tab0, _tab1, _tab2, _tab3, _tab4, _imgPlate, _list_goods, _item_goods,
                _group_money, _txtMoney, _group_diamond, _txtDiamond, _group_honor, _txt_honor,
                _group_guild_point, _txt_guild_point, _group_soul, _txt_soul, _btnAddMoney, _btnAddDiamond,
                _group_buy, _btnMin, _btnSub1, _btnAdd1, _btnSub10, _btnAdd10, _btnMax, ClickTab, ClickBtnAdd,
                ClickBtnSub, ClickBtnMax, ClickBtnMin, ClickBtnOK, ClickBtnCancel, ClickBtnClose,
                ClickBtnAddMoney, ClickBtnAddDiamond, ClickBtnBack, EventUpdateMyInfo);
};

}  // namespace scripts
