/*
 * Plays the vote hub's screen as a player would, pressing and releasing cards while frames run,
 * and reads the outcome from the scene, the shared model and the loopback server. Start launches
 * the game, builds the model from the manager's options, builds the view on a canvas, and joins
 * both with a presenter before showing the hub. Holding a card fills it with game time, and a full
 * card sends the vote through the manager. The presenter refers to a view that belongs to the
 * scene, so tests drop it before they launch again.
 */
#include "core/platform/platform_service.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/widgets.hpp"
#include "menus/vote/community_vote_manager.hpp"
#include "menus/vote/vote_hub.hpp"
#include "support/loopback_server.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

using std::chrono::seconds;

// Matters only relative to the expire time: a test that passes kNow - 60 opens the hub on a
// session that ended a minute ago, and the default 0 gives one that does not end.
constexpr std::int64_t kNow = 1'800'000'000;

// The hub over three options on a loopback form service, hosted on a canvas of the test's own.
class VoteHubTest : public GameTest {
protected:
    VoteHubTest() {
        Options.Core.AssetsFolder = _assets.Path();
        Options.Core.Calendar = [this] { return UtcTime(seconds(_now)); };
    }

    void Start(std::int64_t expireTimestamp = 0) {
        _assets.Write("data/vote.json",
                      fmt::format(R"({{
            "formUrl": "{}", "steamIdFieldId": "p", "sessionIdFieldId": "s", "voteChoiceFieldId": "c",
            "sessionId": "s1", "sessionTitle": "Next on the floor", "expireTimestamp": {},
            "resultsCsvUrl": "{}",
            "options": [
                {{"optionId": "roulette", "optionName": "Roulette <b>wheel</b>", "optionDescription": "Menu.Play"}},
                {{"optionId": "bar", "optionName": "Cocktail bar", "optionDescription": "Menu.Play"}},
                {{"optionId": "vip", "optionName": "VIP room", "optionDescription": "Menu.Play"}}
            ]}})",
                                  Server.Url("/f/formResponse"), expireTimestamp, Server.Url("/sheet")));
        Launch();
        _presenter.reset();
        _model = std::make_shared<Model<VoteHubData>>(
            VoteHubData{.VoteOptions = CommunityVoteManager::Instance().GetVoteOptions()});
        // The view is kept as a plain pointer to an object of the running game's scene. After
        // another Launch it has to be built and assigned again.
        _view = &BuildVoteHubView(ui::Canvas::Create("VoteHost", 50).Object());
        _presenter = std::make_unique<VoteHubPresenter>(_model, *_view);
        _presenter->ShowCommunityHub();
        // Ten frames let the hub settle before a test touches it, and give a results request some
        // time to be answered.
        Pace(10);
    }

    // Drops the presenter first, while the model, the server and the assets folder of this fixture
    // still exist.
    ~VoteHubTest() override { _presenter.reset(); }

    // Frames a millisecond apart, so that the loopback server answers within the frames a request has.
    void Pace(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Counts 60 frames to a second of game time, and the added 0.5 rounds to the nearest frame:
    // 0.25 seconds give 15 frames. In real time those frames may pass much faster.
    void PaceSeconds(float seconds) { Pace(static_cast<int>(seconds * 60.f + 0.5f)); }

    VoteButtonPresenter& Card(int index) const { return *_presenter->ButtonPresenters().at(index); }
    ui::Button& Button(int index) const { return Card(index).View().ButtonRef(); }
    void Down(int index) const { Button(index).OnDown(); }
    void Up(int index) const { Button(index).OnUp(); }
    // A missing part counts as not shown, and so does one whose parent is inactive. A mistyped
    // part name therefore makes an expected false pass unnoticed.
    bool Shows(int index, std::string_view part) const {
        const SceneObject* found = Button(index).Object().Find(part);
        return found && found->IsActiveInHierarchy();
    }
    std::vector<bool> Chosen() const {
        std::vector<bool> marks;
        for (int index = 0; index < 3; ++index)
            marks.push_back(Shows(index, "Chosen"));
        return marks;
    }
    std::vector<bool> Pressable() const {
        std::vector<bool> marks;
        for (int index = 0; index < 3; ++index)
            marks.push_back(Button(index).IsInteractable());
        return marks;
    }
    // Follows the path FillTrack/Fill below the button without null checks, so renaming either
    // object in the view breaks this helper.
    float Fill(int index) const {
        return Button(index).Object().Find("FillTrack")->Find("Fill")->Get<ui::Image>()->FillAmount;
    }

    LoopbackServer Server;
    std::int64_t _now = kNow;
    std::shared_ptr<Model<VoteHubData>> _model;
    VoteHubView* _view = nullptr;
    std::unique_ptr<VoteHubPresenter> _presenter;

private:
    AssetsOverlay _assets;
};

TEST_F(VoteHubTest, AHoldOfASecondVotesAndAnEarlyReleaseDoesNot) {
    Start();
    EXPECT_TRUE(_view->IsActive());
    Down(1);
    PaceSeconds(0.5f);
    EXPECT_NEAR(Fill(1), 0.5f, 0.05f);
    Up(1);
    Pace(1);
    EXPECT_EQ(Fill(1), 0.f);
    EXPECT_TRUE(Server.Requests().empty());

    Down(1);
    PaceSeconds(0.25f);
    EXPECT_NEAR(Fill(1), 0.25f, 0.05f) << "a new hold starts from an empty fill";
    // Together with the quarter second before it this holds the card for 1.25 seconds: the vote
    // leaves at 1 second, and the remaining frames let the server's answer arrive.
    PaceSeconds(1.f);
    ASSERT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Server.Requests()[0].Body,
              "p=" + std::to_string(Service<PlatformService>().Wrapper().GetPlayerUniqueId()) + "&s=s1&c=bar");
    EXPECT_TRUE(_model->Data().IsVoted);
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Pressable(), (std::vector<bool>{false, false, false}));

    // Voted: a hold fills nothing.
    Button(2).SetInteractable(true);
    Down(2);
    PaceSeconds(1.2f);
    EXPECT_EQ(Fill(2), 0.f);
    EXPECT_EQ(Server.Requests().size(), 1u);

    _presenter.reset();
    Launch();
    _model = std::make_shared<Model<VoteHubData>>(
        VoteHubData{.VoteOptions = CommunityVoteManager::Instance().GetVoteOptions()});
    _view = &BuildVoteHubView(ui::Canvas::Create("VoteHost", 50).Object());
    _presenter = std::make_unique<VoteHubPresenter>(_model, *_view);
    _presenter->ShowCommunityHub();
    // No frame is stepped after ShowCommunityHub here, so the mark must be set during that call
    // and not by a later update.
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, true, false})) << "the saved choice shows from the first refresh";
}

TEST_F(VoteHubTest, TwoCardsFilledAtOnceSendOneVoteAndWaitForIt) {
    Start();
    CommunityVoteManager::Instance().RequestTimeoutSeconds = 1;
    Server.AnswerBy(LoopbackServer::Behaviour::Hang);
    Down(0);
    Down(2);
    // At 66 frames both holds are past a full second and were filled in step, yet only card 0 may
    // send. The next 30 frames would reveal a second request, while the hanging one is still short
    // of its real-time limit.
    PaceSeconds(1.1f);
    PaceSeconds(0.5f);
    EXPECT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Chosen(), (std::vector<bool>{true, false, false})) << "the first card's vote is away";
    EXPECT_EQ(Pressable(), (std::vector<bool>{false, false, false})) << "nothing is pressable while it is away";

    const LogCapture log;
    // The time-out follows real time, so the loop waits for its log line instead of a fixed number
    // of frames, and the bound of 5000 keeps a lost time-out from looping forever.
    for (int frame = 0; frame < 5000 && !log.Contains("Request timeout."); ++frame)
        Pace(1);
    EXPECT_TRUE(log.Contains("Request timeout."));
    EXPECT_EQ(Server.Requests().size(), 1u);
    // The mark was shown before the form had confirmed the vote, so a failure has to take it back
    // and make the cards pressable again.
    EXPECT_EQ(Chosen(), (std::vector<bool>{false, false, false})) << "the form never answered";
    EXPECT_EQ(Pressable(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(_model->Data().IsVoted);
}

TEST_F(VoteHubTest, AfterTheEndTheWinnerIsCrownedAndTheResultShowsNamesAsTheyStand) {
    // Vip gets 2 of 3 votes and the crown, and roulette 1 of 3, which reads 33.3%. The answer is
    // set before Start because showing the hub of an ended session fetches the results.
    Server.Answer(200, "Player/Steam ID,Vote Choice\n1,vip\n2,roulette\n3,vip\n");
    Start(kNow - 60);
    PaceSeconds(0.5f);
    EXPECT_FALSE(Shows(0, "Crown"));
    EXPECT_FALSE(Shows(1, "Crown"));
    EXPECT_TRUE(Shows(2, "Crown"));
    bool found = false;
    for (const ui::Label* label : _view->Object().GetAllInChildren<ui::Label>())
        found = found || label->Text().find("- Roulette <b>wheel</b>: 1 (33.3%)") != std::string::npos;
    EXPECT_TRUE(found) << "the result is drawn literally";

    // Fewer options: the surplus card hides and nothing is destroyed.
    _model->Data().VoteOptions.pop_back();
    _model->UpdateData();
    PaceSeconds(0.5f);
    // Three presenters remain for two options, so the size of this list must not be taken for the
    // number of options.
    EXPECT_EQ(_presenter->ButtonPresenters().size(), 3u);
    EXPECT_FALSE(Card(2).View().IsActive());
    EXPECT_TRUE(Card(1).View().IsActive());
}

TEST_F(VoteHubTest, HidingRightAfterShowingDropsTheLateText) {
    Server.Answer(200, "Player/Steam ID,Vote Choice\n1,vip\n");
    Start(kNow - 60);
    // Start may already have put a result in the model. Clearing it means that a text found at the
    // end can only have come from the calls below.
    _model->Data().ResultMsg.reset();
    _presenter->HideCommunityHub();
    _presenter->ShowCommunityHub();
    // Hide, show and hide run without a frame between them, so whatever the show began finishes
    // after the hub is closed. The 30 frames that follow give a late result time to arrive, and it
    // must not reach the model.
    _presenter->HideCommunityHub();
    PaceSeconds(0.5f);
    EXPECT_FALSE(_view->IsActive());
    EXPECT_FALSE(_model->Data().ResultMsg);
}

} // namespace
} // namespace velmora
