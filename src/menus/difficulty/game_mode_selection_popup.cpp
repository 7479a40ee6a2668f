/*
 * Offers three difficulty modes as cards and applies the chosen one when the popup closes. OnInit
 * builds the cards and a presenter for each, and OnOpen marks the mode in force and keeps it in
 * _difficulty. A click on a card replaces _difficulty and closes the popup, and OnClose hands the
 * value to the difficulty manager. Closing without a choice therefore sets the mode that was
 * already in force.
 */
#include "menus/difficulty/game_mode_selection_popup.hpp"

#include "core/popups/popup_frame.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "engine/base/names.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"

#include <cctype>

namespace velmora {
namespace {

constexpr Vec2 kCardSize{400.f, 560.f};
constexpr std::string_view kCardSkin = "button.secondary";
constexpr std::string_view kChosenSkin = "button.primary";

// "DopamineAddicted" is "dopamine_addicted": the part of the id that scripts tap.
std::string SnakeCase(std::string_view name) {
    std::string out;
    for (const char letter : name) {
        // The underscore is left out while the result is empty, so "ClickAddicted" gives
        // "click_addicted" without one in front. The casts matter because isupper and tolower are
        // undefined for a negative char.
        if (std::isupper(static_cast<unsigned char>(letter)) && !out.empty())
            out += '_';
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    }
    return out;
}

std::string_view CardArt(GameDifficultyType difficulty) {
    switch (difficulty) {
    case GameDifficultyType::DopamineAddicted:
        return "title/cherry";
    case GameDifficultyType::Normal:
        return "title/chip";
    case GameDifficultyType::ClickAddicted:
        return "icons/Symbol_Plunger";
    }
    // Reached only by a value that is none of the enumerators, which gets the same picture as
    // Normal.
    return "title/chip";
}

// Figures as a player reads them: 2, 0.75, 1.5.
std::string Figure(double value) {
    // The general format drops trailing zeros and keeps six significant digits.
    return fmt::format("{:g}", value);
}

// Used when the card is built and again after each change of skin, so the title sits in the same
// place on both. Its width of 360 leaves 20 on each side of the card.
void PlaceCardLabel(ui::Button& card) {
    card.GetLabel().GetBox().Place(ui::kTop, {0.f, 34.f}, {kCardSize.x - 40.f, 64.f});
}

} // namespace

// Normal gives "mode.normal".
std::string GameModeId(GameDifficultyType difficulty) {
    return "mode." + SnakeCase(EnumName(difficulty));
}

GameModeButtonView::GameModeButtonView(SceneObject& object, ui::Button& button, ui::Image& badge)
    : BaseView(object), _button(button), _badge(badge) {}

void GameModeButtonView::OnInit() {
    Listen(_onSelected, [this] { ShowSelected(true); });
    Listen(_onDeselected, [this] { ShowSelected(false); });
}

// _hasDrawn is set after the event, so ShowSelected still sees false on the first drawing and
// shows the badge without the pop.
void GameModeButtonView::UpdateDisplay(const GameModeButtonData& data) {
    data.IsSelected ? _onSelected() : _onDeselected();
    _hasDrawn = true;
}

void GameModeButtonView::ShowSelected(bool isSelected) {
    // Has to be read before SetActive below. The pop plays only when the badge goes from hidden to
    // shown, so marking the chosen card again does not repeat it.
    const bool wasShown = _badge.Object().IsActiveSelf();
    _button.SetSkin(std::string(isSelected ? kChosenSkin : kCardSkin));
    _button.GetBox().SetSize(kCardSize);
    PlaceCardLabel(_button);
    _badge.Object().SetActive(isSelected);
    if (isSelected && !wasShown && _hasDrawn) {
        // Stops an earlier pop first, since two tweens would otherwise work on the same scale.
        _pop.Kill();
        _badge.Object().SetLocalScale(0.3f);
        // Unscaled, so that it does not hang on the speed of the game's clock, which this popup
        // has an add-on to hold.
        _pop = tween::Scale(_badge.Object(), 1.f, 0.3f).SetEase(Ease::OutBack).SetUnscaled();
    }
}

GameModeButtonPresenter::GameModeButtonPresenter(GameModeButtonData data, GameModeButtonView& view)
    : Presenter(std::move(data), view) {
    Listen(view.GetButton().OnClick, [this] { OnButtonClicked(); });
}

// Changes the model's data in place, and the argumentless UpdateData then makes the view redraw.
void GameModeButtonPresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

void GameModeButtonPresenter::OnButtonClicked() {
    OnButtonClickedEvent(Data());
}

void GameModeSelectionPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    // The floor waits for the answer.
    AddAddOn<PopupHudStateChangeAddOn>();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();
    AddAddOn<PopupClockHoldAddOn>(*this);

    ui::Image& panel = AddDimmedFrame(Canvas(), "Difficulty", {1380.f, 1010.f});
    PopInOnOpen(panel.GetBox());
    ui::Layout& column = AddHeadedColumn(panel, 26.f, ui::Insets::Symmetric(56.f, 50.f),
                                         {"Difficulty.Title", "Difficulty.Caption", 1200.f, "heading", 1200.f});

    ui::Layout& row = ui::AddRow(column, 24.f);
    GameModeButtonView& easy = BuildCard(row, GameDifficultyType::DopamineAddicted);
    GameModeButtonView& normal = BuildCard(row, GameDifficultyType::Normal);
    GameModeButtonView& hard = BuildCard(row, GameDifficultyType::ClickAddicted);

    ui::Button& close = ui::AddButton(column, "mode.close", "Difficulty.Keep", "button.secondary");
    close.GetBox().SetSize({520.f, 104.f});
    Listen(close.OnClick, [this] { ClosePopup(); });

    // The presenters need the card views, so they come after BuildCard. Normal is marked only as a
    // start: OnOpen marks the mode really in force.
    _easyModeButtonPresenter = std::make_unique<GameModeButtonPresenter>(
        GameModeButtonData{.IsSelected = false, .GameDifficulty = GameDifficultyType::DopamineAddicted}, easy);
    _normalModeButtonPresenter = std::make_unique<GameModeButtonPresenter>(
        GameModeButtonData{.IsSelected = true, .GameDifficulty = GameDifficultyType::Normal}, normal);
    _hardModeButtonPresenter = std::make_unique<GameModeButtonPresenter>(
        GameModeButtonData{.IsSelected = false, .GameDifficulty = GameDifficultyType::ClickAddicted}, hard);
    // One handler serves all three cards, and the data sent with the event says which mode was
    // clicked.
    for (GameModeButtonPresenter* presenter :
         {_easyModeButtonPresenter.get(), _normalModeButtonPresenter.get(), _hardModeButtonPresenter.get()})
        Listen(presenter->OnButtonClickedEvent,
               [this](const GameModeButtonData& data) { OnGameModeButtonClicked(data); });
}

// The enumerator's name makes both text keys: Normal uses "Difficulty.Normal" and
// "Difficulty.Normal.Description". A new mode needs those entries.
GameModeButtonView& GameModeSelectionPopup::BuildCard(ui::Layout& row, GameDifficultyType difficulty) {
    const std::string name(EnumName(difficulty));
    ui::Button& card = ui::AddButton(row, GameModeId(difficulty), "Difficulty." + name, std::string(kCardSkin));
    card.GetBox().SetSize(kCardSize);
    PlaceCardLabel(card);

    ui::Image& art = ui::AddImage(card, CardArt(difficulty), {150.f, 150.f}, "Art");
    // Down the card's 560 the title takes 34 to 98, the picture 112 to 262, the description 276 to
    // 466 and the figures 482 to 526. A change to one height has to leave room for the next.
    art.GetBox().Place(ui::kTop, {0.f, 112.f}, {150.f, 150.f});
    art.PreserveAspect = true;
    art.BlocksPointer = false;

    ui::Label& description = ui::AddCenteredLabel(card, "Difficulty." + name + ".Description", "body");
    TextStyle text = description.Style();
    text.Size = 30.f;
    text.MinSize = 22.f;
    description.SetStyle(text);
    description.GetBox().Place(ui::kTop, {0.f, 276.f}, {kCardSize.x - 50.f, 190.f}).FitContent(false, false);
    // The card keeps its size: larger letters shrink back only as far as it needs.
    FollowLargerFonts(description);

    // Read once, when the card is built. Opening the popup again does not refresh these numbers.
    const GameDifficultyGroupData figures = GameDifficultyManager::Instance().GetGameDifficultyGroupData(difficulty);
    ui::Label& numbers = ui::AddCenteredLabel(card, "", "caption");
    numbers.SetEntry(LocalizedEntryData{"Difficulty.Figures"}
                         .With("wins", Figure(static_cast<double>(figures.NormalPayoutMultiplier)))
                         .With("prices", Figure(figures.ItemPriceMultiplier)));
    TextStyle numberStyle = numbers.Style();
    numberStyle.Fill = ui::Theme::Current().GetColor("gold");
    // One line under the card's text, shrunk where the words are long.
    numberStyle.Wrap = false;
    // A size of 30 may shrink to 21.
    numberStyle.MinSize = numberStyle.Size * 0.7f;
    numbers.SetStyle(numberStyle);
    numbers.GetBox().Place(ui::kBottom, {0.f, -34.f}, {kCardSize.x - 40.f, 44.f}).FitContent(false, false);

    ui::Image& badge = ui::AddImage(card, "title/star", {84.f, 84.f}, "Chosen");
    // Sticks out past the card's corner by 18 to the right and 22 above.
    badge.GetBox().Place(ui::kTopRight, {18.f, -22.f}, {84.f, 84.f});
    badge.BlocksPointer = false;
    // The view sits on the card's own object and the badge is a child of the card, so the widgets
    // it uses belong to the same part of the scene.
    return card.Object().Add<GameModeButtonView>(card, badge);
}

void GameModeSelectionPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    // Read at every opening, because OnClose writes _difficulty back whether or not a card was
    // clicked.
    _difficulty = GameDifficultyManager::Instance().CurrentDifficulty();
    MarkSelected(_difficulty);
    // Puts the focus on the card of the current mode, so keyboard or pad input starts from there.
    for (GameModeButtonPresenter* presenter :
         {_easyModeButtonPresenter.get(), _normalModeButtonPresenter.get(), _hardModeButtonPresenter.get()})
        if (presenter->Data().GameDifficulty == _difficulty)
            Ui::Current().SetFocus(&presenter->View().GetButton());
}

// Goes through all three cards, so the old mark is taken away in the same pass that sets the new
// one.
void GameModeSelectionPopup::MarkSelected(GameDifficultyType difficulty) {
    for (GameModeButtonPresenter* presenter :
         {_easyModeButtonPresenter.get(), _normalModeButtonPresenter.get(), _hardModeButtonPresenter.get()})
        presenter->SetSelected(presenter->Data().GameDifficulty == difficulty);
}

void GameModeSelectionPopup::OnGameModeButtonClicked(const GameModeButtonData& data) {
    MarkSelected(data.GameDifficulty);
    // Must be set before ClosePopup, since OnClose passes it on. The data belongs to the clicked
    // card's model, and MarkSelected changes only IsSelected there, so the mode can still be read.
    _difficulty = data.GameDifficulty;
    ClosePopup();
}

// Cards and close button both come through here, so the preference flag is set even when the
// player keeps the current mode.
void GameModeSelectionPopup::ClosePopup() {
    PopupManager::Instance().CloseActivePopup();
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
}

// The one place where the choice reaches the manager. Until then a click has changed only the
// marks and _difficulty.
void GameModeSelectionPopup::OnClose() {
    PopupBaseBehaviour::OnClose();
    GameDifficultyManager::Instance().SetDifficulty(_difficulty);
}

} // namespace velmora
