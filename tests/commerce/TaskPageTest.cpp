// The task page against a scripted server.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace scripts
