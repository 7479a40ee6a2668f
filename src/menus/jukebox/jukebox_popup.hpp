// The jukebox: a slot for each song of the playlist, the one that plays marked, and a shuffle switch. The sound
// manager owns the choice; the popup only shows it and passes the player's presses on.
#pragma once

#include "core/framework/mvp.hpp"
#include "core/popups/popup_base_behaviour.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

namespace ui {
// Declarations are enough here, as the views hold only references; the full types are needed where
// they are used.
class Button;
class Image;
class Label;
} // namespace ui

// Kept in a model that the popup and the presenter share, so both see one switch state.
struct ShuffleButtonData {
    bool IsOn = false;
};

class ShuffleButtonView : public BaseView<ShuffleButtonData> {
public:
    ShuffleButtonView(SceneObject& object, ui::Button& button, ui::Image& light);

    ui::Button& ButtonRef() const { return _button; }
    void UpdateDisplay(const ShuffleButtonData& data) override;

    // One of the two is raised at each UpdateDisplay, even when the state is the same as before.
    Event<> _onActive;
    Event<> _onInactive;

protected:
    void OnInit() override;

private:
    void ShowOn(bool isOn);

    // Held by reference, so the button and the light must outlive the view; the popup adds the
    // view to the button's own object.
    ui::Button& _button;
    ui::Image& _light;
    Tween _pop;
    bool _hasDrawn = false;
};

class ShuffleButtonPresenter : public Presenter<ShuffleButtonData, ShuffleButtonView> {
public:
    ShuffleButtonPresenter(std::shared_ptr<Model<ShuffleButtonData>> model, ShuffleButtonView& view);

    // Raised once the model holds the new state, so a listener can read it there.
    Event<> OnSwitched;

private:
    void OnButtonClicked();
};

struct MusicButtonData {
    // The song's place in the playlist, or the slot's own for an empty slot.
    int MusicIndex = 0;
    // Shown as it is, never looked up.
    std::string MusicName;
    bool IsSelected = false;
    // False switches the whole slot object off, as for a slot without a song.
    bool IsActive = false;
};

class MusicButtonView : public BaseView<MusicButtonData> {
public:
    MusicButtonView(SceneObject& object, ui::Button& button, ui::Label& name, ui::Image& record);

    ui::Button& ButtonRef() const { return _button; }
    void UpdateDisplay(const MusicButtonData& data) override;

    Event<> _onSelected;
    Event<> _onDeselected;

protected:
    void OnInit() override;
    void Update() override;

private:
    void ShowSelected(bool isSelected);

    ui::Button& _button;
    ui::Label& _musicNameText;
    ui::Image& _record;
    Tween _pop;
    // The state last drawn: ShowSelected compares with it to find a change, and Update turns the
    // record while it is true.
    bool _isSelected = false;
    bool _hasDrawn = false;
};

class MusicButtonPresenter : public Presenter<MusicButtonData, MusicButtonView> {
public:
    explicit MusicButtonPresenter(MusicButtonView& view);

    // Replaces the whole record, while SetSelection touches only the mark.
    void UpdateData(MusicButtonData data) { GetModel().UpdateData(std::move(data)); }
    void SetSelection(bool isSelected);

    // Passes the presenter's own data by reference; a listener that wants to keep it must copy it.
    Event<const MusicButtonData&> OnMusicButtonPressed;
};

class JukeBoxPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    // Fixes how many slots OnInit builds, whatever the playlist's length.
    static constexpr int kSlotCount = 8;

    const std::vector<std::unique_ptr<MusicButtonPresenter>>& MusicButtons() const { return _musicButtons; }
    // Needs the model that OnInit creates, so it must not be called earlier.
    const ShuffleButtonData& Shuffle() const { return _shuffleModel->Data(); }

protected:
    void OnInit() override;
    void OnOpen() override;

private:
    MusicButtonView& BuildSlot(SceneObject& parent, int slot);
    void RefreshButtons(int index);
    void OnMusicButtonClick(const MusicButtonData& data);
    void OnShuffleSwitched();
    void OnMusicChanged();
    void ClosePopup();

    std::shared_ptr<Model<ShuffleButtonData>> _shuffleModel;
    std::unique_ptr<ShuffleButtonPresenter> _shuffleButtonPresenter;
    std::vector<std::unique_ptr<MusicButtonPresenter>> _musicButtons;
    // Empty until the first opening. OnOpen tests it, so later openings do not subscribe a second
    // time and handle each song change twice.
    Subscription _songStarted;
};

} // namespace velmora
