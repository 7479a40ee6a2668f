// The controls: everything that a player presses, drags, types into or moves the focus to.
//
// Each has a stable id, such as "menu.play", by which scripts find it. A control hears the pointer only while it is
// interactable, visible and on top, and every press answers in the same frame with motion and a theme sound.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/input/input_event.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vector.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/theme.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora::ui {

class Control : public Element {
public:
    Control(SceneObject& object, std::string id);

    const std::string& Id() const { return _id; }
    // For a slot that shows one thing after another, so that scripts find it by what it shows.
    void SetId(std::string id) { _id = std::move(id); }
    void SetInteractable(bool interactable);
    // Its own switch and every box above.
    bool IsInteractable() const;
    bool IsHovered() const { return _hovered; }
    bool IsPressed() const { return _pressed; }
    bool IsFocused() const;

    // What a script sees next to the id.
    virtual std::string PressText() const;

    // The Ui calls these. Local points are in the box's own space.
    virtual void PointerEnter();
    virtual void PointerLeave();
    virtual void PointerDown(Vec2 local);
    virtual void PointerDrag(Vec2 /*local*/) {}
    // Inside: the press ended on the control, so it counts as a click.
    virtual void PointerUp(bool inside);
    // A scroll view took the drag over, or the press was cut short.
    virtual void PointerCancel();
    // Enter, or the pad's south button, on the focused control.
    virtual void Submit();
    // Left and right move a slider; true when the control used the direction.
    virtual bool Navigate(Direction /*direction*/) { return false; }
    // Keeps the drag for itself, away from the scroll view around it.
    virtual bool WantsDrag() const { return false; }
    // Escape while it is open or edited; true when it used the key.
    virtual bool Back() { return false; }
    virtual void FocusChanged(bool /*focused*/) {}

    bool TakesPointer() const override { return true; }
    // What it draws, in its box's own space: the whole box, or less for one whose box is wider for the thumb.
    virtual Rect DrawnRect() const { return GetBox().LocalRect(); }

    bool Focusable = true;
    // A squash and a sound on every press.
    bool PressFeedback = true;

    Event<> OnHover;
    Event<> OnLeave;
    Event<> OnDown;
    Event<> OnUp;
    Event<> OnClick;
    Event<bool> OnInteractableChanged;

protected:
    // A click, by pointer or by the focus.
    virtual void Clicked() {}
    void Squash();
    void Release();
    void PlaySound(std::string_view name) const;

private:
    std::string _id;
    bool _interactable = true;
    bool _hovered = false;
    bool _pressed = false;
    Tween _squash;
};

// A skinned button with a label inside, and an optional icon.
class Button : public Control {
public:
    Button(SceneObject& object, std::string id, std::string skin = "button.primary");

    Label& GetLabel() const { return *_label; }
    // Shows a tab's or a choice's chosen state.
    void SetSelected(bool selected);
    bool IsSelected() const { return _selected; }
    void SetSkin(std::string skin);

    std::string PressText() const override;
    void Draw(Renderer& renderer) const override;
    // Nothing for a button without a skin, laid over something else to make all of it pressable.
    Rect DrawnRect() const override;
    std::optional<Vec2> ContentSize() const override;

private:
    std::string _skin;
    std::string _selectedSkin;
    Handle<Label> _label;
    bool _selected = false;
};

// A row of tabs of which one is chosen. Each tab is a button with the id "<id>.<index>".
class TabBar : public Element {
public:
    TabBar(SceneObject& object, std::string id, std::vector<LocalizedEntryData> tabs, int index = 0);

    int Index() const { return _index; }
    void SetIndex(int index, bool notify = true);
    Button& Tab(int index) const { return *_tabs.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(_tabs.size()); }

    Event<int> OnChanged;

private:
    std::vector<Handle<Button>> _tabs;
    int _index = 0;
};

// An on and off switch: a track with a knob that slides across.
class Toggle : public Control {
public:
    Toggle(SceneObject& object, std::string id, bool on = false);

    bool IsOn() const { return _on; }
    void SetOn(bool on, bool notify = true);

    std::string PressText() const override { return _on ? "on" : "off"; }
    void Draw(Renderer& renderer) const override;

    Event<bool> OnChanged;

protected:
    void Clicked() override;

private:
    bool _on;
    float _knob;
    Tween _slide;
};

class Slider : public Control {
public:
    Slider(SceneObject& object, std::string id, float min = 0.f, float max = 1.f, float value = 0.f);

    float Value() const { return _value; }
    void SetValue(float value, bool notify = true);
    // 0 is continuous; the keys step by this, or by a tenth of the range.
    float Step = 0.f;
    float Min() const { return _min; }
    float Max() const { return _max; }

    std::string PressText() const override;
    void PointerDown(Vec2 local) override;
    void PointerDrag(Vec2 local) override;
    bool Navigate(Direction direction) override;
    bool WantsDrag() const override { return true; }
    void Draw(Renderer& renderer) const override;

    Event<float> OnChanged;

private:
    void SetFromPoint(Vec2 local);
    Rect TrackRect() const;

    float _min;
    float _max;
    float _value;
};

// A row of "< choice >": arrows step through the choices, and so do left and right while it has the focus.
class Selector : public Control {
public:
    Selector(SceneObject& object, std::string id, std::vector<LocalizedEntryData> choices, int index = 0);

    int Index() const { return _index; }
    void SetIndex(int index, bool notify = true);
    void SetChoices(std::vector<LocalizedEntryData> choices);
    // Stepping past either end comes round to the other.
    bool Wraps = true;

    std::string PressText() const override;
    bool Navigate(Direction direction) override;
    void Draw(Renderer& renderer) const override;

    Event<int> OnChanged;

protected:
    void Clicked() override { Step(1); }

private:
    void Step(int by);
    void ShowChoice();

    std::vector<LocalizedEntryData> _choices;
    int _index;
    Handle<Label> _label;
    Handle<Button> _previous;
    Handle<Button> _next;
};

// A field that opens a list of choices over everything else. Index -1 shows no choice.
class Dropdown : public Control {
public:
    Dropdown(SceneObject& object, std::string id, std::vector<LocalizedEntryData> choices, int index = 0);

    int Index() const { return _index; }
    void SetIndex(int index, bool notify = true);
    // Replaces the list without notifying; an index outside it shows no choice.
    void SetChoices(std::vector<LocalizedEntryData> choices, int index);
    int Count() const { return static_cast<int>(_choices.size()); }
    bool IsOpen() const { return static_cast<bool>(_list); }
    void Open();
    void Close();

    std::string PressText() const override;
    bool Back() override;
    void Draw(Renderer& renderer) const override;
    void OnDisable() override { Close(); }

    Event<int> OnChanged;

protected:
    void Clicked() override;

private:
    void Choose(int index);

    std::vector<LocalizedEntryData> _choices;
    int _index;
    Handle<Label> _label;
    Handle<SceneObject> _list;
};

// One line of typed text. Enter ends the editing and hands over the text.
class TextField : public Control {
public:
    TextField(SceneObject& object, std::string id, std::size_t maxCharacters = 24);

    const std::string& Text() const { return _text; }
    // Without notification it raises nothing.
    void SetText(std::string text, bool notify = false);
    void SetPlaceholder(LocalizedEntryData entry);
    // Characters, not bytes.
    std::size_t MaxCharacters;
    std::size_t Caret() const { return _caret; }

    bool IsEditing() const;
    void BeginEditing();
    // Submitting raises OnSubmit with the text.
    void EndEditing(bool submit);
    // The keys and text of this frame, while it is edited.
    void TakeTyping(std::string_view typed, std::span<const Key> strokes);

    std::string PressText() const override { return _text; }
    bool Back() override;
    void Draw(Renderer& renderer) const override;
    void DrawOver(Renderer& renderer) const override;
    void OnDisable() override;

    Event<const std::string&> OnChanged;
    Event<const std::string&> OnSubmit;
    Event<> OnEndEdit;

protected:
    void Clicked() override { BeginEditing(); }

private:
    void Insert(std::string_view typed);
    void ShowText();

    std::string _text;
    std::size_t _caret = 0;
    Handle<Label> _label;
    Handle<Label> _placeholder;
    double _editStarted = 0.;
    // The caret's place after the text, for the font size it was found at.
    mutable std::optional<std::pair<float, float>> _caretX;
};

// A note that shows over a control after the pointer rests on it, or after a long press on a touch screen.
class Tooltip : public Element {
public:
    Tooltip(SceneObject& object, LocalizedEntryData entry);

    void SetEntry(LocalizedEntryData entry) { _entry = std::move(entry); }
    bool IsShown() const { return static_cast<bool>(_note); }
    // Seconds of rest before it shows; the theme's TooltipDelay.
    float Delay;

    void Update() override;
    void OnDisable() override { Hide(); }

private:
    void Show();
    void Hide();

    LocalizedEntryData _entry;
    Handle<Control> _control;
    double _restingSince = -1.;
    Handle<SceneObject> _note;
};

// Dims and blocks all beneath it; only its own controls can be pressed or focused while it is open.
class Modal : public Element {
public:
    explicit Modal(SceneObject& object, Color dim = Color::FromRgb(0x0a0612, 0.72f));

    void Draw(Renderer& renderer) const override;
    bool TakesPointer() const override { return true; }
    void OnEnable() override;

    Color Dim;
    // A press on the dimmed world around the frame.
    Event<> OnOutsidePressed;

private:
    float _fade = 1.f;
    Tween _fadeIn;
};

} // namespace velmora::ui
