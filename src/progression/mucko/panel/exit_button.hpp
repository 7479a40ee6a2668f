// The exit button: leaves the machine for the floor.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/ui/ui_fwd.hpp"
#include "progression/mucko/panel/main_hub_button.hpp"

namespace velmora {

struct ExitButtonData {
    MainHubButtonState State = MainHubButtonState::Normal;
};

class ExitButtonView : public BaseView<ExitButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const ExitButtonData& data) override;
    // Dereferences the handle that OnInit fills, so the view must be initialized first.
    ui::Button& GetButton() const { return *_button; }

    // The widths stay zero until OnInit sets them from the button's size. The object also
    // remembers the last applied state, so updates that repeat it do not restart the easing.
    MainHubButtonWidths Widths;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
};

class ExitButtonPresenter : public MainHubButtonPresenter<ExitButtonData, ExitButtonView> {
public:
    using MainHubButtonPresenter::MainHubButtonPresenter;

    void Click() override;

    // Raised at the end of Click, unlike the ui button's own OnClick, which starts it.
    Event<> OnClick;
};

} // namespace velmora
