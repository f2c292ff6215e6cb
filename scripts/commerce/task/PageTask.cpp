/*
 * Loads the task state with one request and draws the page from the stored reply. Start calls
 * GetData, whose callback fills msg and then draws the chests, the rows of the current tab and the
 * tab dots, so the drawing methods and progress helpers need msg to be set. Claiming a row or
 * using the quick claim runs GetData again, which replaces msg and rebuilds the rows. Switching
 * tabs sends nothing and redraws from the msg already held. The counting and sorting are left to
 * TaskRules.
 */
#include "commerce/task/PageTask.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "commerce/CommerceUi.h"
#include "commerce/task/TaskRules.h"
#include "records/Enums.h"
#include "shell/Config.h"
#include "shell/Manager.h"
#include "shell/connections/GameSocket.h"

namespace scripts {

// The reset time is left blank in the sentence when the setup record is null; the page still loads
// its tasks.
void PageTask::Start() {
    const auto& setup = Config::Get().setup;
    UniTransform::SetText(
        _txtTaskInfo, fmt::format("任务每日{}刷新，活跃值每日清零。", setup ? setup->resetTime.str() : ""));
    GetData();
}

void PageTask::GetData() {
    Request(MsgGetTasks{}, [this](const MsgGetTasks& reply) {
        SetActiveAt(_title0, "hint", false);
        SetActiveAt(_title1, "hint", false);
        // The reply is copied because msg is read long after this callback, by tab clicks for
        // instance. It must be set before the three calls below, which all dereference it.
        msg = std::make_shared<MsgGetTasks>(reply);
        ShowActiveRewards();
        ShowTasks();
        CheckHint();
        Show(_dialog);
    });
}

// Claimed means that the reply holds an action whose value is the task's id; null actions are
// skipped. Progress plays no part in it.
bool PageTask::TaskFinished(const DBTask& task) const {
    return std::any_of(msg->taskActions.begin(), msg->taskActions.end(),
                       [&](const auto& a) { return a && a->value == task.id; });
}

int PageTask::GetTaskProgress(const DBTask& task) const {
    return TaskProgress(msg->userTask.get(), task.type, task.count);
}

// Achievements count against userAchievement, a separate counter record from the userTask that
// daily tasks use, though both go through the same TaskProgress.
int PageTask::GetAchievementProgress(const DBAchievement& a) const {
    return TaskProgress(msg->userAchievement.get(), a.type, a.count);
}

void PageTask::ShowActiveRewards() {
    int points = ActivePoints(msg->tasks, msg->userTask.get());
    UniTransform::SetText(_txt_active, std::to_string(points));
    // 100 points fill the bar, the threshold of the last chest, so 45 points give 0.45 and
    // anything above 100 stays full.
    UniTransform::SetProgress(_progress, std::clamp(points / 100.f, 0.f, 1.f));
    engine::Node chests[] = {_imgReward1, _imgReward2, _imgReward3, _imgReward4, _imgReward5};
    for (int i = 1; i <= 5; ++i) {
        // Thresholds run 20, 40, 60, 80, 100, and an opened chest is recorded by its threshold,
        // not its index. With 45 points and only 20 claimed, the first chest shows box3, the
        // second box2 with a dot, and the rest box1.
        int value = 20 * i;
        bool opened = std::any_of(msg->activeActions.begin(), msg->activeActions.end(),
                                  [&](const auto& a) { return a && a->value == value; });
        UniTransform::SetImage(chests[i - 1], resPath() + ChestImage(points, value, opened));
        SetActiveAt(chests[i - 1], "hint", points >= value && !opened);
    }
}

void PageTask::ShowTasks() {
    std::vector<int> claimed;
    for (const auto& a : msg->taskActions)
        if (a) claimed.push_back(a->value);
    // Both sorts reorder the lists inside msg, so the rows below simply follow list order. They
    // run on each draw, whichever tab is shown.
    SortTasks(msg->tasks, msg->userTask.get(), claimed);
    SortAchievements(msg->achievements, msg->userAchievement.get());
    UniTransform::ClearChildren(_list_task);
    // Fills the parts that both kinds of row share. A count of 0 gives an empty bar instead of a
    // division by zero.
    auto fill = [&](engine::Node row, const std::string& name, int progress, int count,
                    const Refs<DBItem>& items) {
        SetTextAt(row, "txtProgress", fmt::format("{}/{}", progress, count));
        SetTextAt(row, "txt_name", name);
        ShowItems(At(row, "list_items"), items);
        UniTransform::SetProgress(
            At(row, "progress"),
            count > 0 ? std::clamp(static_cast<float>(progress) / count, 0.f, 1.f) : 0.f);
    };
    if (kind == 0) {
        for (const auto& task : msg->tasks) {
            engine::Node row = AddRow(_list_task, _item_task);
            int progress = GetTaskProgress(*task);
            bool done = TaskFinished(*task);
            fill(row, task->name.str(), progress, task->count, task->itemList);
            engine::Node finish = At(row, "btn_finish");
            // Progress is capped at count, so this holds exactly when the target is met. The claim
            // and go buttons therefore never show together, and a claimed task keeps its button,
            // greyed and relabelled.
            UniTransform::SetActive(finish, progress >= task->count);
            UniTransform::SetButtonGray(finish, done);
            SetTextAt(finish, "txt", done ? "已领取" : "领取");
            SetActiveAt(row, "btn_go", progress < task->count);
            // The points for the whole task: a count of 3 worth 5 each shows 15. The product is
            // widened first so that it cannot overflow int.
            SetTextAt(row, "imgActive/txt",
                      std::to_string(static_cast<std::int64_t>(task->count) * task->activeValue));
            SetActiveAt(row, "imgAchievement", false);
            UniTransform::SetData(finish, task);
            // The handler captures its own Ref, so the task stays alive even after a reload has
            // replaced msg.
            UniTransform::AddClick(finish, [this, task](const TouchEvent&) { ClickFinishTask(task); });
            UniTransform::AddClick(At(row, "btn_go"), [this, task](const TouchEvent&) { ClickGoTask(task); });
        }
    } else {
        for (const auto& a : msg->achievements) {
            engine::Node row = AddRow(_list_task, _item_task);
            int progress = GetAchievementProgress(*a);
            fill(row, a->name.str(), progress, a->count, a->itemList);
            engine::Node finish = At(row, "btn_finish");
            // An achievement row keeps its button visible at all times; grey and the label tell an
            // unmet one from a claimable one. There is no claimed state here.
            UniTransform::SetActive(finish, true);
            UniTransform::SetButtonGray(finish, progress < a->count);
            SetTextAt(finish, "txt", progress < a->count ? "未达成" : "领取");
            SetActiveAt(row, "btn_go", false);
            SetActiveAt(row, "imgActive", false);
            SetActiveAt(row, "imgAchievement", true);
            UniTransform::SetData(finish, a);
            UniTransform::AddClick(finish, [this, a](const TouchEvent&) { ClickFinishAchievement(a); });
        }
    }
}

void PageTask::CheckHint() {
    SetActiveAt(_title0, "hint", false);
    SetActiveAt(_title1, "hint", false);
    // A daily task lights the dot only while reached and unclaimed. An achievement counts on
    // progress alone, matching the rows, which offer a claim for each reached one.
    bool daily = std::any_of(msg->tasks.begin(), msg->tasks.end(), [&](const auto& t) {
        return GetTaskProgress(*t) >= t->count && !TaskFinished(*t);
    });
    bool achieved = std::any_of(msg->achievements.begin(), msg->achievements.end(),
                                [&](const auto& a) { return GetAchievementProgress(*a) >= a->count; });
    SetActiveAt(_title0, "hint", daily);
    SetActiveAt(_title1, "hint", achieved);
}

void PageTask::ClickTitle(const TouchEvent& e) {
    // Any index other than 1 selects the daily tab.
    kind = e.Index() == 1 ? 1 : 0;
    UniTransform::SetImage(_title0, resPath() + (kind == 0 ? "tab" : "tab_gray"));
    UniTransform::SetImage(_title1, resPath() + (kind == 1 ? "tab" : "tab_gray"));
    UniTransform::SetColor(_title0.FindChild("title"), kind == 0 ? "#604851" : "#e2c8a5");
    UniTransform::SetColor(_title1.FindChild("title"), kind == 1 ? "#604851" : "#e2c8a5");
    // Without the activity bar the achievements rise to the tabs' foot.
    UniTransform::SetUIHeight(_scrollView, kind == 0 ? 376.f : 548.f);
    UniTransform::SetActive(_groupInfo, kind == 0);
    UniTransform::SetActive(_groupActive, kind == 0);
    // Before the first reply there is nothing to list; the chosen kind is kept, and the reply's
    // own ShowTasks then draws that tab.
    if (msg) ShowTasks();
}

void PageTask::ClickImgReward(const TouchEvent& e) {
    const int id = e.Index();
    engine::Node chest = e.sender;
    // The id and chest node are captured by value because the event reference may be gone when the
    // reply arrives. ShowActiveRewards runs only after a reload, so the picture and dot are
    // changed here by hand.
    Request(MsgGetActiveReward{.id = id}, [this, id, chest](const MsgGetActiveReward& reply) {
        UniTransform::SetImage(chest, resPath() + "box3");
        ShowRewards(reply.user, reply.items);
        SetActiveAt(_groupActive, fmt::format("_imgReward@{}/hint", id), false);
    });
}

void PageTask::ClickFinishTask(const Ref<DBTask>& task) {
    // Reloading after the claim refreshes the points, chests, row order and dots together, since
    // all of them are derived from msg.
    Request(MsgFinishTask{.taskId = task->id}, [this](const MsgFinishTask& reply) {
        ShowRewards(reply.user, reply.items);
        GetData();
    });
}

void PageTask::ClickFinishAchievement(const Ref<DBAchievement>& a) {
    Request(MsgFinishAchievement{.achievementId = a->id}, [this](const MsgFinishAchievement& reply) {
        ShowRewards(reply.user, reply.items);
        GetData();
    });
}

void PageTask::ClickBtnQuickGet() {
    // Sends the current tab's kind, 0 for daily tasks or 1 for achievements, in place of a single
    // id.
    Request(MsgFinishAllTask{.kind = kind},
            [this](const MsgFinishAllTask& reply) {
                ShowRewards(reply.user, reply.items);
                GetData();
            },
            {.lock = _btnQuickGet});
}

void PageTask::ClickGoTask(const Ref<DBTask>& task) {
    // The task's type, the same value that picks its counter, also picks the page to open.
    Manager::GoPage(task->type);
    GameSocket::CheckHint(HintType::任务);
    Free(0.3f);
}

void PageTask::ClickBtnBack() {
    GameSocket::CheckHint(HintType::任务);
    Free(0.3f);
}

}  // namespace scripts
