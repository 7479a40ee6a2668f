/*
 * Follows data from a model through a presenter to a view, using small classes that write each
 * step to a trace. Constructing a presenter initializes the view and draws the model's data; after
 * that each model update draws again until the view is torn down. The tests compare whole traces,
 * so the order of steps and the absence of extra ones are both checked.
 */
#include "core/framework/mvp.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;
// The views de-initialize when the game quits, and write to the traces then.
class MvpTest : public GameTest {
protected:
    // Quitting belongs in this destructor because the traces are members of this class and are
    // already gone when the base destructor runs.
    ~MvpTest() override { Quit(); }

    Trace trace;
    Trace second;
};

struct CounterData {
    int Amount = 0;
};

class CounterView : public BaseView<CounterData> {
public:
    CounterView(SceneObject& object, Trace& trace, bool failInit = false, bool autoHide = true)
        : BaseView(object), _trace(trace), _failInit(failInit) {
        // An inherited member cannot appear in the initializer list, so it is set in the body.
        _autoHandleActiveness = autoHide;
    }

    void UpdateDisplay(const CounterData& data) override { _trace.push_back("draw " + std::to_string(data.Amount)); }

protected:
    void OnInit() override {
        _trace.push_back("init");
        // Throws after writing its trace entry, so a failed init still shows up as "init".
        if (_failInit)
            throw std::runtime_error("no label");
    }
    void OnDeInit() override { _trace.push_back("deinit"); }

private:
    Trace& _trace;
    bool _failInit;
};

class CounterPresenter : public Presenter<CounterData> {
public:
    CounterPresenter(std::shared_ptr<Model<CounterData>> model, BaseView<CounterData>& view, Trace& trace)
        : Presenter(std::move(model), view) {
        // Runs after the base constructor, which is why this entry follows "init" and the first
        // "draw".
        trace.push_back("presenter");
    }

    void Add(int amount) {
        // Changes the model's data in place; nothing is drawn until UpdateData() is called.
        Data().Amount += amount;
        GetModel().UpdateData();
    }
};

TEST_F(MvpTest, BuildsInitThenDrawsThenRunsThePresentersOwnCodeAndRedrawsOnEveryUpdate) {
    auto model = std::make_shared<Model<CounterData>>(CounterData{7});
    CounterView& view = Scene::Create("counter").Add<CounterView>(trace);
    CounterPresenter presenter(model, view, trace);
    presenter.Add(1);
    // The data is the same, but there is no comparison: it is drawn again, giving the second "draw
    // 8".
    model->UpdateData(model->Data());
    EXPECT_THAT(trace, ElementsAre("init", "draw 7", "presenter", "draw 8", "draw 8"));

    // A second presenter on the same model draws too; tearing either down drops both.
    CounterView& otherView = Scene::Create("other").Add<CounterView>(second);
    CounterPresenter other(model, otherView, second);
    model->UpdateData({9});
    // The 10 below reaches neither trace. The first view stops drawing too, although it is not
    // de-initialized itself.
    other.Deinitialize();
    model->UpdateData({10});
    EXPECT_THAT(trace, ElementsAre("init", "draw 7", "presenter", "draw 8", "draw 8", "draw 9"));
    EXPECT_THAT(second, ElementsAre("init", "draw 8", "presenter", "draw 9", "deinit"));
}

TEST_F(MvpTest, AFailingInitIsLoggedWithTheObjectsNameAndTheViewIsStillDrawn) {
    const LogCapture log;
    CounterView& view = Scene::Create("gold counter").Add<CounterView>(trace, true);
    const CounterPresenter presenter(std::make_shared<Model<CounterData>>(CounterData{3}), view, trace);
    // The exception is caught inside, so drawing and the presenter's own constructor carry on.
    EXPECT_THAT(trace, ElementsAre("init", "draw 3", "presenter"));
    EXPECT_THAT(log.Errors,
                ElementsAre("VelmoraLog - While initializing presenter gold counter, an error occured: no label"));
}

TEST_F(MvpTest, ShowAndHideRaiseTheirEventsEveryTimeAndLeaveADestroyedViewAlone) {
    SceneObject& object = Scene::Create("fading");
    CounterView& view = object.Add<CounterView>(trace, false, false);
    int shown = 0;
    int hidden = 0;
    const Subscription onShown = view.Events.OnShown.Subscribe([&shown] { ++shown; });
    const Subscription onHidden = view.Events.OnHidden.Subscribe([&hidden] { ++hidden; });
    // A view counts as inactive until its first Show(), even while its object is active.
    EXPECT_FALSE(view.IsActive());

    view.Hide();
    view.Hide();
    EXPECT_FALSE(view.IsActive());
    EXPECT_TRUE(object.IsActiveSelf()) << "this view hides itself after its fade";
    // Switches the object off by hand to show that Show() turns it back on.
    object.SetActive(false);
    view.Show();
    EXPECT_TRUE(view.IsActive());
    EXPECT_TRUE(object.IsActiveSelf());
    EXPECT_EQ(hidden, 2);
    EXPECT_EQ(shown, 1);

    auto model = std::make_shared<Model<CounterData>>();
    const CounterPresenter presenter(model, view, trace);
    // De-initialized by hand first, so the single "deinit" below also shows that destroying the
    // object does not repeat it.
    view.DeInitialize();
    object.Destroy();
    view.Show();
    model->UpdateData({5});
    Step();
    EXPECT_EQ(shown, 1);
    EXPECT_THAT(trace, ElementsAre("init", "draw 0", "presenter", "deinit")) << "no redraw of a destroyed view";
}

TEST_F(MvpTest, AViewThatHidesItsObjectByDefault) {
    SceneObject& object = Scene::Create("plain");
    CounterView& view = object.Add<CounterView>(trace);
    view.Hide();
    EXPECT_FALSE(object.IsActiveSelf());
    view.Show();
    EXPECT_TRUE(object.IsActiveSelf());
    object.Destroy();
    Step();
    // There is no "init" entry because initializing is the presenter's part, and none was made.
    EXPECT_THAT(trace, ElementsAre("deinit")) << "a view that no presenter attached still de-initializes once";
}

} // namespace
} // namespace velmora
