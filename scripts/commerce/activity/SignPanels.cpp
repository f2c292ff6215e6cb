// The monthly sign-in ("Sign") and the seven-day login reward ("Seven").

#include <fmt/format.h>

#include <algorithm>

#include "commerce/activity/PageActivity.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widgets.h"
#include "framework/UniHelper.h"
#include "shell/Manager.h"

namespace scripts {
namespace {

// The cell of a sign row, with its VIP double mark.
void SetSignItem(engine::Node row, const DBRewardSign& sign) {
    // Only the first item of a reward is drawn in the cell; an empty list passes a null item on to
    // ShowItem.
    Ref<DBItem> first = sign.itemList.empty() ? nullptr : sign.itemList[0];
    SetActiveAt(row, "double", sign.vipDouble > 0);
    if (sign.vipDouble > 0) SetTextAt(row, "double/text", fmt::format("贵族{}双倍", sign.vipDouble));
    ShowItem(At(row, "cell"), first);
}

// The day's tray is as wide as its rewards with a margin, from a floor that holds the title up
// to the width of the whole row, so that a day of two rewards does not lie in a wide empty band.
void FitTray(engine::Node tray, engine::Node row) {
    // Three cells of 100 with a spacing of 10 make 320, and the two margins bring the tray to 500.
    // Two such cells give 210 + 180 = 390, which the floor lifts to 440. std::clamp needs its
    // floor not above its ceiling, so the row has to be at least 380 wide.
    constexpr float kMargin = 90.f, kFloor = 440.f;
    auto* box = row.Get<engine::BoxLayout>();
    const auto count = static_cast<float>(row.ChildCount());
    float width = 0.f;
    for (engine::Node cell : row.Children()) width += cell.Size().x;
    // Spacing lies between cells only, hence one gap fewer than cells, and none for a single cell.
    if (box && count > 1) width += (count - 1) * box->spacing;
    UniTransform::SetUIWidth(tray, std::clamp(width + 2 * kMargin, kFloor, row.Size().x + 60.f));
}

// The day of the month of a date text, 0 when it is none.
int DayOfMonth(const std::string& date) {
    // The day is read from the ninth and tenth characters, so a text shaped "yyyy-mm-07" gives 7
    // and whatever follows is ignored.
    if (date.size() < 10) return 0;
    try {
        // std::stoi throws when the two characters do not start a number; the catch turns that
        // into 0.
        return std::stoi(date.substr(8, 2));
    } catch (...) {
        return 0;
    }
}

// Holds no state of its own: each Open asks for the sign-in info again and Draw rebuilds the panel
// from it. The reply brings the rewards and the day numbers, while what the player has signed and
// claimed is read from page.activityInfo.
class SignPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetSignInfo{}, [&page](const MsgGetSignInfo& reply) { Draw(page, reply); });
    }

private:
    static void Draw(PageActivity& page, const MsgGetSignInfo& reply) {
        engine::Node panel = page.Panel("Sign");
        engine::Node list = At(panel, "scrollView/content/list");
        // Draw adds a row per day, so without clearing first a second draw would append the month
        // again.
        UniTransform::ClearChildren(list);
        std::vector<std::string> dates = UniHelper::GetStringList(page.activityInfo->签到信息.str());
        std::vector<int> cumulative = UniHelper::GetIntList(page.activityInfo->累计签到信息.str());
        // Compares the day of the month alone, so the list has to hold the dates of a single
        // month.
        auto isSigned = [&](int day) {
            return std::any_of(dates.begin(), dates.end(),
                               [&](const auto& d) { return DayOfMonth(d) == day; });
        };
        std::string res = page.resPath();
        for (const auto& sign : reply.signs) {
            // The reply mixes two sorts of reward: addSign 0 is a daily row, drawn here, and
            // addSign 1 a cumulative one, left to the loop below. With a maxDay of 30 the row of
            // day 31 is dropped.
            if (!sign || sign->addSign != 0 || sign->day > reply.maxDay) continue;
            engine::Node row = AddRow(list, At(panel, "item"));
            bool done = isSigned(sign->day);
            bool today = sign->day == reply.today;
            SetActiveAt(row, "item/geted", done);
            // Locks both the days to come and the missed ones. With today at 10, day 11 is locked,
            // day 9 is locked unless signed, and day 10 never is.
            SetActiveAt(row, "btn/row/locked", sign->day > reply.today || (sign->day < reply.today && !done));
            SetActiveAt(row, "item/selected", today);
            SetTextAt(row, "btn/row/text",
                      today ? (done ? "已签到" : "签到") : fmt::format("{}日", sign->day));
            SetImageAt(row, "btn", res + (today ? "btn_sign_today" : "btn_sign_day"));
            Ref<DBItem> first = sign->itemList.empty() ? nullptr : sign->itemList[0];
            engine::Node item = At(row, "item");
            UniTransform::SetData(item, first);
            SetSignItem(item, *sign);
            UniTransform::AddClick(item, [first](const TouchEvent& e) { ShowItemHint(first, e); });
            // Only today's unsigned row gets a claim handler, which is why MsgSign can go out
            // without naming a day.
            if (today && !done)
                UniTransform::AddClick(At(row, "btn"), [&page](const TouchEvent&) { page.Claim(MsgSign{}); });
        }
        int n = static_cast<int>(dates.size());
        // Counts the cumulative rewards in the order of the reply; the number picks the fixed
        // nodes item1, lock1, txt1 and so on, so null and daily entries must not advance it.
        int a = 0;
        for (const auto& r : reply.signs) {
            if (!r || r->addSign != 1) continue;
            ++a;
            engine::Node node = At(panel, fmt::format("groupAddReward/item{}", a));
            // The panel has a fixed set of slots: the first missing one ends the loop, and further
            // rewards are not drawn.
            if (!node) break;
            bool claimed = std::find(cumulative.begin(), cumulative.end(), r->day) != cumulative.end();
            SetActiveAt(node, "geted", claimed);
            // Locked below the count of signed days it needs, claimable once reached and not taken.
            SetActiveAt(panel, fmt::format("groupAddReward/lock{}", a), n < r->day);
            // For a reward at 7 days, 5 signed days show the lock, 7 or more show the selection,
            // and once claimed neither shows, only the "geted" mark.
            SetActiveAt(node, "selected", n >= r->day && !claimed);
            SetSignItem(node, *r);
            SetTextAt(panel, fmt::format("groupAddReward/txt{}", a), fmt::format("累计签到{}天", r->day));
            Ref<DBItem> first = r->itemList.empty() ? nullptr : r->itemList[0];
            UniTransform::SetData(node, first);
            UniTransform::AddClick(node, [&page, first](const TouchEvent& e) {
                ShowItemHint(first, e);
                page.Claim(MsgGetSignAddReward{});
            });
        }
        SetTextAt(panel, "groupAddReward/txtAddCount",
                  fmt::format("<color=#379487>{0}</color>/{1}", n, reply.maxDay));
        page.ShowActivityPanel(panel);
        // Copied out as plain ints because the timer below runs after this call has returned and
        // should not hold the reply by reference.
        const int today = reply.today, maxDay = reply.maxDay;
        page.After(0.01f, [list, today, maxDay] {
            engine::Node scroll = list.Parent().Parent();
            // Both divisions are whole: day 12 of 30 is row 2 of 6, a position of about 0.67. The
            // first days give 1 and day 30 gives 0. A maxDay under 5 has no rows to divide by and
            // stays at 1.
            const int rows = maxDay / 5, row = today / 5;  // the days stand five to a row
            float position = rows > 0 ? 1.f - static_cast<float>(row) / static_cast<float>(rows) : 1.f;
            UniHelper::log(fmt::format("{}", position));
            if (auto* view = scroll.Get<engine::ScrollView>())
                view->SetVerticalPosition(std::clamp(position, 0.f, 1.f));
        });
    }
};

// Keeps the last reply, since a tap on a day redraws from it without asking the server again. The
// click handlers capture this panel and the page, so both have to outlive the nodes they are
// attached to.
class SevenPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetSevenInfo{}, [this, &page](const MsgGetSevenInfo& reply) {
            // Stored before Draw, because Draw and ShowReward dereference it unchecked.
            last = std::make_shared<MsgGetSevenInfo>(reply);
            Draw(page);
        });
    }

private:
    Ref<MsgGetSevenInfo> last;

    // Repaints all seven days each time, so the earlier choice loses its mark without having to be
    // remembered.
    void Mark(PageActivity& page, int chosen) {
        engine::Node panel = page.Panel("Seven");
        for (int i = 1; i <= 7; ++i) {
            engine::Node day = At(panel, fmt::format("days/day{}", i));
            UniTransform::SetImage(day, page.resPath() + (i == chosen ? "day2" : "day1"));
            SetActiveAt(day, "light", i == chosen);
            UniTransform::SetColor(At(day, "Text"), i == chosen ? "#604851" : "#FFF9E4");
        }
    }

    void Draw(PageActivity& page) {
        engine::Node panel = page.Panel("Seven");
        Mark(page, last->currDay);
        for (int i = 1; i <= 7; ++i) {
            engine::Node day = At(panel, fmt::format("days/day{}", i));
            UniTransform::SetData(day, std::any(i));
            UniTransform::AddClick(day, [this, &page, i](const TouchEvent&) {
                Mark(page, i);
                ShowReward(page, i);
            });
        }
        ShowReward(page, page.sevenDay != 0 ? page.sevenDay : last->currDay);
        UniTransform::AddClick(At(panel, "btnGetReward"),
                               [&page](const TouchEvent&) { page.Claim(MsgGetSevenSignReward{}); });
        page.ShowActivityPanel(panel);
    }

    void ShowReward(PageActivity& page, int d) {
        // Kept on the page, where the next Draw reads it back; 0 there stands for no day shown
        // yet, and Draw then falls back to currDay.
        page.sevenDay = d;
        engine::Node panel = page.Panel("Seven");
        Refs<DBItem> items;
        // When no reward matches the day, items stays empty and the list is drawn empty instead of
        // keeping the previous day's items.
        for (const auto& r : last->rewards)
            if (r && r->value == d) items = r->itemList;
        ShowItems(At(panel, "listItems"), items);
        // Has to follow ShowItems, as the tray is measured from the cells now in the list.
        FitTray(At(panel, "rewardBack"), At(panel, "listItems"));
        engine::Node btn = At(panel, "btnGetReward");
        // With currDay at 4, days 1 to 3 are grey, day 4 is grey once todayGeted is set, and days
        // 5 to 7 are not.
        bool grey = d < last->currDay || (d == last->currDay && last->todayGeted);
        UniTransform::SetButtonGray(btn, grey);
        SetTextAt(btn, "txt", grey ? "已领取奖励" : "领取奖励");
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeSignPanel() {
    return std::make_unique<SignPanel>();
}
std::unique_ptr<ActivityPanel> MakeSevenPanel() {
    return std::make_unique<SevenPanel>();
}

}  // namespace scripts
