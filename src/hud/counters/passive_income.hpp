// The short-lived label that rises to just under the gold counter when passive income is paid.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/utility/money.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <utility>

namespace velmora {

namespace ui {
class Image;
class Label;
} // namespace ui

struct PassiveIncomeData {
    Money Amount = 0;
    // A sprite's address, or nothing.
    std::string Icon;
};

class PassiveIncomeView : public BaseView<PassiveIncomeData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PassiveIncomeData& data) override;
    // Rises by `rise` into its place and fades, then destroys itself.
    void StartSequence(float rise, float seconds);
    void SelfDestruct() { Object().Destroy(); }

    const ui::Label& Text() const { return *_passiveIncomeText; }
    bool HasIcon() const;

protected:
    void OnInit() override;

private:
    Handle<ui::Label> _passiveIncomeText;
    Handle<ui::Image> _passiveIncomeIcon;
};

class PassiveIncomePresenter : public Presenter<PassiveIncomeData, PassiveIncomeView> {
public:
    using Presenter::Presenter;
};

// Keeps a pop-up's presenter on its object, so that both go together.
class PassiveIncomePopUp : public Component {
public:
    PassiveIncomePopUp(SceneObject& object, PassiveIncomeData data, PassiveIncomeView& view)
        : Component(object), _presenter(std::move(data), view) {}

private:
    PassiveIncomePresenter _presenter;
};

} // namespace velmora
