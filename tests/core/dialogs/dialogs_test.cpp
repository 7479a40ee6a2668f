/*
 * Opens warning dialogs through the managers and checks their effect on input, the cursor, saving
 * and haptics. The fixture initializes the cursor behaviour first, then offers helpers to open a
 * dialog and to read the resulting state back from the scene. Open dialogs share one input gate:
 * it stays shut while one of them is open, and the last to close restores the earlier state. The
 * exit flow saves before it asks and takes some frames, so its tests poll for the window instead
 * of expecting it at once.
 */
#include "characters/cursor/cursor_behavior.hpp"
#include "core/dialogs/exit_manager.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/haptics/haptics_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/save/save_fixture.hpp"
#include "engine/ui/build.hpp"
#include "engine/ui/controls.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

class DialogsTest : public GameTest {
protected:
    DialogsTest() { CursorBehavior::Instance().Initialize(); }

    static bool InputOn() { return InputManager::Instance().IsEnabled(); }
    static HoverPresenter& Hover() { return *CursorBehavior::Instance().GetHoverPresenter(); }
    // Leaves out windows that are closed but still in the scene, so an empty result does not prove
    // that they were removed.
    static std::vector<ModalWindow*> Windows() {
        std::vector<ModalWindow*> open;
        for (ModalWindow* window : Scene::Current().Root().GetAllInChildren<ModalWindow>())
            if (window->IsOpen())
                open.push_back(window);
        return open;
    }
    static ModalWindow& Show(std::function<void()> onConfirm = {}, std::function<void()> onCancel = {}) {
        return WarningWindowManager::Instance().ShowWarning({}, {}, std::move(onConfirm), std::move(onCancel));
    }
};

TEST_F(DialogsTest, AWarningPausesInputAndRunsOneCallbackOnce) {
    InputManager::Instance().SetGameInputEnabled(true);
    int confirmed = 0;
    int cancelled = 0;
    ModalWindow& window = Show([&confirmed] { ++confirmed; }, [&cancelled] { ++cancelled; });
    EXPECT_FALSE(InputOn());
    EXPECT_EQ(CursorBehavior::Instance().CurrentCursorState(), CursorState::OnUI);
    EXPECT_EQ(window.ConfirmButton().Id(), "dialog.confirm");
    EXPECT_EQ(window.CancelButton().Id(), "dialog.cancel");

    // Input is back before the callback runs, so that the callback may switch it again.
    bool inputDuringCallback = false;
    ModalWindow& second = Show([&inputDuringCallback] { inputDuringCallback = InputOn(); });
    // The first dialog still holds input off here, so the callback records false; input returns
    // with the next Confirm().
    second.Confirm();
    window.Confirm();
    // A second press during the closing animation.
    window.Confirm();
    // Once answered, the other answer is dead too: cancelled stays at 0.
    window.Cancel();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 0);
    EXPECT_TRUE(InputOn());
    EXPECT_FALSE(inputDuringCallback) << "the first dialog was still open";
    Run(0.5f);
    EXPECT_THAT(Windows(), testing::IsEmpty());
    // Unlike Windows(), this search also finds closed windows, so it proves the removal.
    EXPECT_FALSE(Scene::Current().Root().GetInChildren<ModalWindow>()) << "a closed window stayed";
}

TEST_F(DialogsTest, TheFrameGrowsToHoldALongMessageAndItsButtons) {
    std::string longMessage;
    // The sentence has 51 characters with its trailing space, so twelve of them make 612.
    for (int sentence = 0; sentence < 12; ++sentence)
        longMessage += "Every chip and every machine goes back in the box. ";
    // The empty text covers the smallest frame, the long one a frame that has to grow.
    for (const std::string& message : {std::string(), longMessage}) {
        ModalWindow& window = WarningWindowManager::Instance().ShowWarning({}, message, {}, {});
        Run(0.5f);
        const SceneObject* frame = window.Object().Find("Frame");
        ASSERT_TRUE(frame);
        const Rect inside = ui::Box::Of(*frame).CanvasBounds();
        for (const ui::Button* button : {&window.ConfirmButton(), &window.CancelButton()}) {
            // Both boxes are measured in canvas coordinates. Only the vertical extent is compared,
            // and touching the edge counts as inside.
            const Rect bounds = button->GetBox().CanvasBounds();
            EXPECT_TRUE(inside.min.y <= bounds.min.y && bounds.max.y <= inside.max.y)
                << button->Id() << " sticks out of the frame with a message of " << message.size() << " letters";
        }
        window.Cancel();
        Run(0.5f);
    }
}

TEST_F(DialogsTest, OverlappingDialogsGiveInputBackOnlyWhenTheLastOneCloses) {
    for (const bool newestFirst : {true, false}) {
        for (const bool before : {true, false}) {
            InputManager::Instance().SetGameInputEnabled(before);
            ModalWindow& older = Show();
            // Input is already off when this one opens. If that were taken as the state to
            // restore, input would stay off for good in the rounds where before is true.
            ModalWindow& newer = Show();
            (newestFirst ? newer : older).Cancel();
            EXPECT_FALSE(InputOn()) << "input came back under an open dialog";
            (newestFirst ? older : newer).Cancel();
            // With before false, input has to stay off, so closing restores a state and does not
            // simply enable.
            EXPECT_EQ(InputOn(), before) << (newestFirst ? "newest" : "oldest") << " closed first";
        }
    }
}

TEST_F(DialogsTest, EscapeAnswersOnlyTheNewestDialog) {
    int older = 0;
    int newer = 0;
    Show({}, [&older] { ++older; });
    Show({}, [&newer] { ++newer; });
    // Going back counts as a cancel: each call runs one cancel callback, newest dialog first.
    Ui::Current().OnBack();
    EXPECT_EQ(newer, 1);
    EXPECT_EQ(older, 0);
    Ui::Current().OnBack();
    EXPECT_EQ(older, 1);
}

TEST_F(DialogsTest, QuittingSavesOnceAsksOnceAndCancellingGivesEverythingBack) {
    LocalDataService& store = Service<LocalDataService>();
    Keeper keeper("Progress", "Keeper", "Core");
    Await(store.InsertEntity(keeper));
    store.AllowSaving();
    // Changed after the insert, so finding this text in the file proves that the exit flow saved
    // the current payload.
    keeper.Payload = R"({"night":1})";
    InputManager::Instance().SetGameInputEnabled(true);
    Hover().SetActiveness(true);
    ExitManager& exit = ExitManager::Instance();
    exit.ShowExitWarning();
    // Asked again while the first request is under way; this must not lead to a second window.
    exit.ShowExitWarning();
    ASSERT_TRUE(RunUntil([] { return !Windows().empty(); }, 2.f));
    // A few more frames give a wrong second window time to show up before the count.
    Step(5);
    EXPECT_EQ(Windows().size(), 1u);
    EXPECT_THAT(Data.Read("local/Progress.json"), testing::HasSubstr(R"({"night":1})")) << "asked before saving";
    EXPECT_FALSE(InputOn());
    EXPECT_FALSE(Hover().IsActive());

    // Pressing the button itself also covers its wiring to the window.
    Windows().front()->CancelButton().Submit();
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(Hover().IsActive());
    EXPECT_FALSE(Engine::Current().IsQuitRequested());

    // And the quit button works again.
    bool confirmed = false;
    // The caller's callback runs in addition to the quit request, not in place of it.
    exit.ShowExitWarning([&confirmed] { confirmed = true; });
    ASSERT_TRUE(RunUntil([] { return !Windows().empty(); }, 2.f));
    Windows().front()->ConfirmButton().Submit();
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(Engine::Current().IsQuitRequested());
}

TEST_F(DialogsTest, AFailedQuitFlowLeavesTheGameAnswering) {
    LogCapture log;
    InputManager::Instance().SetGameInputEnabled(true);
    Hover().SetActiveness(true);
    ExitManager& exit = ExitManager::Instance();
    // A skin that does not exist makes the flow fail while the dialog is being built.
    exit.SetWarningWindowTemplate({.ConfirmSkin = "no.such.skin"});
    exit.ShowExitWarning();
    // No window will come, so the end of the flow is what to wait for.
    ASSERT_TRUE(RunUntil([&exit] { return !exit.IsShowingExitWarning(); }, 2.f));
    EXPECT_TRUE(log.Contains("ExitManager: Error during exit flow: "));
    EXPECT_TRUE(InputOn());
    EXPECT_TRUE(Hover().IsActive());
    EXPECT_EQ(WarningWindowManager::Instance().OpenDialogCount(), 0);
    Step(2);
    EXPECT_FALSE(Ui::Current().IsPointerOverUi()) << "half a dialog was left over the screen";

    exit.SetWarningWindowTemplate({});
    // A second request works only if the failure left no flow marked as running.
    exit.ShowExitWarning();
    EXPECT_TRUE(RunUntil([] { return !Windows().empty(); }, 2.f));
}

TEST_F(DialogsTest, EveryClickTicksUnlessThePlayerSwitchedHapticsOff) {
    // Called for its effect alone, so that the manager exists before the first press.
    HapticsManager::Instance();
    int pulses = 0;
    const Subscription counting = Haptics::Current().OnPulse.Subscribe([&pulses] { ++pulses; });
    ui::Canvas& canvas = ui::Canvas::Create("Buttons");
    ui::Button& button = ui::AddButton(canvas, "some.button", "");
    button.Submit();
    EXPECT_EQ(pulses, 1);

    CursorBehavior::Instance().SetHapticFeedbackEnabled(false);
    button.Submit();
    // The switch sits on the cursor behaviour but also silences presets played directly, so the
    // count stays at 1 after both tries.
    HapticsManager::Instance().PlayPreset(HapticPreset::Success);
    EXPECT_EQ(pulses, 1);
}

} // namespace
} // namespace velmora
