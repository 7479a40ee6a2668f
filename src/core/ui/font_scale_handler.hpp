// Switches one label between its normal and its enlarged size as the player's larger-fonts option changes.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <functional>
#include <optional>

namespace velmora {

namespace ui {
class Label;
}

class FontScaleHandler : public Component {
public:
    // Without sizes it keeps the label's own size as the normal one and enlarges it by the theme's "FontScaling".
    explicit FontScaleHandler(SceneObject& object, std::optional<float> normalSize = std::nullopt,
                              std::optional<float> scaledSize = std::nullopt);

    void OnFontScalingChanged(bool isOn) { ApplyFontScaling(isOn); }
    void ApplyFontScaling(bool isOn);
    float NormalSize() const { return _normalSize; }
    float ScaledSize() const { return _scaledSize; }

    // After every size change, for whatever has to make room for the text.
    const Event<>& FontScalingChanged() const { return _onFontScalingChanged; }

private:
    void OnStart() override;
    void OnEnable() override;

    float _scaledSize;
    float _normalSize;
    Event<> _onFontScalingChanged;
    Handle<ui::Label> _textComponent;
};

// Lets a label of reading text follow the larger-fonts option, from the size its style has when called: so call it
// once the style is set. The label's box must make room for the larger size (wrap and grow, shrink, or scroll). A
// label that follows the option already keeps its handler.
FontScaleHandler& FollowLargerFonts(ui::Label& label);

// Lets the view around a text of a fixed box make room for its larger letters, so that they need not shrink back to
// fit: it hears each size change of the label's FontScaleHandler and hands the view the growth of the letters (1 at
// the normal size). Sits on the label.
class FontScaleRoom : public Component {
public:
    FontScaleRoom(SceneObject& object, std::function<void(float growth)> makeRoom);

private:
    void OnStart() override;
    void MakeRoom();

    std::function<void(float)> _makeRoom;
};

} // namespace velmora
