/*
 * Builds a framed, titled scroll list and fills it with one row for each payout entry. The work is
 * split: the view's update only adds missing row views, and the presenter's Refresh binds data to
 * them. Views must therefore have been grown for the same data before Refresh runs.
 */
#include "progression/mucko/panel/mucko_payout_info_panel.hpp"

#include "engine/ui/build.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"
#include "progression/mucko/panel/mucko_panel_style.hpp"
#include "progression/mucko/panel/pooled_rows.hpp"

#include <fmt/format.h>

namespace velmora {

void MuckoPayoutInfoPanelView::OnInit() {
    const MuckoPanelLook& look = MuckoPanelLook::Current();
    ui::Image& frame = ui::AddPanel(Object(), "mucko.table", "Frame");
    frame.GetBox().Stretch();
    ui::Label& title = ui::AddLabel(Object(), "Mucko.Payouts", "heading");
    title.SetStyle(MuckoPanelTextStyle("heading", look.TableTitleSize));
    // At a title size of 44 the box is 57.2 high and ends 83.2 below the top.
    title.GetBox().Place(ui::kTop, {0.f, 26.f}, {0.f, look.TableTitleSize * 1.3f});
    title.GetBox().SetAnchors(ui::kTopLeft, ui::kTopRight).SetPivot(ui::kTop);
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    // The top inset repeats the title's height: 40 + 57.2 = 97.2, which leaves 14 under the title.
    // Change both together.
    scroll.GetBox().Stretch({26.f, 40.f + look.TableTitleSize * 1.3f, 26.f, 30.f});
    ui::Layout& column = ui::AddColumn(scroll, 10.f);
    column.SetCrossAlign(ui::Align::Stretch);
    // The rows keep clear of the bar that scrolls them.
    column.SetPadding({0.f, 0.f, ui::ScrollView::BarRoom(), 0.f});
    _scroll = scroll;
    _container = column;
}

void MuckoPayoutInfoPanelView::UpdateDisplay(const MuckoPayoutInfoPanelData& data) {
    // Nothing in a row is pressed, but the keys and the pad walk the rows, and the list scrolls to each.
    GrowRows(_rows, _container->Object(), data.PayoutInfoRowDataList.size(), "Row",
             [](SceneObject& row, std::size_t index) {
                 // Runs before the row's view is added; the id follows the place in the list, not
                 // the symbol shown there.
                 row.Add<ui::Control>(fmt::format("mucko.payout.{}", index)).PressFeedback = false;
             });
}

MuckoPayoutInfoPanelPresenter::MuckoPayoutInfoPanelPresenter(std::shared_ptr<Model<MuckoPayoutInfoPanelData>> model,
                                                             MuckoPayoutInfoPanelView& view)
    : Presenter(std::move(model), view) {
    Listen(GetModel().OnDataChanged, [this](const MuckoPayoutInfoPanelData&) { Refresh(); });
    // The listener hears later changes only, so the data already in the model is bound here.
    Refresh();
}

void MuckoPayoutInfoPanelPresenter::Refresh() {
    BindRows(_rows, Data().PayoutInfoRowDataList, View().PayoutInfoRowViews());
}

} // namespace velmora
