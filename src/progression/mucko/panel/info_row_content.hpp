// One entry of a payout row: how many matching cells, and what they pay.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/ui/ui_fwd.hpp"

#include <string>

namespace velmora {

struct InfoRowContentData {
    int MatchCount = 0;
    std::string PayoutInfo;
};

class InfoRowContentView : public BaseView<InfoRowContentData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const InfoRowContentData& data) override;
    const ui::Label& MatchCountLabel() const { return *_matchCount; }
    const ui::Label& PayoutLabel() const { return *_payout; }

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _matchCount;
    Handle<ui::Label> _payout;
};

using InfoRowContentPresenter = Presenter<InfoRowContentData, InfoRowContentView>;

} // namespace velmora
