/*
 * Lays out the canvases, finds what lies under a point, routes pointer, key and pad input to
 * controls, and draws the result. Most queries first flatten the visible boxes into _entries,
 * ordered from back to front, and then search that list; drawing walks the box tree itself. On an
 * input frame the list is built once, then keys are routed, then the pointer. The press, hover,
 * focus and editing state lives in handles that carry over from frame to frame. Calls into
 * controls mostly go through RunGuarded.
 */
#include "engine/ui/ui.hpp"

#include "engine/base/guarded.hpp"
#include "engine/input/input.hpp"
#include "engine/input/press_targets.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/text/text.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/scroll_view.hpp"

#include <limits>
#include <span>

namespace velmora {
namespace {

using ui::Box;
using ui::Control;
using ui::Direction;

// Canvas pixels that a press may wander before it becomes a drag.
constexpr float kDragThreshold = 18.f;
// The clip that a walk starts with: far larger than a canvas, so that it cuts nothing until a
// clipping box narrows it.
constexpr Rect kEverywhere{{-1e7f, -1e7f}, {1e7f, 1e7f}};

// Climbs from the box itself to the nearest control, so a press on a button's label reaches the
// button. A null box gives null.
Control* ControlOf(Box* box) {
    for (; box; box = box->ParentBox())
        if (Control* control = box->GetElement<Control>())
            return control;
    return nullptr;
}

// The box itself, or one inside it: a control's own label, icon or inner button.
bool Within(const Box* box, const Box* root) {
    for (; box; box = box->ParentBox())
        if (box == root)
            return true;
    return false;
}

// Starts at the box itself, so a caller that wants only what encloses it must pass the parent.
template <class T>
T* InParents(Box* box) {
    for (; box; box = box->ParentBox())
        if (T* found = box->GetElement<T>())
            return found;
    return nullptr;
}

bool TakesPointer(const Box& box) {
    return std::ranges::any_of(box.Elements(), [](const ui::Element* element) { return element->TakesPointer(); });
}

// Narrower than TakesPointer: an element that takes the pointer but passes gestures makes the box
// a hit without blocking gestures.
bool BlocksGestures(const Box& box) {
    return std::ranges::any_of(box.Elements(), [](const ui::Element* element) {
        return element->TakesPointer() && !element->PassesGestures();
    });
}

// The upright rectangle around a transformed one. All four corners are needed because a turn can
// make any of them the extreme: a 10 by 10 square turned by 45 degrees has bounds about 14.1 wide.
Rect BoundsOf(const Transform& transform, const Rect& rect) {
    const std::array corners{transform.Apply(rect.min), transform.Apply({rect.max.x, rect.min.y}),
                             transform.Apply({rect.min.x, rect.max.y}), transform.Apply(rect.max)};
    // Starts from a real corner, not from an empty rectangle at the origin, which would stretch
    // the bounds to include the origin.
    Rect bounds{corners[0], corners[0]};
    for (const Vec2 corner : corners)
        bounds = {Min(bounds.min, corner), Max(bounds.max, corner)};
    return bounds;
}

std::optional<Direction> DirectionOf(Key key) {
    switch (key) {
    case Key::Left:
        return Direction::Left;
    case Key::Right:
        return Direction::Right;
    case Key::Up:
        return Direction::Up;
    case Key::Down:
        return Direction::Down;
    default:
        return std::nullopt;
    }
}

} // namespace

namespace ui {

Canvas::Canvas(SceneObject& object, int order) : Element(object), _order(order) {
    GetBox().SetAnchors(kTopLeft, kTopLeft).SetPivot(kTopLeft);
}

Canvas& Canvas::Create(std::string name, int order) {
    return Scene::Create(std::move(name)).Add<Canvas>(order);
}

// Nothing is sorted here; SortedCanvases reads the order afresh on each call.
void Canvas::SetOrder(int order) {
    _order = order;
}

void Canvas::Refresh(Vec2 size) {
    // Cleared before arranging, so that a flag raised during the passes is kept for the next
    // refresh.
    _dirty = false;
    _size = size;
    // Twice, so that wrapped text that learnt its width in the first pass can give its height to the second.
    GetBox().Arrange({{}, size});
    GetBox().Arrange({{}, size});
}

void Canvas::OnEnable() {
    _dirty = true;
    auto& canvases = Ui::Current()._canvases;
    // A canvas must be listed once only, or it would be walked and drawn twice.
    if (std::ranges::find(canvases, Handle<Canvas>(*this)) == canvases.end())
        canvases.emplace_back(*this);
}

void Canvas::OnDisable() {
    // Find rather than Current, since the Ui may already be gone when a canvas is disabled; then
    // there is no list to leave.
    if (Ui* ui = Engine::Find<Ui>())
        std::erase(ui->_canvases, Handle<Canvas>(*this));
}

} // namespace ui

Ui::Ui() {
    _subscriptions.push_back(Input::Current().OnFrame.Subscribe([this] { OnInputFrame(); }));
    _subscriptions.push_back(
        PressTargets::Current().OnCollect.Subscribe([this](std::vector<PressTarget>& targets) { Collect(targets); }));
    // A plain callback slot rather than a subscription, so the destructor has to clear it by hand;
    // it captures this.
    PressTargets::Current().IsCovered = [this](Vec2 window) { return HitTest(window).Box != nullptr; };
    _subscriptions.push_back(Picture::Current().OnDrawUi.Subscribe([this](Renderer& renderer) { Draw(renderer); }));
}

Ui::~Ui() {
    // PressTargets may have gone first, in which case there is nothing to clear.
    if (PressTargets* targets = Engine::Find<PressTargets>())
        targets->IsCovered = nullptr;
}

Vec2 Ui::ScreenSize() const {
    const Window* window = Engine::Find<Window>();
    // Without a window the reference size stands in, which makes the scale 1 and the canvas the
    // reference itself.
    return window ? window->Size().ToVec2() : ui::kReferenceSize;
}

float Ui::Scale() const {
    const Vec2 screen = ScreenSize();
    // The smaller ratio lets the whole reference fit: 1024 by 768 gives 1024 / 1920, about 0.533.
    // The floor keeps a window of zero size from causing a division by zero in CanvasSize.
    return std::max(std::min(screen.x / ui::kReferenceSize.x, screen.y / ui::kReferenceSize.y), 1e-3f);
}

Vec2 Ui::CanvasSize() const {
    // The side that limits the scale is exactly the reference, whatever the rounding.
    const Vec2 screen = ScreenSize();
    const float scale = Scale();
    // The comparison of the two ratios, multiplied out. When the screen is relatively wider than
    // the reference, the height limits the scale and only the width varies.
    const bool wide = screen.x * ui::kReferenceSize.y >= screen.y * ui::kReferenceSize.x;
    // The other side is rounded to a 64th, so that 1024 by 768 makes exactly 1920 by 1440.
    const auto snap = [](float length) { return std::round(length * 64.f) / 64.f; };
    return wide ? Vec2{snap(screen.x / scale), ui::kReferenceSize.y}
                : Vec2{ui::kReferenceSize.x, snap(screen.y / scale)};
}

// Null clears the focus. The handle changes before either control is told, so both callbacks
// already see the new focus, and the old control hears first.
void Ui::SetFocus(Control* control) {
    Control* previous = _focused.Get();
    if (previous == control)
        return;
    _focused = control;
    if (previous)
        RunGuarded("a focus change", [previous] { previous->FocusChanged(false); });
    if (control)
        RunGuarded("a focus change", [control] { control->FocusChanged(true); });
}

std::vector<ui::Canvas*> Ui::SortedCanvases() const {
    std::vector<ui::Canvas*> canvases;
    for (const Handle<ui::Canvas>& canvas : _canvases)
        if (canvas && canvas->IsActiveAndEnabled())
            canvases.push_back(canvas.Get());
    // Stable, so canvases of equal order keep the order in which they were enabled, the latest in
    // front.
    std::ranges::stable_sort(canvases, {}, &ui::Canvas::Order);
    return canvases;
}

ui::Canvas& Ui::Overlay() {
    // Created on first use, and again if the earlier overlay has been destroyed. Its very high
    // order puts it in front of ordinary canvases.
    if (!_overlay)
        _overlay = ui::Canvas::Create("UiOverlay", std::numeric_limits<int>::max() / 2);
    return *_overlay;
}

void Ui::RefreshLayout() {
    const Vec2 size = CanvasSize();
    // A canvas is arranged only when it asks for it or when the canvas size no longer matches, as
    // after a window resize.
    for (ui::Canvas* canvas : SortedCanvases())
        if (canvas->NeedsLayout() || canvas->GetBox().ArrangedSize() != size)
            canvas->Refresh(size);
}

// Entries hold bare box pointers, so the list is good only while those boxes live. Each outside
// query therefore rebuilds it instead of trusting the last one.
void Ui::BuildEntries() {
    RefreshLayout();
    _entries.clear();
    for (ui::Canvas* canvas : SortedCanvases())
        Walk(canvas->GetBox(), {}, kEverywhere, true);
}

// Adds a box before its children, so whatever is drawn later also stands later in the list. The
// clip and the interactable flag are passed by value: a box narrows them for its own subtree and
// leaves its siblings alone.
void Ui::Walk(Box& box, const Transform& parent, Rect clip, bool interactable) {
    // The same limit as in DrawBox, so a faded box and everything inside it stop taking presses
    // exactly when they stop being drawn.
    if (box.Alpha() <= 0.001f)
        return;
    const Transform toCanvas = parent * box.ToParent();
    interactable = interactable && box.IsInteractable();
    // Stored with the clip of its ancestors; the box's own clip, worked out next, applies to its
    // children only.
    _entries.push_back({&box, toCanvas, clip, interactable});
    if (box.ClipsChildren())
        clip = clip.Intersection(BoundsOf(toCanvas, box.LocalRect()));
    for (Box* child : ui::ChildBoxes(box.Object()))
        Walk(*child, toCanvas, clip, interactable);
}

const Ui::Entry* Ui::EntryAt(Vec2 point) const {
    // Backwards, because the last entry is the one in front.
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry) {
        if (!TakesPointer(*entry->Box))
            continue;
        // A modal takes every point, even outside its own rectangle, so nothing behind it can be
        // hit. Entries after it were tried first, so its own content still works.
        if (entry->Box->GetElement<ui::Modal>())
            return &*entry;
        // The point is taken into the box's space, which makes the test exact for a turned box
        // too. The clip is in canvas space and is tested with the original point.
        const Vec2 local = entry->ToCanvas.Inverse().Apply(point);
        if (entry->Clip.Contains(point) && entry->Box->LocalRect().Contains(local))
            return &*entry;
    }
    return nullptr;
}

Ui::Hit Ui::HitTest(Vec2 screen) {
    BuildEntries();
    const Entry* entry = EntryAt(ScreenToCanvas(screen));
    if (!entry)
        return {};
    return {entry->Box, ControlOf(entry->Box)};
}

std::vector<Rect> Ui::PressRects() {
    BuildEntries();
    std::vector<Rect> rects;
    for (const Entry& entry : _entries) {
        if (!TakesPointer(*entry.Box))
            continue;
        // EntryAt lets a modal catch every point, so it counts here as the whole canvas.
        if (entry.Box->GetElement<ui::Modal>()) {
            rects.push_back({{}, CanvasSize()});
            continue;
        }
        // Canvas pixels. For a turned box these are the upright bounds, which are larger than the
        // area that EntryAt accepts.
        const Rect bounds = BoundsOf(entry.ToCanvas, entry.Box->LocalRect()).Intersection(entry.Clip);
        if (!bounds.IsEmpty())
            rects.push_back(bounds);
    }
    return rects;
}

std::vector<Rect> Ui::DrawnRects() {
    BuildEntries();
    std::vector<Rect> rects;
    for (const Entry& entry : _entries) {
        const Box& box = *entry.Box;
        if (box.GetElement<ui::Modal>()) {
            rects.push_back({{}, CanvasSize()});
            continue;
        }
        if (box.IsDecorativeInHierarchy())
            continue;
        const auto add = [&](const Rect& local) {
            if (const Rect shown = BoundsOf(entry.ToCanvas, local).Intersection(entry.Clip); !shown.IsEmpty())
                rects.push_back(shown);
        };
        // Takes the inked lines rather than the label's box, so empty space around short text is
        // not counted.
        if (const ui::Label* label = box.GetElement<ui::Label>(); label && label->Tint.a > 0.f)
            for (const Rect& line : label->Ink().Lines)
                add(line);
        if (const ui::Control* control = box.GetElement<ui::Control>())
            add(control->DrawnRect());
        if (const ui::Image* image = box.GetElement<ui::Image>(); image && image->Art && image->Tint.a > 0.f)
            add(image->ArtRect());
    }
    return rects;
}

std::vector<Rect> Ui::WorldCovers() {
    BuildEntries();
    std::vector<Rect> rects;
    // Starts at the topmost modal: boxes behind it are left out.
    for (std::size_t index = ModalFloor(); index < _entries.size(); ++index)
        if (const Entry& entry = _entries[index]; entry.Box->CoversWorld())
            if (const Rect shown = BoundsOf(entry.ToCanvas, entry.Box->LocalRect()).Intersection(entry.Clip);
                !shown.IsEmpty())
                rects.push_back(shown);
    return rects;
}

// Index of the frontmost modal, or 0 without one, so loops can start here in either case. With ten
// entries and a modal at 6, only entries 6 to 9 are in reach.
std::size_t Ui::ModalFloor() const {
    for (std::size_t index = _entries.size(); index-- > 0;)
        if (_entries[index].Box->GetElement<ui::Modal>())
            return index;
    return 0;
}

void Ui::OnInputFrame() {
    BuildEntries();
    RouteKeys();
    RoutePointer();
}

void Ui::RoutePointer() {
    const Input& input = Input::Current();
    const Pointer& pointer = input.GetPointer();
    const Vec2 point = ScreenToCanvas(pointer.Position);
    const Entry* entry = pointer.IsHovering() ? EntryAt(point) : nullptr;
    Box* hitBox = entry ? entry->Box : nullptr;
    Control* hit = hitBox ? ControlOf(hitBox) : nullptr;
    // A disabled control drops out as a target, but hitBox stays set, so the press still belongs
    // to the UI and does not fall through to the world.
    if (hit && !(hit->IsInteractable() && entry->Interactable))
        hit = nullptr;

    // Moving the pointer, or pressing with anything but the pad, hides the focus mark. The focused
    // control itself stays the same.
    if (pointer.Delta != Vec2{} || pointer.WentDown)
        _focusVisible = _focusVisible && pointer.Device == InputDevice::Gamepad && pointer.Delta == Vec2{};

    // While the pad works the focus, its click button presses the focused control rather than what lies under the
    // cursor; the floor must not take it either.
    const bool focusPress = pointer.Device == InputDevice::Gamepad && _focusVisible;
    if (pointer.WentDown) {
        _pressOnUi = hitBox != nullptr || focusPress;
        _pressBlocksGestures = (hitBox && BlocksGestures(*hitBox)) || focusPress;
        _pressStart = point;
        _pressDragging = false;
    }
    // The frame of the release counts as held. From press to release the answer is the one fixed
    // at the press, so a drag that began on the world stays the world's even when it crosses a
    // panel.
    const bool held = pointer.IsDown || pointer.WentUp;
    _pointerOverUi = held ? _pressOnUi : hitBox != nullptr;
    _gestureOverUi = held ? _pressBlocksGestures : hitBox && BlocksGestures(*hitBox);
    if (focusPress && (pointer.IsDown || pointer.WentUp))
        return;

    Control* hover = hit;
    // While a control is pressed only that control can be hovered: it loses the hover when the
    // pointer slides off and regains it on return.
    if (_pressed && hover != _pressed.Get())
        hover = nullptr;
    // No hover during a scroll drag, nor while a press that no control holds is kept down.
    if (_pressDragging || (pointer.IsDown && !pointer.WentDown && !_pressed))
        hover = nullptr;
    if (Control* previous = _hovered.Get(); previous != hover) {
        _hovered = hover;
        if (previous)
            RunGuarded("a control", [previous] { previous->PointerLeave(); });
        if (hover)
            RunGuarded("a control", [hover] { hover->PointerEnter(); });
    }

    if (pointer.WentDown) {
        // A press anywhere but on the field being edited ends the editing, before the new press is
        // handed out.
        if (Control* editing = _editing.Get(); editing && editing != hit)
            if (auto* field = dynamic_cast<ui::TextField*>(editing))
                RunGuarded("a text field", [field] { field->EndEditing(false); });
        // Remembered even when a control was hit, since that press may still turn into a scroll.
        _dragScroll = hitBox ? InParents<ui::ScrollView>(hitBox) : nullptr;
        if (hit) {
            _pressed = hit;
            if (hit->Focusable)
                SetFocus(hit);
            const Vec2 local = hit->GetBox().ToCanvas().Inverse().Apply(point);
            RunGuarded("a control", [hit, local] { hit->PointerDown(local); });
        } else if (hitBox) {
            // Reached when no usable control was hit. Only the modal's own box counts, so a press
            // on a panel inside it does not read as one outside.
            if (ui::Modal* modal = hitBox->GetElement<ui::Modal>())
                RunGuarded("a modal", [modal] { modal->OnOutsidePressed(); });
        }
    } else if (pointer.IsDown) {
        Control* pressed = _pressed.Get();
        // A control that wants drags, such as a scrollbar, keeps the press for good, and the
        // scroll view around it never pans.
        if (pressed && pressed->WantsDrag()) {
            const Vec2 local = pressed->GetBox().ToCanvas().Inverse().Apply(point);
            RunGuarded("a control", [pressed, local] { pressed->PointerDrag(local); });
        } else if (ui::ScrollView* scroll = _dragScroll.Get()) {
            // Measured in canvas pixels from where the press began: a distance of 18 is still a
            // press, 19 is a drag. Once it is a drag it stays one, even if the pointer comes back.
            if (!_pressDragging && Distance(point, _pressStart) > kDragThreshold) {
                _pressDragging = true;
                if (pressed) {
                    // The scroll takes the press over. With the handle empty, the release finds no
                    // pressed control, so letting go after a scroll does not click.
                    _pressed.Reset();
                    _hovered.Reset();
                    RunGuarded("a control", [pressed] { pressed->PointerCancel(); });
                }
                // Begins at the press point, not the current one, and Drag follows in the same
                // frame, so the scroll view learns of the whole way travelled.
                scroll->BeginDrag(_pressStart);
            }
            if (_pressDragging)
                scroll->Drag(point);
        }
    }

    if (pointer.WentUp) {
        if (Control* pressed = _pressed.Get()) {
            _pressed.Reset();
            // False when the pointer has left the control, and also when the control was disabled
            // during the press, since hit is null then.
            const bool inside = hit == pressed && !pointer.Cancelled;
            RunGuarded("a control", [pressed, inside, &pointer] {
                if (pointer.Cancelled)
                    pressed->PointerCancel();
                else
                    pressed->PointerUp(inside);
            });
        }
        // EndDrag is called only to match an earlier BeginDrag; a press that never passed the
        // threshold sends neither.
        if (ui::ScrollView* scroll = _dragScroll.Get(); scroll && _pressDragging)
            scroll->EndDrag();
        _dragScroll.Reset();
        _pressDragging = false;
    }

    if (input.Wheel().y != 0.f && hitBox)
        if (ui::ScrollView* scroll = InParents<ui::ScrollView>(hitBox))
            scroll->Wheel(input.Wheel().y);
}

void Ui::RouteKeys() {
    const Input& input = Input::Current();
    _modalShown =
        std::ranges::any_of(_entries, [](const Entry& entry) { return entry.Box->GetElement<ui::Modal>() != nullptr; });
    if (auto* field = dynamic_cast<ui::TextField*>(_editing.Get())) {
        // A field that was hidden or disabled while editing is closed, and this frame's keys go on
        // to navigation below.
        if (!field->IsActiveAndEnabled() || !field->IsInteractable()) {
            field->EndEditing(false);
        } else {
            RunGuarded("a text field", [&] { field->TakeTyping(input.TypedText(), input.KeyStrokes()); });
            // An active field takes the whole keyboard, so arrows, Enter and Escape neither move
            // the focus nor go back while typing.
            return;
        }
    }

    std::vector<Direction> moves;
    bool submit = false;
    bool back = false;
    for (const Key key : input.KeyStrokes()) {
        if (const auto direction = DirectionOf(key))
            moves.push_back(*direction);
        submit = submit || key == Key::Enter || key == Key::Space;
        back = back || key == Key::Escape;
    }
    const std::array<std::pair<PadButton, Direction>, 4> pad{{{PadButton::Left, Direction::Left},
                                                              {PadButton::Right, Direction::Right},
                                                              {PadButton::Up, Direction::Up},
                                                              {PadButton::Down, Direction::Down}}};
    for (const auto& [button, direction] : pad)
        if (input.Get(button).WentDown)
            moves.push_back(direction);
    // Reads _focusVisible before the moves run, so a South press in the very frame that brings the
    // focus up does not also press the control.
    submit = submit || (input.Get(PadButton::South).WentDown && _focusVisible);
    back = back || input.Get(PadButton::East).WentDown;

    // Drops moves and submit only; going back still works with no modal shown.
    if (!NavigatesWithoutModal && !_modalShown) {
        moves.clear();
        submit = false;
    }
    for (const Direction direction : moves)
        Navigate(direction);
    if (submit && _focusVisible)
        if (Control* focused = _focused.Get(); focused && focused->IsInteractable())
            RunGuarded("a control", [focused] { focused->Submit(); });
    // Back is offered in turn to the focused control, to open lists and to the OnBack listeners,
    // and stops at the first that uses it. One press therefore closes one thing.
    if (back) {
        Control* focused = _focused.Get();
        bool used = false;
        RunGuarded("a control", [&] { used = focused && focused->Back(); });
        // An open list anywhere closes first.
        if (!used && _overlay)
            for (ui::Dropdown* dropdown : Scene::Current().Root().GetAllInChildren<ui::Dropdown>())
                used = used || dropdown->Back();
        if (!used)
            RunGuarded("a back listener", [this] { OnBack(); });
    }
}

// Scores each reachable control by its centre and returns the lowest, or null when nothing lies
// that way. On equal scores the one further back in the list stays.
Control* Ui::FindNeighbour(Control& from, Direction direction) const {
    const Vec2 origin = from.GetBox().CanvasBounds().Center();
    const Vec2 axis = direction == Direction::Left    ? Vec2{-1.f, 0.f}
                      : direction == Direction::Right ? Vec2{1.f, 0.f}
                      : direction == Direction::Up    ? Vec2{0.f, -1.f}
                                                      : Vec2{0.f, 1.f};
    Control* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (std::size_t index = ModalFloor(); index < _entries.size(); ++index) {
        const Entry& entry = _entries[index];
        Control* control = entry.Box->GetElement<Control>();
        if (!control || control == &from || !control->Focusable || !entry.Interactable || !control->IsInteractable())
            continue;
        // One in sight but under a panel on top of it cannot be seen or pressed; one panned or scrolled out of
        // sight can, since the focus brings it in.
        const Vec2 center = entry.Box->CanvasBounds().Center();
        if (const Entry* top = entry.Clip.Contains(center) ? EntryAt(center) : nullptr;
            top && !Within(top->Box, entry.Box))
            continue;
        const Vec2 offset = center - origin;
        // The distance in the chosen direction. Centres level with the origin or behind it are
        // skipped, and the one pixel margin keeps rounding from turning neighbours in a row into
        // steps up or down.
        const float along = Dot(offset, axis);
        if (along <= 1.f)
            continue;
        // Swapping the axis components gives the perpendicular; its sign is lost in the absolute
        // value.
        const float aside = std::abs(Dot(offset, {axis.y, axis.x}));
        // Sideways distance costs double: a control 100 ahead and 40 aside scores 180 and loses to
        // one 150 straight ahead.
        const float score = along + aside * 2.f;
        if (score < bestScore) {
            bestScore = score;
            best = control;
        }
    }
    return best;
}

void Ui::Navigate(Direction direction) {
    Control* focused = _focused.Get();
    // The focus must still be in the list at or above the modal floor. A control left behind a
    // newly opened modal fails this, and the focus starts over inside the modal.
    const bool usable =
        focused && focused->IsActiveAndEnabled() && focused->IsInteractable() &&
        std::ranges::any_of(_entries.begin() + static_cast<std::ptrdiff_t>(ModalFloor()), _entries.end(),
                            [focused](const Entry& entry) { return entry.Box == &focused->GetBox(); });
    if (!usable) {
        // The first press only shows where the focus is: the top left control in reach and in sight.
        Control* first = nullptr;
        float bestScore = std::numeric_limits<float>::infinity();
        for (std::size_t index = ModalFloor(); index < _entries.size(); ++index) {
            Control* control = _entries[index].Box->GetElement<Control>();
            if (!control || !control->Focusable || !_entries[index].Interactable || !control->IsInteractable() ||
                !_entries[index].Clip.Overlaps(_entries[index].Box->CanvasBounds()))
                continue;
            const Vec2 center = _entries[index].Box->CanvasBounds().Center();
            // Height weighs four times as much as the left edge: a centre at (600, 100) scores
            // 1000 and beats one at (100, 300), which scores 1300.
            if (const float score = center.y * 4.f + center.x; score < bestScore) {
                bestScore = score;
                first = control;
            }
        }
        // Also runs with null, which clears a focus that is no longer usable when nothing can
        // replace it.
        SetFocus(first);
        _focusVisible = first != nullptr;
        if (first)
            RevealInScroll(*first);
        return;
    }
    // After the pointer hid the mark, the first move only shows it again, so the player sees where
    // it is before it goes anywhere.
    if (!_focusVisible) {
        _focusVisible = true;
        return;
    }
    bool used = false;
    // The control has first claim on the direction; the focus moves on only if it does not use it.
    RunGuarded("a control", [&] { used = focused->Navigate(direction); });
    if (used)
        return;
    if (Control* next = FindNeighbour(*focused, direction)) {
        SetFocus(next);
        PlaySound(ui::Theme::Current().Sound("focus"));
        RevealInScroll(*next);
    }
}

void Ui::RevealInScroll(Control& control) {
    // The search begins at the parent, so a control is revealed by the view around it. Only the
    // nearest scroll view is asked.
    if (auto* scroll = InParents<ui::ScrollView>(control.GetBox().ParentBox()))
        scroll->Reveal(control.GetBox());
}

void Ui::SetEditing(Control* control) {
    _editing = control;
    // Kept in step with _editing, so text input is wanted exactly while a control is being edited.
    Input::Current().WantsText = control != nullptr;
}

void Ui::Collect(std::vector<PressTarget>& targets) {
    BuildEntries();
    const float scale = Scale();
    const Rect screen{{}, CanvasSize()};
    // Entries run from the back; a concealing canvas hides every one before its own.
    std::size_t first = 0;
    for (std::size_t index = 0; index < _entries.size(); ++index)
        if (const ui::Canvas* canvas = _entries[index].Box->GetElement<ui::Canvas>(); canvas && canvas->Conceals)
            first = index;
    for (const Entry& entry : std::span(_entries).subspan(first)) {
        Control* control = entry.Box->GetElement<Control>();
        // Only controls with an id are reported.
        if (!control || control->Id().empty())
            continue;
        const Rect visible = entry.Clip.Intersection(screen).Intersection(entry.Box->CanvasBounds());
        if (visible.IsEmpty())
            continue;
        // The middle of the visible part rather than of the box, so a button scrolled halfway out
        // still gives a point inside its clip.
        const Vec2 center = visible.Center();
        const Entry* top = EntryAt(center);
        // ControlOf makes the control's own label or icon count as the control; anything else on
        // top makes it not pressable.
        const bool onTop = top && ControlOf(top->Box) == control;
        targets.push_back({.Id = control->Id(),
                           .Point = center * scale,
                           .Text = StripMarkup(control->PressText()),
                           .Pressable = onTop && entry.Interactable && control->IsInteractable()});
    }
}

std::vector<Ui::Overflow> Ui::OverflowingLabels() {
    // Outlines, kerning and rounding may reach a pixel or two past an exact fit.
    constexpr float kSlack = 2.f;
    BuildEntries();
    const Rect screen{{}, CanvasSize()};
    std::vector<Overflow> found;
    for (const Entry& entry : _entries) {
        const ui::Label* label = entry.Box->GetElement<ui::Label>();
        if (!label || label->Text().empty() || label->Tint.a <= 0.f)
            continue;
        const Rect visible = entry.Clip.Intersection(screen).Intersection(entry.Box->CanvasBounds());
        const Vec2 box = entry.Box->ArrangedSize();
        if (visible.IsEmpty() || box.x <= 0.f || box.y <= 0.f)
            continue;
        // A single line may stand taller than a tight box and still read well; only width and extra lines count.
        const Vec2 laid = label->LaidSize();
        const float lineHeight = label->Style().Size * 1.5f;
        // With text of size 20 one line is allowed 30: in a box 24 tall, a height of 30 is within
        // 30 + 2 and passes, while two lines at 60 are reported.
        if (laid.x > box.x + kSlack || laid.y > std::max(box.y, lineHeight) + kSlack)
            found.push_back({StripMarkup(label->Text()), entry.Box->CanvasBounds(), laid});
    }
    return found;
}

void Ui::Draw(Renderer& renderer) {
    // Only the layout is needed, as drawing follows the tree and never reads _entries.
    RefreshLayout();
    const float scale = Scale();
    const Transform screen{{scale, 0.f}, {0.f, scale}, {}};
    for (ui::Canvas* canvas : SortedCanvases())
        DrawBox(renderer, canvas->GetBox(), screen);
    DrawFocusRing(renderer);
}

void Ui::DrawBox(Renderer& renderer, Box& box, const Transform& parent) {
    if (box.Alpha() <= 0.001f)
        return;
    // Must live until the function ends: the tint set below has to reach the children, and the
    // early return relies on it as well.
    const auto saved = renderer.Save();
    const Transform toScreen = parent * box.ToParent();
    renderer.SetTransform(toScreen);
    const Rect local = box.LocalRect();
    // Culls only under a clipping parent, and the whole subtree goes with the box, even children
    // that reach beyond it.
    if (const Box* above = box.ParentBox(); above && above->ClipsChildren() && !renderer.IsVisible(local))
        return;
    // Multiplies into the tint in force, so fades add up down the tree: 0.5 inside 0.5 draws at
    // 0.25.
    if (box.Alpha() < 1.f)
        renderer.MultiplyTint(Color::White().WithAlpha(box.Alpha()));
    for (const ui::Element* element : box.Elements())
        RunGuarded("drawing the UI", [&] { element->Draw(renderer); });
    {
        // A scope of its own, so the clip holds for the children alone and DrawOver can paint
        // across the edge.
        const auto clipped = renderer.Save();
        if (box.ClipsChildren())
            renderer.ClipTo(local);
        for (Box* child : ui::ChildBoxes(box.Object()))
            DrawBox(renderer, *child, toScreen);
    }
    renderer.SetTransform(toScreen);
    for (const ui::Element* element : box.Elements())
        RunGuarded("drawing the UI", [&] { element->DrawOver(renderer); });
}

void Ui::DrawFocusRing(Renderer& renderer) const {
    const Control* focused = _focused.Get();
    if (!_focusVisible || !focused || !focused->IsActiveAndEnabled() || !focused->Object().IsActiveInHierarchy())
        return;
    const ui::Theme& theme = ui::Theme::Current();
    // The ring is optional: GetSkin would throw for a theme without this skin.
    if (!theme.HasSkin("focus"))
        return;
    const ui::Skin& skin = theme.GetSkin("focus");
    const auto saved = renderer.Save();
    const float scale = Scale();
    renderer.SetTransform(Transform{{scale, 0.f}, {0.f, scale}, {}} * focused->GetBox().ToCanvas());
    // Swings between 0.5 and 1, so the ring never fades out completely.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(Time::RealNow()) * 6.f);
    // Padding.x alone sets how far the ring stands off the control; Padding.y is not used.
    renderer.DrawNineSlice(skin.Art, focused->GetBox().LocalRect().Grown(skin.Padding.x), skin.Slices,
                           Paint(Color::White().WithAlpha(pulse)), skin.BorderScale);
}

void ui::PlayThemeSound(std::string_view name) {
    // Silent when there is no Ui.
    if (const Ui* ui = Engine::Find<Ui>())
        ui->PlaySound(Theme::Current().Sound(name));
}

void Ui::PlaySound(std::string_view name) const {
    // An empty name is what Theme::Sound returns for a sound the theme leaves out, so such sounds
    // are skipped here.
    if (SoundPlayer && !name.empty())
        RunGuarded("a UI sound", [&] { SoundPlayer(name); });
}

} // namespace velmora
