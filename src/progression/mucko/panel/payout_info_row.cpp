/*
 * Draws one symbol's row and sizes it to its content. The view's update sets the icon, the lock
 * and the height and grows the entry views; the presenter then turns the match count map into a
 * list and binds it to those views. The views have to be grown first, because binding expects one
 * for each entry.
 */
#include "progression/mucko/panel/payout_info_row.hpp"

#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/pooled_rows.hpp"

#include <algorithm>

namespace velmora {
namespace {

// Used both for the row's insets and for its height, so that the content keeps its full room.
constexpr float kRowPadding = 10.f;

} // namespace

void PayoutInfoRowView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    // A first height, 96 with an icon of 76; UpdateDisplay sets it again from the entries.
    ui::Box::Of(Object()).SetSize({0.f, look.PayoutIconSize + 2.f * kRowPadding});
    ui::Image& backdrop = ui::AddPanel(Object(), "mucko.row", "Backdrop");
    backdrop.GetBox().Stretch();
    backdrop.BlocksPointer = false;
    ui::Layout& row = ui::AddRow(Object(), 16.f, ui::Insets::Symmetric(16.f, kRowPadding));
    row.GetBox().Stretch();
    row.SetCrossAlign(ui::Align::Center);
    ui::Box& iconFrame = ui::AddBox(row, "IconFrame");
    iconFrame.SetSize({look.PayoutIconSize, look.PayoutIconSize});
    ui::Image& icon = ui::AddImage(iconFrame, {}, {look.PayoutIconSize, look.PayoutIconSize}, "Icon");
    icon.GetBox().Stretch();
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;
    const float lockSize = look.PayoutIconSize * 0.5f;
    ui::Image& lock = ui::AddImage(iconFrame, Sprite(look.LockArt), {lockSize, lockSize}, "Lock");
    // Hangs 4 past the icon's corner to the right and below, as positive y runs downwards here.
    lock.GetBox().Place(ui::kBottomRight, {4.f, 4.f}, {lockSize, lockSize}).SetPivot(ui::kBottomRight);
    lock.BlocksPointer = false;
    ui::Layout& entries = ui::AddColumn(row, 2.f);
    entries.GetBox().SetGrow(1.f).FitContent(false, true);
    entries.SetCrossAlign(ui::Align::Stretch);
    _icon = icon;
    _lock = lock;
    _entryContainer = entries;
}

void PayoutInfoRowView::UpdateDisplay(const PayoutInfoRowData& data) {
    // Rows are reused, so an empty name clears the art rather than leave the previous symbol's.
    _icon->Art = data.Icon.empty() ? Sprite() : Sprite(data.Icon);
    _icon->Tint = data.IsLocked ? Color{0.35f, 0.3f, 0.42f, 1.f} : Color::White();
    _lock->Object().SetActive(data.IsLocked);
    GrowRows(_entries, _entryContainer->Object(), data.PayoutInfoByMatchCount.size(), "Entry");
    // As tall as its icon or its entries, whichever needs more.
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    // Each entry counts with the column's gap of 2. Three entries need 3 * 36 = 108, more than the
    // icon's 76, and make the row 128 high; two need 72, so the icon decides and the row is 96.
    const float entries = static_cast<float>(data.PayoutInfoByMatchCount.size()) * (look.PayoutEntryHeight + 2.f);
    ui::Box::Of(Object()).SetSize({0.f, std::max(look.PayoutIconSize, entries) + 2.f * kRowPadding});
    // Raised at every update, not only when the lock changes, so a listener must bear repeats.
    if (data.IsLocked)
        OnLocked();
    else
        OnUnlocked();
}

PayoutInfoRowPresenter::PayoutInfoRowPresenter(PayoutInfoRowData data, PayoutInfoRowView& view)
    : Presenter(std::move(data), view) {
    Listen(GetModel().OnDataChanged, [this](const PayoutInfoRowData&) { Refresh(); });
    Refresh();
}

void PayoutInfoRowPresenter::Refresh() {
    // BindRows reads a vector by index, so the map is copied out in its own order.
    std::vector<InfoRowContentData> entries;
    for (const auto& [matchCount, payout] : Data().PayoutInfoByMatchCount)
        entries.push_back({matchCount, payout});
    BindRows(_entries, entries, View().InfoRowContentViews());
}

} // namespace velmora
