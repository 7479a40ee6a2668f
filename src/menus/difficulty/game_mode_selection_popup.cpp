#include "menus/difficulty/game_mode_selection_popup.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/ui/build.hpp"

namespace velmora {

void GameModeSelectionPopup::OnInit() {
    // The floor waits for the answer.
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    ui::Image& panel = ui::AddPanel(Canvas(), "panel", "Difficulty");
    panel.GetBox().Place(ui::kCenter, {}, {900.f, 720.f});
    ui::Layout& column = ui::AddColumn(panel, 28.f, ui::Insets::Symmetric(80.f, 70.f));
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    column.SetMainAlign(ui::Align::Center);
    ui::Label& title = ui::AddLabel(column, "Difficulty.Title", "heading");
    TextStyle style = title.Style();
    style.Align = TextAlign::Center;
    title.SetStyle(style);
    const std::pair<GameDifficultyType, std::string_view> choices[] = {
        {GameDifficultyType::DopamineAddicted, "DopamineAddicted"},
        {GameDifficultyType::Normal, "Normal"},
        {GameDifficultyType::ClickAddicted, "ClickAddicted"},
    };
    for (const auto& [difficulty, name] : choices) {
        ui::Button& button = ui::AddButton(column, fmt::format("difficulty.{}", static_cast<int>(difficulty)),
                                           fmt::format("Difficulty.{}", name), "button.secondary");
        Listen(button.OnClick, [this, difficulty] { Choose(difficulty); });
    }
}

void GameModeSelectionPopup::Choose(GameDifficultyType difficulty) {
    GameDifficultyManager& difficulties = GameDifficultyManager::Instance();
    difficulties.SetDifficulty(difficulty);
    difficulties.SetGameModePreferenceSetForFirstTime(true);
    LocalDataService::ForceSaveAllData();
    PopupManager::Instance().CloseActivePopup();
}

} // namespace velmora
