#include "core/ui/ui_gradient_scroller.hpp"

#include "engine/render/renderer.hpp"

#include <cmath>

namespace velmora {
namespace {

// Splits [start, start + length) of a repeating unit into spans that each lie within one repeat.
std::vector<std::pair<float, float>> Spans(float start, float length) {
    std::vector<std::pair<float, float>> spans;
    float at = start - std::floor(start);
    for (float left = length; left > 1e-5f;) {
        const float span = std::min(1.f - at, left);
        spans.emplace_back(at, span);
        left -= span;
        at = 0.f;
    }
    return spans;
}

} // namespace

std::vector<RawImage::Tile> RawImage::Tiles(Vec2 boxSize, Vec2 uvOffset, Vec2 uvSize) {
    std::vector<Tile> tiles;
    if (uvSize.x <= 0.f || uvSize.y <= 0.f)
        return tiles;
    const Vec2 perUnit = boxSize / uvSize;
    float y = 0.f;
    for (const auto& [v, height] : Spans(uvOffset.y, uvSize.y)) {
        float x = 0.f;
        for (const auto& [u, width] : Spans(uvOffset.x, uvSize.x)) {
            const Vec2 corner{x * perUnit.x, y * perUnit.y};
            tiles.push_back(
                {Rect::FromSize(corner, Vec2{width, height} * perUnit), Rect::FromSize({u, v}, {width, height})});
            x += width;
        }
        y += height;
    }
    return tiles;
}

void RawImage::Draw(Renderer& renderer) const {
    if (!Art)
        return;
    for (const Tile& tile : Tiles(GetBox().ArrangedSize(), UvOffset, UvSize))
        renderer.Draw(Art, tile.Area, Paint(Tint), tile.Part);
}

void UIGradientScroller::OnStart() {
    _rawImage = Object().Get<RawImage>();
    if (_rawImage)
        _uvOffset = _rawImage->UvOffset;
}

void UIGradientScroller::Update() {
    RawImage* image = _rawImage.Get();
    if (!image)
        return;
    // Kept within one repeat, which looks the same: an offset that grew for the hours an idle game is left running
    // would lose the precision to move smoothly.
    const Vec2 moved = _uvOffset + scrollSpeed * Time::Delta();
    _uvOffset = {moved.x - std::floor(moved.x), moved.y - std::floor(moved.y)};
    image->UvOffset = _uvOffset;
}

} // namespace velmora
