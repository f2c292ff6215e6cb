// Controller "task": the main task. Daily tasks and achievements are not served yet.

#include <algorithm>

#include "localserver/Handlers.h"
#include "localserver/Players.h"
#include "localserver/Rewards.h"
#include "localserver/State.h"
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
    if (index < 0 || static_cast<std::size_t>(index) >= tasks.size()) return Refuse("主线任务已全部完成。");
    const DBTask& task = *tasks[index];
    if (TaskProgress(me, task.type) < task.count) return Refuse("主线任务尚未完成，完成后再来领取奖励吧。");

    m.items = GiveItems(state, me, task.itemList);
    me.user->mainTaskIndex = index + 1;
    m.task = static_cast<std::size_t>(index + 1) < tasks.size() ? tasks[index + 1] : nullptr;
    m.progress = m.task ? std::min(TaskProgress(me, m.task->type), m.task->count) : 0;
    m.user = call.MyUser();
    return Ok(m);
}

}  // namespace

void AddTaskHandlers(Handlers& handlers) {
    handlers.Add(FinishMainTask);
}

}  // namespace localserver
