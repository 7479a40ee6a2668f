// One symbol's row of the payout table: its icon, padlocked while its line is shut, and what each match count pays.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/info_row_content.hpp"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

struct PayoutInfoRowData {
    std::string Icon;
    bool IsLocked = false;
    // Match count to what that many cells pay, in the tiers' order.
    OrderedMap<int, std::string> PayoutInfoByMatchCount;
};

class PayoutInfoRowView : public BaseView<PayoutInfoRowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PayoutInfoRowData& data) override;
    // Made as they are first needed, and kept.
    const std::vector<Handle<InfoRowContentView>>& InfoRowContentViews() const { return _entries; }

    Event<> OnLocked;
    Event<> OnUnlocked;

protected:
    void OnInit() override;

private:
    Handle<ui::Image> _icon;
    Handle<ui::Image> _lock;
    Handle<ui::Layout> _entryContainer;
    std::vector<Handle<InfoRowContentView>> _entries;
};

class PayoutInfoRowPresenter : public Presenter<PayoutInfoRowData, PayoutInfoRowView> {
public:
    PayoutInfoRowPresenter(PayoutInfoRowData data, PayoutInfoRowView& view);

private:
    void Refresh();

    std::vector<std::unique_ptr<InfoRowContentPresenter>> _entries;
};

} // namespace velmora
