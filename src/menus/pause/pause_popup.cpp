#include "menus/pause/pause_popup.hpp"

#include "core/dialogs/exit_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_frame.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/base/names.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "menus/difficulty/game_mode_selection_popup.hpp"
#include "menus/help_us/help_us_popup.hpp"
#include "menus/leaderboard/leaderboard_controls.hpp"
#include "menus/settings/settings_popup.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{820.f, 1000.f};
// Six rows and the saved note fit the frame, the note below the last row.
constexpr Vec2 kButtonSize{600.f, 92.f};
constexpr float kSpacing = 14.f;
// Inside the buttons' rounded ends.
constexpr float kHalfPadding = 22.f;
constexpr float kNoteSeconds = 2.2f;

} // namespace

void PausePopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();
    AddAddOn<PopupPauseSfxAudioGroup>();
    // A popup pushed from here keeps the pause below it, and the floor waits until the player is back on it.
    AddAddOn<PopupClockHoldAddOn>(*this);

    const ui::Theme& theme = ui::Theme::Current();
    ui::Image& frame = AddDimmedFrame(Canvas(), "Pause", kFrameSize);
    ui::Image& otis = ui::AddImage(frame, "tutorial/otis_sly", {210.f, 210.f}, "Otis");
    otis.GetBox().Place(ui::kTopLeft, {-110.f, -40.f}, {210.f, 210.f});
    otis.PreserveAspect = true;
    otis.BlocksPointer = false;

    ui::Layout& column = AddHeadedColumn(frame, kSpacing, {.Left = 70.f, .Top = 44.f, .Right = 70.f, .Bottom = 110.f},
                                         {"Pause.Title", "Pause.Caption", kButtonSize.x + 60.f});

    const auto add = [&column](std::string id, std::string key, std::string_view skin) -> ui::Button& {
        ui::Button& button = ui::AddButton(column, std::move(id), std::move(key), skin);
        button.GetBox().SetSize(kButtonSize);
        return button;
    };
    ui::Button& resume = add("pause.resume", "Pause.Resume", "button.gold");
    Listen(resume.OnClick, [this] { OnPlayButtonClicked(); });
    _playButton = &resume;
    Listen(add("pause.save", "Pause.Save", "button.secondary").OnClick, [this] { ManualSave(); });
    const float half = (kButtonSize.x - kSpacing) / 2.f;
    // Half a row: a long word shrinks rather than widening the row past the others, and may come nearer the ends than
    // on a whole row, so that it stays as large as its neighbour's.
    const auto fitHalf = [half](ui::Button& button) {
        button.GetBox().SetSize({half, kButtonSize.y}).FitContent(false, false);
        button.GetLabel().GetBox().Stretch(ui::Insets::Symmetric(kHalfPadding, 16.f));
        TextStyle style = button.GetLabel().Style();
        style.Wrap = false;
        style.MinSize = style.Size * 0.7f;
        button.GetLabel().SetStyle(style);
    };
    const auto addPair = [&column]() -> ui::Layout& {
        ui::Layout& pair = ui::AddRow(column, kSpacing);
        pair.SetMainAlign(ui::Align::Center);
        pair.GetBox().SetSize({kButtonSize.x, kButtonSize.y}).FitContent(false, false);
        return pair;
    };
    ui::Layout& pair = addPair();
    ui::Button& settings = ui::AddButton(pair, "pause.settings", "Pause.Settings", "button.secondary");
    fitHalf(settings);
    Listen(settings.OnClick, [] { PopupManager::Instance().PushPopup<SettingsPopup>(true); });
    ui::Button& language = ui::AddButton(pair, "pause.language", "Pause.Language", "button.secondary");
    fitHalf(language);
    Listen(language.OnClick, [] {
        if (SettingsPopup* popup = PopupManager::Instance().PushPopup<SettingsPopup>(true))
            popup->SetActiveWindow(SettingsTabType::Game);
    });
    ui::Button& mode = add("pause.mode", "Pause.Mode", "button.secondary");
    Listen(mode.OnClick, [this] { OnGameDifficultyButtonClick(); });
    _gameModeButton = &mode;
    // The community link, where there is one, shares the row of starting over, so the frame keeps its six rows.
    ui::Layout& last = addPair();
    ui::Button& reset = ui::AddButton(last, "pause.reset", "Pause.Reset", "button.secondary");
    Listen(reset.OnClick, [this] { OnResetProgressButtonClicked(); });
    ui::Button* community = AddCommunityButton(last.Object(), "pause.community", "button.secondary");
    reset.GetBox().SetSize(kButtonSize);
    if (community) {
        fitHalf(reset);
        fitHalf(*community);
    }
    Listen(add("pause.quit", "Pause.Quit", "button.danger").OnClick, [this] { OnQuitClicked(); });
    // On the frame's corner, across from Otis, clear of a caption that takes two lines.
    AddLeaderboardButton(frame, "pause.leaderboard", {112.f, 112.f})
        .GetBox()
        .Place(ui::kTopRight, {40.f, -30.f}, {112.f, 112.f});

    ui::Label& note = ui::AddCenteredLabel(frame, "Pause.Saved", "heading");
    TextStyle noteStyle = note.Style();
    noteStyle.Fill = theme.GetColor("green");
    noteStyle.Size = 42.f;
    // German's note is a long line: it shrinks further before it would run past the frame.
    noteStyle.MinSize = 24.f;
    noteStyle.Wrap = false;
    note.SetStyle(noteStyle);
    note.GetBox().Place(ui::kBottom, {0.f, -40.f}, {kFrameSize.x - 60.f, 64.f}).FitContent(false, false).SetAlpha(0.f);
    _savedNote = &note;
    PopInOnOpen(frame.GetBox());

    Listen(InputManager::Instance().GetGameInput().Gameplay.Escape.OnPerformed,
           [this](const InputContext&) { TryToShowSettings(); });
}

void PausePopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    const GameDifficultyManager& difficulties = GameDifficultyManager::Instance();
    const std::string mode =
        LocalizedEntryData{fmt::format("Difficulty.{}", EnumName(difficulties.CurrentDifficulty()))}.Text();
    _gameModeButton->GetLabel().SetEntry(LocalizedEntryData{"Pause.Mode"}.With("mode", mode));
    _noteMotion.Kill();
    _savedNote->GetBox().SetAlpha(0.f);
    Ui::Current().SetFocus(_playButton);
}

void PausePopup::TryToShowSettings() {
    const PopupManager* popups = PopupManager::TryInstance();
    const StateManager* states = StateManager::TryInstance();
    if (!popups || popups->GetActivePopup() || !states || !states->IsCurrentStateGameBased())
        return;
    // The screen powering back up after a reboot runs on the game clock that the pause would hold, and would freeze.
    if (const RebootManager* reboot = RebootManager::TryInstance(); reboot && reboot->Transition())
        return;
    PopupManager::Instance().PushPopup<PausePopup>(true);
}

void PausePopup::OnPlayButtonClicked() {
    ui::PlayThemeSound("close");
    PopupManager::Instance().CloseActivePopup();
}

void PausePopup::ManualSave() {
    Start(SaveAndTell());
    LocalDataService::ForceSyncAllToCloud();
}

Task<> PausePopup::SaveAndTell() {
    const bool saved = co_await Service<LocalDataService>().SaveAll();
    if (!saved)
        VLog::LogWarning("[PausePopup] The manual save did not reach the disk");
    _savedNote->SetKey(saved ? "Pause.Saved" : "Pause.SaveFailed");
    const ui::Theme& theme = ui::Theme::Current();
    _savedNote->SetColor(theme.GetColor(saved ? "green" : "red"));
    ui::PlayThemeSound(saved ? "submit" : "error");
    ui::Box& note = _savedNote->GetBox();
    _noteMotion.Kill();
    // Pops in, stays a moment, fades: one tween on real time, as the floor's clock stands still here.
    _noteMotion =
        tween::Progress(*this, kNoteSeconds,
                        [&note](float t) {
                            const float seconds = t * kNoteSeconds;
                            note.Object().SetLocalScale(
                                seconds < 0.25f ? 0.6f + 0.4f * ApplyEase(Ease::OutBack, seconds / 0.25f) : 1.f);
                            note.SetAlpha(seconds < kNoteSeconds - 0.4f ? 1.f : (kNoteSeconds - seconds) / 0.4f);
                        })
            .SetEase(Ease::Linear)
            .SetUnscaled();
}

void PausePopup::OnGameDifficultyButtonClick() {
    PopupManager::Instance().PushPopup<GameModeSelectionPopup>(true);
}

void PausePopup::OnResetProgressButtonClicked() {
    DataResetManager::Instance().ShowWarning();
}

void PausePopup::OnQuitClicked() {
    ExitManager::Instance().ShowExitWarning();
}

} // namespace velmora
