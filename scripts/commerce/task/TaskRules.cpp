/*
 * Works out progress, points and row order from plain records, with no state of its own. CounterOf
 * reads one counter by name, TaskProgress limits it to the target, and both the activity points
 * and the sort ratios build on that, so a change in CounterOf reaches all of them.
 */
#include "commerce/task/TaskRules.h"

#include <algorithm>

#include "framework/UniHelper.h"
#include "records/Enums.h"

namespace scripts {

int CounterOf(const DBUserTask* counters, int type) {
    if (!counters) return 0;
    std::string name = EnumLabel<TaskType>(type);
    if (name == "军团boss") name = "联盟boss";
    if (name == "加入军团") name = "加入联盟";
    if (name == "军团签到次数") name = "联盟签到次数";
    // The member is looked up by its text name, so an enum label and its record member must match
    // exactly. A lookup that yields no int counts as 0.
    MemberValue value = UniHelper::GetValue(*counters, name);
    if (const int* n = value.As<int>()) return *n;
    return 0;
}

int TaskProgress(const DBUserTask* counters, int type, int count) {
    return std::min(CounterOf(counters, type), count);
}

int ActivePoints(const Refs<DBTask>& tasks, const DBUserTask* counters) {
    int points = 0;
    // Unfinished tasks earn points too: 2 of 3 steps at 5 each add 10.
    for (const auto& t : tasks)
        if (t && t->activeValue > 0) points += TaskProgress(counters, t->type, t->count) * t->activeValue;
    return points;
}

std::string ChestImage(int points, int value, bool opened) {
    // Opened is tested first, so a claimed chest stays box3 whatever the points are.
    return opened ? "box3" : points >= value ? "box2" : "box1";
}

namespace {

double Ratio(const DBUserTask* counters, int type, int count) {
    // The zero guard also keeps NaN out of the sorts, whose comparisons need a consistent order.
    return count > 0 ? static_cast<double>(TaskProgress(counters, type, count)) / count : 0.0;
}

}  // namespace

void SortTasks(Refs<DBTask>& tasks, const DBUserTask* counters, const std::vector<int>& claimed) {
    auto isClaimed = [&](const Ref<DBTask>& t) {
        return std::find(claimed.begin(), claimed.end(), t->id) != claimed.end();
    };
    std::stable_sort(tasks.begin(), tasks.end(), [&](const Ref<DBTask>& a, const Ref<DBTask>& b) {
        bool ca = isClaimed(a), cb = isClaimed(b);
        // The claim outranks the ratio: a claimed 3/3 goes below an unclaimed 0/5. Among equals
        // the stable sort keeps the incoming order.
        if (ca != cb) return !ca;
        return Ratio(counters, a->type, a->count) > Ratio(counters, b->type, b->count);
    });
}

void SortAchievements(Refs<DBAchievement>& achievements, const DBUserTask* counters) {
    std::stable_sort(achievements.begin(), achievements.end(), [&](const auto& a, const auto& b) {
        return Ratio(counters, a->type, a->count) > Ratio(counters, b->type, b->count);
    });
}

}  // namespace scripts
