// Switches one label between its normal and its enlarged size as the player's larger-fonts option changes.
#pragma once

#include "engine/scene/scene_object.hpp"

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

} // namespace velmora
