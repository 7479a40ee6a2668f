// The four windows of the settings: sound, the game's look, the screen and the game itself. Each writes the player's
// changes into its manager at once; the settings popup's close button saves whatever is still pending.
#pragma once

#include "core/display/video_manager.hpp"
#include "core/framework/mvp.hpp"
#include "menus/settings/settings_controls.hpp"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// This opaque declaration fixes the underlying type as int, so the full definition has to keep int
// too. It is enough here because the header only passes the enum by value in declarations.
enum class SoundTrack;

namespace ui {
// Forward declarations suffice because the views hold layouts and buttons by reference or pointer.
// A source file that calls their members has to include the real headers.
class Box;
class Button;
class Layout;
} // namespace ui

// A window of controls; it shows itself while its tab is chosen.
struct SettingsWindowData {
    bool IsActive = false;
};

class SettingsWindowView : public BaseView<SettingsWindowData> {
public:
    // The column is borrowed, so whoever creates the view must keep that layout alive for as long
    // as the view exists.
    SettingsWindowView(SceneObject& object, ui::Layout& column);

    // Const covers the view and not the layout behind the reference, so a caller with a const view
    // can still add to or change the column.
    ui::Layout& Column() const { return _column; }
    void UpdateDisplay(const SettingsWindowData& data) override;

private:
    // A reference member is bound once in the constructor, so the view can neither be moved to
    // another column later nor be assigned.
    ui::Layout& _column;
};

class AudioWindowView : public SettingsWindowView {
public:
    AudioWindowView(SceneObject& object, ui::Layout& column);

    // Each accessor dereferences its pointer without a check, so none of them may be called until
    // the constructor has built the controls.
    ToggleView& MachineAudioToggle() const { return *_machineAudioToggle; }
    SliderView& MasterVolume() const { return *_masterVolume; }
    SliderView& MusicVolume() const { return *_musicVolume; }
    SliderView& SoundEffectsVolume() const { return *_soundEffectsVolume; }
    SliderView& UIVolume() const { return *_uiVolume; }
    ui::Button& JukeboxButton() const { return *_jukeboxButton; }

private:
    // These pointers have no initialisers and hold no usable value until the constructor assigns
    // them. A control added here needs its assignment there as well.
    ToggleView* _machineAudioToggle;
    SliderView* _masterVolume;
    SliderView* _musicVolume;
    SliderView* _soundEffectsVolume;
    SliderView* _uiVolume;
    ui::Button* _jukeboxButton;
};

// The base class knows the view only as a SettingsWindowView, so the audio controls are reached
// through the AudioWindowView that the constructor receives.
class AudioWindowPresenter : public Presenter<SettingsWindowData, SettingsWindowView> {
public:
    explicit AudioWindowPresenter(AudioWindowView& view);

    void SetActive(bool isActive);

private:
    void OnDataChanged(SoundTrack track, float volume);
    void MachineAudioToggle(bool value);
    // The caller receives ownership and has to store the result in one of the members below, or
    // the slider's presenter is destroyed at once.
    std::unique_ptr<SliderPresenter> MakeVolumeSlider(SliderView& view, std::string key, SoundTrack track);
    // The result is a plain pointer that carries no ownership. It must not be deleted, nor kept
    // beyond the life of this presenter.
    SliderPresenter* SliderOf(SoundTrack track) const;

    // Members are destroyed in reverse order and before the Presenter base, so these control
    // presenters are gone by the time the base is torn down.
    std::unique_ptr<TogglePresenter> _machineVolumeTogglePresenter;
    std::unique_ptr<SliderPresenter> _masterVolumeSliderPresenter;
    std::unique_ptr<SliderPresenter> _musicVolumeSliderPresenter;
    std::unique_ptr<SliderPresenter> _sfxVolumeSliderPresenter;
    std::unique_ptr<SliderPresenter> _uiVolumeSliderPresenter;
};

class GraphicWindowView : public SettingsWindowView {
public:
    GraphicWindowView(SceneObject& object, ui::Layout& column);

    // The slot numbers are an agreement with the constructor, which has to fill the array in this
    // same order. If two entries were swapped, the code would still compile, but each presenter
    // would drive the other's control.
    HorizontalSelectorView& CursorActivenessSelector() const { return *_selectors[0]; }
    HorizontalSelectorView& FontScaling() const { return *_selectors[1]; }
    HorizontalSelectorView& ReduceMuckoMachineMotion() const { return *_selectors[2]; }
    HorizontalSelectorView& CollectTextFeedbackSelector() const { return *_selectors[3]; }
    HorizontalSelectorView& CrtEffectSelector() const { return *_selectors[4]; }
    HorizontalSelectorView& JackpotEffectSelector() const { return *_selectors[5]; }

private:
    // The size has to stay one above the highest slot used by the accessors, now 5. The braces set
    // each slot to null until the constructor fills it.
    std::array<HorizontalSelectorView*, 6> _selectors{};
};

class GraphicWindowPresenter : public Presenter<SettingsWindowData, SettingsWindowView> {
public:
    explicit GraphicWindowPresenter(GraphicWindowView& view);

    void SetActive(bool isActive);

private:
    // The setter is a plain function pointer, so a static function or a lambda without captures
    // fits, but nothing that carries state. Whatever it changes has to be reachable without an
    // object being passed in.
    std::unique_ptr<HorizontalSelectorPresenter> MakeSelector(HorizontalSelectorView& view, std::string title,
                                                              bool isOn, void (*setter)(bool));

    std::unique_ptr<HorizontalSelectorPresenter> _cursorActivenessSelectorPresenter;
    std::unique_ptr<HorizontalSelectorPresenter> _fontScalingPresenter;
    std::unique_ptr<HorizontalSelectorPresenter> _muckoMachineMotionReduceSelectorPresenter;
    std::unique_ptr<HorizontalSelectorPresenter> _coinCollectorSelectorPresenter;
    std::unique_ptr<HorizontalSelectorPresenter> _crtEffectSelectorPresenter;
    std::unique_ptr<HorizontalSelectorPresenter> _jackpotEffectSelectorPresenter;
};

class VideoWindowView : public SettingsWindowView {
public:
    VideoWindowView(SceneObject& object, ui::Layout& column);

    HorizontalSelectorView& DisplaySelector() const { return *_displaySelector; }
    DropdownView& WindowModeSelector() const { return *_windowModeSelector; }
    DropdownView& ResolutionSelector() const { return *_resolutionSelector; }
    DropdownView& VsyncSelector() const { return *_vsyncSelector; }
    DropdownView& FPSLimitSelector() const { return *_fpsLimitSelector; }

private:
    HorizontalSelectorView* _displaySelector;
    DropdownView* _windowModeSelector;
    DropdownView* _resolutionSelector;
    DropdownView* _vsyncSelector;
    DropdownView* _fpsLimitSelector;
};

// The resolution choices: one per size, the fastest refresh of each, ordered by width and then height.
std::vector<VideoResolution> DistinctResolutions(const std::vector<VideoResolution>& available);
// The frame-rate caps that the resolutions' refresh rates offer, ascending and without repeats.
std::vector<int> RefreshRateCaps(const std::vector<VideoResolution>& available);

// Edits the video manager's own record, and hands it back after every change.
class VideoWindowPresenter : public Presenter<SettingsWindowData, SettingsWindowView> {
public:
    // The record is edited in place and not copied, so it must outlive the presenter, and its
    // owner sees each edit even before the record is handed back.
    VideoWindowPresenter(VideoWindowView& view, VideoSettingsData& record);

    void SetActive(bool isActive);
    void RefreshAllSelectors();

private:
    // Gives the window by its own type, because the base class offers it only as a
    // SettingsWindowView, which has no accessors for the selectors.
    VideoWindowView& Window() const;
    void InitDisplaySelector();
    void InitWindowModeSelector();
    void InitVsyncSelector();
    void InitResolutionSelector();
    void InitFpsLimitSelector();
    // What each control offers, with the record's value marked.
    DropdownViewData WindowModeList() const;
    DropdownViewData VsyncList() const;
    DropdownViewData ResolutionList() const;
    DropdownViewData FpsLimitList() const;
    void ApplyResolutionSelectorVisibility();
    // This handler is told the chosen index. The dropdown handlers below take no argument, so they
    // have to find the new choice themselves.
    void OnDisplaySelectionChanged(int index);
    void OnWindowModeChanged();
    void OnResolutionChanged();
    void OnVsyncChanged();
    void OnFpsLimitChanged();
    void OnActiveDisplaySwitched();
    void Apply();

    // Being a reference, it cannot be pointed at another record. A different record needs a new
    // presenter.
    VideoSettingsData& _record;
    std::unique_ptr<HorizontalSelectorPresenter> _displaySelectorPresenter;
    std::unique_ptr<DropdownPresenter> _windowModeSelectorPresenter;
    std::unique_ptr<DropdownPresenter> _vsyncSelectorPresenter;
    std::unique_ptr<DropdownPresenter> _resolutionSelectorPresenter;
    std::unique_ptr<DropdownPresenter> _fpsLimitSelectorPresenter;
};

class GameWindowView : public SettingsWindowView {
public:
    GameWindowView(SceneObject& object, ui::Layout& column);

    ToggleView& HapticToggle() const { return *_hapticToggle; }
    ToggleView& HideMaxUpgradesToggle() const { return *_hideMaxUpgradesToggle; }
    SliderView& SensitivitySlider() const { return *_sensitivitySlider; }
    DropdownView& LanguageSelector() const { return *_languageSelector; }
    ui::Button& GameModeButton() const { return *_gameModeButton; }
    ui::Button& ResetButton() const { return *_resetButton; }

private:
    ToggleView* _hapticToggle;
    ToggleView* _hideMaxUpgradesToggle;
    SliderView* _sensitivitySlider;
    DropdownView* _languageSelector;
    ui::Button* _gameModeButton;
    ui::Button* _resetButton;
};

// Both views borrow their text, so an option must refer to characters that outlive it, such as
// string literals.
struct LanguageOption {
    std::string_view Code;
    std::string_view Key;
};
// The languages the game offers, in the order it lists them.
std::span<const LanguageOption> OfferedLanguages();
// The offered language that the game speaks in a locale: its own code, else the bare language that stands for it
// ("en" for "en-US"); -1 when none.
int OfferedLanguageIndex(std::string_view locale);

class GameWindowPresenter : public Presenter<SettingsWindowData, SettingsWindowView> {
public:
    explicit GameWindowPresenter(GameWindowView& view);

    void SetActive(bool isActive);

private:
    GameWindowView& Window() const;
    // Returns a task, so the work may still be unfinished when the call comes back. Code that
    // follows should not assume that the language selector is ready.
    Task<> InitLanguageSelector();
    DropdownViewData LanguageList() const;
    void OnLanguageSelectionChanged();
    void StartSave();

    std::unique_ptr<TogglePresenter> _hapticToggle;
    std::unique_ptr<TogglePresenter> _hideMaxUpgradesToggle;
    std::unique_ptr<SliderPresenter> _sensitivitySliderPresenter;
    // Empty until it is assigned, so code that can run before then has to allow for a null
    // pointer.
    std::unique_ptr<DropdownPresenter> _languageSelectorPresenter;
};

} // namespace velmora
