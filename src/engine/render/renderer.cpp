/*
 * Turns sprites and shapes into coloured, textured quads in window pixels and appends them to a
 * list that the derived renderer draws. A call first drops what lies outside the clip, then binds
 * its texture to learn where the texels lie, works out its colours once, and adds its corners.
 * Shapes that cross the clip are cut here, on the vertices, so a change of clip needs nothing from
 * the derived class. BeginFrame has to come first, as it sets the state that all of this reads.
 */
#include "engine/render/renderer.hpp"

#include "engine/math/math.hpp"

namespace velmora {
namespace {

std::uint8_t ToByte(float value) {
    return static_cast<std::uint8_t>(Clamp01(value) * 255.f + 0.5f);
}

std::array<std::uint8_t, 4> ToBytes(float r, float g, float b, float a) {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

// Painting `inner` over the picture and then `outer` over that, as one flash.
Color ComposeFlash(Color inner, Color outer) {
    const float amount = 1.f - (1.f - inner.a) * (1.f - outer.a);
    if (amount <= 0.f)
        return Color::Clear();
    // The two weights add up to `amount`, so dividing by it gives back a colour that is not
    // premultiplied.
    const Color mixed = (inner * (inner.a * (1.f - outer.a)) + outer * outer.a) * (1.f / amount);
    return mixed.WithAlpha(amount);
}

// Needs at least one point.
Rect BoundsOf(std::span<const Vec2> points) {
    Rect bounds{points[0], points[0]};
    for (const Vec2 point : points.subspan(1))
        bounds = {Min(bounds.min, point), Max(bounds.max, point)};
    return bounds;
}

// A template because Renderer::Vertex is protected and cannot be named out here. The colours are
// premultiplied, so each channel can be blended by itself.
template <class Vertex>
Vertex Interpolate(const Vertex& from, const Vertex& to, float t) {
    Vertex between = from;
    between.Position = Lerp(from.Position, to.Position, t);
    between.Texel = Lerp(from.Texel, to.Texel, t);
    for (std::size_t channel = 0; channel < 4; ++channel) {
        between.Tint[channel] =
            static_cast<std::uint8_t>(std::lround(Lerp<float>(from.Tint[channel], to.Tint[channel], t)));
        between.Glow[channel] =
            static_cast<std::uint8_t>(std::lround(Lerp<float>(from.Glow[channel], to.Glow[channel], t)));
    }
    return between;
}

// One side of the clip at a time; a convex polygon stays convex.
template <class Vertex>
void ClipPolygon(std::vector<Vertex>& polygon, const Rect& clip) {
    std::vector<Vertex> kept;
    // `distance` is zero or more on the inner side, so points on the edge are kept. Where an edge
    // crosses, the signs differ and a - b cannot be zero: with a = 3 and b = -1 the cut lies at
    // 0.75 of the way.
    const auto clipSide = [&](auto distance) {
        kept.clear();
        // A polygon that one side has emptied skips this loop, so the modulo never meets a size of
        // zero.
        for (std::size_t index = 0; index < polygon.size(); ++index) {
            const Vertex& from = polygon[index];
            const Vertex& to = polygon[(index + 1) % polygon.size()];
            const float a = distance(from.Position);
            const float b = distance(to.Position);
            if (a >= 0.f)
                kept.push_back(from);
            if ((a >= 0.f) != (b >= 0.f))
                kept.push_back(Interpolate(from, to, a / (a - b)));
        }
        polygon.swap(kept);
    };
    clipSide([&](Vec2 p) { return p.x - clip.min.x; });
    clipSide([&](Vec2 p) { return clip.max.x - p.x; });
    clipSide([&](Vec2 p) { return p.y - clip.min.y; });
    clipSide([&](Vec2 p) { return clip.max.y - p.y; });
}

} // namespace

// Intersecting means that nested clips can only shrink. The wider clip comes back by restoring the
// state, as Scope does.
void Renderer::ClipTo(const Rect& rect) {
    _state.Clip = _state.Clip.Intersection(ToScreen(rect).bounds);
}

bool Renderer::IsVisible(const Rect& rect) const {
    return !_state.Clip.IsEmpty() && ToScreen(rect).bounds.Overlaps(_state.Clip);
}

float Renderer::PixelScale() const {
    const Transform& m = _state.ToScreen;
    // The root of the area scale, so turning and mirroring do not matter. Scales of 4 and 9 give
    // 6.
    return std::sqrt(std::abs(m.right.x * m.up.y - m.up.x * m.right.y));
}

void Renderer::Draw(const Sprite& sprite, const Rect& rect, const Paint& paint, const Rect& part) {
    // Only a size of exactly zero is turned away. A negative one goes on and mirrors the sprite,
    // which is why the ratios below use absolute values.
    if (!sprite || rect.Width() == 0.f || rect.Height() == 0.f || _state.Clip.IsEmpty())
        return;
    // The corners are worked out once, for the test against the clip and for the quad itself.
    const Corners corners = ToScreen(rect);
    if (!corners.bounds.Overlaps(_state.Clip))
        return;
    const Vec2 onScreen = rect.Size() * PixelScale();
    const Vec2 partSize = part.Size() * sprite.Size();
    // The more stretched direction decides. A part of 16 by 32 art pixels over 64 by 64 window
    // pixels gives 4 and 2, so 4 is asked for. The small floor avoids a division by zero for an
    // empty part.
    const float scale = std::max(std::abs(onScreen.x / std::max(std::abs(partSize.x), 1e-3f)),
                                 std::abs(onScreen.y / std::max(std::abs(partSize.y), 1e-3f)));
    const Rect slot = Bind(sprite, scale);
    // Places the part inside the slot: with a slot from 100 to 300, a part from 0.5 to 1 covers
    // 200 to 300.
    const Rect texels{slot.min + part.min * slot.Size(), slot.min + part.max * slot.Size()};
    AddCorners(corners, texels, Shade(paint));
}

void Renderer::DrawAt(const Sprite& sprite, Vec2 center, Vec2 scale, float degrees, const Paint& paint) {
    if (!sprite)
        return;
    // Undoes the Concat below when the method returns.
    const Scope scope(*this);
    // Counter-clockwise on the screen, where y points down.
    Concat(Transform::From(center, -degrees, scale));
    // The transform has already moved the origin to `center`, so the rectangle is centred on zero.
    Draw(sprite, Rect::FromCenter({}, sprite.Size()), paint);
}

void Renderer::DrawNineSlice(const Sprite& sprite, const Rect& rect, const Borders& borders, const Paint& paint,
                             float borderScale) {
    if (!sprite || rect.IsEmpty() || !IsVisible(rect))
        return;
    const Vec2 size = sprite.Size();
    float left = borders.Left * borderScale, right = borders.Right * borderScale;
    float top = borders.Top * borderScale, bottom = borders.Bottom * borderScale;
    // Borders that would overlap shrink together, keeping their proportion.
    if (const float across = left + right; across > rect.Width()) {
        // Borders of 30 and 10 in a width of 20 become 15 and 5.
        left *= rect.Width() / across;
        right *= rect.Width() / across;
    }
    if (const float down = top + bottom; down > rect.Height()) {
        top *= rect.Height() / down;
        bottom *= rect.Height() / down;
    }
    const std::array xs{rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
    const std::array ys{rect.min.y, rect.min.y + top, rect.max.y - bottom, rect.max.y};
    // The cuts in the texture use the borders before scaling and shrinking, so a shrunken border
    // still shows all of its art.
    const std::array us{0.f, borders.Left / size.x, 1.f - borders.Right / size.x, 1.f};
    const std::array vs{0.f, borders.Top / size.y, 1.f - borders.Bottom / size.y, 1.f};

    // Taken from the borders rather than from the stretched middle, so the size of the rectangle
    // does not change the detail asked for.
    const float scale = borderScale * PixelScale();
    const Rect slot = Bind(sprite, scale);
    const Vertex shade = Shade(paint);
    for (std::size_t row = 0; row < 3; ++row)
        for (std::size_t column = 0; column < 3; ++column) {
            const Rect piece{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            // A border of zero leaves empty pieces, which add no quads.
            if (piece.IsEmpty())
                continue;
            const Rect part{{us[column], vs[row]}, {us[column + 1], vs[row + 1]}};
            AddRect(piece, {slot.min + part.min * slot.Size(), slot.min + part.max * slot.Size()}, shade);
        }
}

void Renderer::DrawRadial(const Sprite& sprite, const Rect& rect, float amount, const Paint& paint, bool clockwise) {
    amount = Clamp01(amount);
    if (!sprite || amount <= 0.f || !IsVisible(rect))
        return;
    // A whole turn is a plain quad and needs no fan.
    if (amount >= 1.f)
        return Draw(sprite, rect, paint);
    const Vec2 onScreen = rect.Size() * PixelScale();
    const Rect slot = Bind(sprite, std::max(onScreen.x / sprite.Size().x, onScreen.y / sprite.Size().y));
    const Vertex shade = Shade(paint);
    const auto corner = [&](Vec2 unit) {
        // `unit` runs from (0, 0) at the top left to (1, 1).
        Vertex vertex = shade;
        vertex.Position = _state.ToScreen.Apply(rect.min + unit * rect.Size());
        vertex.Texel = slot.min + unit * slot.Size();
        return vertex;
    };
    // Where a ray from the middle at `turn` (0 at twelve o'clock, clockwise) leaves the unit square.
    const auto edgePoint = [](float turn) {
        const float angle = turn * 2.f * kPi;
        const Vec2 direction{std::sin(angle), -std::cos(angle)};
        // Stretches the direction until its longer component is 0.5. An eighth of a turn gives
        // about (0.71, -0.71), a reach of 0.71 and so the corner (1, 0).
        const float reach = 0.5f / std::max(std::abs(direction.x), std::abs(direction.y));
        return Vec2{0.5f, 0.5f} + direction * reach;
    };
    const float sign = clockwise ? 1.f : -1.f;
    // The fan starts with the middle and twelve o'clock, and gains each corner of the square
    // passed on the way. For half a turn these are the corners at one and three eighths, then the
    // end at (0.5, 1), which makes three triangles.
    std::vector<Vertex> fan{corner({0.5f, 0.5f}), corner(edgePoint(0.f))};
    // The corners lie at an eighth, three eighths and so on of a turn.
    for (float eighth = 1.f; eighth / 8.f < amount; eighth += 2.f)
        fan.push_back(corner(edgePoint(sign * eighth / 8.f)));
    fan.push_back(corner(edgePoint(sign * amount)));
    // Past half a turn the sector is no longer convex, so each triangle is clipped by itself.
    for (std::size_t index = 1; index + 1 < fan.size(); ++index)
        AddPolygon(std::array{fan[0], fan[index], fan[index + 1]});
}

void Renderer::Fill(const Rect& rect, const Paint& paint) {
    if (rect.IsEmpty() || !IsVisible(rect))
        return;
    // All the corners share this one white texel, so only the shade colours the shape.
    const Vec2 white = BindWhite();
    AddRect(rect, {white, white}, Shade(paint));
}

void Renderer::FillGradient(const Rect& rect, Color top, Color bottom) {
    if (rect.IsEmpty() || !IsVisible(rect))
        return;
    const Vec2 white = BindWhite();
    const Vertex upper = Shade(Paint(top)), lower = Shade(Paint(bottom));
    // In the same order as `points`: both upper corners, then the lower ones from right to left.
    // The colours between them come from blending across the quad.
    std::array<Vertex, 4> corners{upper, upper, lower, lower};
    const std::array<Vec2, 4> points{rect.min, Vec2{rect.max.x, rect.min.y}, rect.max, Vec2{rect.min.x, rect.max.y}};
    for (std::size_t index = 0; index < 4; ++index) {
        corners[index].Position = _state.ToScreen.Apply(points[index]);
        corners[index].Texel = white;
    }
    AddPolygon(corners);
}

void Renderer::FillConvex(std::span<const Vec2> points, const Paint& paint) {
    // Fewer than three points enclose no area. The points must go round a convex outline, since
    // the shape ends up as a fan from one corner.
    if (points.size() < 3)
        return;
    // Transformed before anything else, because the clip is in window pixels; the same positions
    // then serve as the vertices.
    std::vector<Vec2> onScreen(points.size());
    std::ranges::transform(points, onScreen.begin(), [&](Vec2 point) { return _state.ToScreen.Apply(point); });
    if (!BoundsOf(onScreen).Overlaps(_state.Clip))
        return;
    const Vec2 white = BindWhite();
    const Vertex shade = Shade(paint);
    std::vector<Vertex> corners(points.size(), shade);
    for (std::size_t index = 0; index < points.size(); ++index) {
        corners[index].Position = onScreen[index];
        corners[index].Texel = white;
    }
    AddPolygon(corners);
}

void Renderer::DrawLine(Vec2 from, Vec2 to, float width, const Paint& paint) {
    const Vec2 along = (to - from).Normalized();
    // Without a direction there is no sideways offset to build the quad from.
    if (along == Vec2{} || width <= 0.f)
        return;
    // Half the width to each side, in the present coordinates, so the transform scales the
    // thickness too. From (0, 0) to (10, 0) with width 2 the corners are (0, 1), (10, 1), (10, -1)
    // and (0, -1).
    const Vec2 side = Vec2{-along.y, along.x} * (width / 2.f);
    const std::array corners{from + side, to + side, to - side, from - side};
    FillConvex(corners, paint);
}

void Renderer::BeginFrame(Vec2Int size, Color background) {
    // Drops any transform, clip, tint or flash left over from the last frame. The kept shade may
    // stay, as it is compared by all of its inputs.
    _state = {.ToScreen = {}, .Clip = Rect::FromSize({}, size.ToVec2()), .Tint = Color::White()};
    _quads.clear();
    OnBeginFrame(size, background);
}

void Renderer::EndFrame(const ScreenEffects& effects) {
    OnEndFrame(effects);
}

// Fills in the colours only; the callers set Position and Texel on their copies.
Renderer::Vertex Renderer::Shade(const Paint& paint) const {
    // Most quads in a row share their colours, and the sums below are dear enough to keep.
    ShadeInputs inputs{_state.Tint, _state.Flash, paint.Tint, paint.Flash, paint.Additive};
    if (_lastShade && _lastShade->first == inputs)
        return _lastShade->second;
    const Color tint = _state.Tint * paint.Tint;
    // The paint's flash lies under the one from the state.
    const Color flash = ComposeFlash(paint.Flash, _state.Flash);
    // The share of the texture's own colour that the flash leaves. A white tint of alpha 0.5 with
    // a red flash of alpha 0.5 gives 0.25, so Tint is (64, 64, 64, 128) and Glow is (64, 0, 0, 0).
    const float kept = (1.f - flash.a) * tint.a;
    // Alpha 0 with premultiplied colours adds light without covering what lies below.
    const float coverage = paint.Additive ? 0.f : tint.a;
    Vertex shade{};
    shade.Tint = ToBytes(tint.r * kept, tint.g * kept, tint.b * kept, coverage);
    // Its alpha is 0 because Tint alone carries the coverage; otherwise a flash would make the
    // sprite more opaque.
    shade.Glow = ToBytes(flash.r * flash.a * tint.a, flash.g * flash.a * tint.a, flash.b * flash.a * tint.a, 0.f);
    _lastShade.emplace(inputs, shade);
    return shade;
}

// The corners go round from `min` by way of (max.x, min.y), and AddCorners lists its texels in the
// same order. The bounds take in all four, since a rotation can make any of them the outermost.
Renderer::Corners Renderer::ToScreen(const Rect& rect) const {
    const Transform& toScreen = _state.ToScreen;
    Corners corners{{toScreen.Apply(rect.min), toScreen.Apply({rect.max.x, rect.min.y}), toScreen.Apply(rect.max),
                     toScreen.Apply({rect.min.x, rect.max.y})},
                    {}};
    corners.bounds = {Min(Min(corners.points[0], corners.points[1]), Min(corners.points[2], corners.points[3])),
                      Max(Max(corners.points[0], corners.points[1]), Max(corners.points[2], corners.points[3]))};
    return corners;
}

void Renderer::AddRect(const Rect& rect, const Rect& texels, Vertex shade) {
    const Corners corners = ToScreen(rect);
    if (corners.bounds.Overlaps(_state.Clip))
        AddCorners(corners, texels, shade);
}

void Renderer::AddCorners(const Corners& corners, const Rect& texels, Vertex shade) {
    const std::array<Vec2, 4> uvs{texels.min, Vec2{texels.max.x, texels.min.y}, texels.max,
                                  Vec2{texels.min.x, texels.max.y}};
    std::array<Vertex, 4> quad{shade, shade, shade, shade};
    for (std::size_t index = 0; index < 4; ++index) {
        quad[index].Position = corners.points[index];
        quad[index].Texel = uvs[index];
    }
    // The clip is an upright box, so a quad whose bounds have both ends inside it lies wholly
    // inside and needs no cutting.
    if (_state.Clip.Contains(corners.bounds.min) && _state.Clip.Contains(corners.bounds.max))
        _quads.insert(_quads.end(), quad.begin(), quad.end());
    else
        AddPolygon(quad);
}

void Renderer::AddPolygon(std::span<const Vertex> corners) {
    std::array<Vec2, 16> positions;
    const std::size_t count = std::min(corners.size(), positions.size());
    for (std::size_t index = 0; index < count; ++index)
        positions[index] = corners[index].Position;
    const Rect bounds = BoundsOf(std::span(positions.data(), count));
    if (!bounds.Overlaps(_state.Clip) || _state.Clip.IsEmpty())
        return;
    // Only four corners already form a quad. A triangle goes on to be split by AddFan, even when
    // it lies wholly inside.
    if (_state.Clip.Contains(bounds.min) && _state.Clip.Contains(bounds.max) && corners.size() == 4) {
        _quads.insert(_quads.end(), corners.begin(), corners.end());
        return;
    }
    // Copied, because the clipping rewrites the polygon in place.
    std::vector<Vertex> clipped(corners.begin(), corners.end());
    ClipPolygon(clipped, _state.Clip);
    // Cutting can leave nothing, or too few corners to enclose an area.
    if (clipped.size() >= 3)
        AddFan(clipped);
}

void Renderer::AddFan(std::span<const Vertex> corners) {
    // Each quad holds two triangles of the fan; an odd one out repeats its last corner.
    for (std::size_t index = 1; index + 1 < corners.size(); index += 2) {
        // Five corners give the quads 0, 1, 2, 3 and 0, 3, 4, 4. The repeated corner makes a
        // second triangle with no area.
        const Vertex& last = corners[std::min(index + 2, corners.size() - 1)];
        const std::array quad{corners[0], corners[index], corners[index + 1], last};
        _quads.insert(_quads.end(), quad.begin(), quad.end());
    }
}

} // namespace velmora
