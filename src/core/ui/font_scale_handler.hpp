// Switches one label between its normal and its enlarged size as the player's larger-fonts option changes.
#pragma once

#include "engine/scene/scene_object.hpp"

#include <optional>
#include <vector>

namespace velmora {

namespace ui {
class Box;
class Label;
} // namespace ui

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

// Gives a text of a fixed box the room that its larger letters take, so that they need not shrink back to fit: the
// label's box and the boxes around it grow taller by as much as the label's own height grows with its letters. Sits
// on the label, beside its FontScaleHandler; a box anchored at its bottom grows upward.
class FontScaleRoom : public Component {
public:
    FontScaleRoom(SceneObject& object, std::vector<ui::Box*> around);

    float Extra() const { return _extra; }

private:
    void OnStart() override;
    void MakeRoom();

    struct Grown {
        Handle<ui::Box> Box;
        Vec2 Size;
    };
    std::vector<Grown> _boxes;
    float _textHeight = 0.f;
    float _extra = 0.f;
};

} // namespace velmora
