// The rewards of a win, in the payout table's place: a headline that grows with the win, a row for each prize, and
// the machine's mascot cheering under them.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/reward_panel_info.hpp"

#include <memory>
#include <vector>

namespace velmora {

struct RewardPanelData {
    std::vector<RewardPanelInfoData> RewardInfoDataList;
};

class RewardPanelView : public BaseView<RewardPanelData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const RewardPanelData& data) override;
    const std::vector<Handle<RewardPanelInfoView>>& RewardInfoFields() const { return _rows; }
    // The headline for a win over that many cells.
    void ShowTitleFor(int matchCount);
    const ui::Label& Title() const { return *_title; }

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    Handle<ui::Layout> _container;
    Handle<ui::Label> _title;
    Handle<ui::Image> _mascot;
    std::vector<Handle<RewardPanelInfoView>> _rows;
    Tween _pop;
    Tween _cheer;
};

class RewardPanelPresenter : public Presenter<RewardPanelData, RewardPanelView> {
public:
    RewardPanelPresenter(RewardPanelData data, RewardPanelView& view);

private:
    void Refresh();

    std::vector<std::unique_ptr<RewardPanelInfoPresenter>> _rows;
};

} // namespace velmora
