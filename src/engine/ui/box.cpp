/*
 * Arranges a tree of UI boxes and answers questions that depend on a box's ancestors. Rectangles
 * travel down: Arrange stores a box's rectangle, tells its elements, and then lets either its
 * Layout or the children's anchors place each child, which arranges its own children in turn.
 * Sizes travel up: PreferredSize may ask the elements for their content, and a Layout works that
 * out from its children. Setters that affect the arrangement mark the canvas dirty instead of
 * arranging at once, so a stored rectangle stays as it was until the next Arrange.
 */
#include "engine/ui/box.hpp"

#include "engine/math/math.hpp"
#include "engine/ui/ui.hpp"

#include <array>

#include <stdexcept>

namespace velmora::ui {
namespace {

Box& BoxFor(SceneObject& object) {
    if (Box* box = object.Get<Box>())
        return *box;
    return object.Add<Box>();
}

// The result is negative when the content is larger than the room: 120 centered in 100 starts at
// -10 and sticks out equally on both sides. Start and Stretch both begin at 0.
float AlignedStart(Align align, float room, float size) {
    switch (align) {
    case Align::Center:
        return (room - size) / 2.f;
    case Align::End:
        return room - size;
    default:
        return 0.f;
    }
}

} // namespace

Element::Element(SceneObject& object) : Component(object), _box(BoxFor(object)) {
    _box._elements.push_back(this);
}

Box& Box::Of(const SceneObject& object) {
    if (Box* box = object.Get<Box>())
        return *box;
    throw std::logic_error("'" + object.Name() + "' is not a UI object");
}

Box& Box::SetAnchors(Vec2 min, Vec2 max) {
    _anchorMin = min;
    _anchorMax = max;
    MarkDirty();
    return *this;
}

Box& Box::SetPivot(Vec2 pivot) {
    _pivot = pivot;
    MarkDirty();
    return *this;
}

Box& Box::SetPosition(Vec2 position) {
    _position = position;
    MarkDirty();
    return *this;
}

Box& Box::SetSize(Vec2 size) {
    _size = size;
    MarkDirty();
    return *this;
}

// With anchors and pivot on the same corner, the position is the offset between the two corners. A
// 50 by 20 box at the bottom right of a 200 by 100 parent, with position (-10, -10), spans (140,
// 70) to (190, 90).
Box& Box::Place(Vec2 corner, Vec2 position, Vec2 size) {
    _anchorMin = _anchorMax = _pivot = corner;
    _position = position;
    _size = size;
    MarkDirty();
    return *this;
}

Box& Box::Stretch(Insets margins) {
    _anchorMin = kTopLeft;
    _anchorMax = kBottomRight;
    _pivot = kCenter;
    // Arrange adds the size to the anchors' span, so a negative size makes room for the margins,
    // and the position shifts the center. Margins of 30 left and 10 right in a width of 200 give
    // position 10 and size -40: the box runs from 30 to 190.
    _position = {(margins.Left - margins.Right) / 2.f, (margins.Top - margins.Bottom) / 2.f};
    _size = -margins.Total();
    MarkDirty();
    return *this;
}

Box& Box::FitContent(bool width, bool height) {
    _fitWidth = width;
    _fitHeight = height;
    MarkDirty();
    return *this;
}

Box& Box::SetGrow(float grow) {
    _grow = grow;
    MarkDirty();
    return *this;
}

Box& Box::SetShrink(float shrink) {
    _shrink = shrink;
    MarkDirty();
    return *this;
}

// Clipping, like alpha and the flags below, changes no rectangle, so it needs no new arrangement.
Box& Box::SetClipsChildren(bool clips) {
    _clips = clips;
    return *this;
}

Box& Box::SetAlpha(float alpha) {
    _alpha = Clamp01(alpha);
    return *this;
}

Box& Box::SetInteractable(bool interactable) {
    _interactable = interactable;
    return *this;
}

Box& Box::SetLiesOn(Box& other) {
    if (std::ranges::find(_liesOn, Handle<Box>(other)) == _liesOn.end())
        _liesOn.emplace_back(other);
    return *this;
}

Box& Box::SetDecorative(bool decorative) {
    _decorative = decorative;
    return *this;
}

Box& Box::SetDimsBeneath(bool dims) {
    _dims = dims;
    return *this;
}

Box& Box::SetCoversWorld(bool covers) {
    _coversWorld = covers;
    return *this;
}

Box& Box::SetFloating(bool floating) {
    _floating = floating;
    return *this;
}

// A relation set on a box holds for everything inside it, on both sides: if a dialog lies on a
// panel, a button in the dialog lies on an icon in the panel. Relations are not chained through
// the target's own list. An empty handle is passed over.
bool Box::LiesOn(const Box& other) const {
    for (const Box* box = this; box; box = box->ParentBox())
        for (const Handle<Box>& target : box->_liesOn)
            for (const Box* held = &other; held && target; held = held->ParentBox())
                if (held == target.Get())
                    return true;
    return false;
}

bool Box::IsDecorativeInHierarchy() const {
    for (const Box* box = this; box; box = box->ParentBox())
        if (box->_decorative)
            return true;
    return false;
}

bool Box::IsInteractableInHierarchy() const {
    for (const Box* box = this; box; box = box->ParentBox())
        if (!box->_interactable)
            return false;
    return true;
}

float Box::AlphaInHierarchy() const {
    float alpha = 1.f;
    for (const Box* box = this; box; box = box->ParentBox())
        alpha *= box->_alpha;
    return alpha;
}

Transform Box::ToParent() const {
    const SceneObject& object = Object();
    const Vec2 pivot = _rect.Size() * _pivot;
    // Turned the way the eye sees counter-clockwise on a y-down canvas.
    Transform placed =
        Transform::From(_rect.min + pivot + object.LocalPosition(), -object.LocalRotation(), object.LocalScale());
    // Turning and scaling happen about the pivot, so the origin moves from the pivot back to the
    // box's corner. A 100 by 40 box at (0, 0), scaled by 2 about its center, gets the origin (50,
    // 20) - (100, 40) = (-50, -20).
    placed.origin -= placed.ApplyToVector(pivot);
    return placed;
}

Transform Box::ToCanvas() const {
    const Transform own = ToParent();
    const Box* parent = ParentBox();
    return parent ? parent->ToCanvas() * own : own;
}

Rect Box::CanvasBounds() const {
    const Transform toCanvas = ToCanvas();
    const Vec2 size = _rect.Size();
    // All four corners are needed, since a turned box may have its extremes at any of them.
    const std::array corners{toCanvas.Apply({0.f, 0.f}), toCanvas.Apply({size.x, 0.f}), toCanvas.Apply({0.f, size.y}),
                             toCanvas.Apply(size)};
    Rect bounds{corners[0], corners[0]};
    for (const Vec2 corner : corners)
        bounds = {Min(bounds.min, corner), Max(bounds.max, corner)};
    return bounds;
}

Vec2 Box::ContentSizeOfElements() const {
    Vec2 content;
    for (const Element* element : _elements)
        if (const auto size = element->ContentSize())
            content = Max(content, *size);
    return content;
}

Vec2 Box::PreferredSize() const {
    Vec2 size = _size;
    if (_fitWidth || _fitHeight) {
        const Vec2 content = ContentSizeOfElements();
        // The set size acts as a minimum: content can widen the box but not narrow it.
        if (_fitWidth)
            size.x = std::max(size.x, content.x);
        if (_fitHeight)
            size.y = std::max(size.y, content.y);
    }
    return size;
}

Box* Box::ParentBox() const {
    // Looks at the direct parent alone. An object without a box in between therefore ends the
    // chain for transforms, alpha and the other inherited settings.
    const SceneObject* parent = Object().Parent();
    return parent ? parent->Get<Box>() : nullptr;
}

Canvas* Box::GetCanvas() const {
    return Object().GetInParents<Canvas>();
}

void Box::MarkDirty() {
    if (Canvas* canvas = GetCanvas())
        canvas->MarkDirty();
}

void Box::Arrange(const Rect& rect) {
    // Stored before the elements are told, so that they can read the new size. The rectangle lies
    // in the parent's space, while the children below are placed from this box's own corner.
    _rect = rect;
    for (Element* element : _elements)
        element->OnArranged();
    const Vec2 size = rect.Size();
    if (Layout* layout = GetElement<Layout>()) {
        // A layout takes over completely: the children's anchors, pivots and positions are not
        // used.
        layout->ArrangeChildren(size);
        return;
    }
    for (Box* child : ChildBoxes(Object())) {
        const Vec2 preferred = child->PreferredSize();
        const Vec2 low = size * child->_anchorMin;
        const Vec2 high = size * child->_anchorMax;
        const Vec2 span = high - low;
        // Where the anchors coincide on an axis, the child has its preferred size; where they are
        // apart, its size is added to the span. Anchors at 0 and 0.5 in a width of 300 with size
        // -20 give 130, and fitting to content has no effect on that axis.
        const Vec2 childSize{span.x == 0.f ? preferred.x : span.x + child->_size.x,
                             span.y == 0.f ? preferred.y : span.y + child->_size.y};
        const Vec2 pivotPoint = low + span * child->_pivot + child->_position;
        const Vec2 corner = pivotPoint - childSize * child->_pivot;
        child->Arrange(Rect::FromSize(corner, Max(childSize, {})));
    }
}

std::vector<Box*> ChildBoxes(const SceneObject& object) {
    std::vector<Box*> boxes;
    // Children that are inactive, no longer alive or without a box take up no room and no gap.
    for (const auto& child : object.Children())
        if (child->IsActiveSelf() && child->IsAlive())
            if (Box* box = child->Get<Box>())
                boxes.push_back(box);
    return boxes;
}

Layout::Layout(SceneObject& object, Kind kind, float spacing, Insets padding)
    : Element(object), _kind(kind), _spacing(spacing), _padding(padding) {}

Layout& Layout::SetSpacing(float spacing) {
    _spacing = spacing;
    GetBox().MarkDirty();
    return *this;
}

Layout& Layout::SetPadding(Insets padding) {
    _padding = padding;
    GetBox().MarkDirty();
    return *this;
}

Layout& Layout::SetMainAlign(Align align) {
    _main = align;
    GetBox().MarkDirty();
    return *this;
}

Layout& Layout::SetCrossAlign(Align align) {
    _cross = align;
    GetBox().MarkDirty();
    return *this;
}

Layout& Layout::SetCell(Vec2 size, int columns) {
    _cell = size;
    _columns = columns;
    GetBox().MarkDirty();
    return *this;
}

int Layout::Columns(float width) const {
    if (_columns > 0)
        return _columns;
    // One spacing is added because n cells have n - 1 gaps: 320 of room with cells of 100 and gaps
    // of 10 gives 330 / 110 = 3. The minimum of 1 keeps callers from dividing by zero.
    const float room = width - _padding.Total().x + _spacing;
    return std::max(1, static_cast<int>(room / (_cell.x + _spacing)));
}

std::optional<Vec2> Layout::ContentSize() const {
    const std::vector<Box*> children = ChildBoxes(Object());
    const auto count = static_cast<float>(children.size());
    Vec2 content;
    if (_kind == Kind::Grid) {
        const Box& box = GetBox();
        // The height depends on how the cells wrap, so the width of the last arrangement is used,
        // or the set width while there is none.
        const int columns = Columns(box.ArrangedSize().x > 0.f ? box.ArrangedSize().x : box.Size().x);
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
        const int used = std::min(columns, static_cast<int>(children.size()));
        content = {used * _cell.x + std::max(used - 1, 0) * _spacing,
                   rows * _cell.y + std::max(rows - 1, 0) * _spacing};
    } else {
        const bool row = _kind == Kind::Row;
        for (const Box* child : children) {
            const Vec2 size = child->PreferredSize();
            const float along = row ? size.x : size.y;
            const float across = row ? size.y : size.x;
            content = row ? Vec2{content.x + along, std::max(content.y, across)}
                          : Vec2{std::max(content.x, across), content.y + along};
        }
        const float gaps = std::max(count - 1.f, 0.f) * _spacing;
        (row ? content.x : content.y) += gaps;
    }
    return content + _padding.Total();
}

void Layout::ArrangeChildren(Vec2 size) {
    const std::vector<Box*> children = ChildBoxes(Object());
    const Rect inner = _padding.Shrink({{}, size});
    const Vec2 room = Max(inner.Size(), {});
    if (_kind == Kind::Grid) {
        const int columns = Columns(size.x);
        const int used = std::min(columns, static_cast<int>(children.size()));
        const float blockWidth = used * _cell.x + std::max(used - 1, 0) * _spacing;
        // The block of columns is aligned as a whole, so an incomplete last row starts at the
        // block's left edge.
        const float left = inner.min.x + AlignedStart(_main, room.x, blockWidth);
        for (std::size_t index = 0; index < children.size(); ++index) {
            const auto column = static_cast<float>(static_cast<int>(index) % columns);
            const auto row = static_cast<float>(static_cast<int>(index) / columns);
            const Vec2 corner{left + column * (_cell.x + _spacing), inner.min.y + row * (_cell.y + _spacing)};
            children[index]->Arrange(Rect::FromSize(corner, _cell));
        }
        return;
    }

    const bool isRow = _kind == Kind::Row;
    const auto along = [isRow](Vec2 v) { return isRow ? v.x : v.y; };
    const auto across = [isRow](Vec2 v) { return isRow ? v.y : v.x; };
    float used = std::max(static_cast<float>(children.size()) - 1.f, 0.f) * _spacing;
    float grow = 0.f;
    float shrink = 0.f;
    std::vector<Vec2> sizes;
    std::vector<float> lengths;
    for (const Box* child : children) {
        // `lengths` changes below, while `sizes` keeps the preferred thickness for the cross axis.
        sizes.push_back(child->PreferredSize());
        lengths.push_back(along(sizes.back()));
        used += lengths.back();
        grow += child->Grow();
        shrink += child->Shrink();
    }
    // Shrinking children give back what is missing first, each its share, and the others what one cannot give.
    float missing = shrink > 0.f ? used - along(room) : 0.f;
    // A child that reaches zero drops out, and the next round shares the rest. Lengths 100 and 20
    // with equal shrink, beside a fixed 60 in a room of 100, miss 80: the first round takes 40 and
    // 20, the second takes the last 20 from the first child, leaving 40, 0 and 60. Each round
    // either covers what is missing or empties a child, so one round per child is enough.
    for (std::size_t round = 0; missing > 0.01f && round < children.size(); ++round) {
        float weights = 0.f;
        for (std::size_t index = 0; index < children.size(); ++index)
            weights += lengths[index] > 0.f ? children[index]->Shrink() : 0.f;
        if (weights <= 0.f)
            break;
        float given = 0.f;
        for (std::size_t index = 0; index < children.size(); ++index) {
            if (lengths[index] <= 0.f)
                continue;
            const float share = std::min(missing * children[index]->Shrink() / weights, lengths[index]);
            lengths[index] -= share;
            given += share;
        }
        used -= given;
        missing -= given;
    }
    const float leftover = along(room) - used;
    // Growing children fill the room, which leaves nothing to align.
    float cursor = grow > 0.f ? 0.f : AlignedStart(_main, along(room), used);
    for (std::size_t index = 0; index < children.size(); ++index) {
        // With 100 left over and grow weights of 1 and 3, the children gain 25 and 75.
        float length = lengths[index];
        // Growing children take what is left over, and give it back first when there is too little.
        if (grow > 0.f)
            length = std::max(length + leftover * children[index]->Grow() / grow, 0.f);
        const float thickness = _cross == Align::Stretch ? across(room) : across(sizes[index]);
        const float side = _cross == Align::Stretch ? 0.f : AlignedStart(_cross, across(room), thickness);
        const Vec2 corner = inner.min + (isRow ? Vec2{cursor, side} : Vec2{side, cursor});
        // The child's rectangle is final here, so its own children are arranged before the next
        // sibling is placed.
        children[index]->Arrange(Rect::FromSize(corner, isRow ? Vec2{length, thickness} : Vec2{thickness, length}));
        cursor += length + _spacing;
    }
}

} // namespace velmora::ui
