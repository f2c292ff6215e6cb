// The rules of the task and shop pages without nodes: which counter a task reads, how rows sort,
// the activity points, and the largest quantity of a purchase.

#include <gtest/gtest.h>

#include "commerce/shop/PageShop.h"
#include "commerce/task/TaskRules.h"
#include "records/Enums.h"

namespace scripts {
namespace {

// The alliance counters are spelled 联盟 in DBUserTask but 军团 in TaskType, so a lookup by equal
// names would miss them; the distinct values 2, 1 and 6 would show a mix-up. The last three rows
// expect 0 from a record in which nothing was set for them.
TEST(TaskRulesTest, EachTaskTypeReadsItsCounterAndTheAllianceKindsReadTheAllianceSpelling) {
    DBUserTask counters;
    counters.通关次数 = 4;
    counters.联盟boss = 2;
    counters.加入联盟 = 1;
    counters.联盟签到次数 = 6;
    struct Row {
        TaskType type;
        int counter;
    };
    for (Row row : {Row{TaskType::通关次数, 4}, Row{TaskType::军团boss, 2}, Row{TaskType::加入军团, 1},
                    Row{TaskType::军团签到次数, 6}, Row{TaskType::在线, 0}, Row{TaskType::银币消耗, 0},
                    Row{TaskType::元宝消耗, 0}})
        EXPECT_EQ(CounterOf(&counters, static_cast<int>(row.type)), row.counter)
            << EnumLabel<TaskType>(static_cast<int>(row.type));
    // A null record reads as 0 progress, whatever the type.
    EXPECT_EQ(CounterOf(nullptr, 0), 0);
}

TEST(TaskRulesTest, ProgressIsCappedAndPointsCountOnlyUpToTheTarget) {
    DBUserTask counters;
    counters.通关次数 = 9;
    counters.普通召唤 = 1;
    Refs<DBTask> tasks;
    auto task = [&](int id, TaskType type, int count, int active) {
        auto t = std::make_shared<DBTask>();
        t->id = id;
        t->type = static_cast<int>(type);
        t->count = count;
        t->activeValue = active;
        tasks.push_back(t);
    };
    task(1, TaskType::通关次数, 5, 4);   // 5 × 4, not 9 × 4
    task(2, TaskType::普通召唤, 1, 20);  // 20
    task(3, TaskType::快速挂机, 2, 10);  // 0
    EXPECT_EQ(TaskProgress(&counters, static_cast<int>(TaskType::通关次数), 5), 5);
    // 5 × 4 + 1 × 20 + 0 × 10 = 40; without the cap the first task alone would bring 36 and the
    // sum would be 56.
    EXPECT_EQ(ActivePoints(tasks, &counters), 40);
    // 40 points reach a chest at 20 (box2) but not one at 60 (box1); a true last argument gives
    // box3 although the points are the same.
    EXPECT_EQ(ChestImage(40, 20, false), "box2");
    EXPECT_EQ(ChestImage(40, 60, false), "box1");
    EXPECT_EQ(ChestImage(40, 20, true), "box3");
}

TEST(TaskRulesTest, UnclaimedTasksComeFirstByRatioAndClaimedOnesLast) {
    DBUserTask counters;
    counters.通关次数 = 1;  // 1/5 = 0.2
    counters.普通召唤 = 3;  // 3/3 = 1
    counters.快速挂机 = 3;  // 3/5 = 0.6
    counters.强化装备 = 5;  // 5/5 = 1, claimed
    Refs<DBTask> tasks;
    for (auto [id, type] : {std::pair{1, TaskType::通关次数}, std::pair{2, TaskType::强化装备},
                            std::pair{3, TaskType::快速挂机}, std::pair{4, TaskType::普通召唤}}) {
        auto t = std::make_shared<DBTask>();
        t->id = id;
        t->type = static_cast<int>(type);
        // The targets differ on purpose: tasks 3 and 4 both have a counter of 3, so sorting by the
        // bare counters would tie them, while the ratios 0.6 and 1 do not.
        t->count = type == TaskType::普通召唤 ? 3 : 5;
        tasks.push_back(t);
    }
    // The set holds claimed ids. Task 2 has the full ratio of 1 and would share the front with
    // task 4, yet being claimed puts it last.
    SortTasks(tasks, &counters, {2});
    std::vector<int> order;
    for (const auto& t : tasks) order.push_back(t->id);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 1, 2}));
}

TEST(ShopRulesTest, TheLargestQuantityDividesTheWholeBalanceWithinTheLimit) {
    DBShopGoods goods;
    goods.price = 30;
    goods.buyLimit = 10;
    struct Row {
        int moneyKind;
        std::int64_t balance;
        int bought;
        int max;
    };
    // The result is the smaller of balance / 30 and 10 - bought, raised to at least 1: 100 / 30
    // gives 3, 10 - 4 gives 6, and both 10 / 30 and 10 - 10 give 0, shown as 1. Cut to 32 bits,
    // the last balance would be 90 and give 3 instead of 10.
    for (Row row : {Row{1, 100, 0, 3},                   // affordable below the limit
                    Row{1, 100000, 4, 6},                // what is left of the limit
                    Row{1, 10, 0, 1},                    // short of one: still 1
                    Row{1, 100000, 10, 1},               // limit used up: still 1
                    Row{0, (1LL << 32) + 90, 0, 10}}) {  // a balance past 32 bits is not cut to 90
        goods.moneyKind = row.moneyKind;
        EXPECT_EQ(PageShop::MaxCount(goods, row.balance, row.bought), row.max) << row.balance;
    }
    goods.moneyKind = 4;  // real money affords nothing here
    EXPECT_EQ(PageShop::MaxCount(goods, 0, 0), 1);
}

TEST(ShopRulesTest, TheLimitLineNamesThePeriodAndTheLevelNote) {
    DBShopGoods goods;
    goods.buyLimit = 5;
    goods.buyLimitKind = 1;
    goods.buyLevel = 3;
    // The last argument is what was already bought: 5 - 2 leaves 3. The middle one picks the
    // wording of the level note, 0 for 贵族 and 2 for 联盟.
    EXPECT_EQ(PageShop::LimitText(goods, 0, 2), "本周可购买3次 (限贵族3)");
    EXPECT_EQ(PageShop::LimitText(goods, 2, 0), "本周可购买5次 (限联盟3级)");
    goods.buyLevel = 0;
    goods.buyLimitKind = 0;
    // With no level the note is left out, but the space before it stays in the text.
    EXPECT_EQ(PageShop::LimitText(goods, 0, 0), "今日可购买5次 ");
}

}  // namespace
}  // namespace scripts
