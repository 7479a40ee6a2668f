/*
 * Ties four engine controls to small data records, in both directions. Setting a value writes the
 * record and calls UpdateData, whose refresh has UpdateDisplay push the record into the control. A
 * player's change comes back through the control's event to the presenter, which tells its owner.
 * The slider and dropdown presenters store that change first; the switch and selector presenters
 * only pass it on.
 */
#include "menus/settings/settings_controls.hpp"

#include "engine/math/math.hpp"
#include "engine/ui/build.hpp"

#include <cmath>

namespace velmora {

ToggleView::ToggleView(SceneObject& object, ui::Toggle& toggle, std::vector<ui::Label*> texts)
    : BaseView(object), _toggle(toggle), _texts(std::move(texts)) {}

void ToggleView::UpdateDisplay(const ToggleData& data) {
    for (ui::Label* text : _texts)
        text->SetKey(data.Name);
    // The switch reports a real change itself, so the presenter hears it once.
    _toggle.SetOn(data.Value);
    // One of the two events goes out on every refresh, even when the value is the same, so
    // listeners must bear repeats.
    data.Value ? _onTurnOn() : _onTurnOff();
}

TogglePresenter::TogglePresenter(ToggleData data, ToggleView& view) : Presenter(std::move(data), view) {
    Listen(view.ToggleRef().OnChanged, [this](bool value) { OnToggleValueChangedAction(value); });
}

void TogglePresenter::SetToggleValue(bool value) {
    Data().Value = value;
    GetModel().UpdateData();
}

SliderView::SliderView(SceneObject& object, ui::Slider& slider, ui::Label& name, ui::Label* percent)
    : BaseView(object), _slider(slider), _name(name), _percent(percent) {}

void SliderView::UpdateDisplay(const SliderData& data) {
    _name.SetKey(data.LabelName);
    // Set silently: the slider's own change leads back here through UpdateData, and reporting it
    // again would go round in a circle.
    _slider.SetValue(data.Value, false);
    // Read back from the slider, so the text matches what the control holds. Halves go to the even
    // number: 0.125 shows 12, 0.375 shows 38.
    if (_percent)
        _percent->SetEntry(Entry("Settings.Percent", static_cast<int>(RoundHalfToEven(_slider.Value() * 100.f))));
}

SliderPresenter::SliderPresenter(SliderData data, SliderView& view) : Presenter(std::move(data), view) {
    Listen(view.SliderRef().OnChanged, [this](float value) {
        Data().Value = value;
        GetModel().UpdateData();
        OnValueChanged(value);
    });
}

void SliderPresenter::SetSliderValue(float value) {
    Data().Value = value;
    GetModel().UpdateData();
}

HorizontalSelectorView::HorizontalSelectorView(SceneObject& object, ui::Selector& selector, ui::Label& title)
    : BaseView(object), _selector(selector), _title(title) {}

void HorizontalSelectorView::UpdateDisplay(const HorizontalSelectorData& data) {
    _selector.SetChoices(ui::Entries(data.Options));
    const int count = static_cast<int>(data.Options.size());
    // With no options the upper bound would be -1, below the lower one, which std::clamp does not
    // allow. With three options, 7 becomes 2 and -1 becomes 0.
    if (count > 0)
        _selector.SetIndex(std::clamp(data.CurrentIndex, 0, count - 1), false);
    _title.SetKey(data.Title);
}

HorizontalSelectorPresenter::HorizontalSelectorPresenter(HorizontalSelectorData data, HorizontalSelectorView& view)
    : Presenter(std::move(data), view) {
    Listen(view.Selector().OnChanged, [this](int index) { OnSelectionChangedAction(index); });
}

void HorizontalSelectorPresenter::UpdateIndex(int index) {
    Data().CurrentIndex = index;
    GetModel().UpdateData();
}

DropdownView::DropdownView(SceneObject& object, ui::Dropdown& dropdown, ui::Label& title)
    : BaseView(object), _dropdown(dropdown), _title(title) {}

void DropdownView::OnInit() {
    Listen(_dropdown.OnChanged, [this](int index) {
        // Stored before the event, so that a listener asking GetDropdownIndex gets the new choice.
        _currentIndex = index;
        OnSelectedIndexChanged(index);
    });
}

void DropdownView::UpdateDisplay(const DropdownViewData& data) {
    _currentIndex = -1;
    std::vector<LocalizedEntryData> choices;
    choices.reserve(data.Options.size());
    for (std::size_t index = 0; index < data.Options.size(); ++index) {
        choices.push_back(data.Options[index].KeyName);
        // Variants are equal only when they hold the same type, so an int 1 never matches a bool
        // true.
        if (data.SelectedOption && data.Options[index].Content == data.SelectedOption->Content)
            _currentIndex = static_cast<int>(index);
    }
    _dropdown.SetChoices(std::move(choices), _currentIndex);
    _title.SetKey(data.TitleName);
}

DropdownPresenter::DropdownPresenter(DropdownViewData data, DropdownView& view) : Presenter(std::move(data), view) {
    Listen(view.OnSelectedIndexChanged, [this](int index) { OnSelectionChange(index); });
}

void DropdownPresenter::OnSelectionChange(int index) {
    if (index < 0 || index >= static_cast<int>(Data().Options.size()))
        return;
    // Must come before the event, as listeners read SelectedOption there. The dropdown already
    // shows the choice, so no refresh is asked for.
    Data().SelectedOption = Data().Options[static_cast<std::size_t>(index)];
    OnChangesMade();
}

} // namespace velmora
