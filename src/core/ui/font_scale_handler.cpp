/*
 * Sets a label's text size from the larger-fonts option and reports it to whatever surrounds the
 * label. FontScaleHandler fixes both sizes at construction, then applies the option at its start,
 * on enabling and on each change. FontScaleRoom listens to the handler's event and passes on the
 * ratio of the current size to the normal one.
 */
#include "core/ui/font_scale_handler.hpp"

#include "core/display/graphics_manager.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/widgets.hpp"

#include <stdexcept>

namespace velmora {
namespace {

float OwnSize(const SceneObject& object) {
    ui::Label* label = object.Get<ui::Label>();
    return label ? label->Style().Size : TextStyle{}.Size;
}

} // namespace

FontScaleHandler::FontScaleHandler(SceneObject& object, std::optional<float> normalSize,
                                   std::optional<float> scaledSize)
    : Component(object), _normalSize(normalSize.value_or(OwnSize(object))) {
    // Set in the body because _scaledSize is declared before _normalSize, so an initialiser would
    // read _normalSize too early. A size of 40 at a factor of 1.25 gives 50.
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
    // Raised even when the size stays the same, so listeners must accept repeats.
    _onFontScalingChanged();
}

FontScaleHandler& FollowLargerFonts(ui::Label& label) {
    // A second handler added while the text is enlarged would take the enlarged size as its normal
    // one.
    if (FontScaleHandler* handler = label.Object().Get<FontScaleHandler>())
        return *handler;
    return label.Object().Add<FontScaleHandler>();
}

FontScaleRoom::FontScaleRoom(SceneObject& object, std::function<void(float growth)> makeRoom)
    : Component(object), _makeRoom(std::move(makeRoom)) {
    ui::Label* label = object.Get<ui::Label>();
    if (!label)
        throw std::logic_error("FontScaleRoom needs a label on its object");
    // Subscribed before the handler first applies the option, so that a text that starts large starts with room.
    Listen(FollowLargerFonts(*label).FontScalingChanged(), [this] { MakeRoom(); });
}

void FontScaleRoom::OnStart() {
    MakeRoom();
}

void FontScaleRoom::MakeRoom() {
    const FontScaleHandler* handler = Object().Get<FontScaleHandler>();
    const ui::Label* label = Object().Get<ui::Label>();
    // Text enlarged from 40 to 50 reports 1.25. The test for a positive normal size keeps the
    // division valid.
    if (handler && label && handler->NormalSize() > 0.f && _makeRoom)
        _makeRoom(label->Style().Size / handler->NormalSize());
}

} // namespace velmora
