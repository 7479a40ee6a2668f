// The Stop and Continue buttons: one big button in the spin button's place that pops in whenever it is shown. Neither
// keeps a state of its own, so the panel's presenter answers their presses.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_fwd.hpp"

#include <string>

namespace velmora {

class MuckoBigButton : public ViewBase {
public:
    // The button wears the skin of its id.
    MuckoBigButton(SceneObject& object, std::string id, std::string labelKey, float textSize);

    ui::Button& GetButton() const { return *_button; }

protected:
    void OnInit() override;
    void OnShow() override;

private:
    std::string _id;
    std::string _labelKey;
    float _textSize;
    Handle<ui::Button> _button;
    Tween _pop;
};

} // namespace velmora
