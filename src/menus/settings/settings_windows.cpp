/*
 * Builds the rows of the audio, graphics, video and game windows and ties each control to the
 * manager that holds its value. A view creates its rows through the Add...Row helpers, and its
 * presenter then fills them with titles and stored values and listens for changes. A change made
 * by the player goes from the control to the presenter and on to a manager; video choices pass
 * through _record first and are applied from there. SetActive(true) reads the stored values into
 * the controls again, so a value changed elsewhere is shown correctly, and the model update at its
 * end shows or hides the window. The language dropdown is the exception in timing: it is made only
 * once localization is ready, so it can be null until then.
 */
#include "menus/settings/settings_windows.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "core/display/graphics_manager.hpp"
#include "core/localization/localization_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/sound/sound_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/math/math.hpp"
#include "engine/ui/build.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/jukebox/jukebox_popup.hpp"

#include <array>
#include <cctype>
#include <cmath>

namespace velmora {
namespace {

// The three sizes are tied together: a row of 1180 less its padding of 28 and 20, the gap of 24
// and a control of 560 leaves 548 for the name. Widening the control takes that room from the
// name.
constexpr float kRowWidth = 1180.f;
constexpr float kRowHeight = 94.f;
constexpr float kControlWidth = 560.f;

// A row of a window: the name on the left, room for the control on the right.
struct Row {
    ui::Layout& Line;
    ui::Label& Name;
};

// Lays out the part shared by every kind of row and leaves the label empty, since the view built
// on the row gets the label and its title comes later with the presenter's data. The returned Row
// holds references to scene objects, so it can be passed by value and dropped once the control is
// attached.
Row AddRow(ui::Layout& column, std::string name) {
    ui::Layout& line = ui::AddRow(column, 24.f, {.Left = 28.f, .Right = 20.f});
    line.Object().SetName(std::move(name));
    line.SetCrossAlign(ui::Align::Center);
    line.GetBox().SetSize({kRowWidth, kRowHeight}).FitContent(false, false);
    ui::Label& label = ui::AddLabel(line, "", "body");
    TextStyle style = label.Style();
    // A long translated name has to stay on one line because the row height is fixed, so it may
    // shrink down to size 24 instead of wrapping.
    style.Wrap = false;
    style.MinSize = 24.f;
    label.SetStyle(style);
    // The name takes all the width the control leaves over, which pushes the control to the right
    // end of the row.
    label.GetBox().SetGrow(1.f).FitContent(false, true);
    return {line, label};
}

// The id names both the row and the control, so AddRow gets a copy first and only the last use
// moves it. Swapping those steps would give the row an emptied name. The other row helpers follow
// the same order.
ToggleView& AddToggleRow(ui::Layout& column, std::string id) {
    Row row = AddRow(column, id);
    // The switch is narrower than the other controls, so a holder of the full control width stands
    // in for it in the row. That keeps the names of all rows equally wide.
    ui::Box& holder = ui::AddBox(row.Line, "Switch");
    holder.SetSize({kControlWidth, kRowHeight}).FitContent(false, false);
    ui::Toggle& toggle = ui::AddToggle(holder, std::move(id));
    toggle.GetBox().Place(ui::kRight, {}, toggle.GetBox().Size());
    return row.Line.Object().Add<ToggleView>(toggle, std::vector<ui::Label*>{&row.Name});
}

// Makes a slider from 0 to 1 with a percent label beside it. The slider starts at 0 and gets its
// real value when a presenter is attached to the view.
SliderView& AddSliderRow(ui::Layout& column, std::string id) {
    Row row = AddRow(column, id);
    ui::Slider& slider = ui::AddSlider(row.Line, std::move(id), 0.f, 1.f, 0.f);
    // Steps of 0.05 divide the range into 20 parts, so one step is 5 percent.
    slider.Step = 0.05f;
    // The slider gets 560 - 130 = 430. With the row's gap of 24 and the percent box of 106 that
    // makes 560 again, so the row ends flush with the selectors and dropdowns.
    slider.GetBox().SetSize({kControlWidth - 130.f, 72.f});
    ui::Label& percent = ui::AddLabel(row.Line, "", "number");
    TextStyle style = percent.Style();
    style.Align = TextAlign::Right;
    style.Wrap = false;
    // "100 %" is wider than the box in some languages' spacing.
    style.MinSize = style.Size * 0.7f;
    percent.SetStyle(style);
    percent.GetBox().SetSize({106.f, 60.f}).FitContent(false, false);
    return row.Line.Object().Add<SliderView>(slider, row.Name, &percent);
}

HorizontalSelectorView& AddSelectorRow(ui::Layout& column, std::string id) {
    Row row = AddRow(column, id);
    ui::Selector& selector = ui::AddSelector(row.Line, std::move(id), {});
    selector.GetBox().SetSize({kControlWidth, 86.f});
    return row.Line.Object().Add<HorizontalSelectorView>(selector, row.Name);
}

DropdownView& AddDropdownRow(ui::Layout& column, std::string id) {
    Row row = AddRow(column, id);
    ui::Dropdown& dropdown = ui::AddDropdown(row.Line, std::move(id), {});
    dropdown.GetBox().SetSize({kControlWidth, 86.f});
    return row.Line.Object().Add<DropdownView>(dropdown, row.Name);
}

// The service is passed as a parameter and not captured, because a coroutine keeps its parameters
// in its own frame, while captures live in the lambda object, which is gone once this statement
// ends.
void StartSaveAll(Owner& owner) {
    owner.Start([](LocalDataService* service) -> Task<> { co_await service->SaveAll(); }(&Service<LocalDataService>()));
}

// Compares two language codes without regard to letter case or to the choice between underscore
// and hyphen, so "pt_br" equals "pt-BR". Codes of different length are never equal: "en" does not
// match "en-US".
bool SameCode(std::string_view a, std::string_view b) {
    const auto fold = [](char letter) {
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the step through unsigned char.
        return letter == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    };
    return std::ranges::equal(a, b, {}, fold, fold);
}

// The position in this table is the language's index everywhere in this code: OfferedLanguageIndex
// returns it and LanguageList uses it to pick an option. The size is written out, so it must
// change with the entries; too large a number would leave entries with an empty code at the end.
constexpr std::array<LanguageOption, 23> kLanguages{{
    {"az", "Settings.Language.az"},           {"zh-Hans", "Settings.Language.zh-Hans"},
    {"zh-Hant", "Settings.Language.zh-Hant"}, {"nl", "Settings.Language.nl"},
    {"en", "Settings.Language.en"},           {"fr", "Settings.Language.fr"},
    {"de", "Settings.Language.de"},           {"el", "Settings.Language.el"},
    {"it", "Settings.Language.it"},           {"ja", "Settings.Language.ja"},
    {"ko", "Settings.Language.ko"},           {"pl", "Settings.Language.pl"},
    {"pt-BR", "Settings.Language.pt-BR"},     {"pt-PT", "Settings.Language.pt-PT"},
    {"ru", "Settings.Language.ru"},           {"es", "Settings.Language.es"},
    {"es-MX", "Settings.Language.es-MX"},     {"sv", "Settings.Language.sv"},
    {"th", "Settings.Language.th"},           {"tr", "Settings.Language.tr"},
    {"uk", "Settings.Language.uk"},           {"vi", "Settings.Language.vi"},
    {"id", "Settings.Language.id"},
}};

} // namespace

// ---- Window base

SettingsWindowView::SettingsWindowView(SceneObject& object, ui::Layout& column) : BaseView(object), _column(column) {}

// The presenters set IsActive in their data and then update the model, so visibility follows the
// data and is not switched directly.
void SettingsWindowView::UpdateDisplay(const SettingsWindowData& data) {
    data.IsActive ? Show() : Hide();
}

// ---- Audio

AudioWindowView::AudioWindowView(SceneObject& object, ui::Layout& column)
    : SettingsWindowView(object, column), _machineAudioToggle(&AddToggleRow(column, "settings.audio.machines")),
      _masterVolume(&AddSliderRow(column, "settings.audio.master")),
      _musicVolume(&AddSliderRow(column, "settings.audio.music")),
      _soundEffectsVolume(&AddSliderRow(column, "settings.audio.sfx")),
      _uiVolume(&AddSliderRow(column, "settings.audio.ui")) {
    ui::Layout& buttons = ui::AddRow(column, 0.f);
    buttons.SetMainAlign(ui::Align::Center);
    // The height of 0 is only a start: the row keeps its fixed width and takes its height from the
    // buttons in it.
    buttons.GetBox().SetSize({kRowWidth, 0.f}).FitContent(false, true);
    _jukeboxButton = &ui::AddButton(buttons, "settings.audio.jukebox", "Settings.Audio.Jukebox", "button.primary");
    _jukeboxButton->GetBox().SetSize({520.f, 88.f});
    _jukeboxButton->GetLabel().GetBox().Stretch({.Left = 96.f, .Right = 24.f});
    ui::Image& art = ui::AddImage(*_jukeboxButton, "jukebox/button", {72.f, 72.f}, "Icon");
    art.GetBox().Place(ui::kLeft, {26.f, 0.f}, {72.f, 72.f});
    // The icon lies on top of the button, so it must let the pointer through or a click on the
    // picture would not reach the button.
    art.BlocksPointer = false;
}

// This window starts as the active one, while the other three presenters start with false. The
// listener for volume changes is registered before the toggle and the sliders exist, which is why
// OnDataChanged checks both for null.
AudioWindowPresenter::AudioWindowPresenter(AudioWindowView& view) : Presenter(SettingsWindowData{true}, view) {
    SoundManager& sound = SoundManager::Instance();
    Listen(sound.OnTrackVolumeChanged, [this](SoundTrack track, float volume) { OnDataChanged(track, volume); });
    Listen(view.JukeboxButton().OnClick, [] { PopupManager::Instance().PushPopup<JukeBoxPopup>(true); });
    _machineVolumeTogglePresenter = std::make_unique<TogglePresenter>(
        ToggleData{"Settings.Audio.Machines", sound.IsMachineAudioEnabled()}, view.MachineAudioToggle());
    Listen(_machineVolumeTogglePresenter->OnToggleValueChangedAction, [this](bool on) { MachineAudioToggle(on); });
    _masterVolumeSliderPresenter = MakeVolumeSlider(view.MasterVolume(), "Settings.Audio.Master", SoundTrack::Master);
    _musicVolumeSliderPresenter = MakeVolumeSlider(view.MusicVolume(), "Settings.Audio.Music", SoundTrack::Music);
    _sfxVolumeSliderPresenter = MakeVolumeSlider(view.SoundEffectsVolume(), "Settings.Audio.Sfx", SoundTrack::Sfx);
    _uiVolumeSliderPresenter = MakeVolumeSlider(view.UIVolume(), "Settings.Audio.UI", SoundTrack::UI);
    // Comes last so that any volume announced during loading finds the toggle and all four sliders
    // in place and can be shown.
    sound.LoadAllSoundPreferences();
}

// Creates a slider showing the track's current volume and sends later changes straight to
// SoundManager. The track is captured by value because the listener outlives this call. A change
// announced by the manager comes back through OnDataChanged, which sets the same slider to the
// announced volume.
std::unique_ptr<SliderPresenter> AudioWindowPresenter::MakeVolumeSlider(SliderView& view, std::string key,
                                                                        SoundTrack track) {
    auto slider = std::make_unique<SliderPresenter>(
        SliderData{std::move(key), SoundManager::Instance().GetGroupVolume(track)}, view);
    Listen(slider->OnValueChanged,
           [track](float volume) { SoundManager::Instance().SetGroupVolume(track, volume, true); });
    return slider;
}

// Gives null for SoundTrack::Other, which has no slider here, and for a slider that has not been
// made yet. A caller that passes a track from outside must check the result.
SliderPresenter* AudioWindowPresenter::SliderOf(SoundTrack track) const {
    switch (track) {
    case SoundTrack::Sfx:
        return _sfxVolumeSliderPresenter.get();
    case SoundTrack::Music:
        return _musicVolumeSliderPresenter.get();
    case SoundTrack::UI:
        return _uiVolumeSliderPresenter.get();
    case SoundTrack::Master:
        return _masterVolumeSliderPresenter.get();
    case SoundTrack::Other:
        break;
    }
    return nullptr;
}

void AudioWindowPresenter::OnDataChanged(SoundTrack track, float volume) {
    // The sliders are made one after another, and a restore may announce a track whose slider is not there yet.
    if (_machineVolumeTogglePresenter)
        _machineVolumeTogglePresenter->SetToggleValue(SoundManager::Instance().IsMachineAudioEnabled());
    // Both cases of null end here quietly: an announcement for SoundTrack::Other changes no
    // slider, and one that arrives during construction is covered because each slider reads the
    // current volume when it is made.
    if (SliderPresenter* slider = SliderOf(track))
        slider->SetSliderValue(volume);
}

void AudioWindowPresenter::MachineAudioToggle(bool value) {
    // The switch is set first and the stored value compared afterwards. If the store holds true
    // and the switch reports true, nothing is written; if it reports false,
    // SetMachineAudioEnabled(false) is called once.
    _machineVolumeTogglePresenter->SetToggleValue(value);
    // The switch also reports being set to what is stored.
    if (value != SoundManager::Instance().IsMachineAudioEnabled())
        SoundManager::Instance().SetMachineAudioEnabled(value);
}

void AudioWindowPresenter::SetActive(bool isActive) {
    Data().IsActive = isActive;
    const SoundManager& sound = SoundManager::Instance();
    // The sliders are brought up to date when hiding as well as when showing, the toggle only when
    // showing. No null check is needed, because these four tracks all have a slider once the
    // constructor has finished.
    for (const SoundTrack track : {SoundTrack::UI, SoundTrack::Sfx, SoundTrack::Music, SoundTrack::Master})
        SliderOf(track)->SetSliderValue(sound.GetGroupVolume(track));
    if (isActive)
        _machineVolumeTogglePresenter->SetToggleValue(sound.IsMachineAudioEnabled());
    GetModel().UpdateData();
}

// ---- Graphics

GraphicWindowView::GraphicWindowView(SceneObject& object, ui::Layout& column) : SettingsWindowView(object, column) {
    // The order here is both the order of the rows on screen and the order of the slots in
    // _selectors. Moving an id therefore changes which row a given slot refers to, and the
    // presenter would attach a title and setter to the wrong one.
    constexpr std::array<std::string_view, 6> kIds{"settings.graphics.cursor",       "settings.graphics.font_scaling",
                                                   "settings.graphics.mucko_motion", "settings.graphics.collect",
                                                   "settings.graphics.crt",          "settings.graphics.jackpot"};
    for (std::size_t index = 0; index < kIds.size(); ++index)
        _selectors[index] = &AddSelectorRow(column, std::string(kIds[index]));
}

// Each selector gets its starting position from the current graphics data and a setter that writes
// one value back. The setters capture nothing, because MakeSelector takes a plain function pointer
// and a lambda with captures would not convert to it.
GraphicWindowPresenter::GraphicWindowPresenter(GraphicWindowView& view) : Presenter(SettingsWindowData{false}, view) {
    const GraphicsData& data = GraphicsManager::Instance().GraphicsData();
    _cursorActivenessSelectorPresenter =
        MakeSelector(view.CursorActivenessSelector(), "Settings.Graphics.Cursor", data.IsVisualCursorOn,
                     [](bool on) { GraphicsManager::Instance().SetVisualCursorActiveness(on); });
    _fontScalingPresenter = MakeSelector(view.FontScaling(), "Settings.Graphics.FontScaling", data.IsFontScalingOn,
                                         [](bool on) { GraphicsManager::Instance().SetFontScalingActiveness(on); });
    _muckoMachineMotionReduceSelectorPresenter =
        MakeSelector(view.ReduceMuckoMachineMotion(), "Settings.Graphics.MuckoMotion", data.IsMuckoMachineMotionOn,
                     [](bool on) { GraphicsManager::Instance().SetMkMotionReduceValue(on); });
    _coinCollectorSelectorPresenter =
        MakeSelector(view.CollectTextFeedbackSelector(), "Settings.Graphics.Collect", data.IsCoinCollectFeedbackOn,
                     [](bool on) { GraphicsManager::Instance().SetCoinCollectFeedbackActiveness(on); });
    _crtEffectSelectorPresenter = MakeSelector(view.CrtEffectSelector(), "Settings.Graphics.Crt", data.IsCrtOn,
                                               [](bool on) { GraphicsManager::Instance().SetCrtEffectActiveness(on); });
    _jackpotEffectSelectorPresenter =
        MakeSelector(view.JackpotEffectSelector(), "Settings.Graphics.Jackpot", data.IsJackpotEffectsOn,
                     [](bool on) { GraphicsManager::Instance().SetJackpotEffectActiveness(on); });
}

// Turns an on/off value into a selector with two entries. Index 0 is off and index 1 is on, so the
// order of the two option keys must agree with the conversions here and in SetActive.
std::unique_ptr<HorizontalSelectorPresenter>
GraphicWindowPresenter::MakeSelector(HorizontalSelectorView& view, std::string title, bool isOn, void (*setter)(bool)) {
    auto selector = std::make_unique<HorizontalSelectorPresenter>(
        HorizontalSelectorData{std::move(title), isOn ? 1 : 0, {"Settings.Off", "Settings.On"}}, view);
    // Anything but index 1 counts as off. The setter pointer is copied into the listener, so it
    // stays usable after this call returns.
    Listen(selector->OnSelectionChangedAction, [setter](int index) { setter(index == 1); });
    return selector;
}

void GraphicWindowPresenter::SetActive(bool isActive) {
    Data().IsActive = isActive;
    // Values are read again only when the window is about to be shown, and before the model update
    // that makes it visible, so it does not appear with old positions.
    if (isActive) {
        const GraphicsData& data = GraphicsManager::Instance().GraphicsData();
        _cursorActivenessSelectorPresenter->UpdateIndex(data.IsVisualCursorOn ? 1 : 0);
        _fontScalingPresenter->UpdateIndex(data.IsFontScalingOn ? 1 : 0);
        _muckoMachineMotionReduceSelectorPresenter->UpdateIndex(data.IsMuckoMachineMotionOn ? 1 : 0);
        _coinCollectorSelectorPresenter->UpdateIndex(data.IsCoinCollectFeedbackOn ? 1 : 0);
        _crtEffectSelectorPresenter->UpdateIndex(data.IsCrtOn ? 1 : 0);
        _jackpotEffectSelectorPresenter->UpdateIndex(data.IsJackpotEffectsOn ? 1 : 0);
    }
    GetModel().UpdateData();
}

// ---- Video

VideoWindowView::VideoWindowView(SceneObject& object, ui::Layout& column)
    : SettingsWindowView(object, column), _displaySelector(&AddSelectorRow(column, "settings.video.display")),
      _windowModeSelector(&AddDropdownRow(column, "settings.video.mode")),
      _resolutionSelector(&AddDropdownRow(column, "settings.video.resolution")),
      _vsyncSelector(&AddDropdownRow(column, "settings.video.vsync")),
      _fpsLimitSelector(&AddDropdownRow(column, "settings.video.fps")) {}

// Reduces the list to one entry per size, keeping the highest refresh rate, and sorts it from
// small to large. For example 1920x1080 at 60, 1280x720 at 60 and 1920x1080 at 144 become 1280x720
// at 60 and 1920x1080 at 144. An empty input gives an empty list.
std::vector<VideoResolution> DistinctResolutions(const std::vector<VideoResolution>& available) {
    std::vector<VideoResolution> kept;
    for (const VideoResolution& resolution : available) {
        const auto same = std::ranges::find_if(kept, [&resolution](const VideoResolution& other) {
            return other.Width == resolution.Width && other.Height == resolution.Height;
        });
        if (same == kept.end())
            kept.push_back(resolution);
        else if (resolution.RefreshRate > same->RefreshRate)
            *same = resolution;
    }
    // Pairs compare width first and height second, so 1920x1080 comes before 1920x1200. No two
    // entries are equal at this point.
    std::ranges::stable_sort(kept, [](const VideoResolution& a, const VideoResolution& b) {
        return std::pair(a.Width, a.Height) < std::pair(b.Width, b.Height);
    });
    return kept;
}

// Collects the different refresh rates in rising order and drops rates of 0 or less: 144, 60, 0,
// 60 becomes 60, 144. FpsLimitList relies on the order, since it takes the last entry as the
// fastest.
std::vector<int> RefreshRateCaps(const std::vector<VideoResolution>& available) {
    std::vector<int> rates;
    for (const VideoResolution& resolution : available)
        if (resolution.RefreshRate > 0)
            rates.push_back(resolution.RefreshRate);
    std::ranges::sort(rates);
    // unique only removes neighbours that are equal, so the sort has to come first. It moves the
    // leftovers to the end and returns that range, which the next line erases.
    const auto repeats = std::ranges::unique(rates);
    rates.erase(repeats.begin(), repeats.end());
    return rates;
}

// All five lists are built from the record and the manager before the display event is listened
// to. A later display switch rebuilds just the resolution and frame rate lists.
VideoWindowPresenter::VideoWindowPresenter(VideoWindowView& view, VideoSettingsData& record)
    : Presenter(SettingsWindowData{false}, view), _record(record) {
    RefreshAllSelectors();
    Listen(VideoManager::Instance().OnDisplaySwitched, [this] { OnActiveDisplaySwitched(); });
}

// The cast is unchecked; it holds because the constructor accepts nothing but a VideoWindowView.
VideoWindowView& VideoWindowPresenter::Window() const {
    return static_cast<VideoWindowView&>(View());
}

void VideoWindowPresenter::RefreshAllSelectors() {
    InitDisplaySelector();
    InitWindowModeSelector();
    InitVsyncSelector();
    InitResolutionSelector();
    InitFpsLimitSelector();
}

// The list has the single entry for the main display, so index 0 is the starting position.
void VideoWindowPresenter::InitDisplaySelector() {
    _displaySelectorPresenter = std::make_unique<HorizontalSelectorPresenter>(
        HorizontalSelectorData{"Settings.Video.Display", 0, {"Settings.Video.DisplayMain"}},
        Window().DisplaySelector());
    Listen(_displaySelectorPresenter->OnSelectionChangedAction,
           [this](int index) { OnDisplaySelectionChanged(index); });
}

void VideoWindowPresenter::InitWindowModeSelector() {
    _windowModeSelectorPresenter = std::make_unique<DropdownPresenter>(WindowModeList(), Window().WindowModeSelector());
    Listen(_windowModeSelectorPresenter->OnChangesMade, [this] { OnWindowModeChanged(); });
}

// Marks the mode VideoManager reports, not the one in the record. A mode that is not among the
// options is shown as the first one: with MaximizedWindow current, the search finds nothing and
// FullScreenWindow is marked.
DropdownViewData VideoWindowPresenter::WindowModeList() const {
    DropdownViewData data{.TitleName = "Settings.Video.WindowMode"};
    data.Options.push_back({FullScreenMode::FullScreenWindow, {"Settings.Video.FullScreenWindow", {}}});
    const FullScreenMode current = VideoManager::Instance().GetCurrentWindowMode();
    const auto chosen = std::ranges::find_if(data.Options, [current](const DropdownContentData& option) {
        return option.Content == DropdownContent(current);
    });
    data.SelectedOption = chosen != data.Options.end() ? *chosen : data.Options.front();
    return data;
}

void VideoWindowPresenter::InitVsyncSelector() {
    _vsyncSelectorPresenter = std::make_unique<DropdownPresenter>(VsyncList(), Window().VsyncSelector());
    Listen(_vsyncSelectorPresenter->OnChangesMade, [this] { OnVsyncChanged(); });
}

// The content of each option is a bool, and OnVsyncChanged takes it out as a bool. These types
// must stay paired in every dropdown, because std::get throws when the variant holds another type.
DropdownViewData VideoWindowPresenter::VsyncList() const {
    DropdownViewData data{.TitleName = "Settings.Video.VSync"};
    data.Options.push_back({false, {"Settings.Video.VSyncOff", {}}});
    data.Options.push_back({true, {"Settings.Video.VSyncOn", {}}});
    // The choice is given by its content alone, with an empty label.
    data.SelectedOption = DropdownContentData{_record.IsVsyncActive, {}};
    return data;
}

// Replaces the presenter, so its listener has to be registered anew each time. The row's
// visibility is set here too, because this also runs after a change of window mode.
void VideoWindowPresenter::InitResolutionSelector() {
    _resolutionSelectorPresenter = std::make_unique<DropdownPresenter>(ResolutionList(), Window().ResolutionSelector());
    Listen(_resolutionSelectorPresenter->OnChangesMade, [this] { OnResolutionChanged(); });
    ApplyResolutionSelectorVisibility();
}

void VideoWindowPresenter::ApplyResolutionSelectorVisibility() {
    // A maximised window takes the screen's size, so there is nothing to choose.
    Window().ResolutionSelector().Object().SetActive(_record.WindowMode != FullScreenMode::MaximizedWindow);
}

// Lists the distinct sizes and marks the one in the record. If the record has no usable size, such
// as 0 by 0, the current resolution is looked for instead. A size the display does not offer falls
// back to the smallest entry.
DropdownViewData VideoWindowPresenter::ResolutionList() const {
    const VideoManager& video = VideoManager::Instance();
    const std::vector<VideoResolution> resolutions = DistinctResolutions(video.GetAvailableResolutions());
    DropdownViewData data{.TitleName = "Settings.Video.Resolution"};
    for (const VideoResolution& resolution : resolutions)
        data.Options.push_back({resolution, Entry("Settings.Video.Size", resolution.Width, resolution.Height)});
    VideoResolution wanted{_record.ResolutionWidth, _record.ResolutionHeight, 0};
    if (wanted.Width <= 0 || wanted.Height <= 0)
        wanted = video.GetCurrentResolution();
    // One entry per size is left, so the size alone finds it.
    const auto chosen = std::ranges::find_if(data.Options, [&wanted](const DropdownContentData& option) {
        const VideoResolution& resolution = std::get<VideoResolution>(option.Content);
        return resolution.Width == wanted.Width && resolution.Height == wanted.Height;
    });
    if (chosen != data.Options.end())
        data.SelectedOption = *chosen;
    else if (!data.Options.empty())
        data.SelectedOption = data.Options.front();
    return data;
}

void VideoWindowPresenter::InitFpsLimitSelector() {
    _fpsLimitSelectorPresenter = std::make_unique<DropdownPresenter>(FpsLimitList(), Window().FPSLimitSelector());
    Listen(_fpsLimitSelectorPresenter->OnChangesMade, [this] { OnFpsLimitChanged(); });
}

// Offers unlimited (-1) first and then the display's rates in rising order. With rates 60 and 144,
// a stored 60 marks 60, while a stored 0 or 75 is not in the list and marks 144. If the display
// reports no rates, 60 is offered and an unknown value marks unlimited.
DropdownViewData VideoWindowPresenter::FpsLimitList() const {
    DropdownViewData data{.TitleName = "Settings.Video.FpsLimit"};
    data.Options.push_back({-1, {"Settings.Video.Unlimited", {}}});
    const std::vector<int> rates = RefreshRateCaps(VideoManager::Instance().GetAvailableResolutions());
    for (const int rate : rates)
        data.Options.push_back({rate, Entry("Settings.Video.Fps", rate)});
    if (rates.empty())
        data.Options.push_back({60, Entry("Settings.Video.Fps", 60)});
    const auto chosen = std::ranges::find_if(data.Options, [this](const DropdownContentData& option) {
        return option.Content == DropdownContent(_record.TargetFrameRate);
    });
    // Following the display (0) shows as its fastest rate.
    data.SelectedOption = chosen != data.Options.end() ? *chosen
                          : rates.empty()              ? data.Options.front()
                                                       : data.Options.back();
    return data;
}

// Expects the record to hold the new choice already. The cursor is refreshed after the settings
// are applied, and is skipped if no cursor exists at the moment.
void VideoWindowPresenter::Apply() {
    VideoManager::Instance().ApplySettings(&_record);
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->RefreshCursorState();
}

void VideoWindowPresenter::OnDisplaySelectionChanged(int index) {
    _displaySelectorPresenter->UpdateIndex(index);
    _record.TargetDisplayIndex = index;
    Apply();
}

void VideoWindowPresenter::OnWindowModeChanged() {
    const auto& option = _windowModeSelectorPresenter->SelectedOption();
    if (!option)
        return;
    _record.WindowMode = std::get<FullScreenMode>(option->Content);
    if (_record.WindowMode == FullScreenMode::MaximizedWindow) {
        // In this mode the size is not chosen by the player, so the screen's current size is
        // stored in the record in its place.
        const VideoResolution screen = VideoManager::Instance().GetCurrentResolution();
        _record.ResolutionWidth = screen.Width;
        _record.ResolutionHeight = screen.Height;
    }
    // Both halves of the stored refresh rate are cleared together, so no rate from an earlier
    // choice stays behind with the new mode.
    _record.ResolutionRefreshNumerator = 0;
    _record.ResolutionRefreshDenominator = 0;
    VideoManager::Instance().ApplySettings(&_record);
    // Has to follow ApplySettings, because the list asks VideoManager for its resolutions, and the
    // row is shown or hidden by the mode just stored.
    InitResolutionSelector();
    if (CursorBehavior* cursor = CursorBehavior::TryInstance())
        cursor->RefreshCursorState();
}

void VideoWindowPresenter::OnResolutionChanged() {
    const auto& option = _resolutionSelectorPresenter->SelectedOption();
    if (!option)
        return;
    const VideoResolution& resolution = std::get<VideoResolution>(option->Content);
    // Only the size is taken from the option; its refresh rate, the highest found for that size,
    // is left out and the stored rate is cleared below.
    _record.ResolutionWidth = resolution.Width;
    _record.ResolutionHeight = resolution.Height;
    _record.ResolutionRefreshNumerator = 0;
    _record.ResolutionRefreshDenominator = 0;
    Apply();
}

void VideoWindowPresenter::OnVsyncChanged() {
    const auto& option = _vsyncSelectorPresenter->SelectedOption();
    if (!option)
        return;
    _record.IsVsyncActive = std::get<bool>(option->Content);
    Apply();
}

void VideoWindowPresenter::OnFpsLimitChanged() {
    const auto& option = _fpsLimitSelectorPresenter->SelectedOption();
    if (!option)
        return;
    // The value goes into the record as listed: -1 for unlimited, otherwise a positive rate. This
    // dropdown never stores 0, since rates of 0 are filtered out of the list.
    _record.TargetFrameRate = std::get<int>(option->Content);
    Apply();
}

// Sizes and refresh rates belong to the display, so these two lists are made again. The other
// three do not depend on the available resolutions.
void VideoWindowPresenter::OnActiveDisplaySwitched() {
    InitResolutionSelector();
    InitFpsLimitSelector();
}

void VideoWindowPresenter::SetActive(bool isActive) {
    Data().IsActive = isActive;
    if (isActive) {
        // The lists stay as they are; only which choice is marked is read again from the record.
        _displaySelectorPresenter->UpdateIndex(_record.TargetDisplayIndex);
        // The presenters and their listeners are kept here, unlike in the Init methods; each model
        // is only handed freshly built data.
        _windowModeSelectorPresenter->GetModel().UpdateData(WindowModeList());
        _vsyncSelectorPresenter->GetModel().UpdateData(VsyncList());
        _resolutionSelectorPresenter->GetModel().UpdateData(ResolutionList());
        _fpsLimitSelectorPresenter->GetModel().UpdateData(FpsLimitList());
        ApplyResolutionSelectorVisibility();
    }
    GetModel().UpdateData();
}

// ---- Game

std::span<const LanguageOption> OfferedLanguages() {
    // The span points into a constant table that lives as long as the program, so callers may keep
    // it.
    return kLanguages;
}

// Finds the table index for a locale in two passes, or -1 if nothing fits. "pt_br" is found by the
// first pass at index 12. "en-US" equals no code, so the second pass asks MatchLocale and takes
// the first language that can stand for it. The exact pass must come first, or "es-MX" could stop
// at "es", which is earlier in the table.
int OfferedLanguageIndex(std::string_view locale) {
    const auto exact =
        std::ranges::find_if(kLanguages, [locale](const auto& language) { return SameCode(language.Code, locale); });
    if (exact != kLanguages.end())
        return static_cast<int>(exact - kLanguages.begin());
    // MatchLocale expects a list of locales, so the single one is wrapped in a vector, built once
    // outside the search.
    const std::vector<std::string> spoken{std::string(locale)};
    const auto standsFor = std::ranges::find_if(kLanguages, [&spoken](const auto& language) {
        return LocalizationManager::MatchLocale(language.Code, spoken).has_value();
    });
    return standsFor != kLanguages.end() ? static_cast<int>(standsFor - kLanguages.begin()) : -1;
}

GameWindowView::GameWindowView(SceneObject& object, ui::Layout& column)
    : SettingsWindowView(object, column), _hapticToggle(&AddToggleRow(column, "settings.game.haptics")),
      _hideMaxUpgradesToggle(&AddToggleRow(column, "settings.game.hide_maxed")),
      _sensitivitySlider(&AddSliderRow(column, "settings.game.sensitivity")),
      _languageSelector(&AddDropdownRow(column, "settings.game.language")) {
    ui::Layout& buttons = ui::AddRow(column, 28.f, {.Top = 12.f});
    // Two buttons of 520 and the gap of 28 take 1068 of the row's 1180, and the rest is shared
    // between both sides.
    buttons.SetMainAlign(ui::Align::Center);
    buttons.GetBox().SetSize({kRowWidth, 0.f}).FitContent(false, true);
    _gameModeButton = &ui::AddButton(buttons, "settings.game.mode", "Settings.Game.Mode", "button.secondary");
    _gameModeButton->GetBox().SetSize({520.f, 100.f});
    _resetButton = &ui::AddButton(buttons, "settings.game.reset", "Settings.Game.Reset", "button.danger");
    _resetButton->GetBox().SetSize({520.f, 100.f});
}

// Needs the cursor and the upgrades manager to exist, since their stored values are the starting
// positions. The language row is filled later by a task, so the constructor can finish before
// localization is ready.
GameWindowPresenter::GameWindowPresenter(GameWindowView& view) : Presenter(SettingsWindowData{false}, view) {
    CursorBehavior& cursor = CursorBehavior::Instance();
    _hapticToggle = std::make_unique<TogglePresenter>(
        ToggleData{"Settings.Game.Haptics", cursor.CurrentCursorPreferenceData().HapticFeedbackEnabled},
        view.HapticToggle());
    // Each switch also reports being set to what is stored, which is neither written nor saved again.
    Listen(_hapticToggle->OnToggleValueChangedAction, [this](bool on) {
        // The listener runs long after the constructor, so it fetches the cursor again and does
        // not capture the local reference.
        CursorBehavior& cursor = CursorBehavior::Instance();
        if (on == cursor.CurrentCursorPreferenceData().HapticFeedbackEnabled)
            return;
        cursor.SetHapticFeedbackEnabled(on);
        StartSave();
    });
    _hideMaxUpgradesToggle = std::make_unique<TogglePresenter>(
        ToggleData{"Settings.Game.HideMaxed", UpgradesManager::Instance().IsHidingMaxedOnes()},
        view.HideMaxUpgradesToggle());
    // Compared with the stored value before writing: if hiding is already on and the switch
    // reports true, nothing happens; a real change is written first and then saved.
    Listen(_hideMaxUpgradesToggle->OnToggleValueChangedAction, [this](bool hide) {
        UpgradesManager& upgrades = UpgradesManager::Instance();
        if (hide == upgrades.IsHidingMaxedOnes())
            return;
        upgrades.SetPreferenceForHidingMaxUpgrades(hide);
        StartSave();
    });
    _sensitivitySliderPresenter = std::make_unique<SliderPresenter>(
        SliderData{"Settings.Game.Sensitivity", cursor.CurrentCursorPreferenceData().Sensitivity},
        view.SensitivitySlider());
    // The speed is passed on at each reported value, and unlike the two switches this starts no
    // save.
    Listen(_sensitivitySliderPresenter->OnValueChanged,
           [](float value) { CursorBehavior::Instance().SetGamepadCursorSpeed(value); });
    Start(InitLanguageSelector());
    Listen(view.GameModeButton().OnClick, [] { PopupManager::Instance().PushPopup<GameModeSelectionPopup>(true); });
    Listen(view.ResetButton().OnClick, [] { DataResetManager::Instance().ShowWarning(); });
}

GameWindowView& GameWindowPresenter::Window() const {
    return static_cast<GameWindowView&>(View());
}

void GameWindowPresenter::StartSave() {
    StartSaveAll(*this);
}

// Adds one option per table entry in table order, which is what lets the index from
// OfferedLanguageIndex be used on the options directly. Sorting or filtering the options here
// would mark the wrong language.
DropdownViewData GameWindowPresenter::LanguageList() const {
    DropdownViewData data{.TitleName = "Settings.Game.Language"};
    for (const LanguageOption& language : kLanguages)
        data.Options.push_back({std::string(language.Code), {std::string(language.Key), {}}});
    // The list names languages and the game speaks locales: English is "en" here and "en-US" in the tables.
    const int spoken = OfferedLanguageIndex(LocalizationManager::Instance().GetLocale());
    // When no offered language fits the locale, the index is -1 and the selection stays unset.
    if (spoken >= 0)
        data.SelectedOption = data.Options[static_cast<std::size_t>(spoken)];
    return data;
}

Task<> GameWindowPresenter::InitLanguageSelector() {
    // The list marks the language being spoken, so it cannot be built before the locale is known.
    // Until this wait ends _languageSelectorPresenter is null, and SetActive checks for that.
    co_await WaitUntil([] { return LocalizationManager::Instance().IsInitialized(); });
    _languageSelectorPresenter = std::make_unique<DropdownPresenter>(LanguageList(), Window().LanguageSelector());
    Listen(_languageSelectorPresenter->OnChangesMade, [this] { OnLanguageSelectionChanged(); });
}

void GameWindowPresenter::OnLanguageSelectionChanged() {
    const auto& option = _languageSelectorPresenter->SelectedOption();
    if (!option)
        return;
    // The locale must be set before the list is rebuilt, because LanguageList reads it back. If
    // "th" is chosen and the game falls back to English, the rebuilt list marks "en" at index 4.
    LocalizationManager::Instance().SetLocale(std::get<std::string>(option->Content));
    // A language without tables falls back to English, and the list shows what the game really speaks.
    _languageSelectorPresenter->GetModel().UpdateData(LanguageList());
}

// Reads the stored values again before the window is shown. Setting a switch to its stored value
// can make it report, but the comparison in its listener stops that from causing a write or a
// save.
void GameWindowPresenter::SetActive(bool isActive) {
    Data().IsActive = isActive;
    if (isActive) {
        // A full reset turns the hide-maxed switch off, and the cursor's preferences are its own to change.
        const CursorPreferenceData& cursor = CursorBehavior::Instance().CurrentCursorPreferenceData();
        _hapticToggle->SetToggleValue(cursor.HapticFeedbackEnabled);
        _hideMaxUpgradesToggle->SetToggleValue(UpgradesManager::Instance().IsHidingMaxedOnes());
        _sensitivitySliderPresenter->SetSliderValue(cursor.Sensitivity);
        if (_languageSelectorPresenter)
            _languageSelectorPresenter->GetModel().UpdateData(LanguageList());
        // The slider sets the gamepad cursor's speed, so its row is shown only with a gamepad
        // connected. This method checks that when the window is shown, not while it stays open.
        Window().SensitivitySlider().Object().SetActive(CursorBehavior::IsGamepadConnected());
    }
    GetModel().UpdateData();
}

} // namespace velmora
