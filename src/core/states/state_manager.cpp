/*
 * Switches between game states: the old state's Exit runs, the new state is stored, its Enter
 * runs, and then StateManager raises OnStateChanged. The queries test the dynamic type of the one
 * stored state.
 */
#include "core/states/state_manager.hpp"

#include "core/states/game_states.hpp"

namespace velmora {

void StateMachine::ChangeState(std::shared_ptr<IVelmState> newVelmState) {
    // Both are held here, in case one of them changes the state again from inside.
    if (const auto previous = _current)
        previous->Exit();
    // Stored before Enter runs, so a query made inside Enter already sees the new state, while one
    // made inside Exit still sees the old.
    _current = newVelmState;
    newVelmState->Enter();
}

void StateMachine::Update() {
    if (const auto state = _current)
        state->Update();
}

void StateManager::Initialize() {
    _coreStateMachine.ChangeState(std::make_shared<MenuState>());
}

void StateManager::ChangeState(std::shared_ptr<IVelmState> newState) {
    _coreStateMachine.ChangeState(newState);
    OnStateChanged(*newState);
}

std::string StateManager::GetCurrentStateName() const {
    const IVelmState* state = _coreStateMachine.CurrentVelmState().get();
    if (!state)
        return {};
    const std::string name = RuntimeTypeName(typeid(*state));
    // "velmora::MenuState" gives "MenuState". Without a colon, npos + 1 wraps to 0 and the whole
    // name stays.
    return name.substr(name.rfind(':') + 1);
}

bool StateManager::IsCurrentStateGameBased() const {
    return IsCurrentState<GameMainState>() || IsCurrentState<MuckoMachineState>() || IsCurrentState<WorkshopState>();
}

void StateManager::EnterEndGameMachine() {
    ChangeState<EndGameMachineState>();
}

void StateManager::ExitEndGameMachine() {
    if (IsCurrentState<EndGameMachineState>())
        ChangeState<GameMainState>();
}

} // namespace velmora
