// The rolling credits, which a held press skips; they return to the menu when they end, once.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/mvp.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/tween/tween.hpp"

#include <memory>

namespace velmora {

namespace ui {
class Image;
class ScrollView;
} // namespace ui

struct CreditsSkipIndicatorData {
    // 0 to 1: how much of the hold is done.
    float FillValue = 0.f;
};

class CreditsSkipIndicatorView : public BaseView<CreditsSkipIndicatorData> {
public:
    CreditsSkipIndicatorView(SceneObject& object, ui::Image* fillImage);

    // Without a fill image it ignores fills; otherwise it shows only while something is filled.
    void UpdateDisplay(const CreditsSkipIndicatorData& data) override;
    void TriggerFilledFully() { OnFilledFully(); }

    Event<> OnFilledFully;

private:
    ui::Image* _fillImage;
};

class CreditsSkipIndicatorPresenter : public Presenter<CreditsSkipIndicatorData, CreditsSkipIndicatorView> {
public:
    using Presenter::Presenter;

    void SetFillValue(float value);
    void TriggerFilledFeedback() { View().TriggerFilledFully(); }
};

class CreditsHandler : public Component, public IInitializable {
public:
    CreditsHandler(SceneObject& object, ui::ScrollView& scrollView, CreditsSkipIndicatorView& skipIndicatorView);

    // At the top, not scrolling, the indicator hidden, the press listened to.
    void Initialize() override;
    // Scrolls after its start delay; returns at once.
    void StartScrolling();

    bool IsScrolling() const { return _isScrolling; }
    bool HasEnded() const { return _hasEnded; }
    // 1 at the top, 0 at the bottom.
    float NormalizedPosition() const;
    const CreditsSkipIndicatorPresenter* SkipIndicator() const { return _creditsSkipIndicatorPresenter.get(); }

    // Normalized positions a second; the list's length decides what suits it.
    float ScrollSpeed = 0.02f;
    float ScrollStartDelay = 1.f;
    float DestroyDelay = 2.f;
    float SkipInputHoldTime = 2.f;

    Event<> OnCreditsStarted;
    Event<> OnCreditsEnded;

private:
    void Update() override;
    void OnDestroy() override;
    Task<> ScrollAfterDelay();
    void OnPressStarted();
    void OnPressCanceled();
    void Skipped();
    // The bottom of the list and a finished hold can come in one frame; only the first leads to the menu.
    void EndCredits();
    void SetNormalizedPosition(float position);

    Handle<ui::ScrollView> _creditsScrollView;
    CreditsSkipIndicatorView& _skipIndicatorView;
    std::unique_ptr<CreditsSkipIndicatorPresenter> _creditsSkipIndicatorPresenter;
    Subscription _pressStarted;
    Subscription _pressCanceled;
    Tween _creditsScrollTween;
    bool _isScrolling = false;
    bool _hasEnded = false;
};

} // namespace velmora
