// The Poop window of the side hub, where Poop is spent; for now it holds the way into the Mucko machine.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/tween/tween.hpp"
#include "hud/side_hub/side_hub_window.hpp"

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
class ScrollView;
} // namespace ui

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

struct PoopShopWindowData {
    bool ScrollIsLocked = false;
    // 1 is the top.
    float CurrentScrollPosition = 1.f;
};

class PoopShopWindowView : public BaseView<PoopShopWindowData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const PoopShopWindowData& data) override;
    void ResetScroll();
    MuckoMachineButtonView& MuckoMachineButton() const { return *_muckoButton; }
    ui::ScrollView& Scroll() const { return *_scroll; }

protected:
    void OnInit() override;

private:
    Handle<ui::ScrollView> _scroll;
    Handle<MuckoMachineButtonView> _muckoButton;
};

class PoopShopWindowPresenter : public Presenter<PoopShopWindowData, PoopShopWindowView>, public SideHubWindow {
public:
    // Builds its view over the frame, which it fills.
    explicit PoopShopWindowPresenter(SceneObject& frame);

    void SetActivation(bool isActive) override;
    void Reset() override;
    bool HasOffer() const override { return false; }
    void SetLocknessForScroll(bool isLocked, float position) override;

    MuckoMachineButtonPresenter& MuckoMachineButton() { return *_muckoButton; }

private:
    std::optional<MuckoMachineButtonPresenter> _muckoButton;
};

} // namespace velmora
