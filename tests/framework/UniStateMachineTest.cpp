/*
 * Checks the order in which a state machine calls its states and how it answers names it cannot
 * use. The fixture's states write each call into one shared journal, which the tests compare as a
 * whole, and a log hook gathers the warnings. A state has to be added before it can be entered by
 * name.
 */
#include "framework/ui/UniStateMachine.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/platform/Log.h"

namespace scripts {
namespace {

// A state that writes what happens to it into a shared journal.
class Journaled : public IFSMState {
public:
    Journaled(std::string name, std::vector<std::string>& journal)
        : name_(std::move(name)), journal_(journal) {}
    void OnEnter() override { journal_.push_back("enter " + name_); }
    void OnUpdate() override { journal_.push_back("update " + name_); }
    void OnExit() override { journal_.push_back("exit " + name_); }
    std::string GetState() const override { return name_; }

private:
    std::string name_;
    // Held by reference, so the journal has to outlive the states that write into it.
    std::vector<std::string>& journal_;
};

class UniFSMTest : public testing::Test {
protected:
    std::shared_ptr<Journaled> Make(std::string name) {
        return std::make_shared<Journaled>(std::move(name), journal);
    }
    std::vector<std::string> Warnings() {
        std::lock_guard lock(mutex_);
        return warnings_;
    }

    // Declared before the machine, so it is destroyed after the machine and the states held there.
    std::vector<std::string> journal;
    UniFSM fsm;

private:
    std::mutex mutex_;
    std::vector<std::string> warnings_;
    // Comes last, so the hook is gone before the mutex and the list that its callback uses. The
    // lock lets log lines arrive from another thread.
    engine::LogHook hook_{[this](engine::LogLevel level, std::string_view line) {
        std::lock_guard lock(mutex_);
        if (level == engine::LogLevel::Warn) warnings_.emplace_back(line);
    }};
};

TEST_F(UniFSMTest, ChangesExitTheOldStateAndEnterTheNew) {
    fsm.AddState(Make("idle"));
    fsm.AddState(Make("run"));
    fsm.Update();  // no current state: nothing
    fsm.ChangeState("idle");
    fsm.Update();
    fsm.ChangeState("run");
    fsm.ChangeState("run");  // the current one: exits and enters again
    fsm.Update();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter idle", "update idle", "exit idle", "enter run",
                                                 "exit run", "enter run", "update run"}));
    EXPECT_EQ(fsm.CurrentState()->GetState(), "run");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(UniFSMTest, AnUnknownNameWarnsAndLeavesTheCurrentStateAlone) {
    fsm.AddState(Make("idle"));
    fsm.ChangeState("idle");
    // Drops the entry made by the setup, so that an empty journal proves neither an exit nor an
    // enter ran.
    journal.clear();
    fsm.ChangeState("fly");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(fsm.CurrentState()->GetState(), "idle");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"FSMSystem(容错)：该状态【fly】不存在于状态机中！"});
}

TEST_F(UniFSMTest, ADuplicateNameWarnsAndKeepsTheFirst) {
    auto first = Make("idle");
    fsm.AddState(first);
    fsm.AddState(Make("idle"));
    ASSERT_EQ(fsm.StateList().size(), 1u);
    // Comparing pointers tells the first object from the second, which has the same name.
    EXPECT_EQ(fsm.GetState("idle"), first);
    EXPECT_EQ(fsm.GetState("none"), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"FSMSystem(容错)：该状态【idle】已经被添加！"});
}

TEST_F(UniFSMTest, RemovingStates) {
    auto idle = Make("idle");
    fsm.AddState(idle);
    fsm.AddState(Make("run"));
    fsm.RemoveState(idle);
    EXPECT_EQ(fsm.GetState("idle"), nullptr);
    // The first removal is silent and only this repeat warns, hence the single line expected.
    fsm.RemoveState(idle);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"FSMSystem(容错)：该状态【idle】已经被移除！"});

    fsm.ChangeState("run");
    fsm.RemoveAllState();
    // Clearing the machine runs the current state's exit as well as emptying the list.
    EXPECT_EQ(journal.back(), "exit run");
    EXPECT_EQ(fsm.CurrentState(), nullptr);
    EXPECT_TRUE(fsm.StateList().empty());
}

}  // namespace
}  // namespace scripts
