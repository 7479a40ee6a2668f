#include "hud/poop_shop/poop_shop_window.hpp"

#include "core/haptics/haptics_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/ui/build.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "progression/mucko/mucko_machine_manager.hpp"

namespace velmora {
namespace {

constexpr float kMuckoButtonHeight = 230.f;
constexpr ui::Insets kListPadding{8.f, 8.f, 8.f, 8.f};

bool IsMachineUnlocked() {
    return MuckoMachineManager::Instance().CurrentData().IsMachineUnlocked;
}

} // namespace

// ---- The Mucko machine button ----

void MuckoMachineButtonView::OnInit() {
    if (!ui::Box::Find(Object()))
        Object().Add<ui::Box>();
    ui::Box::Of(Object()).SetSize({0.f, kMuckoButtonHeight});
    ui::Button& button = ui::AddButton(Object(), std::string(kButtonId), {}, "mucko.spin");
    button.GetBox().Stretch();
    _button = button;
    // The marquee: the machine's name over its mascot, and what the button does under it.
    ui::Image& mascot = ui::AddImage(button, Sprite("mucko/mascot"), {150.f, 150.f}, "Mascot");
    mascot.GetBox().Place(ui::kLeft, {26.f, 0.f}, {150.f, 150.f}).SetPivot(ui::kLeft);
    mascot.PreserveAspect = true;
    mascot.BlocksPointer = false;
    _mascot = mascot;
    ui::Image& logo = ui::AddImage(button, Sprite("mucko/logo"), {330.f, 100.f}, "Logo");
    logo.GetBox().Place(ui::kTopLeft, {190.f, 26.f}, {330.f, 100.f});
    logo.GetBox().SetPivot(ui::kTopLeft);
    logo.PreserveAspect = true;
    logo.BlocksPointer = false;
    _art = logo;
    ui::Label& caption = button.GetLabel();
    TextStyle style = caption.Style();
    style.Size = 34.f;
    style.MinSize = 22.f;
    style.Align = TextAlign::Left;
    style.VerticalAlign = TextVerticalAlign::Middle;
    style.Wrap = false;
    caption.SetStyle(style);
    caption.GetBox().Stretch({192.f, 128.f, 30.f, 28.f});
    _caption = caption;
    ui::Image& lock = ui::AddImage(button, Sprite("mucko/padlock"), {96.f, 96.f}, "Lock");
    lock.GetBox().Place(ui::kRight, {-30.f, 0.f}, {96.f, 96.f}).SetPivot(ui::kRight);
    lock.PreserveAspect = true;
    lock.BlocksPointer = false;
    _lock = lock;
    Listen(OnLockClicked, [this] {
        _effect.Complete();
        _effect = tween::Shake(_lock->Object(), {12.f, 0.f}, 0.3f);
        PlaySound("mucko.refuse");
    });
}

void MuckoMachineButtonView::UpdateDisplay(const MuckoMachineButtonData& data) {
    SetActiveness(data.IsActive);
    _lock->Object().SetActive(data.IsLocked);
    _caption->SetKey(data.IsLocked ? "Mucko.MachineLocked" : "Mucko.MachineEnter");
    // Locked, the marquee is unlit.
    const Color dim{0.55f, 0.5f, 0.6f, 1.f};
    _art->Tint = data.IsLocked ? dim : Color::White();
    _mascot->Tint = _art->Tint;
    if (data.IsLocked)
        OnLocked();
    else
        OnUnlocked();
}

MuckoMachineButtonPresenter::MuckoMachineButtonPresenter(MuckoMachineButtonData data, MuckoMachineButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnClicked(); });
}

void MuckoMachineButtonPresenter::SetLockStatus(bool isLocked) {
    Data().IsLocked = isLocked;
    GetModel().UpdateData();
}

void MuckoMachineButtonPresenter::OnClicked() {
    if (Data().IsLocked) {
        HapticsManager::Instance().PlayPreset(HapticPreset::Warning);
        View().TriggerLockClick();
        return;
    }
    StateManager::Instance().ChangeState<MuckoMachineState>();
    View().TriggerUnlockClick();
}

// ---- The window ----

void PoopShopWindowView::OnInit() {
    if (!ui::Box::Find(Object()))
        Object().Add<ui::Box>();
    ui::Box::Of(Object()).Stretch();
    ui::ScrollView& scroll = ui::AddScrollView(Object());
    scroll.GetBox().Stretch();
    _scroll = scroll;
    ui::Layout& column = ui::AddColumn(scroll, 16.f, kListPadding);
    column.SetCrossAlign(ui::Align::Stretch);
    _muckoButton = column.Object().AddChild("MuckoMachineButton").Add<MuckoMachineButtonView>();
    // JOIN PoopItemPresenter: the poop shop's item rows, and the four booster unlock items, below the machine.
    // JOIN WorkshopButtonPresenter and SkinCustomizeButtonPresenter: the window's other two buttons.
}

void PoopShopWindowView::UpdateDisplay(const PoopShopWindowData& data) {
    // A tutorial that points into the list holds it where it asked.
    if (data.ScrollIsLocked)
        _scroll->ScrollTo((1.f - data.CurrentScrollPosition) * _scroll->MaxOffset());
}

void PoopShopWindowView::ResetScroll() {
    _scroll->ScrollTo(0.f);
}

PoopShopWindowPresenter::PoopShopWindowPresenter(SceneObject& frame)
    : Presenter(PoopShopWindowData{}, frame.Add<PoopShopWindowView>()) {
    _muckoButton.emplace(MuckoMachineButtonData{true, !IsMachineUnlocked()}, View().MuckoMachineButton());
}

void PoopShopWindowPresenter::SetActivation(bool isActive) {
    if (!isActive) {
        View().Hide();
        return;
    }
    const bool unlocked = IsMachineUnlocked();
    _muckoButton->SetLockStatus(!unlocked);
    const MuckoMachineManager& machine = MuckoMachineManager::Instance();
    TutorialManager& tutorials = TutorialManager::Instance();
    if (unlocked && CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop) >= machine.GetSpinPrice() &&
        !tutorials.Data().MuckoMachineTutorialCompleted)
        tutorials.OpenTutorialPanel<MuckoMachineTutorialPanel>(false);
    View().Show();
}

void PoopShopWindowPresenter::Reset() {
    View().ResetScroll();
}

void PoopShopWindowPresenter::SetLocknessForScroll(bool isLocked, float position) {
    Data().ScrollIsLocked = isLocked;
    Data().CurrentScrollPosition = position;
    GetModel().UpdateData();
}

} // namespace velmora
