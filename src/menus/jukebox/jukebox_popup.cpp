/*
 * Shows the playlist's songs as slots beside a shuffle switch, with a presenter between each
 * button and the popup. A press on a song travels from the click through the presenter's event to
 * OnMusicButtonClick, which stores the choice in the sound manager and marks the slot. A press on
 * shuffle first flips the model that popup and presenter share, and the popup then stores the new
 * value. The other way round, OnOpen and the playlist's song change bring the sound manager's
 * state back to the slots. OnInit must have built the model and the presenters before OnOpen
 * refreshes them.
 */
#include "menus/jukebox/jukebox_popup.hpp"

#include "core/popups/popup_frame.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "engine/time.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1500.f, 900.f};
constexpr Vec2 kSlotSize{470.f, 104.f};
constexpr Vec2 kRecordSize{76.f, 76.f};
// 360 × 0.55 gives 198 degrees a second, so one full turn takes about 1.8 seconds.
constexpr float kRecordTurnsPerSecond = 0.55f;
constexpr std::string_view kSlotSkin = "button.secondary";
constexpr std::string_view kPlayingSkin = "button.gold";
// The shuffle and the close button share the column's width under the records.
constexpr Vec2 kShuffleSize{540.f, 104.f};
constexpr Vec2 kCloseSize{340.f, 104.f};
// The shuffle's light, at the button's left end.
constexpr float kLightLeft = 56.f;
constexpr Vec2 kLightSize{72.f, 72.f};

// A new skin brings its own size and text; these put the slot's back.
void LayOutSlot(ui::Button& button) {
    button.GetBox().SetSize(kSlotSize);
    ui::Label& name = button.GetLabel();
    TextStyle style = name.Style();
    style.Align = TextAlign::Left;
    style.Size = 36.f;
    style.MinSize = 24.f;
    name.SetStyle(style);
    // The left inset of 76 + 44 = 120 keeps the name clear of the record that BuildSlot puts at
    // the slot's left end.
    name.GetBox().Stretch({kRecordSize.x + 44.f, 8.f, 24.f, 8.f});
}

// The words stand right of the light, never under it: the button keeps its width, which its words would measure
// without the light, and a long language shrinks them instead.
void LayOutShuffle(ui::Button& button) {
    button.GetBox().SetSize(kShuffleSize).FitContent(false, false);
    // The words begin at 56 + 72 + 14 = 142, which with the 24 on the right leaves them 374 of the
    // button's 540.
    button.GetLabel().GetBox().Stretch({kLightLeft + kLightSize.x + 14.f, 0.f, 24.f, 0.f});
}

} // namespace

ShuffleButtonView::ShuffleButtonView(SceneObject& object, ui::Button& button, ui::Image& light)
    : BaseView(object), _button(button), _light(light) {}

// UpdateDisplay only raises the events; the drawing hangs on these two listeners. A drawing asked
// for before they are attached would change nothing on screen.
void ShuffleButtonView::OnInit() {
    Listen(_onActive, [this] { ShowOn(true); });
    Listen(_onInactive, [this] { ShowOn(false); });
}

void ShuffleButtonView::UpdateDisplay(const ShuffleButtonData& data) {
    data.IsOn ? _onActive() : _onInactive();
    // Set after the event, because ShowOn reads it while the event runs and must still find false
    // on the first drawing.
    _hasDrawn = true;
}

// The skin is set before LayOutShuffle, since it would otherwise undo the size and label position.
// Unlike a song's record, the light pops on every drawing after the first, whether or not the
// state has changed.
void ShuffleButtonView::ShowOn(bool isOn) {
    _button.SetSkin(isOn ? "button.primary" : "button.secondary");
    LayOutShuffle(_button);
    _button.GetLabel().SetKey(isOn ? "Jukebox.ShuffleOn" : "Jukebox.ShuffleOff");
    _light.Art = Sprite(isOn ? "jukebox/shuffle_on" : "jukebox/shuffle_off");
    if (_hasDrawn) {
        _pop.Kill();
        _light.Object().SetLocalScale(0.6f);
        // Grows from 0.6 to 1 in a quarter of a second, overshooting a little before it settles.
        // It runs on unscaled time, so a paused or slowed game does not hold it up.
        _pop = tween::Scale(_light.Object(), 1.f, 0.25f).SetEase(Ease::OutBack).SetUnscaled();
    }
}

ShuffleButtonPresenter::ShuffleButtonPresenter(std::shared_ptr<Model<ShuffleButtonData>> model, ShuffleButtonView& view)
    : Presenter(std::move(model), view) {
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(); });
}

// The order matters: the model is flipped and drawn before OnSwitched is raised, because the
// popup's handler takes the new value from the model and gets no argument.
void ShuffleButtonPresenter::OnButtonClicked() {
    Data().IsOn = !Data().IsOn;
    View().UpdateDisplay(Data());
    OnSwitched();
}

MusicButtonView::MusicButtonView(SceneObject& object, ui::Button& button, ui::Label& name, ui::Image& record)
    : BaseView(object), _button(button), _musicNameText(name), _record(record) {}

void MusicButtonView::OnInit() {
    Listen(_onSelected, [this] { ShowSelected(true); });
    Listen(_onDeselected, [this] { ShowSelected(false); });
}

void MusicButtonView::UpdateDisplay(const MusicButtonData& data) {
    _musicNameText.SetLiteral(data.MusicName);
    data.IsSelected ? _onSelected() : _onDeselected();
    Object().SetActive(data.IsActive);
    _hasDrawn = true;
}

void MusicButtonView::ShowSelected(bool isSelected) {
    // Compared before the field is overwritten. RefreshButtons redraws every slot, and without
    // this test the playing record would pop again at each refresh.
    const bool changed = isSelected != _isSelected;
    _isSelected = isSelected;
    _button.SetSkin(std::string(isSelected ? kPlayingSkin : kSlotSkin));
    LayOutSlot(_button);
    _musicNameText.SetColor(ui::Theme::Current().GetColor(isSelected ? "ink" : "cream"));
    _record.Art = Sprite(isSelected ? "jukebox/record_playing" : "jukebox/record");
    if (!isSelected)
        _record.Object().SetLocalRotation(0.f);
    if (isSelected && changed && _hasDrawn) {
        _pop.Kill();
        _record.Object().SetLocalScale(0.5f);
        _pop = tween::Scale(_record.Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
    }
}

// Steps by the real time of the frame, so the speed does not depend on the frame rate: at 60
// frames a second each step is 3.3 degrees. ShowSelected sets the angle back to 0 when the song
// loses its mark.
void MusicButtonView::Update() {
    // The playing song's record turns, slowly, as on a real deck.
    if (_isSelected)
        _record.Object().SetLocalRotation(_record.Object().LocalRotation() -
                                          360.f * kRecordTurnsPerSecond * Time::RealDelta());
}

// Starts with default data; the popup's OnInit supplies index and name later. The handler reads
// Data() at the press, so it passes on the slot's present song.
MusicButtonPresenter::MusicButtonPresenter(MusicButtonView& view) : Presenter(MusicButtonData{}, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnMusicButtonPressed(Data()); });
}

// Changes the flag in place and then has the model announce it, which leaves index, name and
// activity as they were.
void MusicButtonPresenter::SetSelection(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

void JukeBoxPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();

    ui::Image& frame = AddDimmedFrame(Canvas(), "Jukebox", kFrameSize);
    PopInOnOpen(frame.GetBox());
    ui::Image& machine = ui::AddImage(frame, "jukebox/jukebox", {400.f, 560.f}, "Machine");
    machine.GetBox().Place(ui::kLeft, {60.f, 10.f}, {400.f, 560.f});
    machine.PreserveAspect = true;
    machine.BlocksPointer = false;

    ui::Layout& column = AddHeadedColumn(frame, 22.f, {.Left = 500.f, .Top = 50.f, .Right = 50.f, .Bottom = 50.f},
                                         {.TitleKey = "Jukebox.Title",
                                          .CaptionKey = "Jukebox.Caption",
                                          .CaptionWidth = 900.f,
                                          .TitleWidth = 900.f,
                                          .TitleMinScale = 0.75f});

    ui::Layout& grid = ui::AddGrid(column, kSlotSize, 2, 18.f);
    grid.GetBox().FitContent(true, true);
    std::vector<MusicButtonView*> views;
    // The views are made in slot order and their presenters in the same order further down, so
    // position n in _musicButtons is slot n.
    for (int slot = 0; slot < kSlotCount; ++slot)
        views.push_back(&BuildSlot(grid.Object(), slot));

    // Both buttons and the gap take 540 + 24 + 340 = 904, within the 950 that the insets leave of
    // the frame's 1500.
    ui::Layout& row = ui::AddRow(column, 24.f);
    row.SetCrossAlign(ui::Align::Center);
    ui::Button& shuffle = ui::AddButton(row, "jukebox.shuffle", "Jukebox.ShuffleOff", "button.secondary");
    LayOutShuffle(shuffle);
    ui::Image& light = ui::AddImage(shuffle, "jukebox/shuffle_off", kLightSize, "Light");
    light.GetBox().Place(ui::kLeft, {kLightLeft, 0.f}, kLightSize);
    light.BlocksPointer = false;
    ui::Button& close = ui::AddButton(row, "jukebox.close", "Jukebox.Close", "button.gold");
    close.GetBox().SetSize(kCloseSize);
    Listen(close.OnClick, [this] { ClosePopup(); });

    SoundManager& sound = SoundManager::Instance();
    _shuffleModel = std::make_shared<Model<ShuffleButtonData>>(ShuffleButtonData{sound.GetShufflePreference()});
    _shuffleButtonPresenter = std::make_unique<ShuffleButtonPresenter>(
        _shuffleModel, shuffle.Object().Add<ShuffleButtonView>(shuffle, light));
    Listen(_shuffleButtonPresenter->OnSwitched, [this] { OnShuffleSwitched(); });

    for (MusicButtonView* view : views) {
        // Each presenter lives on the heap behind a unique_ptr, so its address holds when the
        // vector grows.
        MusicButtonPresenter& presenter = *_musicButtons.emplace_back(std::make_unique<MusicButtonPresenter>(*view));
        Listen(presenter.OnMusicButtonPressed, [this](const MusicButtonData& data) { OnMusicButtonClick(data); });
    }
    // A playlist longer than the slots shows what fits; the slots bound the choice.
    const std::vector<Song>& songs = sound.GetMusicController().GetPlaylist().Songs;
    const int current = sound.GetCurrentMusicIndex();
    // With five songs, slots 0 to 4 get their names and slots 5 to 7 are switched off. An empty
    // slot is never marked, even if the current index equals its own.
    for (int slot = 0; slot < std::ssize(_musicButtons); ++slot) {
        const bool hasSong = slot < std::ssize(songs);
        _musicButtons[static_cast<std::size_t>(slot)]->UpdateData(MusicButtonData{
            .MusicIndex = slot,
            .MusicName = hasSong ? songs[static_cast<std::size_t>(slot)].Name : std::string("Empty Slot"),
            .IsSelected = hasSong && slot == current,
            .IsActive = hasSong,
        });
    }
}

MusicButtonView& JukeBoxPopup::BuildSlot(SceneObject& parent, int slot) {
    ui::Button& button = ui::AddButton(parent, fmt::format("jukebox.song.{}", slot), {}, std::string(kSlotSkin));
    LayOutSlot(button);
    ui::Image& record = ui::AddImage(button, "jukebox/record", kRecordSize, "Record");
    // The x is half the record plus a margin of 18, so 38 + 18 = 56 counts for the record's
    // centre. The centre pivot set next also makes it turn and pop about its middle.
    record.GetBox().Place(ui::kLeft, {kRecordSize.x * 0.5f + 18.f, 0.f}, kRecordSize);
    record.GetBox().SetPivot(ui::kCenter);
    record.PreserveAspect = true;
    record.BlocksPointer = false;
    return button.Object().Add<MusicButtonView>(button, button.GetLabel(), record);
}

void JukeBoxPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    SoundManager& sound = SoundManager::Instance();
    // Shuffle and song are read anew at each opening, since either may have changed while the
    // popup was closed.
    _shuffleModel->UpdateData(ShuffleButtonData{sound.GetShufflePreference()});
    RefreshButtons(sound.GetCurrentMusicIndex());
    // Kept from the first opening on: every song start from then on is also the player's choice.
    if (!_songStarted)
        _songStarted = sound.GetMusicController().OnPlaylistChangedMusic.Subscribe([this] { OnMusicChanged(); });
    // Runs after RefreshButtons, which sets the marks it looks for. If the current song lies
    // beyond the slots, no slot is marked and the focus is not moved here.
    for (const auto& presenter : _musicButtons)
        if (presenter->Data().IsSelected)
            Ui::Current().SetFocus(&presenter->View().ButtonRef());
}

// Slots carry distinct indices, so at most one is marked; an index that no slot has clears them
// all.
void JukeBoxPopup::RefreshButtons(int index) {
    for (const auto& presenter : _musicButtons)
        presenter->SetSelection(presenter->Data().MusicIndex == index);
}

// The data is a reference into the pressed presenter, whose flag RefreshButtons rewrites. Only the
// index is used, and that stays the same.
void JukeBoxPopup::OnMusicButtonClick(const MusicButtonData& data) {
    SoundManager::Instance().SetMusicPreference(data.MusicIndex);
    RefreshButtons(data.MusicIndex);
}

void JukeBoxPopup::OnShuffleSwitched() {
    SoundManager::Instance().SetShufflePreference(_shuffleModel->Data().IsOn);
}

// Also writes the index into the preferences, so a song the playlist moved on to by itself is
// recorded like one the player pressed.
void JukeBoxPopup::OnMusicChanged() {
    SoundManager& sound = SoundManager::Instance();
    RefreshButtons(sound.GetCurrentMusicIndex());
    sound.CurrentSoundPreferences().ActiveMusicIndex = sound.GetCurrentMusicIndex();
}

void JukeBoxPopup::ClosePopup() {
    PopupManager::Instance().CloseActivePopup();
}

} // namespace velmora
