// Where a UI object sits: a rectangle on its parent's box, in canvas pixels with y pointing down.
//
// Anchors and pivot run from (0, 0) at the top left of the parent to (1, 1) at its bottom right. Where the two anchors
// meet, Size is the whole size; where they part, it is added to the span between them. Position moves the pivot away
// from the anchors. The object's local position, scale and rotation play on top of the layout (y down), so that
// tweens can shake, squash and slide a widget without fighting it.
#pragma once

#include "engine/base/handle.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <optional>
#include <vector>

namespace velmora {

class Renderer;

namespace ui {

class Box;
class Canvas;
class Layout;

inline constexpr Vec2 kTopLeft{0.f, 0.f};
inline constexpr Vec2 kTop{0.5f, 0.f};
inline constexpr Vec2 kTopRight{1.f, 0.f};
inline constexpr Vec2 kLeft{0.f, 0.5f};
inline constexpr Vec2 kCenter{0.5f, 0.5f};
inline constexpr Vec2 kRight{1.f, 0.5f};
inline constexpr Vec2 kBottomLeft{0.f, 1.f};
inline constexpr Vec2 kBottom{0.5f, 1.f};
inline constexpr Vec2 kBottomRight{1.f, 1.f};

struct Insets {
    float Left = 0.f;
    float Top = 0.f;
    float Right = 0.f;
    float Bottom = 0.f;

    static constexpr Insets All(float inset) { return {inset, inset, inset, inset}; }
    static constexpr Insets Symmetric(float horizontal, float vertical) {
        return {horizontal, vertical, horizontal, vertical};
    }
    constexpr Vec2 Total() const { return {Left + Right, Top + Bottom}; }
    constexpr Rect Shrink(const Rect& rect) const {
        return {rect.min + Vec2{Left, Top}, rect.max - Vec2{Right, Bottom}};
    }
};

// A part of a box that draws, measures or takes the pointer. Every UI component derives from it.
class Element : public Component {
public:
    // Gives the object a box when it has none.
    explicit Element(SceneObject& object);

    Box& GetBox() const { return _box; }

    // In the box's own space: the origin at its top left, canvas pixels, y down. Many frames are never drawn.
    virtual void Draw(Renderer& /*renderer*/) const {}
    // After the box's children.
    virtual void DrawOver(Renderer& /*renderer*/) const {}
    // What the content needs, for boxes that fit their content.
    virtual std::optional<Vec2> ContentSize() const { return std::nullopt; }
    // A box with such an element stops the pointer, so that it never reaches what lies beneath.
    virtual bool TakesPointer() const { return false; }
    // It stops presses but leaves the wheel and drags to the view behind it, as a dim over a lesson on moving round.
    virtual bool PassesGestures() const { return false; }
    // The box was given a new rectangle.
    virtual void OnArranged() {}

private:
    Box& _box;
};

class Box : public Component {
public:
    explicit Box(SceneObject& object) : Component(object) {}

    // The box of an object, which must have one.
    static Box& Of(const SceneObject& object);
    static Box* Find(const SceneObject& object) { return object.Get<Box>(); }

    Box& SetAnchors(Vec2 min, Vec2 max);
    Box& SetAnchor(Vec2 anchor) { return SetAnchors(anchor, anchor); }
    Box& SetPivot(Vec2 pivot);
    Box& SetPosition(Vec2 position);
    Box& SetSize(Vec2 size);
    // Anchor, pivot and position in one: `Place(kTopRight, {-40, 40}, {200, 80})`.
    Box& Place(Vec2 corner, Vec2 position, Vec2 size);
    // Fills the parent, less the margins.
    Box& Stretch(Insets margins = {});
    // Grows past Size to the content on the chosen axes; Size stays the least.
    Box& FitContent(bool width, bool height);
    // Takes a share of the space a row or column leaves over.
    Box& SetGrow(float grow);
    // Gives back a share of what a row or column lacks, down to nothing, before any growing child does; it never
    // takes more than it prefers. A label that shrinks its letters to fit (TextStyle::MinSize) yields so.
    Box& SetShrink(float shrink);
    Box& SetClipsChildren(bool clips);
    Box& SetAlpha(float alpha);
    // Off disables every control in the box and below.
    Box& SetInteractable(bool interactable);

    // Overlaps that are meant, declared once where the box is built, so that the check for text that runs into what
    // it does not belong to (Ui::Overlaps) leaves them be and never has to guess.
    // This box and all in it lie on `other` by design, as a badge on its icon or a price on its button do; it may
    // also stand out of `other`.
    Box& SetLiesOn(Box& other);
    // Drawn for the look alone, as light, glow and sparkles are: text and controls may cross it.
    Box& SetDecorative(bool decorative = true);
    // Lies over the rest of the screen on purpose, as an open list, a tooltip or the cursor does: what it holds is
    // checked against each other, never against what it covers.
    Box& SetFloating(bool floating = true);
    // Dims or hides all that is drawn before it, as the ground of a dialog does: what lies beneath is no longer on
    // the screen that a player reads.
    Box& SetDimsBeneath(bool dims = true);
    // Covers the world as a window opened over the floor does: the world's texts that it hides are out of sight, not
    // run into.
    Box& SetCoversWorld(bool covers = true);
    // Whether this box, or a box it lies within, was declared to lie on `other` or on a box that holds it.
    bool LiesOn(const Box& other) const;
    bool IsDecorative() const { return _decorative; }
    // This box, or a box it lies within, was declared decorative.
    bool IsDecorativeInHierarchy() const;
    bool IsFloating() const { return _floating; }
    bool DimsBeneath() const { return _dims; }
    bool CoversWorld() const { return _coversWorld; }

    Vec2 AnchorMin() const { return _anchorMin; }
    Vec2 AnchorMax() const { return _anchorMax; }
    Vec2 Pivot() const { return _pivot; }
    Vec2 PositionOffset() const { return _position; }
    Vec2 Size() const { return _size; }
    float Grow() const { return _grow; }
    float Shrink() const { return _shrink; }
    bool ClipsChildren() const { return _clips; }
    float Alpha() const { return _alpha; }
    bool IsInteractable() const { return _interactable; }
    // Including every box above.
    bool IsInteractableInHierarchy() const;
    float AlphaInHierarchy() const;

    // As last laid out, in the parent's space.
    const Rect& ArrangedRect() const { return _rect; }
    Vec2 ArrangedSize() const { return _rect.Size(); }
    // In its own space.
    Rect LocalRect() const { return {{}, _rect.Size()}; }
    // From its own space to the canvas, with the objects' offsets, scales and turns.
    Transform ToCanvas() const;
    // From its own space to the parent's.
    Transform ToParent() const;
    Rect CanvasBounds() const;

    // The size that a layout gives it when it has a free hand.
    Vec2 PreferredSize() const;

    Box* ParentBox() const;
    Canvas* GetCanvas() const;
    const std::vector<Element*>& Elements() const { return _elements; }
    template <class T>
    T* GetElement() const {
        for (Element* element : _elements)
            if (T* found = dynamic_cast<T*>(element))
                return found;
        return nullptr;
    }

    // Asks for a new layout, which runs once before the next hit test or picture. Setters call it.
    void MarkDirty();

    // Places this box in a rectangle of the parent's space and lays out everything below it.
    void Arrange(const Rect& rect);

    void OnEnable() override { MarkDirty(); }
    void OnDisable() override { MarkDirty(); }

private:
    friend Element;

    Vec2 ContentSizeOfElements() const;

    Vec2 _anchorMin = kCenter;
    Vec2 _anchorMax = kCenter;
    Vec2 _pivot = kCenter;
    Vec2 _position;
    Vec2 _size{100.f, 100.f};
    float _grow = 0.f;
    float _shrink = 0.f;
    float _alpha = 1.f;
    bool _fitWidth = false;
    bool _fitHeight = false;
    bool _clips = false;
    bool _interactable = true;
    bool _decorative = false;
    bool _floating = false;
    bool _dims = false;
    bool _coversWorld = false;
    std::vector<Handle<Box>> _liesOn;
    Rect _rect;
    std::vector<Element*> _elements;
};

// The boxes of an object's active children, in order.
std::vector<Box*> ChildBoxes(const SceneObject& object);

enum class Axis { Horizontal, Vertical };
enum class Align { Start, Center, End, Stretch };

// Arranges the children of its box in a row, a column or a grid, and measures them for a box that fits its content.
class Layout : public Element {
public:
    enum class Kind { Row, Column, Grid };

    Layout(SceneObject& object, Kind kind, float spacing = 0.f, Insets padding = {});

    Layout& SetSpacing(float spacing);
    Layout& SetPadding(Insets padding);
    // Along the row or column; a grid aligns its block of cells.
    Layout& SetMainAlign(Align align);
    // Across it; Stretch makes every child as wide as a column, or as tall as a row.
    Layout& SetCrossAlign(Align align);
    // A grid's cells. With no column count, as many as fit the width.
    Layout& SetCell(Vec2 size, int columns = 0);

    Kind GetKind() const { return _kind; }
    float Spacing() const { return _spacing; }

    std::optional<Vec2> ContentSize() const override;
    void ArrangeChildren(Vec2 size);

private:
    int Columns(float width) const;

    Kind _kind;
    float _spacing;
    Insets _padding;
    Align _main = Align::Start;
    Align _cross = Align::Stretch;
    Vec2 _cell{100.f, 100.f};
    int _columns = 0;
};

} // namespace ui
} // namespace velmora
