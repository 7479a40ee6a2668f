#include "core/ui/font_scale_handler.hpp"

#include "core/display/graphics_manager.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/widgets.hpp"

namespace velmora {
namespace {

float OwnSize(const SceneObject& object) {
    const ui::Label* label = object.Get<ui::Label>();
    return label ? label->Style().Size : TextStyle{}.Size;
}

} // namespace

FontScaleHandler::FontScaleHandler(SceneObject& object, std::optional<float> normalSize,
                                   std::optional<float> scaledSize)
    : Component(object), _normalSize(normalSize.value_or(OwnSize(object))) {
    _scaledSize = scaledSize.value_or(_normalSize * ui::Theme::Current().Number("FontScaling", 1.25f));
    _textComponent = object.Get<ui::Label>();
}

void FontScaleHandler::OnStart() {
    _textComponent = Object().Get<ui::Label>();
    if (GraphicsManager* manager = GraphicsManager::TryInstance()) {
        Listen(manager->OnFontScalingActivenessChanged, [this](bool isOn) { OnFontScalingChanged(isOn); });
        ApplyFontScaling(manager->GraphicsData().IsFontScalingOn);
    }
}

void FontScaleHandler::OnEnable() {
    if (const GraphicsManager* manager = GraphicsManager::TryInstance())
        ApplyFontScaling(manager->GraphicsData().IsFontScalingOn);
}

void FontScaleHandler::ApplyFontScaling(bool isOn) {
    if (!_textComponent)
        _textComponent = Object().Get<ui::Label>();
    ui::Label* label = _textComponent.Get();
    if (!label)
        return;
    TextStyle style = label->Style();
    style.Size = isOn ? _scaledSize : _normalSize;
    // The label lays itself out again only when its style really changes.
    label->SetStyle(style);
    _onFontScalingChanged();
}

} // namespace velmora
