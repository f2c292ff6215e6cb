// The task page against a scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string_view>

#include "../support/ScriptedPages.h"
#include "commerce/task/PageTask.h"

namespace scripts {
namespace {

class TaskPageTest : public page_test::ScriptedPageFixture {};

// Empty entries of the task and achievement lists are skipped: the rest is listed and counted.
TEST_F(TaskPageTest, EmptyEntriesOfTheListsAreSkipped) {
    PageTask* page = Open<PageTask>();
    ASSERT_TRUE(NextAs<MsgGetTasks>());
    MsgGetTasks reply;
    auto task = std::make_shared<DBTask>();
    task->id = 1;
    task->name = "签到";
    task->count = 2147483647;
    task->activeValue = 2;
    reply.tasks = {nullptr, task, nullptr};
    reply.achievements = {nullptr};
    Answer(reply);
    engine.Run(0.5);
    std::function<engine::Node(engine::Node, std::string_view)> named;
    named = [&](engine::Node n, std::string_view name) -> engine::Node {
        if (n.Name() == name) return n;
        for (engine::Node c : n.Children())
            if (engine::Node hit = named(c, name)) return hit;
        return {};
    };
    engine::Node list = named(page->GetNode(), "_list_task");
    ASSERT_TRUE(list);
    ASSERT_EQ(list.ChildCount(), 1u) << "one row, for the one task";
    EXPECT_EQ(UniTransform::GetText(named(named(list.Child(0), "imgActive"), "txt")), "4294967294");
}

// A list longer than its view never ends on a row's foot, on either tab: the top of the next row
// shows under the last whole one, so that a player sees the list goes on.
TEST_F(TaskPageTest, AListLongerThanItsViewShowsTheTopOfTheNextRow) {
    PageTask* page = Open<PageTask>();
    ASSERT_TRUE(NextAs<MsgGetTasks>());
    MsgGetTasks reply;
    for (int i = 1; i <= 8; ++i) {
        auto task = std::make_shared<DBTask>();
        task->id = i;
        task->name = "通关5次";
        task->count = 5;
        reply.tasks.push_back(task);
        auto achievement = std::make_shared<DBAchievement>();
        achievement->id = i;
        achievement->name = "主公达到10级";
        achievement->count = 10;
        reply.achievements.push_back(achievement);
    }
    Answer(reply);
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab == 0 ? "daily tasks" : "achievements");
        Tap(page, "ClickTitle", page->GetNode().Find(fmt::format("_dialog/_title@{}", tab)));
        engine.Run(0.5);
        const engine::Rect view = page->GetNode().Find("_dialog/_scrollView").WorldBox();
        const engine::Node list = page->GetNode().Find("_dialog/_scrollView/content/_list_task");
        ASSERT_EQ(list.ChildCount(), 8);
        float shownOfNext = -1;
        for (int i = 0; i < list.ChildCount(); ++i) {
            const engine::Rect row = list.Child(i).WorldBox();
            const float shown = std::min(row.y + row.h, view.y + view.h) - std::max(row.y, view.y);
            if (shown > 0.5f && shown < row.h - 0.5f) {
                shownOfNext = shown;
                break;
            }
        }
        EXPECT_GE(shownOfNext, 20.f) << "the view ends on a row's foot, or shows a sliver of the next";
    }
}

}  // namespace
}  // namespace scripts
