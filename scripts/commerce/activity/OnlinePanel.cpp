// The online-time rewards ("Online"). A reward is claimed once its id is listed, claimable while
// its time is within the player's online time, and locked only above it; the page's tick counts
// down to the first locked, unclaimed one and reloads when it is reached.

#include <fmt/format.h>

#include <algorithm>

#include "commerce/activity/PageActivity.h"
#include "framework/UniHelper.h"

namespace scripts {
namespace {

// Draws the rows and also feeds the page's countdown: Draw sets onlineLessTime and
// haveOnlineReward, which PageActivity::OnTimer reads on each tick.
class OnlinePanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivityOnLineInfo{},
                     [&page](const MsgGetActivityOnLineInfo& reply) { Draw(page, reply); });
    }

private:
    static void Draw(PageActivity& page, const MsgGetActivityOnLineInfo& reply) {
        engine::Node panel = page.Panel("Online");
        engine::Node list = At(panel, "list");
        UniTransform::ClearChildren(list);
        // Parsed once here and shared by the row loop and the size comparison below.
        std::vector<int> claimed = UniHelper::GetIntList(page.activityInfo->在线奖励信息.str());
        auto isClaimed = [&](int id) {
            return std::find(claimed.begin(), claimed.end(), id) != claimed.end();
        };
        // Cleared first because the loop takes 0 to mean that no waiting reward has been found
        // yet.
        page.onlineLessTime = 0;
        // True while some reward is still locked, or while fewer ids are claimed than there are
        // rewards. When it is false, OnTimer writes that today's rewards are all taken.
        page.haveOnlineReward = std::any_of(reply.rewards.begin(), reply.rewards.end(),
                                            [&](const auto& r) { return r && r->time > reply.onlineTime; }) ||
                                claimed.size() < reply.rewards.size();
        for (const auto& r : reply.rewards) {
            if (!r) continue;
            bool taken = isClaimed(r->id);
            bool locked = r->time > reply.onlineTime;
            // Takes the first match in the order of the reply, so that order decides which reward
            // is counted down to. With times 300, 600 and 1200, an online time of 450 and nothing
            // claimed, the result is 600 - 450 = 150.
            if (!taken && locked && page.onlineLessTime == 0)
                page.onlineLessTime = r->time - reply.onlineTime;
            engine::Node row = AddRow(list, At(panel, "item"));
            Ref<DBItem> first = r->itemList.empty() ? nullptr : r->itemList[0];
            // A borrowed pointer into first, which keeps the record alive for this pass of the
            // loop.
            const DBProp* prop = first && first->propData ? first->propData.get() : nullptr;
            if (prop) {
                // Clamping keeps the picture name between item_box0 and item_box4 whatever quality
                // the record holds.
                UniTransform::SetImage(
                    row, "imgs/common/item_box" + std::to_string(std::clamp(prop->quality, 0, 4)));
                SetImageAt(row, "img", "imgs/" + prop->img.str());
                SetActiveAt(row, "piece", prop->piece == 1);
            }
            SetTextAt(row, "count", first ? std::to_string(first->minCount) : "");
            SetTextAt(row, "timeRow/time", r->name.str());
            SetActiveAt(row, "geted", taken);
            SetActiveAt(row, "timeRow/locked", locked);
            SetActiveAt(row, "selected", !taken && !locked);
            UniTransform::SetData(row, r);
            const int id = r->id;
            // A click claims only when the reward is both reached and untaken; in the other cases
            // it shows the hint for the first item.
            if (!taken && !locked) {
                UniTransform::AddClick(row, [&page, id](const TouchEvent&) {
                    page.Claim(MsgGetActivityOnLineReward{.id = id});
                });
            } else {
                UniTransform::AddClick(row, [first](const TouchEvent& e) { ShowItemHint(first, e); });
            }
        }
        // Writes the countdown text now instead of up to a second later. It has to come after the
        // loop, which sets the fields it reads.
        page.OnTimer();
        page.ShowActivityPanel(panel);
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeOnlinePanel() {
    return std::make_unique<OnlinePanel>();
}

}  // namespace scripts
