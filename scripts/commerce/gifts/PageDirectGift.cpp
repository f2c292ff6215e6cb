/*
 * Shows one pushed offer and counts it down on the client. Init stores a copy of the offer and
 * draws it, and a timer started in Start takes a second off that copy on each tick and rewrites
 * both countdown texts. Expiry and payment both close the page through the freeing flag, so
 * whichever comes first wins.
 */
#include "commerce/gifts/PageDirectGift.h"

#include "commerce/CommerceUi.h"
#include "framework/UniHelper.h"
#include "records/Enums.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

void PageDirectGift::Init(const MsgShowDirectGift& offer) {
    result = std::make_shared<MsgShowDirectGift>(offer);
    const Ref<DBPayGoods> goods = offer.gift ? offer.gift->goodsData : nullptr;
    ShowItems(_listItems, goods ? goods->itemList : Refs<DBItem>{});
    SetTextAt(_btnBuy, "txt", "￥" + std::to_string(goods ? goods->price : 0));
    if (offer.showDialog) {
        Show(_dialog);
    } else {
        Show();
    }
    UniTransform::SetActive(_bg, offer.showDialog);
    UniTransform::SetActive(_dialog, offer.showDialog);
    UniTransform::SetActive(_btnLeft, !offer.showDialog);
    // Called at once so the countdown texts are filled before the next tick; this also takes the
    // first second off.
    OnTimer();
    UniTransform::BringToFront(GetNode());
}

void PageDirectGift::Start() {
    Every(1.0f, [this] { OnTimer(); });
}

void PageDirectGift::OnTimer() {
    // The timer may tick before Init has stored an offer.
    if (!result) return;
    result->lessTime -= 1;
    // Ticks can go on during the 0.3 seconds of closing, and the flag keeps them from freeing the
    // page again.
    if (result->lessTime <= 0 && !freeing) {
        freeing = true;
        Free(0.3f);
    }
    std::string left = UniHelper::FormatTimeAfter(std::max(0, result->lessTime));
    UniTransform::SetText(_textTime, left + "礼包消失");
    SetTextAt(_btnLeft, "text", left + "消失");
}

void PageDirectGift::ClickBg() {
    UniTransform::SetActive(_bg, false);
    UniTransform::SetActive(_dialog, false);
    UniTransform::Show(_btnLeft);
}

void PageDirectGift::ClickBtnLeft() {
    UniTransform::Hide(_btnLeft);
    UniTransform::SetActive(_bg, true);
    UniTransform::SetActive(_dialog, true);
    Show(_dialog);
    UniTransform::BringToFront(GetNode());
}

void PageDirectGift::ClickBtnBuy() {
    if (result && result->gift) GameSocket::Pay(result->gift->goodsId);
}

void PageDirectGift::OnPayed(const MsgPayed& payed) {
    if (payed.goods && payed.goods->type == static_cast<int>(PayGoodsType::定向礼包) && !freeing) {
        freeing = true;
        Free(0.3f);
    }
}

}  // namespace scripts
