// One row of a win's rewards: the prize's icon, what it pays and, under it, which symbol on how many cells.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_fwd.hpp"

#include <string>

namespace velmora {

struct RewardPanelInfoData {
    std::string RewardIcon;
    std::string RewardText;
    // Which symbol on how many cells; may be empty.
    std::string PayoutLineText;
};

class RewardPanelInfoView : public BaseView<RewardPanelInfoData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const RewardPanelInfoData& data) override;
    const ui::Label& AmountLabel() const { return *_amount; }
    const ui::Label& LineLabel() const { return *_line; }

protected:
    void OnInit() override;
    void OnShow() override;

private:
    Handle<ui::Image> _icon;
    Handle<ui::Label> _amount;
    Handle<ui::Label> _line;
    Tween _pop;
};

using RewardPanelInfoPresenter = Presenter<RewardPanelInfoData, RewardPanelInfoView>;

} // namespace velmora
