// The sliding side panel, with four shop windows behind four tabs that light a dot when their window has an offer.
#pragma once

#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "hud/side_hub/side_hub_window.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace velmora {

namespace ui {
class Button;
class Image;
class Label;
} // namespace ui

class DescriptionHubPresenter;
class ScreenClickListener;

struct WindowButtonData {
    bool IsSelected = false;
    // The dot.
    bool IsThereNewNotification = false;
    velmora::WindowType WindowType = velmora::WindowType::Items;
};

class WindowButtonView : public BaseView<WindowButtonData> {
public:
    using BaseView::BaseView;

    // Fires the effects of the stored dot and selection, which only happens when the presenter is built.
    void UpdateDisplay(const WindowButtonData& data) override;

    ui::Button& ButtonRef() const { return *_buttonRef; }
    bool IsDotShown() const;

    // What selection and the dot look like.
    void OnSelected();
    void OnUnselected();
    void OnNotifActivated();
    void OnNotifDeactivated();

    // Names each effect as it fires: "selected", "unselected", "notif_activated", "notif_deactivated".
    Event<std::string_view> OnEffect;

protected:
    void OnInit() override;

private:
    Handle<ui::Button> _buttonRef;
    Handle<ui::Image> _icon;
    Handle<ui::Image> _dot;
    Tween _dotPop;
};

class WindowButtonPresenter : public Presenter<WindowButtonData, WindowButtonView> {
public:
    WindowButtonPresenter(WindowButtonData data, WindowButtonView& view);

    // Effects fire only when the stored flag flips, and only when asked to.
    void SetSelectiveness(bool isSelected, bool invokeEffect);
    void SetNotification(bool isThereNewNotification, bool invokeEffect);

    Event<WindowButtonPresenter&> OnButtonClicked;
};

struct SideHubData {};

class SideHubView : public BaseView<SideHubData> {
public:
    using BaseView::BaseView;

    void UpdateDisplay(const SideHubData&) override {}

    WindowButtonView& ButtonView(WindowType type) const { return *_buttonViews.at(static_cast<std::size_t>(type)); }
    // Where a window puts its content.
    SceneObject& WindowFrame(WindowType type) const { return *_windowFrames.at(static_cast<std::size_t>(type)); }
    ui::Button& CloseButtonRef() const { return *_closeButton; }
    void ShowTitle(WindowType type);
    // Anchored X of the sliding panel.
    float PositionX() const;
    bool IsSliding() const { return _moveTween.IsActive(); }

    // The hub's look for one HUD style.
    void SetFrameArt(std::string_view art);

protected:
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;

private:
    void MoveTo(float targetX, std::function<void()> onComplete);

    Handle<ui::Image> _frame;
    Handle<ui::Button> _closeButton;
    Handle<ui::Label> _title;
    std::array<Handle<WindowButtonView>, 4> _buttonViews;
    std::array<Handle<SceneObject>, 4> _windowFrames;
    float _tweenDuration = 0.35f;
    float _idlePositionX = 0.f;
    float _hiddenPositionX = 0.f;
    Ease _tweenCurve = Ease::OutCubic;
    Tween _moveTween;
    std::function<void()> _moveCompletion;
};

using SideHubWindowBuilder = std::function<std::unique_ptr<SideHubWindow>(WindowType, SceneObject& frame)>;

class SideHubPresenter : public Presenter<SideHubData, SideHubView> {
public:
    // The screen clicks and the descriptions are the HUD's own.
    SideHubPresenter(SideHubView& view, ScreenClickListener& screenClicks, DescriptionHubPresenter& descriptions,
                     const SideHubWindowBuilder& buildWindow = BuildSideHubWindow);
    ~SideHubPresenter() override;

    void OpenPanel();
    void ClosePanel();
    bool IsOpen() const { return View().IsActive(); }

    WindowType CurrentOpenWindow() const { return _currentOpenWindow; }
    void SetOpenWindow(WindowType windowType, bool invokeEffects);
    // Every window back to its first view.
    void Reset();

    // Null for a window that is not built yet.
    SideHubWindow* Window(WindowType type) const { return _windows.at(static_cast<std::size_t>(type)).get(); }
    WindowButtonPresenter& TabButton(WindowType type) const {
        return *_buttonPresenters.at(static_cast<std::size_t>(type));
    }

    // The poop-shop window, which the Mucko machine tutorial holds at the top; null until the hub builds it.
    SideHubWindow* PoopWindowPresenter() const { return Window(WindowType::Poop); }

    Event<WindowType> OnWindowChanged;

private:
    void OnTabButtonClicked(WindowButtonPresenter& button);
    void OnWindowDataUpdated(WindowType type);
    void CheckUpgradesTabTutorial();

    ScreenClickListener& _screenClicks;
    DescriptionHubPresenter& _descriptions;
    std::array<std::unique_ptr<WindowButtonPresenter>, 4> _buttonPresenters;
    std::array<std::unique_ptr<SideHubWindow>, 4> _windows;
    WindowType _currentOpenWindow = WindowType::Items;
    Subscription _screenClickSubscription;
};

} // namespace velmora
