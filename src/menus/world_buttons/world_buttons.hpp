// The buttons that stand among the casino's props: the jukebox, the settings box, the exit sign and the trophy case.
// The cursor presses them as it does any world object, and each answers with a squash.
#pragma once

#include "core/framework/interactable.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>

namespace velmora {

class PropButton : public Component, public IInteractable {
public:
    // Scripts find the button by the id, with the text beside it, at the given height above the prop's foot.
    PropButton(SceneObject& object, std::string id, std::string text, float pressHeight = 0.8f);

    bool CursorShouldChange() const override { return IsInteractable(); }
    // Only when interactable: the click, the press itself, and the hover ended since a popup now covers it.
    void OnClicked() override;
    // Only while game input is on and the button is interactable.
    void OnHoverEnter() override;
    void OnHoverExit() override;

    Event<> _onHoverEnter;
    Event<> _onHoverExit;
    Event<> _onClick;

protected:
    virtual void Press() = 0;

private:
    void OnCreate() override;

    std::string _id;
    std::string _text;
    float _pressHeight;
    Tween _squash;
};

// Opens the jukebox while the floor or the menu is up, and rests while the skill tree is open.
class JukeBoxButton final : public PropButton {
public:
    explicit JukeBoxButton(SceneObject& object) : PropButton(object, "jukebox", "Jukebox", 0.9f) {}
    bool IsInteractable() const override;

private:
    void Press() override;
};

// Opens the settings; it rests while the skill tree is open.
class SettingsButton final : public PropButton {
public:
    explicit SettingsButton(SceneObject& object) : PropButton(object, "world.settings", "Settings") {}
    bool IsInteractable() const override;

private:
    void Press() override;
};

// Asks whether to close for the night.
class ExitButton final : public PropButton {
public:
    explicit ExitButton(SceneObject& object) : PropButton(object, "world.exit", "Exit") {}
    bool IsInteractable() const override { return true; }

private:
    void Press() override;
};

// Opens the leaderboard. Without leaderboards it stands hidden until the scene is loaded again.
class LeaderboardButton final : public PropButton {
public:
    explicit LeaderboardButton(SceneObject& object) : PropButton(object, "world.leaderboard", "Leaderboard") {}
    bool IsInteractable() const override;

private:
    // Decided once, when start-up is done; signing in later does not show it.
    void Update() override;
    void Press() override;

    bool _decided = false;
};

// Makes the jukebox, the settings box, the exit sign and the trophy case among the casino's props pressable.
void StandWorldButtons(SceneObject& room);

} // namespace velmora
