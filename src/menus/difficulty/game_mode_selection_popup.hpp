// The question of how hard the house should play: three cards, one per difficulty, and a close button that keeps the
// current one. The choice is applied when the popup has closed.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <memory>
#include <string>

namespace velmora {

enum class GameDifficultyType;

namespace ui {
class Button;
class Image;
class Layout;
} // namespace ui

// "mode.normal": the id of a difficulty's card.
std::string GameModeId(GameDifficultyType difficulty);

struct GameModeButtonData {
    bool IsSelected = false;
    GameDifficultyType GameDifficulty{};
};

// One card; it only shows whether it is the chosen one.
class GameModeButtonView : public BaseView<GameModeButtonData> {
public:
    GameModeButtonView(SceneObject& object, ui::Button& button, ui::Image& badge);

    ui::Button& GetButton() const { return _button; }
    void UpdateDisplay(const GameModeButtonData& data) override;

    Event<> _onSelected;
    Event<> _onDeselected;

protected:
    void OnInit() override;

private:
    void ShowSelected(bool isSelected);

    ui::Button& _button;
    ui::Image& _badge;
    Tween _pop;
    // The first drawing shows the state without a pop.
    bool _hasDrawn = false;
};

class GameModeButtonPresenter : public Presenter<GameModeButtonData, GameModeButtonView> {
public:
    GameModeButtonPresenter(GameModeButtonData data, GameModeButtonView& view);

    void SetSelected(bool isSelected);

    Event<const GameModeButtonData&> OnButtonClickedEvent;

private:
    void OnButtonClicked();
};

class GameModeSelectionPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    // The choice that closing will apply.
    GameDifficultyType PendingDifficulty() const { return _difficulty; }

protected:
    void OnInit() override;
    void OnOpen() override;
    void OnClose() override;

private:
    GameModeButtonView& BuildCard(ui::Layout& row, GameDifficultyType difficulty);
    void OnGameModeButtonClicked(const GameModeButtonData& data);
    void MarkSelected(GameDifficultyType difficulty);
    void ClosePopup();

    std::unique_ptr<GameModeButtonPresenter> _easyModeButtonPresenter;
    std::unique_ptr<GameModeButtonPresenter> _normalModeButtonPresenter;
    std::unique_ptr<GameModeButtonPresenter> _hardModeButtonPresenter;
    GameDifficultyType _difficulty{};
};

} // namespace velmora
