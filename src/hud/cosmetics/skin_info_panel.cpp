/*
 * Lays out the shop's info panel, fills it from the model's data and turns button presses into
 * requests. Data comes in through UpdateData or one of the amount methods, passes through the
 * model and ends in UpdateDisplay, which sets the texts and chooses between the count row and the
 * purchase button. Holding plus or minus changes no number by itself: a repeating task raises the
 * matching event with the BindId, and the plate's number moves once new data or a new amount is
 * passed back in.
 */
#include "hud/cosmetics/skin_info_panel.hpp"

#include "core/sound/audio_event.hpp"
#include "engine/tasks/wait.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_box.hpp"

namespace velmora {
namespace {

constexpr float kIconSize = 150.f;
constexpr Vec2 kPlateSize{180.f, 55.f};
// What the count row leaves of the panel's width: a long "on the floor" shrinks into it.
constexpr float kCaptionWidth = 200.f;

// The size is the upper end of a range down to 70%: 44 may shrink to 30.8 and 28 to 19.6. The
// column stretches the field's width, so only the height follows the text.
ui::Label& AddField(ui::Parent parent, std::string_view role, float size, std::string name) {
    ui::Label& label = ui::AddText(parent, "", role);
    TextStyle style = label.Style();
    style.Size = size;
    style.MinSize = size * 0.7f;
    label.SetStyle(style);
    label.GetBox().SetSize({0.f, 0.f}).FitContent(false, true);
    label.Object().SetName(std::move(name));
    return label;
}

ui::Button& AddSquareButton(ui::Parent parent, std::string id, std::string labelKey) {
    ui::Button& button = ui::AddButton(parent, std::move(id), std::move(labelKey), "button.secondary");
    // Square, not as wide as the skin's padding would make it round a sign.
    button.GetBox().SetSize({92.f, 92.f}).FitContent(false, false);
    button.GetLabel().GetBox().Stretch();
    return button;
}

} // namespace

void SkinInfoPanelView::OnInit() {
    ui::Box& box = HudBox(Object());
    box.SetSize(kSize);
    ui::Image& backdrop = ui::AddPanel(Object(), "panel.inset", "Backdrop");
    backdrop.GetBox().Stretch();

    ui::Layout& row = ui::AddRow(Object(), 24.f, ui::Insets::Symmetric(28.f, 20.f));
    // Keeps the lowest 112 of the panel free of texts, since the count row reaches 14 + 92 = 106
    // up from the bottom edge.
    row.GetBox().Stretch({0.f, 0.f, 0.f, 112.f}).FitContent(false, false);
    row.SetCrossAlign(ui::Align::Start);

    ui::Box& iconField = ui::AddBox(row, "IconField");
    iconField.SetSize({kIconSize, kIconSize});
    ui::Image& halo = ui::AddImage(iconField, "cosmetics/icon_halo", {kIconSize, kIconSize}, "Halo");
    halo.GetBox().Stretch();
    halo.BlocksPointer = false;
    ui::Image& icon = ui::AddImage(iconField, Sprite(), {kIconSize, kIconSize}, "Icon");
    icon.GetBox().Stretch(ui::Insets::All(8.f));
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    _iconField = iconField.Object();
    _iconImage = icon;

    ui::Layout& texts = ui::AddColumn(row, 6.f);
    texts.GetBox().SetGrow(1.f).FitContent(false, true);
    texts.SetCrossAlign(ui::Align::Stretch);
    _fields[0] = AddField(texts, "heading", 44.f, "UpperTitle");
    _fields[1] = AddField(texts, "caption", 28.f, "UpperDesc");
    _fields[2] = AddField(texts, "body", 28.f, "LowerTitle");
    _fields[3] = AddField(texts, "body", 28.f, "LowerDesc");
    // Reads the style back after AddField has set it, so that only the colour changes and the size
    // range stays.
    TextStyle rarity = _fields[1]->Style();
    rarity.Fill = ui::Theme::Current().GetColor("gold");
    _fields[1]->SetStyle(rarity);

    // The count sits bottom left between its buttons, the purchase bottom right: only the one that applies shows.
    ui::Layout& count = ui::AddRow(Object(), 14.f);
    // From 28 the row takes 92 + 180 + 92 + 200 and three gaps of 14, so it ends at 634 of the
    // panel's 660. The purchase button spans 336 to 636, which is why the two can't show together.
    count.GetBox().Place(ui::kBottomLeft, {28.f, -14.f}, {0.f, 92.f}).SetPivot(ui::kBottomLeft);
    count.SetCrossAlign(ui::Align::Center);
    _minusButton = AddSquareButton(count, "cosmetics.minus", "Cosmetics.Minus");
    // The plate in its art's proportions, so that the number stands on it and not above and below it.
    ui::Box& plate = ui::AddBox(count, "Amount");
    plate.SetSize(kPlateSize);
    ui::Image& plateArt = ui::AddImage(plate, "cosmetics/count_plate", kPlateSize, "Plate");
    plateArt.GetBox().Stretch();
    plateArt.BlocksPointer = false;
    _amountField = ui::AddFittedText(plate, "0", "number", 40.f, 24.f, ui::Insets::Symmetric(14.f, 2.f));
    _plusButton = AddSquareButton(count, "cosmetics.plus", "Cosmetics.Plus");
    ui::Label& caption = ui::AddLabel(count, "Cosmetics.Wearing", "caption");
    TextStyle captionStyle = caption.Style();
    captionStyle.Wrap = false;
    captionStyle.MinSize = captionStyle.Size * 0.7f;
    caption.SetStyle(captionStyle);
    caption.GetBox().SetSize({kCaptionWidth, 0.f}).FitContent(false, true);
    _countRow = count.Object();

    ui::Button& unlock = ui::AddButton(Object(), "cosmetics.unlock", "Cosmetics.Buy", "button.gold");
    unlock.GetBox().Place(ui::kBottomRight, {-24.f, -16.f}, {300.f, 100.f}).SetPivot(ui::kBottomRight);
    _unlockButton = unlock;

    Listen(_onLocked, [this] {
        _unlockButton->Object().SetActive(true);
        _countRow->SetActive(false);
    });
    Listen(_onUnlocked, [this] { _unlockButton->Object().SetActive(false); });
}

void SkinInfoPanelView::UpdateDisplay(const SkinInfoPanelData& data) {
    _iconField->SetActive(data.ShowIcon);
    _iconImage->Art = Sprite(data.Icon.empty() ? std::string_view(_defaultIcon) : std::string_view(data.Icon));
    const std::array<const LocalizedEntryData*, 4> entries{&data.UpperTitle, &data.UpperDesc, &data.LowerTitle,
                                                           &data.LowerDesc};
    for (std::size_t index = 0; index < entries.size(); ++index) {
        ui::Label& field = *_fields[index];
        const LocalizedEntryData& entry = *entries[index];
        // An entry without a key hides its field, so data with fewer than four texts fits too; a
        // later entry with a key switches the field on again.
        if (entry.EntryKey.empty()) {
            field.SetText(" ");
            field.Object().SetActive(false);
        } else {
            field.SetEntry(entry);
            field.Object().SetActive(true);
        }
    }
    _amountField->SetText(std::to_string(data.Amount));
    // Raised before the count row is set, because the locked listener switches that row off and
    // the unlocked one doesn't touch it. A locked skin or floor shows the purchase button, an
    // unlocked skin the count row and an unlocked floor neither.
    data.IsLocked ? _onLocked() : _onUnlocked();
    data.IsGamblerSkin ? _onShowingGambler() : _onShowingFloor();
    // Counts belong to unlocked skins only.
    _countRow->SetActive(data.IsGamblerSkin && !data.IsLocked);
}

SkinInfoPanelPresenter::SkinInfoPanelPresenter(SkinInfoPanelData data, SkinInfoPanelView& view)
    : Presenter(std::move(data), view) {
    Listen(view.MinusButton().OnDown, [this] { StartDecreasing(); });
    Listen(view.MinusButton().OnUp, [this] { StopDecreasing(); });
    Listen(view.PlusButton().OnDown, [this] { StartIncreasing(); });
    Listen(view.PlusButton().OnUp, [this] { StopIncreasing(); });
    Listen(view.UnlockButton().OnClick, [this] { OnTryToUnlock(*this); });
    // A panel that goes away while a button is held never hears the release.
    Listen(view.Events.OnHidden, [this] { StopRepeating(); });
}

// Compares the new data with the old before the model takes it over, since Data() would give the
// new values afterwards. The same BindId and kind leave a held button repeating, so refreshing the
// shown skin doesn't break off the hold.
void SkinInfoPanelPresenter::UpdateData(const SkinInfoPanelData* data) {
    SkinInfoPanelData next = data ? *data : SkinInfoPanelData{};
    if (!data || next.BindId != Data().BindId || next.IsGamblerSkin != Data().IsGamblerSkin)
        StopRepeating();
    GetModel().UpdateData(std::move(next));
    data ? View().Show() : View().Hide();
}

void SkinInfoPanelPresenter::SetActive(bool isActive) {
    if (!isActive)
        StopRepeating();
    isActive ? View().Show() : View().Hide();
}

void SkinInfoPanelPresenter::UpdateAmount(int amount) {
    Data().Amount = amount;
    GetModel().UpdateData();
}

void SkinInfoPanelPresenter::IncrementSkinCount() {
    Data().Amount += 1;
    GetModel().UpdateData();
}

void SkinInfoPanelPresenter::DecrementSkinCount() {
    Data().Amount -= 1;
    GetModel().UpdateData();
}

// Stops an earlier run first: a second down without an up in between would otherwise leave two
// tasks counting, one of them with no job left to cancel it.
void SkinInfoPanelPresenter::StartIncreasing() {
    StopIncreasing();
    _increaseCts = Start(RepeatActionAsync(true));
}

void SkinInfoPanelPresenter::StopIncreasing() {
    _increaseCts.Cancel();
    _increaseCts = {};
}

void SkinInfoPanelPresenter::StartDecreasing() {
    StopDecreasing();
    _decreaseCts = Start(RepeatActionAsync(false));
}

void SkinInfoPanelPresenter::StopDecreasing() {
    _decreaseCts.Cancel();
    _decreaseCts = {};
}

void SkinInfoPanelPresenter::StopRepeating() {
    StopIncreasing();
    StopDecreasing();
}

// Raises one request per round and then waits, so a second of holding asks about ten times at a
// gap of 0.1. While a skin is shown the loop doesn't end by itself: the Stop methods cancel it
// through its job.
Task<> SkinInfoPanelPresenter::RepeatActionAsync(bool increase) {
    while (true) {
        // Only a skin has a count: a floor in the panel ends the repeat.
        if (!Data().IsGamblerSkin || Data().BindId.empty())
            co_return;
        // A copy, because a listener may change the panel's data while the event still passes the
        // id by reference.
        const std::string bindId = Data().BindId;
        (increase ? OnTryToIncreaseSkinCount : OnTryToDecreaseSkinCount)(bindId);
        co_await Delay(RepeatGapSeconds);
    }
}

} // namespace velmora
