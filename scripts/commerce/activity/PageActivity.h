#pragma once
// PageActivity: the activities page. On the left the running activities in two folding groups
// ("新服助力" kind 0, "福利活动" kind 1); on the right the panel of the chosen activity, picked by
// its module. The frame owns the list, the player's DBUserActivity, the one-second countdown and
// the reload on MsgPayed; each panel is one small type (ActivityPanel.h) that asks for its info,
// fills its node and hands it back through ShowActivityPanel. Every claim ends in Claim: the
// reward road, then a reload. Opened hidden; shows itself with its first list. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "commerce/CommerceUi.h"
#include "commerce/activity/ActivityPanel.h"
#include "framework/ui/PageClass.h"
#include "framework/ui/UniPage.h"
#include "records/Records.h"
#include "shell/Config.h"

namespace scripts {

class PageActivity final : public UniPage {
public:
    PageActivity();
    ~PageActivity() override;

    void GetData();
    void ShowActivity(const Ref<DBActivity>& data);
    // Shows `panel` at the centre and hides every other panel node.
    void ShowActivityPanel(engine::Node panel);
    void OnTimer();

    // The shared end of every claim of every panel: the player record and the reward pop-up, then
    // a reload. With `quiet`, the record becomes current without the level-up and power pop-ups.
    template <class M>
    void Claim(const M& message, bool quiet = false) {
        Request(message, [this, quiet](const M& reply) {
            Refs<DropItem> items;
            if constexpr (requires { reply.item; }) {
                if (reply.item) items.push_back(reply.item);
            } else {
                items = reply.items;
            }
            if (quiet && reply.user) Config::Get().me = reply.user;
            ShowRewards(reply.user, items);
            GetData();
        });
    }

    // What the panels read and write.
    engine::Node Panel(std::string_view module) const { return _groupActivity.FindChild(module); }
    engine::Node fundReward() const { return _fund_reward; }
    Refs<DBActivity> activitys;
    Ref<DBUserActivity> activityInfo;
    Ref<DBActivity> currActivity;
    int onlineLessTime = 0;
    bool haveOnlineReward = false;
    int giftTabIndex = 0;
    int taskDay = 0;
    int sevenDay = 0;

private:
    engine::Node _groupActivity, _listTitle, _itemTitle, _fund_reward;
    std::map<std::string, std::unique_ptr<ActivityPanel>, std::less<>> panels;

    void Start() override;
    void DrawList(const MsgGetActivityInfo& reply);
    void AddHeader(const char* title, int kind);
    void CreateMenu(const Ref<DBActivity>& data);
    void ShowMenu(const TouchEvent& e, int kind);
    void ClickBtnBack();
    void OnPayed(const MsgPayed& payed);

    VELKOR_PAGE(PageActivity, _groupActivity, _listTitle, _itemTitle, _fund_reward, ClickBtnBack, OnPayed);
};

}  // namespace scripts
