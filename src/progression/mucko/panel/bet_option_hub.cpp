/*
 * Creates one option view per entry of kMuckoBets and pairs the views with presenters as bet data
 * arrives. A press is handed to the machine manager and changes nothing here; the selection shows
 * once the hub's model is updated and Refresh passes the data down.
 */
#include "progression/mucko/panel/bet_option_hub.hpp"

#include "engine/ui/box.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"
#include "progression/mucko/panel/mucko_panel_look.hpp"

#include <fmt/format.h>

namespace velmora {

void BetOptionHubView::OnInit() {
    ui::Layout& column = Object().Add<ui::Layout>(ui::Layout::Kind::Column, MuckoPanelLook::Current().BetSpacing);
    column.SetCrossAlign(ui::Align::Center);
    column.GetBox().FitContent(true, true);
    for (int index = 0; index < static_cast<int>(kMuckoBets.size()); ++index) {
        SceneObject& option = Object().AddChild(fmt::format("BetOption{}", index + 1));
        option.Add<ui::Box>();
        BetOptionView& view = option.Add<BetOptionView>();
        // The option's OnInit derives its id, name and chip from this, so setting it later would
        // leave the option dressed as the first bet.
        view.Index = index;
        _options.push_back(view);
    }
}

BetOptionHubPresenter::BetOptionHubPresenter(BetOptionHubData data, BetOptionHubView& view)
    : Presenter(std::move(data), view) {
    Listen(GetModel().OnDataChanged, [this](const BetOptionHubData&) { Refresh(); });
    Refresh();
}

void BetOptionHubPresenter::Refresh() {
    const std::vector<BetOptionData>& options = Data().BetOptions;
    const auto& views = View().BetOptionViews();
    for (std::size_t index = 0; index < options.size() && index < views.size(); ++index) {
        // An option that already has a presenter takes the new data in place. That keeps a single
        // click listener per option and lets its view notice the change of selection.
        if (index < _options.size()) {
            _options[index]->GetModel().UpdateData(options[index]);
            continue;
        }
        auto& option = _options.emplace_back(std::make_unique<BetOptionPresenter>(options[index], *views[index]));
        Listen(option->OnClick, [](BetOptionPresenter& clicked) {
            MuckoMachineManager::Instance().SetSelectedBetType(clicked.Data().BetType);
        });
    }
}

} // namespace velmora
