/*
 * Drives a stack of popups and watches what opening and closing does to the popups, the HUD,
 * input, camera and sound. PushPopup finds a popup by its type and puts it on top, and its flag
 * decides whether the popup below is closed or merely loses the focus. CloseActivePopup takes the
 * top one off and brings back the one below, and the last close announces that none remain.
 * Add-ons tie further effects to a popup being shown. The fixture starts with two registered
 * popups and the HUD disabled, so a return to normal is visible.
 */
#include "core/camera/camera_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/sound/sound_manager.hpp"
#include "core/states/game_states.hpp"
#include "engine/ui/build.hpp"
#include "hud/root/hud_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// A popup with one button, that counts its own hooks.
class CountingPopup : public PopupBaseBehaviour {
public:
    using PopupBaseBehaviour::PopupBaseBehaviour;

    int Inits = 0;
    int Opens = 0;
    int Closes = 0;
    // Null until OnInit has run, which happens when the manager registers the popup.
    ui::Button* Button = nullptr;

protected:
    void OnInit() override {
        ++Inits;
        Button = &ui::AddButton(Canvas(), "popup.ok", "");
    }
    void OnOpen() override { ++Opens; }
    void OnClose() override { ++Closes; }
};

// Popups are pushed by type, so each one needs a class of its own even though the behaviour is
// shared.
class PopupA : public CountingPopup {
public:
    using CountingPopup::CountingPopup;
};
class PopupB : public CountingPopup {
public:
    using CountingPopup::CountingPopup;
};
// Is never added to the scene, so the manager cannot know it.
class Unregistered : public CountingPopup {
public:
    using CountingPopup::CountingPopup;
};

class PopupManagerTest : public GameTest {
protected:
    PopupManagerTest() {
        CameraManager::Instance();
        // The popups are hung below the manager's object before Initialize, which is when it
        // registers them.
        SceneObject& object = Scene::Current().Root().AddChild("Popups");
        Popups = &object.Add<PopupManager>();
        A = &object.AddChild("A").Add<PopupA>();
        B = &object.AddChild("B").Add<PopupB>();
        Popups->Initialize();
        HudManager::Instance().ChangeHudState(HudState::Disable);
        Listen(Popups->OnNoActivePopupRemaining, [this] { ++NoneRemaining; });
    }

    template <class... Args, class Callback>
    void Listen(const Event<Args...>& event, Callback callback) {
        // The subscriptions are kept as long as the fixture, so the listeners stay connected for
        // the whole test.
        _subscriptions.push_back(event.Subscribe(std::move(callback)));
    }

    // Looks at the whole chain of parents, so a popup below a hidden object counts as hidden too.
    static bool Shown(const PopupBaseBehaviour& popup) { return popup.Object().IsActiveInHierarchy(); }
    static HudState Hud() { return HudManager::Instance().CurrentState(); }

    PopupManager* Popups;
    PopupA* A;
    PopupB* B;
    int NoneRemaining = 0;

private:
    // Declared last and so destroyed first, while the counter that a callback writes to still
    // exists.
    std::vector<Subscription> _subscriptions;
};

TEST_F(PopupManagerTest, RegistersEachPopupOnceAndHidesIt) {
    // The casts give both pointers one type, without which the braced list would not compile.
    for (const CountingPopup* popup : {static_cast<CountingPopup*>(A), static_cast<CountingPopup*>(B)}) {
        EXPECT_EQ(popup->Inits, 1);
        EXPECT_FALSE(popup->IsOpen());
        EXPECT_FALSE(Shown(*popup));
        EXPECT_EQ(popup->Closes, 0) << "a popup that was never open ran its close";
    }
    EXPECT_TRUE(Popups->IsInitialized());
    EXPECT_FALSE(Popups->GetActivePopup());
}

TEST_F(PopupManagerTest, BackNavigationReopensWhatWasBelowAndTheLastCloseBringsTheHudBack) {
    EXPECT_EQ(Popups->PushPopup<PopupA>(true), A);
    EXPECT_EQ(Popups->PushPopup<PopupB>(true), B);
    EXPECT_FALSE(A->IsOpen());
    EXPECT_FALSE(Shown(*A));
    EXPECT_TRUE(Shown(*B));
    EXPECT_EQ(Popups->GetActivePopup(), B);

    Popups->CloseActivePopup();
    EXPECT_FALSE(Shown(*B));
    EXPECT_TRUE(Shown(*A));
    // Once for the push and once when B closed: a popup that was closed from above is opened anew.
    EXPECT_EQ(A->Opens, 2);
    EXPECT_EQ(Hud(), HudState::Disable) << "the HUD came back over a popup";
    EXPECT_EQ(NoneRemaining, 0);

    Popups->CloseActivePopup();
    EXPECT_FALSE(Popups->GetActivePopup());
    EXPECT_EQ(Hud(), HudState::Normal);
    EXPECT_EQ(NoneRemaining, 1);
    // With nothing open, a close does nothing at all.
    HudManager::Instance().ChangeHudState(HudState::Disable);
    Popups->CloseActivePopup();
    EXPECT_EQ(Hud(), HudState::Disable);
    EXPECT_EQ(NoneRemaining, 1);
}

TEST_F(PopupManagerTest, PushingWithoutClosingOnlyTakesTheFocusAway) {
    // The add-on sits on A, not on B, so input that is off while B is on top can be traced to A.
    A->AddAddOn<PopupInputPauseAddOn>();
    InputManager::Instance().SetGameInputEnabled(true);
    Popups->PushPopup<PopupA>(true);
    Popups->PushPopup<PopupB>(false);
    EXPECT_TRUE(A->IsOpen());
    EXPECT_FALSE(Shown(*A));
    EXPECT_FALSE(A->Button->Focusable);
    EXPECT_FALSE(InputManager::Instance().IsEnabled()) << "the add-on was told of a lost focus";

    Popups->CloseActivePopup();
    EXPECT_TRUE(Shown(*A));
    // A was never closed, so getting the focus back must not run its open hook again, unlike after
    // a push that closes it.
    EXPECT_EQ(A->Opens, 1);
    EXPECT_TRUE(A->Button->Focusable);
}

TEST_F(PopupManagerTest, RefusesTheTopPopupAndAnUnregisteredOneButStacksADeeperOneAgain) {
    LogCapture log;
    Popups->PushPopup<PopupA>(true);
    // A refused push answers null and leaves the stack at one popup, but logs an error, hence two
    // errors for the two refusals.
    EXPECT_EQ(Popups->PushPopup<PopupA>(true), nullptr);
    EXPECT_TRUE(log.Contains("velmora::(anonymous namespace)::PopupA is already open."));
    EXPECT_EQ(Popups->PushPopup<Unregistered>(true), nullptr);
    EXPECT_TRUE(log.Contains("not registered currently!"));
    EXPECT_EQ(Popups->OpenedPopupBaseBehaviourStack().size(), 1u);
    EXPECT_EQ(log.Errors.size(), 2u);

    Popups->PushPopup<PopupB>(true);
    EXPECT_EQ(Popups->PushPopup<PopupA>(true), A);
    // The stack is now A, B, A: one popup may stand in it twice, as long as it is not already on
    // top.
    EXPECT_EQ(Popups->OpenedPopupBaseBehaviourStack().size(), 3u);
}

TEST_F(PopupManagerTest, APopupThatAsksForItHidesTheHud) {
    HudManager::Instance().ChangeHudState(HudState::Normal);
    Popups->PushPopup<PopupA>(true);
    // Opening a popup does not hide the HUD by itself; that takes the add-on given to B below.
    EXPECT_EQ(Hud(), HudState::Normal);
    Popups->CloseActivePopup();
    B->AddAddOn<PopupHudStateChangeAddOn>();
    Popups->PushPopup<PopupB>(true);
    EXPECT_EQ(Hud(), HudState::Disable);
}

TEST_F(PopupManagerTest, TheHudStaysHiddenAfterTheLastPopupWhileTheRebootPanelOrTheMuckoMachineHasTheScreen) {
    const std::pair<std::string_view, std::function<void()>> cases[] = {
        {"reboot panel",
         [] {
             RebootManager::Instance().OpenRebootPanel(true);
             HudManager::Instance().SetLockMechanism(false);
         }},
        {"Mucko machine", [] { StateManager::Instance().ChangeState<MuckoMachineState>(); }},
    };
    for (const auto& [name, takeTheScreen] : cases) {
        takeTheScreen();
        HudManager::Instance().ChangeHudState(HudState::Disable);
        // The counter runs on through both cases, so each one is measured from where it stood.
        const int before = NoneRemaining;
        Popups->PushPopup<PopupA>(true);
        Popups->CloseActivePopup();
        EXPECT_EQ(Hud(), HudState::Disable) << name;
        EXPECT_EQ(NoneRemaining, before + 1) << name;
        // The panel would otherwise stay open into the second case, which could then pass without
        // the machine's state having any part in it.
        RebootManager::Instance().CloseRebootPanel();
    }
}

TEST_F(PopupManagerTest, StackedLocksHoldWhileEitherIsShownAndGiveBackWhatWasThere) {
    for (CountingPopup* popup : {static_cast<CountingPopup*>(A), static_cast<CountingPopup*>(B)}) {
        popup->AddAddOn<PopupPanZoomLockAddOn>();
        popup->AddAddOn<PopupInputPauseAddOn>();
    }
    VcamPanZoomHandler& camera = *VcamPanZoomHandler::Instance();
    // Pan starts off and zoom on, so that giving back the old values can be told from simply
    // turning both on.
    camera.EnablePan = false;
    camera.EnableZoom = true;
    InputManager& input = InputManager::Instance();
    input.SetGameInputEnabled(false);

    Popups->PushPopup<PopupA>(true);
    Popups->PushPopup<PopupB>(true);
    EXPECT_FALSE(camera.EnablePan || camera.EnableZoom || input.IsEnabled());
    Popups->CloseActivePopup();
    // With B gone A is shown again, and its own locks must hold without the values from before the
    // first push slipping through.
    EXPECT_FALSE(camera.EnablePan || camera.EnableZoom || input.IsEnabled());
    Popups->CloseActivePopup();
    EXPECT_FALSE(camera.EnablePan);
    EXPECT_TRUE(camera.EnableZoom);
    // The input add-on turns input on, whatever it was before.
    EXPECT_TRUE(input.IsEnabled());
}

TEST_F(PopupManagerTest, EffectsStayMutedWhenAPopupClosesOverTheRebootPanel) {
    A->AddAddOn<PopupPauseSfxAudioGroup>();
    Mixer& mixer = SoundManager::AudioBackend();
    Popups->PushPopup<PopupA>(true);
    EXPECT_TRUE(mixer.IsTrackMuted(SoundTrack::Sfx));
    Popups->CloseActivePopup();
    // This first round shows that a close normally gives the sound back; the second, with the
    // panel open, must leave it muted.
    EXPECT_FALSE(mixer.IsTrackMuted(SoundTrack::Sfx));

    RebootManager::Instance().OpenRebootPanel(true);
    Popups->PushPopup<PopupA>(true);
    Popups->CloseActivePopup();
    EXPECT_TRUE(mixer.IsTrackMuted(SoundTrack::Sfx));
}

TEST_F(PopupManagerTest, APopupThatIsNotReadyStaysShownUntilItIs) {
    int beforeClose = 0;
    Listen(A->Events.OnBeforeClose, [&beforeClose] { ++beforeClose; });
    Popups->PushPopup<PopupA>(true);
    A->SetReadyToBeClosed(false);
    Popups->CloseActivePopup();
    // The event comes at the request to close, before the popup is ready, and not again while it
    // waits.
    EXPECT_EQ(beforeClose, 1);
    Step(3);
    EXPECT_TRUE(Shown(*A));
    EXPECT_TRUE(A->IsOpen());
    A->SetReadyToBeClosed(true);
    // Nobody asks for the close a second time: the pending one completes within two steps once the
    // popup is ready.
    Step(2);
    EXPECT_FALSE(Shown(*A));
    EXPECT_EQ(A->Closes, 1);
}

} // namespace
} // namespace velmora
