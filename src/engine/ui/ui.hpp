// Runs the UI: lays out and draws the canvases, routes the pointer, keys and pad to controls, and moves the focus.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/engine.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/box.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Renderer;
struct PressTarget;

namespace ui {

class Control;
class Modal;
class ScrollView;

inline constexpr Vec2 kReferenceSize{1920.f, 1080.f};

// The top of a tree of boxes. It fills the window, scaled so that the reference canvas always fits inside.
class Canvas : public Element {
public:
    explicit Canvas(SceneObject& object, int order = 0);

    // A new top-level object with a canvas.
    static Canvas& Create(std::string name, int order = 0);

    // Higher is in front.
    int Order() const { return _order; }
    void SetOrder(int order);

    // A canvas that hides all behind it, such as a curtain: what lies there is not on screen for a script either.
    bool Conceals = false;

    bool NeedsLayout() const { return _dirty; }
    void MarkDirty() { _dirty = true; }
    void Refresh(Vec2 size);

    void OnEnable() override;
    void OnDisable() override;

private:
    int _order;
    bool _dirty = true;
    Vec2 _size;
};

enum class Direction { Left, Right, Up, Down };

// Plays the theme's sound of that name, when a UI runs.
void PlayThemeSound(std::string_view name);

} // namespace ui

class Ui : public System {
public:
    Ui();
    ~Ui() override;

    static Ui& Current() { return Engine::Get<Ui>(); }

    // The window's size, in pixels.
    Vec2 ScreenSize() const;
    // Window pixels for one canvas pixel.
    float Scale() const;
    Vec2 CanvasSize() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / Scale(); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * Scale(); }

    // The pointer is over something of the UI, or the press that it holds began there. Valid from the start of the
    // frame: the floor asks this before it takes a press or a hover.
    bool IsPointerOverUi() const { return _pointerOverUi; }
    // The same for the wheel and drags: a list scrolls, and the floor behind it stays where it is.
    bool IsGestureOverUi() const { return _gestureOverUi; }
    // The control under the pointer that would take a press now, if any.
    ui::Control* HoveredControl() const { return _hovered.Get(); }

    ui::Control* FocusedControl() const { return _focused.Get(); }
    void SetFocus(ui::Control* control);
    // Whether the focus ring shows: after a key or pad press, until the pointer moves.
    bool IsFocusVisible() const { return _focusVisible; }
    // The nearest focusable control in that direction from the focused one, among those not under a modal.
    ui::Control* FindNeighbour(ui::Control& from, ui::Direction direction) const;
    void Navigate(ui::Direction direction);
    // Off leaves the arrows, the d-pad and enter to the game, as on the open floor; a modal takes them all the same.
    bool NavigatesWithoutModal = true;
    // A modal layer was on screen when this frame's input was read, so a back press is its own.
    bool IsModalShown() const { return _modalShown; }

    // An open text field takes the keyboard until it ends.
    void SetEditing(ui::Control* control);
    ui::Control* EditingControl() const { return _editing.Get(); }

    // The topmost control at a point of the window, and whether anything of the UI is there.
    struct Hit {
        ui::Box* Box = nullptr;
        ui::Control* Control = nullptr;
    };
    Hit HitTest(Vec2 screen);
    // The canvas rectangles of all that would take a press now, as HitTest finds them; a modal takes the whole canvas.
    std::vector<Rect> PressRects();
    // The canvas rectangles of all the UI draws over the world now, as far as it shows: pictures, texts and what
    // controls draw, not the purely decorative; a modal takes the whole canvas.
    std::vector<Rect> DrawnRects();
    // The canvas rectangles of the boxes shown now that cover the world (Box::SetCoversWorld).
    std::vector<Rect> WorldCovers();

    // A label on screen whose laid-out text reaches past its box, as a translation that is too long does.
    struct Overflow {
        std::string Text;
        Rect Bounds;
        Vec2 Laid;
    };
    std::vector<Overflow> OverflowingLabels();

    // Something on screen that runs into what it does not belong to: a text into another text, an icon or a control;
    // a control into another, or under a panel or an icon drawn over it; either out of the panel, picture or control
    // it stands in, or the window; or a text cut off by a box that clips it, other than a scrolling list. The world's
    // texts (WorldText) count against the UI and against each other. A text counts by its glyphs, a picture by where
    // it is solid, a control by what it draws (Control::DrawnRect); one drawn wholly on a picture or panel behind it
    // stands on it, and what lies beneath the panel it stands wholly in is hidden, not run into. What lies under the
    // top modal layer or a box that dims what is beneath (Box::SetDimsBeneath) does not count, nor a world's text
    // where a window over the floor hides it (Box::SetCoversWorld), nor what the boxes declare (Box::SetLiesOn,
    // SetDecorative, SetFloating).
    struct Overlap {
        struct Part {
            std::string What;
            // Canvas pixels; a text's drawn lines, not its box.
            Rect Bounds;
        };
        Part First;
        Part Second;
        // First reaches out of Second, the panel or window it stands in.
        bool Leaves = false;
    };
    std::vector<Overlap> Overlaps();

    // Tooltips and dropdown lists go on this canvas, above all others.
    ui::Canvas& Overlay();

    // Draws every canvas in order; Picture calls it through OnDrawUi.
    void Draw(Renderer& renderer);
    // Lays out every canvas that asked for it. Hit tests and pictures do this by themselves.
    void RefreshLayout();

    // Escape, or the pad's east button, when no open list or text field takes it.
    Event<> OnBack;
    // Every click of every control, by pointer or by the focus; for a tick that all buttons share.
    Event<ui::Control&> OnControlClicked;

    // Plays a theme sound by name. The game points this at its own sound effects; without it the UI is silent.
    std::function<void(std::string_view)> SoundPlayer;
    void PlaySound(std::string_view name) const;

private:
    friend ui::Canvas;

    // The focus walked onto a control inside a list or a board: it scrolls or pans there.
    static void RevealInScroll(ui::Control& control);

    struct Entry {
        ui::Box* Box;
        Transform ToCanvas;
        Rect Clip;
        bool Interactable;
    };

    void OnInputFrame();
    void RoutePointer();
    void RouteKeys();
    void Collect(std::vector<PressTarget>& targets);
    void BuildEntries();
    void Walk(ui::Box& box, const Transform& parent, Rect clip, bool interactable);
    const Entry* EntryAt(Vec2 canvasPoint) const;
    std::size_t ModalFloor() const;
    std::vector<ui::Canvas*> SortedCanvases() const;
    void DrawBox(Renderer& renderer, ui::Box& box, const Transform& screen);
    void DrawFocusRing(Renderer& renderer) const;

    std::vector<Handle<ui::Canvas>> _canvases;
    Handle<ui::Canvas> _overlay;
    std::vector<Entry> _entries;
    Handle<ui::Control> _hovered;
    Handle<ui::Control> _pressed;
    Handle<ui::ScrollView> _dragScroll;
    Handle<ui::Control> _focused;
    Handle<ui::Control> _editing;
    Vec2 _pressStart;
    bool _pressOnUi = false;
    bool _pressDragging = false;
    bool _pointerOverUi = false;
    bool _pressBlocksGestures = false;
    bool _gestureOverUi = false;
    bool _focusVisible = false;
    bool _modalShown = false;
    std::vector<Subscription> _subscriptions;
};

} // namespace velmora
