/*
 * Draws a frame in a fixed order: the world, the two overlay events, then the effects at the end
 * of the frame. Drawables sit in one list that stays sorted between frames, and each one remembers
 * its index there, so whatever moves entries must write the indices again. Removal only empties a
 * slot; the world pass first drops empty slots, then refreshes keys and groups, then draws, and
 * each step relies on the one before.
 */
#include "engine/render/picture.hpp"

#include "engine/platform/window.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_drawable.hpp"

#include <stdexcept>

namespace velmora {
namespace {

// The layer fills the upper half, so it outweighs any order. Order -1 becomes 0x7FFFFFFF and order
// 0 becomes 0x80000000, which keeps -1 below 0.
std::uint64_t LayerAndOrder(SortingLayer layer, int order) {
    // The order's sign bit flipped, so that the unsigned key sorts as the signed order.
    return static_cast<std::uint64_t>(layer) << 32 | (static_cast<std::uint32_t>(order) ^ 0x8000'0000u);
}

// Gives the single flash that equals painting `inner` first and `outer` over it. With both alphas
// at 0.5 the amount is 0.75, made of one third inner and two thirds outer.
Color ComposeFlash(Color inner, Color outer) {
    const float amount = 1.f - (1.f - inner.a) * (1.f - outer.a);
    if (amount <= 0.f)
        return Color::Clear();
    return ((inner * (inner.a * (1.f - outer.a)) + outer * outer.a) * (1.f / amount)).WithAlpha(amount);
}

// World units, y up, to art pixels, y down.
constexpr Transform kArtToWorld{{1.f / kPixelsPerUnit, 0.f}, {0.f, -1.f / kPixelsPerUnit}, {}};

} // namespace

void Picture::Draw() {
    Window* window = Engine::Find<Window>();
    if (!window)
        return;
    Renderer& renderer = window->GetRenderer();
    renderer.BeginFrame(window->Size(), Background);
    DrawWorld(renderer);
    // Both events share this state, and nothing resets it between them, so a handler that changes
    // it has to put it back.
    renderer.SetState({.ToScreen = {}, .Clip = Rect::FromSize({}, window->Size().ToVec2()), .Tint = Color::White()});
    OnDrawUi(renderer);
    OnDrawOverUi(renderer);
    renderer.EndFrame(Effects);
}

Image Picture::Capture() {
    // Draw returns quietly without a window, so the check comes first here.
    if (!Engine::Find<Window>())
        throw std::runtime_error("There is no window to draw a picture in");
    Draw();
    Renderer& renderer = Window::Current().GetRenderer();
    // The pixels may be read only once the frame has really been drawn.
    renderer.Finish();
    return renderer.ReadPixels();
}

void Picture::SaveScreenshot(const std::filesystem::path& path) {
    const Image image = Capture();
    if (image.Pixels.empty())
        throw std::runtime_error("This window draws no picture to save");
    SavePng(image, path);
}

void Picture::Add(WorldDrawable& drawable) {
    // Serials grow, so drawables with equal layer and order are drawn in the order they were
    // added.
    drawable._serial = _nextSerial++;
    drawable._entryIndex = _entries.size();
    _entries.push_back({{}, &drawable});
}

void Picture::Remove(WorldDrawable& drawable) {
    // A drawable that is not in the list, or was already removed, fails this test and is not
    // counted again. Emptying the slot leaves the other indices valid.
    if (drawable._entryIndex < _entries.size() && _entries[drawable._entryIndex].drawable == &drawable) {
        _entries[drawable._entryIndex].drawable = nullptr;
        ++_removedCount;
    }
}

void Picture::DropRemoved() {
    if (_removedCount == 0)
        return;
    // The survivors keep their relative order, so a removal alone does not force a sort.
    std::erase_if(_entries, [](const Entry& entry) { return entry.drawable == nullptr; });
    for (std::size_t index = 0; index < _entries.size(); ++index)
        _entries[index].drawable->_entryIndex = index;
    _removedCount = 0;
}

// Needs DropRemoved to have run, since every entry is dereferenced.
void Picture::Sort() {
    bool inOrder = true;
    for (std::size_t index = 0; index < _entries.size(); ++index) {
        Entry& entry = _entries[index];
        WorldDrawable& drawable = *entry.drawable;
        const SceneObject* parent = drawable.Object().Parent();
        const bool lostGroup = drawable._group.Life() && !drawable._group;
        // The search through the parents is repeated only when a group was made, the direct parent
        // changed or the group found earlier is gone.
        if (drawable._groupsVersion != _groupsVersion || drawable._groupSoughtUnder != parent || lostGroup) {
            drawable._group = drawable.Object().GetInParents<SortingGroup>();
            drawable._groupsVersion = _groupsVersion;
            drawable._groupSoughtUnder = parent;
        }
        const SortingGroup* group = drawable.Layer == SortingLayer::Objects ? drawable._group.Get() : nullptr;
        // Members share the group's first two numbers and so stay together among the other
        // drawables. The shift pushes the layer out of the third number, leaving the member's own
        // order above its serial.
        if (group)
            entry.key = {LayerAndOrder(group->Layer, group->Order), group->_serial,
                         LayerAndOrder(SortingLayer::Floor, drawable.Order) << 32 | drawable._serial};
        else
            entry.key = {LayerAndOrder(drawable.Layer, drawable.Order), drawable._serial, 0};
        inOrder = inOrder && (index == 0 || _entries[index - 1].key < entry.key);
    }
    if (inOrder)
        return;
    std::ranges::sort(_entries, {}, &Entry::key);
    for (std::size_t index = 0; index < _entries.size(); ++index)
        _entries[index].drawable->_entryIndex = index;
}

void Picture::DrawWorld(Renderer& renderer) {
    DropRemoved();
    Sort();
    const Transform toScreen = [&] {
        Transform camera = View.WorldToScreenTransform();
        // The shake is in world units with y up. At 100 pixels a unit, a shake of (0.5, 0.25)
        // moves the origin by (50, -25).
        camera.origin += Vec2{View.ShakeOffset().x, -View.ShakeOffset().y} * View.PixelsPerUnit();
        return camera;
    }();
    const Renderer::State frame = renderer.GetState();
    for (const Entry& entry : _entries) {
        const WorldDrawable& drawable = *entry.drawable;
        if (!drawable.IsActiveAndEnabled())
            continue;
        Renderer::State state = frame;
        // Applied from right to left: art pixels to object units, then to the world, then to the
        // window.
        state.ToScreen = toScreen * drawable.Object().WorldTransform() * kArtToWorld;
        state.Tint = drawable.Tint;
        state.Flash = drawable.Flash;
        // Sort has just refreshed the group. Its tint and flash apply on every layer, though it
        // affects the order on the Objects layer alone.
        if (const SortingGroup* group = drawable._group.Get()) {
            state.Tint = state.Tint * group->Tint;
            state.Flash = ComposeFlash(drawable.Flash, group->Flash);
        }
        // Faded out entirely, it would add nothing to the picture.
        if (state.Tint.a <= 0.f)
            continue;
        renderer.SetState(state);
        drawable.Draw(renderer);
    }
    renderer.SetState(frame);
    DrawDebugLines(renderer, toScreen);
}

void Picture::DrawDebugLine(Vec2 from, Vec2 to, Color color, float seconds) {
    if (!Engine::Current().Options().DebugBuild)
        return;
    // Also here, so that the list stays short when no frame is drawn.
    DropExpiredDebugLines();
    _debugLines.push_back({from, to, color, Time::RealNow() + std::max(seconds, 0.f)});
}

void Picture::DropExpiredDebugLines() {
    // A line asked for with no time still shows in the frame it was asked in.
    const double now = Time::RealNow();
    std::erase_if(_debugLines, [now](const DebugLine& line) { return line.Until < now; });
}

void Picture::DrawDebugLines(Renderer& renderer, const Transform& toScreen) {
    DropExpiredDebugLines();
    // The end points are already in window pixels, so the width stays 2 pixels at any zoom.
    for (const DebugLine& line : _debugLines)
        renderer.DrawLine(toScreen.Apply(line.From), toScreen.Apply(line.To), 2.f, Paint(line.Tint));
}

} // namespace velmora
