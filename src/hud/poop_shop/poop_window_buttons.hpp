// The poop-shop window's doors: to the Mucko machine, to the workshop and to the skin shop.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"

#include <string>
#include <string_view>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

// A wide door with a picture on its left and a caption beside it.
class PoopDoorView {
public:
    void Build(SceneObject& parent, const std::string& id, std::string_view art, const std::string& captionKey);

    ui::Button& ButtonRef() const { return *_button; }

private:
    Handle<ui::Button> _button;
};

struct MuckoMachineButtonData {
    bool IsActive = true;
    bool IsLocked = true;
};

// A marquee with the machine on it: "poop.mucko" enters the machine once its skill is bought.
class MuckoMachineButtonView : public BaseView<MuckoMachineButtonData> {
public:
    static constexpr std::string_view kButtonId = "poop.mucko";

    using BaseView::BaseView;

    void UpdateDisplay(const MuckoMachineButtonData& data) override;
    ui::Button& ButtonRef() const { return *_button; }
    void TriggerLockClick() { OnLockClicked(); }
    void TriggerUnlockClick() { OnUnlockClicked(); }

    Event<> OnLocked;
    Event<> OnUnlocked;
    Event<> OnLockClicked;
    Event<> OnUnlockClicked;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _button;
    Handle<ui::Image> _art;
    Handle<ui::Image> _mascot;
    Handle<ui::Image> _lock;
    Handle<ui::Label> _caption;
    Tween _effect;
};

class MuckoMachineButtonPresenter : public Presenter<MuckoMachineButtonData, MuckoMachineButtonView> {
public:
    MuckoMachineButtonPresenter(MuckoMachineButtonData data, MuckoMachineButtonView& view);

    void SetLockStatus(bool isLocked);
    // Locked: a warning and no state change; open: into the machine, whatever the Poop balance.
    void OnClicked();
};

struct WorkshopButtonData {
    bool IsVisible = true;
};

// "poop.workshop".
class WorkshopButtonView : public BaseView<WorkshopButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const WorkshopButtonData& data) override { SetActiveness(data.IsVisible); }
    ui::Button& ButtonRef() const { return _door.ButtonRef(); }

protected:
    void OnInit() override;

private:
    PoopDoorView _door;
};

class WorkshopButtonPresenter : public Presenter<WorkshopButtonData, WorkshopButtonView> {
public:
    WorkshopButtonPresenter(WorkshopButtonData data, WorkshopButtonView& view);

    void OnButtonClicked();
    void SetActiveness(bool isVisible);
};

struct SkinCustomizeButtonData {
    bool IsActive = true;
};

// "poop.skins".
class SkinCustomizeButtonView : public BaseView<SkinCustomizeButtonData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SkinCustomizeButtonData& data) override { SetActiveness(data.IsActive); }
    ui::Button& ButtonRef() const { return _door.ButtonRef(); }

protected:
    void OnInit() override;

private:
    PoopDoorView _door;
};

class SkinCustomizeButtonPresenter : public Presenter<SkinCustomizeButtonData, SkinCustomizeButtonView> {
public:
    SkinCustomizeButtonPresenter(SkinCustomizeButtonData data, SkinCustomizeButtonView& view);

    // Over the popup that is open, which it closes.
    void OpenSkinCustomizePopup();
};

} // namespace velmora
