#include "commerce/Commerce.h"

#include "commerce/activity/PageActivity.h"
#include "commerce/gifts/PageDirectGift.h"
#include "commerce/gifts/PageFristPay.h"
#include "commerce/pay/PagePay.h"
#include "commerce/shop/PageShop.h"
#include "commerce/task/PageTask.h"
#include "commerce/vip/PageVip.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/GameUi.h"

namespace scripts {

void RegisterCommerce(GameUi& ui) {
    UniPage::Register<PageActivity>();
    UniPage::Register<PageTask>();
    UniPage::Register<PageShop>();
    UniPage::Register<PagePay>();
    UniPage::Register<PageVip>();
    UniPage::Register<PageFristPay>();
    UniPage::Register<PageDirectGift>();
    // The open offer takes a second push; otherwise a fresh page opens hidden and shows itself.
    ui.openDirectGift = [](const MsgShowDirectGift& offer) {
        if (PageDirectGift* page = UniPage::Show<PageDirectGift>(true)) page->Init(offer);
    };
}

}  // namespace scripts
