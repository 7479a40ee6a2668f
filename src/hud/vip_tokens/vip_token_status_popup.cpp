/*
 * Shows how many VIP tokens each machine kind holds against its capacity, as a figure and a gauge.
 * OnInit builds the frame and an empty grid, and each OnOpen reads the machine ids and amounts
 * again and passes them to the rows by index. A row is made the first time its index is needed and
 * is then kept, hidden when there are fewer kinds. The figures are those of the moment of opening,
 * as nothing here listens for later changes.
 */
#include "hud/vip_tokens/vip_token_status_popup.hpp"

#include "core/popups/popup_frame.hpp"
#include "core/popups/popup_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "hud/tutorial/tutorial_manager.hpp"

#include <algorithm>

namespace velmora {
namespace {

constexpr Vec2 kFrameSize{1320.f, 900.f};
constexpr Vec2 kRowSize{560.f, 132.f};
constexpr float kIconSize = 104.f;
constexpr Vec2 kGaugeSize{380.f, 34.f};

} // namespace

SlotMachineTokenCapacityRowView::SlotMachineTokenCapacityRowView(SceneObject& object, ui::Image* icon,
                                                                 ui::Label* capacity, ui::Image* gauge)
    : BaseView(object) {
    // Each widget may be null. Its handle then stays empty, and UpdateDisplay skips that part of
    // the row.
    if (icon)
        _iconImage = *icon;
    if (capacity)
        _capacityText = *capacity;
    if (gauge)
        _gauge = *gauge;
}

void SlotMachineTokenCapacityRowView::UpdateDisplay(const SlotMachineTokenCapacityRowData& data) {
    // An empty name clears the picture, so a reused row does not keep the icon of the kind it
    // showed before.
    if (_iconImage)
        _iconImage->Art = data.Icon.empty() ? Sprite() : Sprite(data.Icon);
    if (_capacityText)
        _capacityText->SetText(fmt::format("{}/{}", data.CurrentValue, data.MaxCapacity));
    if (_gauge) {
        // 30 of 120 gives 0.25. A capacity of 0 gives 0, an empty gauge, instead of a division by
        // zero, and 150 of 120 gives 1.25, which the clamp below brings down to a full gauge.
        const double share =
            data.MaxCapacity > 0 ? static_cast<double>(data.CurrentValue) / static_cast<double>(data.MaxCapacity) : 0.0;
        _gauge->FillAmount = static_cast<float>(std::clamp(share, 0.0, 1.0));
        // A full store glows, as the HUD's total does.
        _gauge->Art = Sprite(share >= 1.0 ? "vip_tokens/gauge_full" : "vip_tokens/gauge_fill");
    }
}

void VipTokenStatusPopup::OnInit() {
    PopupBaseBehaviour::OnInit();
    AddAddOn<PopupInputPauseAddOn>();
    AddAddOn<PopupPanZoomLockAddOn>();

    ui::Image& frame = AddDimmedFrame(Canvas(), "VipTokens", kFrameSize);
    PopInOnOpen(frame.GetBox());
    ui::Image& vault = ui::AddImage(frame, "hud/vault", {190.f, 190.f}, "Vault");
    // The negative offsets let the vault stick out past the frame's corner, by 70 to the left and
    // 50 above.
    vault.GetBox().Place(ui::kTopLeft, {-70.f, -50.f}, {190.f, 190.f});
    vault.PreserveAspect = true;
    vault.BlocksPointer = false;

    ui::Layout& column = AddHeadedColumn(frame, 22.f, ui::Insets::Symmetric(60.f, 46.f),
                                         {"VipTokens.Title", "VipTokens.Caption", 1100.f});

    // Two rows of 560 and the gap of 20 make 1140, which fits the 1200 that the frame's 1320
    // leaves between insets of 60.
    ui::Layout& rows = ui::AddGrid(column, kRowSize, 2, 20.f);
    rows.GetBox().FitContent(true, true);
    // A plain pointer to the grid, which the frame owns. MakeRowView dereferences it, so it must
    // be set before the first refresh.
    _rowParent = &rows;

    ui::Button& close = ui::AddButton(column, "vip.close", "VipTokens.Close", "button.gold");
    close.GetBox().SetSize({400.f, 104.f});
    Listen(close.OnClick, [this] { OnCloseInteraction(); });
}

// Takes its number from the rows already stored, so the caller must add the returned view to
// _rowViews before asking for another. The first is "Row0".
SlotMachineTokenCapacityRowView& VipTokenStatusPopup::MakeRowView() {
    const int index = static_cast<int>(_rowViews.size());
    ui::Box& row = ui::AddBox(*_rowParent, fmt::format("Row{}", index));
    row.SetSize(kRowSize).FitContent(false, false);
    ui::Image& plate = ui::AddImage(row, "hud/plate", kRowSize, "Plate");
    plate.PreserveAspect = false;
    // The sliced borders keep the plate's corners in shape while the rest stretches to the size of
    // the row.
    plate.SetSlices({40.f, 40.f, 40.f, 40.f}, 1.f);
    plate.GetBox().Stretch();
    plate.BlocksPointer = false;
    ui::Image& icon = ui::AddImage(row, Sprite(), {kIconSize, kIconSize}, "Icon");
    icon.GetBox().Place(ui::kLeft, {22.f, 0.f}, {kIconSize, kIconSize});
    icon.PreserveAspect = true;
    icon.BlocksPointer = false;

    ui::Label& capacity = ui::AddText(row, {}, "number");
    TextStyle style = capacity.Style();
    style.Size = 44.f;
    style.MinSize = 26.f;
    style.Align = TextAlign::Left;
    capacity.SetStyle(style);
    capacity.GetBox().FitContent(false, false);
    // The figure and the gauge both start at 104 + 40 = 144 and end at 524, which leaves 36 of the
    // row's 560.
    capacity.GetBox().Place(ui::kTopLeft, {kIconSize + 40.f, 14.f}, {kGaugeSize.x, 60.f});

    ui::Image& track = ui::AddImage(row, "vip_tokens/gauge_track", kGaugeSize, "Gauge");
    track.GetBox().Place(ui::kBottomLeft, {kIconSize + 40.f, -22.f}, kGaugeSize);
    track.BlocksPointer = false;
    track.PreserveAspect = false;
    ui::Image& fill = ui::AddImage(track, "vip_tokens/gauge_fill", kGaugeSize, "Fill");
    // The fill covers the whole track, and its FillAmount alone decides how much of it is drawn
    // from the side.
    fill.GetBox().Stretch();
    fill.Fill = ui::FillMethod::Horizontal;
    fill.PreserveAspect = false;
    fill.BlocksPointer = false;
    return row.Object().Add<SlotMachineTokenCapacityRowView>(&icon, &capacity, &fill);
}

void VipTokenStatusPopup::OnOpen() {
    PopupBaseBehaviour::OnOpen();
    TutorialManager::Instance().SetMaxRamReachedTutorialCompleted();
    RefreshRowViews();
}

// Index i means the same row in ids, _rowPresenters and _rowViews. The last two grow together, so
// a new row always lands at index i.
void VipTokenStatusPopup::RefreshRowViews() {
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    const CurrencyManager& wallet = CurrencyManager::Instance();
    const std::vector<int> ids = machines.GetUniqueMachineIDs();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SlotMachineTokenCapacityRowData data{
            .Icon = machines.GetMachineIconByID(ids[i]),
            .CurrentValue = wallet.GetVipTokenResourceFromMachine(ids[i]),
            .MaxCapacity = wallet.GetVipTokenCapacityForMachine(ids[i]),
        };
        if (i < _rowPresenters.size()) {
            _rowPresenters[i]->GetModel().UpdateData(std::move(data));
        } else {
            SlotMachineTokenCapacityRowView& view = MakeRowView();
            _rowViews.emplace_back(view);
            _rowPresenters.push_back(std::make_unique<SlotMachineTokenCapacityRowPresenter>(std::move(data), view));
        }
        // A reused row may have been hidden at an earlier opening with fewer kinds.
        _rowViews[i]->Show();
    }
    // After 5 kinds and then 3, rows 3 and 4 are hidden and wait to be used again.
    for (std::size_t i = ids.size(); i < _rowViews.size(); ++i)
        _rowViews[i]->Hide();
}

// Closes whichever popup is active, so it counts on this one being the active one when its button
// is clicked.
void VipTokenStatusPopup::OnCloseInteraction() {
    PopupManager::Instance().CloseActivePopup();
}

} // namespace velmora
