/*
 * Builds the leaderboard's rows, tabs and entry button, and answers whether the platform has
 * leaderboards. Both support questions go through Wrapper, where a missing service reads as no
 * support, so they can be asked before a platform exists. A row's OnInit creates the cells that
 * UpdateDisplay fills, so it must come first. The row's presenter hides it until SetData brings a
 * record.
 */
#include "menus/leaderboard/leaderboard_controls.hpp"

#include "core/framework/service_locator.hpp"
#include "core/platform/platform_service.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "engine/text/text.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "menus/leaderboard/leaderboard_popup.hpp"

namespace velmora {
namespace {

constexpr float kRowHeight = 96.f;
constexpr float kRankWidth = 170.f;
constexpr float kAvatarSize = 72.f;
constexpr float kScoreWidth = 340.f;

ui::Label& AddCell(ui::Parent parent, std::string_view role, TextAlign align, float width) {
    ui::Label& label = ui::AddText(parent, "", role);
    TextStyle style = label.Style();
    style.Align = align;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    // A long text may shrink to 60 percent of its role's size, for instance from 40 to 24, since
    // wrapping is off.
    style.MinSize = style.Size * 0.6f;
    label.SetStyle(style);
    label.GetBox().SetSize({width, kRowHeight}).FitContent(false, false);
    return label;
}

// Strips spaces only, not tabs: "  #3 " has its first other character at 2 and its last at 3, so
// two characters remain. Text that is empty or all spaces gives an empty view. The result points
// into the argument and is valid only as long as that text.
std::string_view TrimmedSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    return first == text.npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A row as a script reads it; nothing in it is pressed. The pieces are stripped here and escaped again, so that the
// stranger's name reads as drawn, tags and all.
class LeaderboardRowReadout final : public ui::Control {
public:
    LeaderboardRowReadout(SceneObject& object, std::string id) : Control(object, std::move(id)) {
        SetInteractable(false);
        Focusable = false;
        PressFeedback = false;
    }

    std::string PressText() const override {
        const LeaderboardRowView* row = Object().Get<LeaderboardRowView>();
        if (!row)
            return {};
        const auto shown = [](const ui::Label& label) {
            return EscapeMarkup(TrimmedSpaces(StripMarkup(label.Text())));
        };
        // The name is escaped but not stripped: the row set it as literal text, so a tag in it
        // belongs to the name. Rank and score may carry markup of their own, such as the score's
        // sprite.
        return fmt::format("{} {} {}", shown(row->RankText()), EscapeMarkup(row->NameText().Text()),
                           shown(row->ScoreText()));
    }
};

} // namespace

// Gives null when the locator or the service is absent, so callers must test the pointer. They do
// not own what it points to.
IPlatformWrapper* LeaderboardAvailability::Wrapper() {
    const ServiceLocator* locator = ServiceLocator::TryInstance();
    PlatformService* platform = locator ? locator->GetService<PlatformService>() : nullptr;
    if (!platform)
        return nullptr;
    // A std::logic_error from the service counts as having no wrapper; other exceptions still pass
    // through.
    try {
        return &platform->Wrapper();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}

bool LeaderboardAvailability::IsSupported() {
    const IPlatformWrapper* wrapper = Wrapper();
    return wrapper && wrapper->SupportsLeaderboards();
}

bool LeaderboardAvailability::IsWeeklySupported() {
    const IPlatformWrapper* wrapper = Wrapper();
    return wrapper && wrapper->SupportsWeeklyLeaderboards();
}

// Does nothing without support, so a caller need not ask first.
void LeaderboardAvailability::OpenLeaderboard() {
    if (IsSupported())
        PopupManager::Instance().PushPopup<LeaderboardPopup>(true);
}

ui::Button& AddLeaderboardButton(ui::Parent parent, std::string id, Vec2 size, std::string labelKey) {
    // Noted before the key is moved into AddButton, after which the string can no longer tell
    // whether there was a label.
    const bool labelled = !labelKey.empty();
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(labelKey), "button.secondary");
    button.GetBox().SetSize(size).FitContent(false, false);
    const float iconSize = size.y * 0.72f;
    ui::Image& trophy = ui::AddImage(button, "leaderboard/trophy", {iconSize, iconSize}, "Trophy");
    trophy.BlocksPointer = false;
    trophy.PreserveAspect = true;
    if (labelled) {
        trophy.GetBox().Place(ui::kLeft, {28.f, 0.f}, {iconSize, iconSize});
        button.GetLabel().GetBox().Stretch({iconSize + 20.f, 0.f, 12.f, 0.f});
    } else {
        trophy.GetBox().Place(ui::kCenter, {}, {iconSize, iconSize});
    }
    // An unsupported platform hides the button instead of leaving it out, so the caller gets a
    // valid reference either way. Support is asked once, while building.
    button.Object().SetActive(LeaderboardAvailability::IsSupported());
    button.Listen(button.OnClick, [] { LeaderboardAvailability::OpenLeaderboard(); });
    return button;
}

void LeaderboardTabButtonView::UpdateDisplay(const LeaderboardTabButtonData& data) {
    if (ButtonRef)
        ButtonRef->SetSelected(data.IsSelected);
}

LeaderboardTabButtonPresenter::LeaderboardTabButtonPresenter(LeaderboardTabButtonData data,
                                                             LeaderboardTabButtonView& view)
    : Presenter(data, view) {
    // A view without a button is accepted, but then nothing here raises OnTabSelected.
    if (view.ButtonRef)
        Listen(view.ButtonRef->OnClick, [this] { OnTabSelected(*this); });
}

void LeaderboardTabButtonPresenter::SetSelected(bool isSelected) {
    Data().IsSelected = isSelected;
    GetModel().UpdateData();
}

void LeaderboardRowView::OnInit() {
    // Clears whatever the object already holds, so the row consists only of the parts made below.
    Object().DestroyChildren();
    ui::Image& plate = Object().Add<ui::Image>(Sprite("leaderboard/row"));
    plate.GetBox().SetSize({0.f, kRowHeight});
    plate.SetSlices({40.f, 40.f, 40.f, 40.f});
    plate.BlocksPointer = false;
    _plate = plate;
    ui::Layout& row = ui::AddRow(*this, 14.f, {.Left = 26.f, .Top = 0.f, .Right = 30.f, .Bottom = 0.f});
    row.GetBox().Stretch().FitContent(false, false);
    row.SetCrossAlign(ui::Align::Center);
    _rankText = AddCell(row, "heading", TextAlign::Center, kRankWidth);
    ui::Image& avatar = ui::AddImage(row, Sprite(), {kAvatarSize, kAvatarSize}, "Avatar");
    avatar.BlocksPointer = false;
    avatar.PreserveAspect = true;
    _avatarImage = avatar;
    ui::Label& name = AddCell(row, "body", TextAlign::Left, 0.f);
    // The name starts at width 0 and takes what is left. The fixed cells need 170 + 72 + 340 =
    // 582, three gaps 42 and the sides 56, so a row 1000 wide leaves it 320.
    name.GetBox().SetGrow(1.f);
    _nameText = name;
    _scoreText = AddCell(row, "heading", TextAlign::Right, kScoreWidth);
    // The Id has to be set before OnInit runs, or the row gets no readout.
    if (!Id.empty())
        Object().Add<LeaderboardRowReadout>(Id);
}

void LeaderboardRowView::UpdateDisplay(const LeaderboardRowData& data) {
    // A rank of 4 reads "#4" unless the record brings its own label.
    _rankText->SetText(data.RankLabelOverride.empty() ? fmt::format("#{}", data.Rank) : data.RankLabelOverride);
    _nameText->SetLiteral(data.Username);
    _scoreText->SetText(StringsUtility::FormatCurrency(data.Score, "<sprite name=Poop_Icon> "));
    if (data.Avatar)
        _avatarImage->Art = Sprite(*data.Avatar);
    // Without an avatar the former picture stays in Art, so the image must be hidden or a reused
    // row would show someone else's.
    _avatarImage->Object().SetActive(data.Avatar.has_value());
    _isMarkedAsPlayer = data.IsCurrentPlayer;
    const ui::Theme& theme = ui::Theme::Current();
    _plate->Art = Sprite(data.IsCurrentPlayer ? "leaderboard/row_player" : "leaderboard/row");
    _nameText->SetColor(theme.GetColor(data.IsCurrentPlayer ? "gold.light" : "cream"));
}

void LeaderboardRowView::SetActiveness(bool isActive) {
    Object().SetActive(isActive);
    // The optional holder follows the row, so it does not stay behind active when the row is
    // hidden.
    if (Holder)
        Holder->Object().SetActive(isActive);
}

// Asks for the image's own switch and not its parents', so a hidden row can still answer true.
// Before OnInit has made the image the answer is false.
bool LeaderboardRowView::ShowsAvatar() const {
    return _avatarImage && _avatarImage->Object().IsActiveSelf();
}

LeaderboardRowPresenter::LeaderboardRowPresenter(LeaderboardRowView& view) : Presenter(LeaderboardRowData(), view) {
    View().Hide();
}

// Fills the row before showing it, so the former record is not seen in between.
void LeaderboardRowPresenter::SetData(LeaderboardRowData data) {
    GetModel().UpdateData(std::move(data));
    View().Show();
}

} // namespace velmora
