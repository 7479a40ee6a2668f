// The twelve modes of the game: each switches input, HUD, cursor and camera, and some show a panel of their own.
#pragma once

#include "core/states/state_manager.hpp"

namespace velmora {

enum class HudState;

// Whatever a state waits for or loads ends when the state is left.
class GameState : public IVelmState {
public:
    void Exit() final;

protected:
    virtual void OnExit() {}

    void Run(Task<> task) { _visit.Start(std::move(task)); }
    void LoadPanel(std::string address, std::function<void(SceneObject&)> onArrival = {});
    // Null before the panel has arrived.
    template <class T>
    T* Panel() const {
        return _panel ? _panel->Get<T>() : nullptr;
    }

private:
    Task<> AwaitPanel(std::string address, std::function<void(SceneObject&)> onArrival);

    Owner _visit;
    Handle<SceneObject> _panel;
};

class MenuState final : public GameState {
public:
    void Enter() override;
};

class GameMainState final : public GameState {
public:
    void Enter() override;
};

class TutorialState final : public GameState {
public:
    void Enter() override { Run(TakeOver()); }

private:
    void OnExit() override;
    Task<> TakeOver();

    HudState _previousHudState{};
};

class StoryState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class MuckoMachineState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;

    bool _wasZoomActive = false;
    bool _wasPanActive = false;
};

class WorkshopState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class RebootState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class EndGameMachineState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class GoodEndingState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class BadEndingState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class CreditsState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class DataResetState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

} // namespace velmora
