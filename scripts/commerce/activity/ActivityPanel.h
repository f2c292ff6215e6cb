#pragma once
// One panel of the activities page: the type that serves one module. Open sends the panel's info
// request; its reply fills the panel node (PageActivity::Panel(module)) from the reply and the
// page's activityInfo, and ends with PageActivity::ShowActivityPanel. MakePanels gives one panel
// per module of the thirteen: "Seven", "Sign", "Fund", "Pay", "Use", "Online", "SellGift", "DayPay",
// "Card", "HeroGift1", "HeroGift2", "Task" and "Gift".

#include <map>
#include <memory>
#include <string>

namespace scripts {

class PageActivity;

class ActivityPanel {
public:
    virtual ~ActivityPanel() = default;
    virtual void Open(PageActivity& page) = 0;
};

std::map<std::string, std::unique_ptr<ActivityPanel>, std::less<>> MakePanels();

// The panels, one factory each (a file each).
std::unique_ptr<ActivityPanel> MakeSignPanel();
std::unique_ptr<ActivityPanel> MakeSevenPanel();
std::unique_ptr<ActivityPanel> MakeFundPanel();
std::unique_ptr<ActivityPanel> MakePayLadder();
std::unique_ptr<ActivityPanel> MakeUseLadder();
std::unique_ptr<ActivityPanel> MakeOnlinePanel();
std::unique_ptr<ActivityPanel> MakeSellGiftPanel();
std::unique_ptr<ActivityPanel> MakeHeroGift1Panel();
std::unique_ptr<ActivityPanel> MakeHeroGift2Panel();
std::unique_ptr<ActivityPanel> MakeCardPanel();
std::unique_ptr<ActivityPanel> MakeDayPayPanel();
std::unique_ptr<ActivityPanel> MakeGiftPanel();
std::unique_ptr<ActivityPanel> MakeTaskPanel();

}  // namespace scripts
