// The novice tasks ("Task"): five days of tasks, unlocked a day at a time, with a claim and a "go"
// each, and a final reward once all are claimed. Progress comes from the page's activityInfo
// (新手任务信息: task id to progress, -1 once claimed).

#include <boost/json.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "commerce/activity/PageActivity.h"
#include "framework/UniHelper.h"
#include "records/Enums.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"

namespace scripts {
namespace {

// Turns a text such as {"101": 3, "102": -1} into the pairs 101 to 3 and 102 to -1. Text that does
// not parse, or is not an object, gives an empty map, which the panel reads as no progress on any
// task.
std::map<int, int> ProgressMap(const Text& text) {
    std::map<int, int> map;
    boost::system::error_code ec;
    // The overload with an error code reports bad text through ec instead of throwing.
    boost::json::value v = boost::json::parse(text.str(), ec);
    if (ec || !v.is_object()) return map;
    for (const auto& [key, value] : v.as_object()) {
        try {
            // Each entry stands alone: a key that is no number throws inside the loop and loses
            // only itself, and a value that is not an integer is passed over.
            if (value.is_int64()) map[std::stoi(std::string(key))] = static_cast<int>(value.as_int64());
        } catch (...) {
        }
    }
    return map;
}

// Works from three sources: the task list in the last reply, the progress in page.activityInfo,
// parsed afresh at each draw, and the chosen day in page.taskDay. Draw sets up the whole panel; a
// tap on a day then runs only Days and ShowTask, with no new request.
class TaskPanel final : public ActivityPanel {
public:
    void Open(PageActivity& page) override {
        page.Request(MsgGetActivityTaskInfo{}, [this, &page](const MsgGetActivityTaskInfo& reply) {
            // The reply is const and ShowTask sorts the tasks in place, so the panel keeps a copy
            // of its own.
            last = std::make_shared<MsgGetActivityTaskInfo>(reply);
            Draw(page);
        });
    }

private:
    Ref<MsgGetActivityTaskInfo> last;

    // Paints all five day buttons from page.taskDay, so that must be set before the call.
    void Days(PageActivity& page) {
        engine::Node panel = page.Panel("Task");
        for (int k = 1; k <= 5; ++k) {
            engine::Node day = At(panel, fmt::format("days/day{}", k));
            UniTransform::SetImage(day, page.resPath() + (k == page.taskDay ? "bg_day1" : "bg_day2"));
            UniTransform::SetColor(At(day, "Text"), k == page.taskDay ? "#8a1924" : "#fcedbb");
        }
    }

    void Draw(PageActivity& page) {
        engine::Node panel = page.Panel("Task");
        std::map<int, int> progress = ProgressMap(page.activityInfo->新手任务信息);
        UniHelper::log(std::to_string(last->currDay));
        // 0 means no day has been chosen yet. The first draw starts on the server's current day,
        // and later draws, such as one after a claim, keep the player's choice.
        if (page.taskDay == 0) page.taskDay = last->currDay;
        Days(page);
        for (int k = 1; k <= 5; ++k) {
            engine::Node day = At(panel, fmt::format("days/day{}", k));
            UniTransform::SetGray(day, page.taskDay < k);
            // A claimed task holds -1, which lies below its count, so it no longer raises the
            // hint. A task without a progress entry does not count as ready either.
            bool ready = std::any_of(last->tasks.begin(), last->tasks.end(), [&](const auto& t) {
                auto it = progress.find(t->id);
                return t->day == k && it != progress.end() && it->second >= t->count;
            });
            SetActiveAt(day, "hint", ready && page.taskDay >= k);
            UniTransform::SetData(day, std::any(k));
            // Days past currDay get no handler and so cannot be opened: with currDay at 3, only
            // days 1 to 3 react.
            if (last->currDay >= k)
                UniTransform::AddClick(day, [this, &page, k](const TouchEvent&) {
                    // Set first, as both calls below read the chosen day from the page.
                    page.taskDay = k;
                    Days(page);
                    ShowTask(page);
                });
        }
        ShowTask(page);
        // Counts claimed tasks over all five days, not just the shown one, to match the full task
        // count beside it.
        int claimed = static_cast<int>(
            std::count_if(progress.begin(), progress.end(), [](const auto& p) { return p.second == -1; }));
        SetTextAt(panel, "btnGetReward/txt", fmt::format("({}/{})", claimed, last->tasks.size()));
        // Sends the message with taskId left at its default, while the button of a row names its
        // task.
        UniTransform::AddClick(At(panel, "btnGetReward"),
                               [&page](const TouchEvent&) { page.Claim(MsgGetActivityTaskReward{}); });
        page.ShowActivityPanel(panel);
    }

    void ShowTask(PageActivity& page) {
        engine::Node panel = page.Panel("Task");
        std::map<int, int> progress = ProgressMap(page.activityInfo->新手任务信息);
        auto of = [&](const DBActivityTask& t) {
            auto it = progress.find(t.id);
            return it == progress.end() ? 0 : it->second;
        };
        // Progress of 3 out of 4 gives 0.75. A claimed task, at -1 out of 4, gives -0.25 and so
        // sinks below the untouched ones at 0. A count of 0 would divide by zero and is taken as
        // 0.
        auto ratio = [&](const Ref<DBActivityTask>& t) {
            return t->count > 0 ? static_cast<double>(of(*t)) / t->count : 0.0;
        };
        // Finished tasks come first and claimed ones last; equal ratios fall back to the id, so
        // the order stays the same from one draw to the next. The whole list is sorted, and the
        // day is picked out afterwards.
        std::stable_sort(last->tasks.begin(), last->tasks.end(), [&](const auto& a, const auto& b) {
            double ra = ratio(a), rb = ratio(b);
            return ra != rb ? ra > rb : a->id < b->id;
        });
        engine::Node list = At(panel, "scrollView/content/list");
        UniTransform::ClearChildren(list);
        for (const auto& t : last->tasks) {
            if (t->day != page.taskDay) continue;
            int a = of(*t);
            bool claimed = a == -1;
            // The -1 of a claimed task is a marker, not an amount, so a claimed task of 5 reads
            // 5/5.
            int shown = claimed ? t->count : a;
            engine::Node row = AddRow(list, At(panel, "item"));
            SetTextAt(row, "name", t->name.str());
            UniTransform::SetProgress(
                At(row, "progress"),
                t->count > 0 ? std::clamp(static_cast<float>(shown) / t->count, 0.f, 1.f) : 0.f);
            SetTextAt(row, "txtProgress", fmt::format("{}/{}", shown, t->count));
            engine::Node finish = At(row, "btnFinish");
            UniTransform::SetButtonGray(finish, claimed);
            SetTextAt(finish, "txt", claimed ? "已领取" : "领取");
            ShowItems(At(row, "items"), t->itemList);
            // Shown for a reached or claimed task, while the "go" button below needs progress from
            // 0 up to just under the count. The two conditions exclude each other, so the buttons
            // never show together.
            UniTransform::SetActive(finish, claimed || a >= t->count);
            engine::Node go = At(row, "btnGO");
            UniTransform::SetActive(go, a >= 0 && a < t->count);
            UniTransform::SetData(finish, t);
            UniTransform::SetData(go, t);
            const int type = t->type, id = t->id;
            if (a >= 0)
                UniTransform::AddClick(go, [&page, type](const TouchEvent&) {
                    Manager::GoPage(type);
                    GameSocket::CheckHint(HintType::活动);
                    page.Free(0.3f);
                });
            // A claimed task fails this test with its -1, so its grey button gets no handler and
            // cannot send a second claim.
            if (a >= t->count)
                UniTransform::AddClick(finish, [&page, id](const TouchEvent&) {
                    page.Claim(MsgGetActivityTaskReward{.taskId = id}, true);
                });
        }
    }
};

}  // namespace

std::unique_ptr<ActivityPanel> MakeTaskPanel() {
    return std::make_unique<TaskPanel>();
}

}  // namespace scripts
