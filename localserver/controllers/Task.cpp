// Controller "task": the main task, the daily tasks with their activity chests, and the achievements.
//
// Daily progress is the growth of a counter since the day began; achievements read the lifetime
// counters. Claimed achievements leave the list.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
#include "localserver/controllers/CommerceRules.h"
#include "localserver/controllers/Controllers.h"
#include "records/CommerceMessages.h"

namespace localserver {
namespace {

using namespace scripts;

// Claims the current main task. The request names no task, so a second tap on a bar that has not
// been redrawn yet asks for the next one, which is refused unless it is finished too.
Answer FinishMainTask(Call& call, MsgFinishMainTask& m) {
    State& state = call.state();
    SavedPlayer& me = call.me();
    const auto& tasks = state.tables().mainTasks.tasks;
    int index = me.user->mainTaskIndex;
    // The index is zero-based, so an index equal to the number of tasks means the whole chain is
    // finished.
    if (index < 0 || static_cast<std::size_t>(index) >= tasks.size()) return Refuse("主线任务已全部完成。");
    const DBTask& task = *tasks[index];
    if (TaskProgress(me, task.type) < task.count) return Refuse("主线任务尚未完成，完成后再来领取奖励吧。");

    m.items = GiveItems(state, me, task.itemList);
    // Only the index is saved; the counters are not reset. Growth beyond this task's count
    // therefore still counts for a later task of the same type.
    me.user->mainTaskIndex = index + 1;
    m.task = static_cast<std::size_t>(index) + 1 < tasks.size() ? tasks[index + 1] : nullptr;
    // Capped at the goal: a counter of 37 against a count of 30 is told as 30. After the last task
    // the task is null and the progress 0.
    m.progress = m.task ? std::min(TaskProgress(me, m.task->type), m.task->count) : 0;
    m.user = call.MyUser();
    return Ok(m);
}

// The current main task with its progress, as the hint reply carries it.
Answer GetMainTask(Call& call, MsgGetMainTask& m) {
    const auto& tasks = call.state().tables().mainTasks.tasks;
    const SavedPlayer& me = call.me();
    int index = me.user->mainTaskIndex;
    m.task = index >= 0 && static_cast<std::size_t>(index) < tasks.size() ? tasks[index] : nullptr;
    m.progress = m.task ? std::min(TaskProgress(me, m.task->type), m.task->count) : 0;
    return Ok(m);
}

const CommerceTable& Table(Call& call) {
    return call.state().tables().commerce;
}

bool Has(const List<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Turns saved numbers into action records for the reply. The values are task ids for daily claims
// and point thresholds for chests.
Refs<DBUserAction> Actions(Call& call, const List<int>& values, UserAction kind) {
    Refs<DBUserAction> actions;
    actions.SetEmpty();
    for (int value : values) {
        auto action = std::make_shared<DBUserAction>();
        action->userId = call.user().id;
        action->action = static_cast<int>(kind);
        action->value = value;
        actions.push_back(action);
    }
    return actions;
}

// Claimed daily tasks stay in the list and are marked through taskActions, while claimed
// achievements are dropped from theirs. Both action lists carry the same action kind, so only the
// list a record is in tells a task claim from a chest claim.
Answer GetTasks(Call& call, MsgGetTasks& m) {
    SavedCommerce& c = Commerce(call);
    m.tasks = Table(call).dailyTasks;
    m.achievements.SetEmpty();
    for (const auto& a : Table(call).achievements)
        if (!Has(c.achievements, a->id)) m.achievements.push_back(a);
    m.userTask = TaskRecord(call, true);
    m.userAchievement = TaskRecord(call, false);
    m.taskActions = Actions(call, c.taskClaims, UserAction::活跃礼包);
    m.activeActions = Actions(call, c.chests, UserAction::活跃礼包);
    return Ok(m);
}

// Claims one daily task when it is due; false when it is not.
bool ClaimTask(Call& call, const DBTask& task, Refs<DropItem>& items) {
    SavedCommerce& c = Commerce(call);
    // The claim is looked up before the progress, since a finished task stays finished after its
    // reward is taken.
    if (Has(c.taskClaims, task.id) || DailyProgress(call, task.type) < task.count) return false;
    c.taskClaims.push_back(task.id);
    // Drops are appended to the caller's list, which lets FinishAllTask gather the rewards of many
    // tasks in one reply.
    for (auto& drop : GiveItems(call.state(), call.me(), task.itemList)) items.push_back(drop);
    return true;
}

// Works like ClaimTask but reads the lifetime counter. The claim is stored twice: the id in the
// commerce record, which hides the achievement from GetTasks and blocks a second claim, and a
// timed entry among the player's actions.
bool ClaimAchievement(Call& call, const DBAchievement& a, Refs<DropItem>& items) {
    SavedCommerce& c = Commerce(call);
    if (Has(c.achievements, a.id) || TaskProgress(call.me(), a.type) < a.count) return false;
    c.achievements.push_back(a.id);
    auto action = std::make_shared<DBUserAction>();
    action->userId = call.user().id;
    action->action = static_cast<int>(UserAction::成就奖励);
    action->value = a.id;
    action->time = call.NowText();
    call.me().actions.push_back(action);
    for (auto& drop : GiveItems(call.state(), call.me(), a.itemList)) items.push_back(drop);
    return true;
}

Answer FinishTask(Call& call, MsgFinishTask& m) {
    for (const auto& task : Table(call).dailyTasks) {
        if (task->id != m.taskId) continue;
        // The claim only appends, so the list is made empty, not null, beforehand.
        m.items.SetEmpty();
        if (!ClaimTask(call, *task, m.items)) return Refuse("任务尚未完成，或奖励已经领取。");
        m.user = call.MyUser();
        return Ok(m);
    }
    return Refuse("没有这个任务。");
}

Answer FinishAchievement(Call& call, MsgFinishAchievement& m) {
    for (const auto& a : Table(call).achievements) {
        if (a->id != m.achievementId) continue;
        m.items.SetEmpty();
        if (!ClaimAchievement(call, *a, m.items)) return Refuse("成就尚未达成，或奖励已经领取。");
        m.user = call.MyUser();
        return Ok(m);
    }
    return Refuse("没有这个成就。");
}

// Kind 0 claims the daily tasks and kind 1 the achievements. Entries that are not due are passed
// over, and the request is refused only when nothing at all could be claimed.
Answer FinishAllTask(Call& call, MsgFinishAllTask& m) {
    m.items.SetEmpty();
    bool any = false;
    if (m.kind == 0) {
        // The claim stands left of the ||, so it runs for every task; with the operands swapped,
        // the loop would stop claiming after the first success.
        for (const auto& task : Table(call).dailyTasks) any = ClaimTask(call, *task, m.items) || any;
    } else if (m.kind == 1) {
        for (const auto& a : Table(call).achievements) any = ClaimAchievement(call, *a, m.items) || any;
    } else {
        return Refuse("没有这个任务类别。");
    }
    if (!any) return Refuse("没有可以领取的奖励。");
    m.user = call.MyUser();
    return Ok(m);
}

Answer GetActiveReward(Call& call, MsgGetActiveReward& m) {
    SavedCommerce& c = Commerce(call);
    if (m.id < 1 || m.id > 5) return Refuse("没有这个宝箱。");
    // The five chests open at 20, 40, 60, 80 and 100 points, so id 3 needs 60. The points are only
    // compared here, not spent, and one total can open several chests.
    int value = 20 * m.id;
    if (Has(c.chests, value)) return Refuse("该宝箱已经开启。");
    if (ActivePoints(call) < value) return Refuse("活跃度不足，无法开启。");
    const DBReward* chest = nullptr;
    for (const auto& r : Table(call).chests)
        if (r->value == value) chest = r.get();
    // Checked before the claim is stored, so a threshold without a reward row does not use up the
    // chest.
    if (!chest) return Refuse("没有这个宝箱。");
    // The threshold is saved rather than the chest id, matching the lookup above and the values
    // GetTasks sends.
    c.chests.push_back(value);
    m.items = GiveItems(call.state(), call.me(), chest->itemList);
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

void AddTaskHandlers(Handlers& handlers) {
    handlers.Add(FinishMainTask);
    handlers.Add(GetMainTask);
    handlers.Add(GetTasks);
    handlers.Add(FinishTask);
    handlers.Add(FinishAchievement);
    handlers.Add(FinishAllTask);
    handlers.Add(GetActiveReward);
}

}  // namespace localserver
