#pragma once
// A finite state machine over state objects. The owner adds its states, changes between them by
// name and calls Update once a frame; the machine has no timer of its own. Main thread only.
//
//   UniFSM fsm;
//   fsm.AddState(std::make_shared<Idle>());
//   fsm.ChangeState("idle");   // OnEnter of idle
//   fsm.Update();              // OnUpdate of idle

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

// One state of a UniFSM. GetState gives its name, unique within a machine.
class IFSMState {
public:
    virtual ~IFSMState() = default;
    virtual void OnEnter() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnExit() = 0;
    virtual std::string GetState() const = 0;
};

class UniFSM {
public:
    // Appends the state; when one of that name is held already, logs a warning and adds nothing.
    void AddState(std::shared_ptr<IFSMState> state);
    // The first state of that name, or null.
    std::shared_ptr<IFSMState> GetState(std::string_view stateName) const;
    // Removes this state object; when no state of its name is held, logs a warning. Removing the
    // current state leaves it current until the next change.
    void RemoveState(const std::shared_ptr<IFSMState>& state);
    // Exits the current state (if any) and enters the named one, also when it is the current one.
    // An unknown name logs a warning and changes nothing: the current state is not exited.
    void ChangeState(std::string_view stateName);
    // Runs OnUpdate of the current state, if any.
    void Update();
    // Exits the current state (if any), clears it, and forgets every state.
    void RemoveAllState();

    const std::shared_ptr<IFSMState>& CurrentState() const { return currentState_; }
    void SetCurrentState(std::shared_ptr<IFSMState> state) { currentState_ = std::move(state); }
    const std::vector<std::shared_ptr<IFSMState>>& StateList() const { return stateList_; }

private:
    std::vector<std::shared_ptr<IFSMState>> stateList_;
    std::shared_ptr<IFSMState> currentState_;
};

}  // namespace scripts
