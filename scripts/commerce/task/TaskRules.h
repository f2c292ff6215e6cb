#pragma once
// The rules of the task page without nodes: the progress of a task from the player's counters,
// the activity points, the chests' looks and the orders of the rows.

#include <string>
#include <vector>

#include "records/Records.h"

namespace scripts {

// The counter of a task type: the DBUserTask member named after the TaskType member, except for the
// three alliance kinds, whose counters the record spells 联盟boss, 加入联盟 and 联盟签到次数. Types
// without a counter (在线, 银币消耗, 元宝消耗) read 0.
int CounterOf(const DBUserTask* counters, int type);
// The progress of a task towards its target, capped at the target.
int TaskProgress(const DBUserTask* counters, int type, int count);
// Progress × activeValue summed over the daily tasks with activeValue above 0.
int ActivePoints(const Refs<DBTask>& tasks, const DBUserTask* counters);
// The chest picture of threshold `value`: "box3" opened, "box2" reached, "box1" otherwise.
std::string ChestImage(int points, int value, bool opened);

// Sorts daily tasks in place: unclaimed first, then by the higher ratio progress / count.
void SortTasks(Refs<DBTask>& tasks, const DBUserTask* counters, const std::vector<int>& claimed);
void SortAchievements(Refs<DBAchievement>& achievements, const DBUserTask* counters);

}  // namespace scripts
