/*
 * Holds states in a list searched by name and sends enter, update and exit calls to the one in
 * `currentState_`. Adding a state does not enter it, so Update does nothing until ChangeState or
 * SetCurrentState picks one. The current state is held apart from the list.
 */
#include "framework/ui/UniStateMachine.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace scripts {

void UniFSM::AddState(std::shared_ptr<IFSMState> state) {
    if (!state) return;
    const std::string name = state->GetState();
    if (GetState(name)) {
        engine::Log::Warn("FSMSystem(容错)：该状态【{}】已经被添加！", name);
        return;
    }
    stateList_.push_back(std::move(state));
}

std::shared_ptr<IFSMState> UniFSM::GetState(std::string_view stateName) const {
    for (const auto& state : stateList_) {
        if (state->GetState() == stateName) return state;
    }
    return nullptr;
}

void UniFSM::RemoveState(const std::shared_ptr<IFSMState>& state) {
    if (!state) return;
    const std::string name = state->GetState();
    if (!GetState(name)) {
        engine::Log::Warn("FSMSystem(容错)：该状态【{}】已经被移除！", name);
        return;
    }
    std::erase(stateList_, state);
}

void UniFSM::ChangeState(std::string_view stateName) {
    std::shared_ptr<IFSMState> next = GetState(stateName);
    if (!next) {
        engine::Log::Warn("FSMSystem(容错)：该状态【{}】不存在于状态机中！", stateName);
        return;
    }
    // Held while it exits, so that an exit which removes states cannot end the one exiting.
    if (std::shared_ptr<IFSMState> previous = currentState_) previous->OnExit();
    // During OnExit, CurrentState still returns the old state; from here on, OnEnter included, it
    // returns the new one.
    currentState_ = next;
    next->OnEnter();
}

void UniFSM::Update() {
    // The local copy keeps the state alive when its OnUpdate changes or removes states.
    if (std::shared_ptr<IFSMState> state = currentState_) state->OnUpdate();
}

void UniFSM::RemoveAllState() {
    if (std::shared_ptr<IFSMState> state = currentState_) {
        state->OnExit();
        currentState_.reset();
    }
    stateList_.clear();
}

}  // namespace scripts
