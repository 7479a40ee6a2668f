/*
 * Builds the achievements page: a scrolling list of rows with a tally of the unlocked ones above
 * it. The presenter rebuilds the whole row list from the manager on activation and on an unlock,
 * sorts it and puts it in its model. From there the hub view grows its pool of row views and
 * writes the tally, while BindRows pairs data, row presenter and row view by index. Sorting can
 * hand a row view a different achievement, so a row update has to overwrite whatever the last one
 * left behind.
 */
#include "hud/info_tab/achievements_hub.hpp"

#include "core/framework/view_pool.hpp"
#include "core/ui/font_scale_handler.hpp"
#include "engine/ui/build.hpp"
#include "hud/info_tab/info_tab_look.hpp"
#include "hud/root/hud_box.hpp"
#include "progression/achievements/achievements_manager.hpp"

#include <algorithm>

namespace velmora {

namespace {

constexpr std::string_view kMysteryIcon = "achievements/mystery";
// Localization keys that OnHidden puts in place of the achievement's own name and description.
constexpr std::string_view kHiddenName = "InfoTab.Achievements.HiddenName";
constexpr std::string_view kHiddenDescription = "InfoTab.Achievements.HiddenDescription";
// From the page's top up to the foot of the title's line above it.
constexpr float kSummaryRaise = 22.f;

// An achievement without art draws no icon rather than asking for one.
Sprite IconOf(const std::string& address) {
    return address.empty() ? Sprite() : Sprite(address);
}

} // namespace

// The hidden flag survives only while the achievement is locked: a secret one gives IsHidden true
// before it is earned and false after, so its real texts appear on unlocking without a change to
// the content data.
AchievementRowData MakeAchievementRow(const AchievementContentData& achievement, bool isUnlocked) {
    return {
        .NameEntry = achievement.AchievementName,
        .DescriptionEntry = achievement.AchievementDescription,
        .IsUnlocked = isUnlocked,
        .UnlockedIcon = IconOf(achievement.AchievedIcon),
        .LockedIcon = IconOf(achievement.UnachievedIcon),
        .IsHidden = !isUnlocked && achievement.IsHidden,
    };
}

// Sorts by a small number, lowest first: an unlocked row scores 0 + 1 = 1, a locked secret 2 + 0 =
// 2, a plain locked one 2 + 1 = 3. The sort is stable, so rows with equal scores keep the order in
// which the manager lists them.
void SortAchievementRows(std::vector<AchievementRowData>& rows) {
    std::ranges::stable_sort(
        rows, {}, [](const AchievementRowData& row) { return (row.IsUnlocked ? 0 : 2) + (row.IsHidden ? 0 : 1); });
}

// ---- Rows ----

void AchievementRowView::OnInit() {
    const InfoTabLook& look = InfoTabLook::Current();
    HudBox(Object()).FitContent(false, true);
    ui::Image& frame = Object().Add<ui::Image>();
    frame.SetSkin(ui::Theme::Current().GetSkin("panel.inset"));
    frame.BlocksPointer = false;
    _frame = frame;

    ui::Layout& row = Object().Add<ui::Layout>(ui::Layout::Kind::Row, 20.f, ui::Insets::Symmetric(22.f, 10.f));
    row.SetCrossAlign(ui::Align::Center);
    ui::Box& icons = ui::AddBox(row, "Icons");
    icons.SetSize({look.RowIconSize, look.RowIconSize});
    // Both icons fill the same box, one over the other; OnUnlocked and OnLocked keep exactly one
    // of them active.
    for (Handle<ui::Image>* slot : {&_achievementLockedIcon, &_achievementIcon}) {
        ui::Image& icon = ui::AddImage(icons, {}, {look.RowIconSize, look.RowIconSize}, "Icon");
        icon.GetBox().Stretch();
        icon.PreserveAspect = true;
        icon.BlocksPointer = false;
        *slot = icon;
    }
    // The check mark scales with the icon, so an icon size of 100 gives a mark of 42. It is pinned
    // to the bottom right corner with an offset of 8 on each axis.
    const float checkSize = look.RowIconSize * 0.42f;
    ui::Image& check = ui::AddImage(icons, "info_tab/check", {checkSize, checkSize}, "Check");
    check.GetBox().Place(ui::kBottomRight, {8.f, 8.f}, {checkSize, checkSize}).SetPivot(ui::kBottomRight);
    check.BlocksPointer = false;
    _check = check;

    ui::Layout& texts = ui::AddColumn(row, 4.f);
    // Growing by 1 gives the texts the width that the icons leave free in the row.
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    ui::Label& name = ui::AddText(texts, "", "heading");
    // Only the size is changed on a copy of the style, so the rest of the "heading" look stays.
    TextStyle nameStyle = name.Style();
    nameStyle.Size = look.RowNameSize;
    name.SetStyle(nameStyle);
    name.GetBox().FitContent(false, true);
    _achievementNameText.emplace_back(name);
    ui::Label& description = ui::AddText(texts, "", "caption");
    description.GetBox().FitContent(false, true);
    FollowLargerFonts(description);
    _achievementDescriptionText.emplace_back(description);
}

// Reads the flag that the last OnUnlocked or OnLocked set on the icon itself, so it tells the
// row's state and not whether the page is on screen.
bool AchievementRowView::ShowsUnlockedIcon() const {
    return _achievementIcon->Object().IsActiveSelf();
}

// The order matters: the real texts and icons go in first, then OnHidden may replace them. Run the
// other way round, the real name would overwrite the placeholder and give the secret away.
void AchievementRowView::UpdateDisplay(const AchievementRowData& data) {
    for (const Handle<ui::Label>& label : _achievementNameText)
        label->SetKey(data.NameEntry);
    for (const Handle<ui::Label>& label : _achievementDescriptionText)
        label->SetKey(data.DescriptionEntry);
    _achievementIcon->Art = data.UnlockedIcon;
    _achievementLockedIcon->Art = data.LockedIcon;
    data.IsUnlocked ? OnUnlocked() : OnLocked();
    data.IsHidden ? OnHidden() : OnShown(data);
}

// Sets the same properties as OnLocked, with opposite values. A property changed in one must be
// changed in the other too, or a reused row keeps the look of its former state.
void AchievementRowView::OnUnlocked() {
    const ui::Theme& theme = ui::Theme::Current();
    _achievementIcon->Object().SetActive(true);
    _achievementLockedIcon->Object().SetActive(false);
    _check->Object().SetActive(true);
    // The default colour clears the dimmed tint that OnLocked leaves on the frame.
    _frame->Tint = Color{};
    for (const Handle<ui::Label>& label : _achievementNameText)
        label->SetColor(theme.GetColor("gold"));
    for (const Handle<ui::Label>& label : _achievementDescriptionText)
        label->SetColor(theme.GetColor("cream"));
}

void AchievementRowView::OnLocked() {
    const ui::Theme& theme = ui::Theme::Current();
    _achievementIcon->Object().SetActive(false);
    _achievementLockedIcon->Object().SetActive(true);
    _check->Object().SetActive(false);
    _frame->Tint = Color{0.78f, 0.74f, 0.82f, 0.85f};
    for (const Handle<ui::Label>& label : _achievementNameText)
        label->SetColor(theme.GetColor("cream"));
    for (const Handle<ui::Label>& label : _achievementDescriptionText)
        label->SetColor(theme.GetColor("lavender"));
}

// A secret keeps its name and its goal to itself until it is earned.
void AchievementRowView::OnHidden() {
    for (const Handle<ui::Label>& label : _achievementNameText)
        label->SetKey(std::string(kHiddenName));
    for (const Handle<ui::Label>& label : _achievementDescriptionText)
        label->SetKey(std::string(kHiddenDescription));
    // Only the locked icon needs the mystery art, since MakeAchievementRow never marks an unlocked
    // row as hidden.
    _achievementLockedIcon->Art = Sprite(kMysteryIcon);
}

void AchievementRowView::OnShown(const AchievementRowData& data) {
    _achievementLockedIcon->Art = data.LockedIcon;
}

// ---- Hub ----

void AchievementsHubView::OnInit() {
    // Clears whatever the object already holds, so the page is built from an empty start.
    Object().DestroyChildren();
    HudBox(Object()).Stretch();
    ui::Layout& column = ui::AddColumn(*this, 10.f);
    column.GetBox().Stretch().FitContent(false, false);
    column.SetCrossAlign(ui::Align::Stretch);
    // On the title's line, at its right end, rather than a line of its own that would cost the list a row.
    ui::Label& summary = ui::AddText(*this, "", "caption");
    TextStyle style = summary.Style();
    style.Align = TextAlign::Right;
    summary.SetStyle(style);
    // The summary hangs on the page and not in the column, so it takes no space from the list. Its
    // anchors span the right 45% of the width, and its bottom edge sits kSummaryRaise above the
    // page's top.
    summary.GetBox()
        .SetAnchors({0.55f, 0.f}, {1.f, 0.f})
        .SetPivot({1.f, 1.f})
        .SetPosition({0.f, -kSummaryRaise})
        .SetSize({0.f, 0.f})
        .FitContent(false, true);
    _summary = summary;
    ui::ScrollView& scroll = ui::AddScrollView(column);
    // With no height of its own and a grow of 1, the scroll view takes the height that the column
    // has left.
    scroll.GetBox().SetSize({0.f, 0.f}).SetGrow(1.f);
    ui::Layout& list = ui::AddColumn(scroll, InfoTabLook::Current().Spacing, ui::Insets{4.f, 4.f, 30.f, 4.f});
    list.SetCrossAlign(ui::Align::Stretch);
    _achievementsContainer = scroll.Content();
}

void AchievementsHubView::UpdateDisplay(const AchievementsHubData& data) {
    // BindRows indexes this pool without a check, so it must hold a view for each row before the
    // rows are bound.
    GrowViewPool(AchievementRowViews, *_achievementsContainer, data.AchievementRows.size(), "Achievement");
    // Locked secrets count towards the total as well: 3 unlocked, 5 locked and 2 secret rows give
    // 3 of 10.
    const auto unlocked = std::ranges::count_if(data.AchievementRows, &AchievementRowData::IsUnlocked);
    _summary->SetEntry(LocalizedEntryData{"InfoTab.Achievements.Summary", {}}
                           .With("unlocked", unlocked)
                           .With("total", data.AchievementRows.size()));
}

AchievementsHubPresenter::AchievementsHubPresenter(AchievementsHubData data, AchievementsHubView& view)
    : Presenter(std::move(data), view) {
    Listen(GetModel().OnDataChanged, [this] { BindRows(); });
    Listen(AchievementsManager::Instance().OnAchievementUnlocked, [this] { RefreshAchievements(); });
}

void AchievementsHubPresenter::SetActivation(bool active) {
    if (!active) {
        View().Hide();
        return;
    }
    // Refreshing before showing means the page opens with current data.
    RefreshAchievements();
    View().Show();
}

// Builds a fresh list each time instead of patching single rows, because one unlock can change a
// row's place as well as its look.
void AchievementsHubPresenter::RefreshAchievements() {
    const AchievementsManager& manager = AchievementsManager::Instance();
    AchievementsHubData data;
    for (const AchievementContentData& achievement : manager.GetAchievements())
        data.AchievementRows.push_back(MakeAchievementRow(achievement, manager.IsAchievementUnlocked(achievement)));
    SortAchievementRows(data.AchievementRows);
    GetModel().UpdateData(std::move(data));
}

// Presenter and view at the same index stay paired for good; only the data moves between them.
// Existing presenters get new data and missing ones are created.
void AchievementsHubPresenter::BindRows() {
    AchievementsHubView& view = View();
    const std::vector<AchievementRowData>& rows = Data().AchievementRows;
    for (std::size_t index = 0; index < rows.size(); ++index) {
        if (index < _achievementRowPresenters.size())
            _achievementRowPresenters[index]->GetModel().UpdateData(rows[index]);
        else
            _achievementRowPresenters.push_back(
                std::make_unique<AchievementRowPresenter>(rows[index], *view.AchievementRowViews[index]));
        view.AchievementRowViews[index]->Show();
    }
    // Rows beyond the current data are hidden and kept for reuse: going from 5 rows to 3 hides
    // views 3 and 4, and a later growth shows them again through the loop above.
    for (std::size_t index = rows.size(); index < _achievementRowPresenters.size(); ++index)
        view.AchievementRowViews[index]->Hide();
}

} // namespace velmora
