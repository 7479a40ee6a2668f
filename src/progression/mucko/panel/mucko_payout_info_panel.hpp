// The payout table: a scrolling list of what each symbol pays for each match count.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/payout_info_row.hpp"

#include <memory>
#include <vector>

namespace velmora {

// One entry for each row; the order here is the order of the row views.
struct MuckoPayoutInfoPanelData {
    std::vector<PayoutInfoRowData> PayoutInfoRowDataList;
};

// Holds the row views but doesn't fill them; the presenter does that through PayoutInfoRowViews().
class MuckoPayoutInfoPanelView : public BaseView<MuckoPayoutInfoPanelData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const MuckoPayoutInfoPanelData& data) override;
    // May be longer than the current data, since rows are added and never removed; the surplus is
    // hidden.
    const std::vector<Handle<PayoutInfoRowView>>& PayoutInfoRowViews() const { return _rows; }

protected:
    void OnInit() override;

private:
    Handle<ui::ScrollView> _scroll;
    Handle<ui::Layout> _container;
    std::vector<Handle<PayoutInfoRowView>> _rows;
};

class MuckoPayoutInfoPanelPresenter : public Presenter<MuckoPayoutInfoPanelData, MuckoPayoutInfoPanelView> {
public:
    MuckoPayoutInfoPanelPresenter(std::shared_ptr<Model<MuckoPayoutInfoPanelData>> model,
                                  MuckoPayoutInfoPanelView& view);

private:
    void Refresh();

    // The presenter at index i stays with the row view at index i and is handed new data on each
    // refresh.
    std::vector<std::unique_ptr<PayoutInfoRowPresenter>> _rows;
};

} // namespace velmora
