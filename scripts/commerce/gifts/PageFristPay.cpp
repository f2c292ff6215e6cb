/*
 * Draws the reward and steers a single button by whether the local user has paid. That test is
 * made afresh at the draw and again at the tap, so the tap follows the user's current state, not
 * the picture drawn earlier.
 */
#include "commerce/gifts/PageFristPay.h"

#include "commerce/CommerceUi.h"
#include "shell/Config.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

namespace {

bool Payed() {
    // Without a loaded user the player counts as not having paid.
    const Ref<DBUser>& me = Config::Get().me;
    return me && me->payedMoney != 0;
}

}  // namespace

void PageFristPay::Start() {
    Request(MsgGetFristPayInfo{}, [this](const MsgGetFristPayInfo& reply) {
        if (reply.reward) ShowItems(_list_items, reply.reward->itemList);
        UniTransform::SetImage(_btnGetReward, resPath() + (Payed() ? "btn_get" : "btn_pay"));
        Show(_image);
    });
}

void PageFristPay::ClickBtnGetReward() {
    if (!Payed()) {
        UniPage::Show("PagePay", true);
        Free(0.3f);
        return;
    }
    Request(MsgGetFristPayReward{},
            [this](const MsgGetFristPayReward& reply) {
                ReplaceMe(reply.user, reply.items);
                // Sent only once the claim has been answered.
                GameSocket::CheckHint(HintType::首充隐藏);
                Free(0.3f);
            },
            {.lock = _btnGetReward});
}

void PageFristPay::ClickBtnClose() {
    Free(0.3f);
}

void PageFristPay::ClickBg() {
    GameSocket::CheckHint(HintType::首充隐藏);
    Free(0.3f);
}

}  // namespace scripts
