// The game is always in exactly one state; this owns it and announces each change.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "engine/base/event.hpp"

#include <memory>
#include <string>

namespace velmora {

class IVelmState {
public:
    virtual ~IVelmState() = default;

    virtual void Enter() = 0;
    virtual void Update() {}
    virtual void Exit() {}
};

class StateMachine {
public:
    const std::shared_ptr<IVelmState>& CurrentVelmState() const { return _current; }
    void ChangeState(std::shared_ptr<IVelmState> newVelmState);
    void Update();

private:
    std::shared_ptr<IVelmState> _current;
};

class StateManager : public ManagerSingleton<StateManager>, public IInitializable {
public:
    using ManagerSingleton::ManagerSingleton;

    // Enters the menu without raising OnStateChanged.
    void Initialize() override;
    void Update() override { _coreStateMachine.Update(); }

    template <class State>
    void ChangeState() {
        ChangeState(std::make_shared<State>());
    }
    // Also re-enters a state that was kept from GetCurrentState.
    void ChangeState(std::shared_ptr<IVelmState> newState);

    template <class State>
    bool IsCurrentState() const {
        return dynamic_cast<const State*>(_coreStateMachine.CurrentVelmState().get());
    }
    // The states in which the floor runs: the main game, the Mucko machine and the workshop.
    bool IsCurrentStateGameBased() const;
    std::shared_ptr<IVelmState> GetCurrentState() const { return _coreStateMachine.CurrentVelmState(); }
    // "MenuState"; empty before the first state.
    std::string GetCurrentStateName() const;

    void EnterEndGameMachine();
    void ExitEndGameMachine();

    Event<IVelmState&> OnStateChanged;

private:
    StateMachine _coreStateMachine;
};

} // namespace velmora
