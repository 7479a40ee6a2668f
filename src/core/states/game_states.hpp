// The twelve modes of the game: each switches input, HUD, cursor and camera, and some show a panel of their own.
// The rest of the game names them from here; what each does on entry and exit is in app/game_states.cpp, the one
// place that sees every layer it switches.
#pragma once

#include "core/framework/hud_state.hpp"
#include "core/states/state_manager.hpp"

namespace velmora {

class EndGameMachineManager;
class EndingAnimPanel;
class CreditsHandler;
class WorkshopHubPanel;

// Whatever a state waits for or loads ends with the state: a wait left unfinished never resumes, and a panel that
// has not arrived by then is never made. A state may be entered again after it was left.
class GameState : public IVelmState {
public:
    void Exit() final;

protected:
    virtual void OnExit() {}

    void Run(Task<> task) { _visit.Start(std::move(task)); }
    // The panel's component T is handed to onArrival once it exists, and the panel is released when the state exits.
    template <class T>
    void LoadPanel(std::string address, std::function<void(T&)> onArrival) {
        LoadPanelObject(std::move(address), [onArrival = std::move(onArrival)](SceneObject& panel) {
            if (T* component = panel.Get<T>())
                onArrival(*component);
        });
    }
    // Null until the panel has arrived, and after it has been released.
    template <class T>
    T* Panel() const {
        return _panel ? _panel->Get<T>() : nullptr;
    }

private:
    void LoadPanelObject(std::string address, std::function<void(SceneObject&)> onArrival);

    Owner _visit;
    Handle<SceneObject> _panel;
};

class MenuState final : public GameState {
public:
    void Enter() override;

private:
    Task<> OpenMainMenu();
};

class GameMainState final : public GameState {
public:
    void Enter() override;
};

class TutorialState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
    Task<> TakeOver();

    HudState _previousHudState = HudState::Normal;
};

class StoryState final : public GameState {
public:
    void Enter() override;

private:
    void OnExit() override;
};

class MuckoMachineState final : public GameState {
public:
    // The Cosmetic balance at which leaving the machine offers the customize tutorial.
    static constexpr int kCustomizeTutorialCosmetics = 5;

    void Enter() override;

private:
    void OnExit() override;

    bool _wasZoomActive = false;
    bool _wasPanActive = false;
};

class WorkshopState final : public GameState {
public:
    static constexpr std::string_view kPanelAddress = "WorkshopHub";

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
    static constexpr std::string_view kPanelAddress = "EndGameMachine";

    void Enter() override;

private:
    void OnExit() override;
};

class GoodEndingState final : public GameState {
public:
    static constexpr std::string_view kPanelAddress = "GoodEndAnimationPanel";

    void Enter() override;

private:
    void OnExit() override;
};

class BadEndingState final : public GameState {
public:
    static constexpr std::string_view kPanelAddress = "BadEndAnimationPanel";

    void Enter() override;

private:
    void OnExit() override;
};

class CreditsState final : public GameState {
public:
    static constexpr std::string_view kPanelAddress = "CreditsPanel";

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
