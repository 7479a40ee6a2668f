// The four controls that the settings are built of: a switch, a slider, a row of choices stepped by arrows and a
// dropdown. Each is a model, a view over one engine control and a presenter that tells its owner of the player's
// changes; every label and choice is a string-table key.
#pragma once

#include "core/display/video_manager.hpp"
#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/strings/localized_entry.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

namespace ui {
class Dropdown;
class Label;
class Selector;
class Slider;
class Toggle;
} // namespace ui

struct ToggleData {
    std::string Name;
    bool Value = false;
};

class ToggleView : public BaseView<ToggleData> {
public:
    ToggleView(SceneObject& object, ui::Toggle& toggle, std::vector<ui::Label*> texts);

    ui::Toggle& ToggleRef() const { return _toggle; }
    void UpdateDisplay(const ToggleData& data) override;

    Event<> _onTurnOn;
    Event<> _onTurnOff;

private:
    ui::Toggle& _toggle;
    std::vector<ui::Label*> _texts;
};

class TogglePresenter : public Presenter<ToggleData, ToggleView> {
public:
    TogglePresenter(ToggleData data, ToggleView& view);

    // A new value moves the switch, which then reports it like a player's press.
    void SetToggleValue(bool value);

    Event<bool> OnToggleValueChangedAction;
};

struct SliderData {
    std::string LabelName;
    float Value = 0.f;
};

class SliderView : public BaseView<SliderData> {
public:
    SliderView(SceneObject& object, ui::Slider& slider, ui::Label& name, ui::Label* percent = nullptr);

    ui::Slider& SliderRef() const { return _slider; }
    void UpdateDisplay(const SliderData& data) override;

private:
    ui::Slider& _slider;
    ui::Label& _name;
    ui::Label* _percent;
};

class SliderPresenter : public Presenter<SliderData, SliderView> {
public:
    SliderPresenter(SliderData data, SliderView& view);

    // Moves the slider without telling anyone.
    void SetSliderValue(float value);

    Event<float> OnValueChanged;
};

struct HorizontalSelectorData {
    std::string Title;
    int CurrentIndex = 0;
    std::vector<std::string> Options;
};

class HorizontalSelectorView : public BaseView<HorizontalSelectorData> {
public:
    HorizontalSelectorView(SceneObject& object, ui::Selector& selector, ui::Label& title);

    ui::Selector& Selector() const { return _selector; }
    void UpdateDisplay(const HorizontalSelectorData& data) override;

private:
    ui::Selector& _selector;
    ui::Label& _title;
};

class HorizontalSelectorPresenter : public Presenter<HorizontalSelectorData, HorizontalSelectorView> {
public:
    HorizontalSelectorPresenter(HorizontalSelectorData data, HorizontalSelectorView& view);

    void UpdateIndex(int index);

    Event<int> OnSelectionChangedAction;
};

// What a dropdown's choice stands for; two choices are the same when these are equal.
using DropdownContent = std::variant<int, bool, std::string, VideoResolution, FullScreenMode>;

struct DropdownContentData {
    DropdownContent Content;
    // The choice's text.
    LocalizedEntryData KeyName;
};

struct DropdownViewData {
    std::string TitleName;
    std::vector<DropdownContentData> Options;
    // Marks the last option with the same content; none, or one that matches nothing, marks nothing.
    std::optional<DropdownContentData> SelectedOption;
};

class DropdownView : public BaseView<DropdownViewData> {
public:
    DropdownView(SceneObject& object, ui::Dropdown& dropdown, ui::Label& title);

    ui::Dropdown& DropdownRef() const { return _dropdown; }
    // -1 while nothing is chosen.
    int GetDropdownIndex() const { return _currentIndex; }
    void UpdateDisplay(const DropdownViewData& data) override;

    Event<int> OnSelectedIndexChanged;

protected:
    void OnInit() override;

private:
    ui::Dropdown& _dropdown;
    ui::Label& _title;
    int _currentIndex = -1;
};

class DropdownPresenter : public Presenter<DropdownViewData, DropdownView> {
public:
    DropdownPresenter(DropdownViewData data, DropdownView& view);

    // Listeners read the player's choice here.
    const std::optional<DropdownContentData>& SelectedOption() const { return Data().SelectedOption; }

    Event<> OnChangesMade;

protected:
    virtual void OnSelectionChange(int index);
};

} // namespace velmora
