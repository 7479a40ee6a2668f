// What the spin and exit buttons share: the states the hub sets them to, the widths those states ease to, and a
// presenter that answers a press and reports hover.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/owner.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_fwd.hpp"

#include <functional>
#include <string>
#include <utility>

namespace velmora {

enum class MainHubButtonState { Squish = 0, Hover = 1, Normal = 2 };

// The squish and hover widths of the spin and exit buttons, eased to whenever their state changes.
class MainHubButtonWidths {
public:
    float NormalWidth = 0.f;
    float HoveredWidth = 0.f;
    float SquishedWidth = 0.f;
    float WidthTransitionDuration = 0.15f;

    float WidthOf(MainHubButtonState state) const;
    MainHubButtonState LastApplied() const { return _lastApplied; }
    // Eases the box's width when the state differs from the last applied one; true when it started to.
    bool Apply(ui::Box& box, const Owner& owner, MainHubButtonState state);

    Event<> OnNormal;
    Event<> OnHovered;
    Event<> OnSquished;

private:
    MainHubButtonState _lastApplied = MainHubButtonState::Normal;
    Tween _resize;
};

// Gives the view's object that size and fills it with a panel button wearing the skin of its id; the widths follow
// the size.
ui::Button& AddMainHubButton(SceneObject& object, MainHubButtonWidths& widths, std::string id, std::string labelKey,
                             Vec2 size, float textSize);

// The button's press calls click, its hover and leave raise the two events, for as long as the owner lives.
void ListenToMainHubButton(Owner& owner, ui::Button& button, std::function<void()> click, const Event<>& hoverStart,
                           const Event<>& hoverEnd);

// The presenter of a hub button: its data has a State, and its view a GetButton().
template <class T, class ViewType>
class MainHubButtonPresenter : public Presenter<T, ViewType> {
public:
    MainHubButtonPresenter(T data, ViewType& view) : Presenter<T, ViewType>(std::move(data), view) {
        ListenToMainHubButton(
            *this, view.GetButton(), [this] { Click(); }, OnHoverStart, OnHoverEnd);
    }

    void SetState(MainHubButtonState state) {
        this->Data().State = state;
        this->GetModel().UpdateData();
    }
    virtual void Click() = 0;

    Event<> OnHoverStart;
    Event<> OnHoverEnd;
};

} // namespace velmora
