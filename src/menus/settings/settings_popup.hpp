// The settings: four tabs (sound, screen, look, game) over one window each. The windows are built once and live as
// long as the popup; the tab shown last is shown again at the next opening, and the close button saves.
#pragma once

#include "core/popups/popup_base_behaviour.hpp"
#include "engine/tween/tween.hpp"
#include "menus/settings/settings_windows.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

enum class SettingsTabType { Game = 0, Audio = 1, Graphics = 2, Video = 3 };

namespace ui {
class Image;
class ScrollView;
} // namespace ui

struct SettingsTabButtonData {
    std::string Name;
    SettingsTabType TabType{};
    bool IsSelected = false;
};

class SettingsTabButtonView : public BaseView<SettingsTabButtonData> {
public:
    SettingsTabButtonView(SceneObject& object, ui::Button& button, ui::Image& icon);

    ui::Button& Button() const { return _button; }
    void UpdateDisplay(const SettingsTabButtonData& data) override;

    Event<> _onTabSelected;
    Event<> _onTabDeselected;

protected:
    void OnInit() override;

private:
    ui::Button& _button;
    ui::Image& _icon;
    Tween _pop;
    bool _wasSelected = false;
};

class SettingsTabButtonPresenter : public Presenter<SettingsTabButtonData, SettingsTabButtonView> {
public:
    SettingsTabButtonPresenter(SettingsTabButtonData data, SettingsTabButtonView& view);

    void SetSelected(bool isSelected);

    Event<SettingsTabButtonPresenter&> OnTabButtonClicked;
};

class SettingsPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    // Also how the language buttons open the game tab.
    void SetActiveWindow(SettingsTabType tab);
    SettingsTabType ActiveTab() const { return _activeTab; }

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    ui::Layout& AddWindowColumn(std::string name);
    void AddNewTabButton(std::string labelKey, SettingsTabType tab, SettingsTabButtonView& view, bool isSelected);
    void InitializeTabButtons();
    // Shows the chosen tab's window, reading every value it shows from where it is stored, and hides the others.
    void ShowActiveWindow();
    void CloseSettings();

    ui::Layout* _tabRow = nullptr;
    ui::ScrollView* _scroll = nullptr;
    ui::Layout* _stack = nullptr;
    ui::Box* _frame = nullptr;
    std::vector<std::unique_ptr<SettingsTabButtonPresenter>> _settingsTabButtonPresenters;
    std::unique_ptr<AudioWindowPresenter> _audioWindowPresenter;
    std::unique_ptr<VideoWindowPresenter> _videoWindowPresenter;
    std::unique_ptr<GraphicWindowPresenter> _graphicWindowPresenter;
    std::unique_ptr<GameWindowPresenter> _gameWindowPresenter;
    SettingsTabType _activeTab = SettingsTabType::Audio;
    Tween _motion;
};

} // namespace velmora
