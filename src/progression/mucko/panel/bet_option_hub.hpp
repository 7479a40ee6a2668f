// The four bets in a column over the spin button; choosing one asks the machine to take it.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "progression/mucko/panel/bet_option.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace velmora {

struct BetOptionHubData {
    std::vector<BetOptionData> BetOptions;
};

class BetOptionHubView : public BaseView<BetOptionHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const BetOptionHubData&) override {}
    // One for each bet, in the bets' order.
    const std::vector<Handle<BetOptionView>>& BetOptionViews() const { return _options; }

protected:
    void OnInit() override;

private:
    std::vector<Handle<BetOptionView>> _options;
};

class BetOptionHubPresenter : public Presenter<BetOptionHubData, BetOptionHubView> {
public:
    BetOptionHubPresenter(BetOptionHubData data, BetOptionHubView& view);

    std::size_t OptionCount() const { return _options.size(); }

private:
    void Refresh();

    std::vector<std::unique_ptr<BetOptionPresenter>> _options;
};

} // namespace velmora
