/*
 * Builds the three doors of the window and sends their presses to a game state or a popup. Each
 * view creates its button in OnInit, and its presenter listens to that button from the
 * constructor, so the view must be initialised first. Lock and visibility travel through the model
 * to UpdateDisplay. The Mucko door alone can be locked, and it answers a press in two ways.
 */
#include "hud/poop_shop/poop_window_buttons.hpp"

#include "core/popups/popup_manager.hpp"
#include "core/sound/audio_event.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/purchase.hpp"
#include "engine/ui/build.hpp"
#include "hud/cosmetics/skin_customize_popup.hpp"

namespace velmora {
namespace {

constexpr float kDoorHeight = 150.f;
constexpr float kPictureSize = 112.f;
constexpr float kMuckoButtonHeight = 230.f;
constexpr float kLockSize = 96.f;
constexpr float kLockMargin = 30.f;

// Under the logo; while the padlock hangs on the right, the caption ends before it.
ui::Insets CaptionInsets(bool locked) {
    // Locked, the right inset is 30 + 96 + 16 = 142, which clears the padlock; open, it is 30. The
    // logo ends at 26 + 100 = 126, so a top inset of 128 starts just below it.
    return {192.f, 128.f, locked ? kLockMargin + kLockSize + 16.f : kLockMargin, 28.f};
}

} // namespace

void PoopDoorView::Build(SceneObject& parent, const std::string& id, std::string_view art,
                         const std::string& captionKey) {
    if (!ui::Box::Find(parent))
        parent.Add<ui::Box>();
    // No width of its own but a share of the growth, so doors side by side in a row divide its
    // width evenly.
    ui::Box::Of(parent).SetSize({0.f, kDoorHeight}).SetGrow(1.f);
    ui::Button& button = parent.AddChild("Door").Add<ui::Button>(id, "button.secondary");
    button.GetBox().Stretch();
    _button = button;

    ui::Image& picture = ui::AddImage(button, Sprite(art), {kPictureSize, kPictureSize}, "Picture");
    // Lets a press on the picture reach the button beneath it.
    picture.BlocksPointer = false;
    picture.PreserveAspect = true;
    picture.GetBox().Place(ui::kLeft, {24.f, -4.f}, {kPictureSize, kPictureSize}).SetPivot(ui::kLeft);

    ui::Label& caption = button.GetLabel();
    caption.SetKey(captionKey);
    TextStyle style = caption.Style();
    style.Size = 40.f;
    style.MinSize = 24.f;
    style.Wrap = false;
    style.Align = TextAlign::Left;
    style.VerticalAlign = TextVerticalAlign::Middle;
    caption.SetStyle(style);
    // The picture covers 24 to 136 from the left, and the caption starts at 112 + 48 = 160, which
    // leaves a gap of 24.
    caption.GetBox().Stretch({kPictureSize + 48.f, 10.f, 24.f, 18.f});
}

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
    // Starts with the open layout; UpdateDisplay sets the insets again, together with the
    // caption's text, once the lock is known.
    caption.GetBox().Stretch(CaptionInsets(false));
    _caption = caption;
    ui::Image& lock = ui::AddImage(button, Sprite("mucko/padlock"), {kLockSize, kLockSize}, "Lock");
    lock.GetBox().Place(ui::kRight, {-kLockMargin, 0.f}, {kLockSize, kLockSize}).SetPivot(ui::kRight);
    lock.PreserveAspect = true;
    lock.BlocksPointer = false;
    _lock = lock;
    Listen(OnLockClicked, [this] {
        // Finishes a shake still in progress before the next one starts. Otherwise quick presses
        // would begin a shake from a displaced padlock.
        _effect.Complete();
        _effect = tween::Shake(_lock->Object(), {12.f, 0.f}, 0.3f);
        PlaySound("mucko.refuse");
    });
}

// Raises OnLocked or OnUnlocked on every update, not just on a change, so listeners must put up
// with repeats.
void MuckoMachineButtonView::UpdateDisplay(const MuckoMachineButtonData& data) {
    SetActiveness(data.IsActive);
    _lock->Object().SetActive(data.IsLocked);
    _caption->GetBox().Stretch(CaptionInsets(data.IsLocked));
    _caption->SetKey(data.IsLocked ? "Mucko.MachineLocked" : "Mucko.MachineEnter");
    // Locked, the marquee is unlit.
    const Color dim{0.55f, 0.5f, 0.6f, 1.f};
    _art->Tint = data.IsLocked ? dim : Color::White();
    // The mascot copies the logo's tint, so the two are dimmed and lit together.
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

// Publishes even when the lock is unchanged, which raises the view's lock event again.
void MuckoMachineButtonPresenter::SetLockStatus(bool isLocked) {
    Data().IsLocked = isLocked;
    GetModel().UpdateData();
}

void MuckoMachineButtonPresenter::OnClicked() {
    if (Data().IsLocked) {
        // A locked door answers as a refused purchase, without the sound.
        PlayRefusalFeedback({.Sound = {}});
        // Shakes the padlock and plays the door's own refusal sound, which is why the general
        // feedback above is given none.
        View().TriggerLockClick();
        return;
    }
    // The state change is requested before the view's unlock event is raised, so listeners to that
    // event run after the request.
    StateManager::Instance().ChangeState<MuckoMachineState>();
    View().TriggerUnlockClick();
}

// ButtonRef dereferences the button made here, so it may be used only after this has run.
void WorkshopButtonView::OnInit() {
    _door.Build(Object(), "poop.workshop", "poop_shop/workshop", "PoopShop_Workshop");
}

WorkshopButtonPresenter::WorkshopButtonPresenter(WorkshopButtonData data, WorkshopButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OnButtonClicked(); });
}

void WorkshopButtonPresenter::OnButtonClicked() {
    StateManager::Instance().ChangeState<WorkshopState>();
}

// Writes the flag to the model instead of the view, so that a later update does not bring back the
// old visibility.
void WorkshopButtonPresenter::SetActiveness(bool isVisible) {
    Data().IsVisible = isVisible;
    GetModel().UpdateData();
}

void SkinCustomizeButtonView::OnInit() {
    _door.Build(Object(), "poop.skins", "cosmetics/hanger", "PoopShop_Skins");
}

SkinCustomizeButtonPresenter::SkinCustomizeButtonPresenter(SkinCustomizeButtonData data, SkinCustomizeButtonView& view)
    : Presenter(data, view) {
    Listen(view.ButtonRef().OnClick, [this] { OpenSkinCustomizePopup(); });
}

// Opens a popup and leaves the game state as it is, unlike the other two doors.
void SkinCustomizeButtonPresenter::OpenSkinCustomizePopup() {
    PopupManager::Instance().PushPopup<SkinCustomizePopup>(true);
}

} // namespace velmora
