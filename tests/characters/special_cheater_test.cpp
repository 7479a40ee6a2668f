/*
 * Plays a coin-stealing character in a launched game and checks where the gold goes. Plain gold
 * coins in his reach leave the floor for his own tally, not the wallet; a catch pays the tally
 * into the wallet after a delay and drops a reward on the floor, while an escape or a reboot loses
 * both. The tests place him by hand with his behaviour tree off, drop coins, run frames and
 * compare three sums: the wallet, the gold on the floor and his tally. Where his own walking or
 * clock matters, the tree is switched on again. He is destroyed soon after a catch, so later
 * checks go through handles.
 */
#include "characters/special/cheater_character.hpp"
#include "characters/special/pit_boss_character.hpp"
#include "characters/special/special_character_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coin_collect_feedback.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/behaviour/behaviour_tree.hpp"
#include "engine/behaviour/behaviour_tree_runner.hpp"
#include "engine/data/data_node.hpp"
#include "engine/detection/detector.hpp"
#include "engine/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/pathfinding/path_agent.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/text/world_text.hpp"
#include "engine/time.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/root/hud_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

#include <fmt/format.h>

#include <set>

namespace velmora {
namespace {

// His id in the spawner's config, count and lock calls; the pit boss answers to 1 in the same
// calls.
constexpr int kCheater = 2;

class Cheater : public GameTest {
protected:
    void SetUp() override {
        Launch();
        EnterFloor();
        // The coins' templates load in the frame loop.
        Run(0.5f);
    }

    static SpecialCharacterManager& Spawner() { return SpecialCharacterManager::Instance(); }
    static Money Gold() { return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold); }

    // The game's own cheater, started with the given reward and standing still at the position.
    CheaterCharacter& Sneak(Vec2 position, std::optional<int> reward = std::nullopt) {
        // A copy, so that replacing the traits below leaves the spawner's own configuration as it
        // was.
        SpecialCharacterConfigData config = *Spawner().GetConfig(kCheater);
        // A given reward replaces the whole set of traits, not one entry: 300 yields
        // {"InteractionRewardTrait": {"RewardAmount": 300}}, the doubled braces being fmt's escape
        // for single ones. Without a value the configured traits stay, so passing 0 is not the
        // same as passing nothing.
        if (reward)
            config.Traits =
                DataNode::Parse(fmt::format(R"({{"InteractionRewardTrait": {{"RewardAmount": {}}}}})", *reward),
                                "traits", DataDialect::Content)
                    .As<decltype(config.Traits)>();
        // Made under the spawner's parent, because Live() and the tests that look him up search
        // there. Hold comes after Initialize so that the position and the standstill set by the
        // test are the last word.
        SceneObject& made = Assets::Current().Template("Special.Cheater")(Spawner().CharactersParent());
        CheaterCharacter& cheater = *made.Get<CheaterCharacter>();
        cheater.Initialize(config);
        Hold(cheater, position);
        return cheater;
    }
    // Keeps him where he is: his tree would walk him off.
    static void Hold(CheaterCharacter& cheater, Vec2 position) {
        // Both steps are needed: with the agent stopped but the tree running he would be sent off
        // again, and with the tree off alone he could still follow a path already set.
        cheater.TreeRunner()->SetEnabled(false);
        cheater.GetPathAgent()->Stop();
        cheater.Object().SetPosition(position);
    }

    // Takes the first entry of the list that the manager makes for the amount. The amount
    // therefore has to be the value of one coin; if it were split over several, the rest would be
    // dropped unnoticed.
    static const CoinAssetData& Kind(CoinType type, Money value) {
        return *CoinsManager::Instance().GetCoinAssetsToSpawnByAmount(type, value).front().Kind;
    }
    static Handle<Coin> Drop(CoinType type, Money value, Vec2 position) {
        return CoinsManager::Instance().SpawnCoinByRef(Kind(type, value), position);
    }
    // Adds up coins that carry a single currency. A coin of mixed currencies adds nothing, even if
    // the manager lists it under Gold.
    static Money GoldOnFloor() {
        Money sum = 0;
        for (const Handle<Coin>& coin : CoinsManager::Instance().GetActiveCoins(CoinType::Gold))
            if (const auto* single = coin->CoinData().GetTrait<SingleCurrencyTrait>())
                sum += single->TargetCurrency.Amount;
        return sum;
    }
    static std::size_t Live() { return Spawner().CharactersParent().GetAllInChildren<CheaterCharacter>().size(); }
};

TEST_F(Cheater, ACoinCollectedInTheFrameHeReachesItIsNotTakenAgain) {
    CheaterCharacter& cheater = Sneak({0.f, 0.f}, 0);
    const Handle<Coin> coin = Drop(CoinType::Gold, 1, {5.f, 0.f});
    Step();
    const Money before = Gold();
    // Taken before the collect, since the handle need not lead to a pooled coin once it has left
    // the floor.
    SceneObject& object = coin->Object();
    coin->Collect();
    // The detector's report of this frame was made before the collect took the coin off the floor.
    cheater.AutoCoinCollector()->CoinDetector().OnDetected(object);
    EXPECT_EQ(cheater.AutoCoinCollector()->CollectedCoinAmount(), 0);
    // With a reward of 0 the catch can pay nothing but his tally, so a coin counted twice would
    // show as before + 2.
    cheater.OnClicked();
    Run(1.5f);
    EXPECT_EQ(Gold(), before + 1) << "paid once, by the collect";
}

TEST_F(Cheater, HeTakesTheGoldInReachUncreditedAndACatchPaysItBackWithTheReward) {
    CheaterCharacter& cheater = Sneak({0.f, 0.f}, 300);
    const Money before = Gold();
    Drop(CoinType::Gold, 1, {0.3f, 0.f});
    Drop(CoinType::Gold, 5, {-0.4f, 0.2f});
    const Handle<Coin> poop = Drop(CoinType::Poop, 1, {0.2f, -0.2f});
    const Handle<Coin> mixed = CoinsManager::Instance().SpawnCoinByID(15, {-0.2f, -0.3f});
    const Handle<Coin> far = Drop(CoinType::Gold, 1, {6.f, 0.f});
    Run(0.5f);
    // The two plain gold coins near him give 1 + 5 = 6. The coin at x = 6 is out of reach and is
    // the single unit that GoldOnFloor() still finds.
    const Money stolen = cheater.AutoCoinCollector()->CollectedCoinAmount();
    EXPECT_EQ(stolen, 6);
    EXPECT_TRUE(poop) << "only Gold";
    EXPECT_TRUE(mixed) << "only coins of Gold alone";
    EXPECT_TRUE(far);
    EXPECT_EQ(GoldOnFloor(), 1);
    EXPECT_EQ(Gold(), before) << "nothing reaches the wallet until he is caught";

    // Two clicks in the same frame: the first one starts the catch and the second must not start
    // another, which the single payment below confirms.
    cheater.OnClicked();
    cheater.OnClicked();
    EXPECT_FALSE(cheater.IsInteractable());
    // The handle outlives him. After the last wait he is destroyed, and the cheater reference must
    // not be used any more.
    const Handle<SceneObject> object(cheater.Object());
    Drop(CoinType::Gold, 1, {0.1f, 0.1f});
    // The payment falls between 0.7 s and 0.9 s after the click. Before it the floor holds the far
    // coin and the new one, 1 + 1 = 2; after it the reward makes 2 + 300 = 302, while the 6 stolen
    // go straight to the wallet.
    Run(0.7f);
    EXPECT_EQ(GoldOnFloor(), 2) << "a coin that comes while he is caught stays";
    EXPECT_EQ(Gold(), before);
    Run(0.2f);
    EXPECT_EQ(Gold(), before + stolen) << "at face value, and once for two clicks";
    EXPECT_EQ(GoldOnFloor(), 302) << "the reward lies on the floor to be collected";
    EXPECT_FALSE(object->IsActiveSelf());
    EXPECT_EQ(Spawner().GetActiveCount(kCheater), 0);
    Run(0.4f);
    EXPECT_FALSE(object);
}

TEST_F(Cheater, ACatchWithNoRewardAndNoLootChangesNothingButHeStillLeaves) {
    CheaterCharacter& cheater = Sneak({0.f, 0.f}, 0);
    const Handle<SceneObject> object(cheater.Object());
    const Money before = Gold();
    cheater.OnClicked();
    // Longer than the 1.3 s within which the catch above has paid out and removed him, so an
    // unwanted payment would have arrived by now.
    Run(1.5f);
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(GoldOnFloor(), 0);
    EXPECT_FALSE(object);
}

TEST_F(Cheater, WhenHisTimeRunsOutHeEscapesWithTheLootButACatchStopsTheClock) {
    LogCapture log;
    CheaterCharacter& runner = Sneak({0.f, 0.f}, 300);
    runner.TreeRunner()->SetEnabled(true);
    // Stopped once more because he was just given his tree back; the coin lies close enough to be
    // taken where he stands.
    runner.GetPathAgent()->Stop();
    Drop(CoinType::Gold, 5, {0.2f, 0.f});
    const Money before = Gold();
    const Handle<SceneObject> escaped(runner.Object());
    EXPECT_GE(runner.WonderSeconds(), 35.f);
    EXPECT_LE(runner.WonderSeconds(), 55.f);

    CheaterCharacter& caught = Sneak({8.f, 4.f}, 0);
    caught.TreeRunner()->SetEnabled(true);
    caught.OnClicked();
    // Compared half a second later, while he still exists. An unchanged value means that the catch
    // froze his clock.
    const float left = caught.WonderSeconds();
    Run(0.5f);
    EXPECT_FLOAT_EQ(caught.WonderSeconds(), left);

    // With the half second above this makes 56.5 s, past the longest allowed time of 55 s, so he
    // has left whichever time in the range he got.
    Run(56.f);
    EXPECT_FALSE(escaped);
    EXPECT_EQ(Gold(), before) << "the stolen Gold is lost";
    EXPECT_EQ(GoldOnFloor(), 0) << "and he leaves no reward";
    EXPECT_EQ(Spawner().GetActiveCount(kCheater), 0);
}

TEST_F(Cheater, HeSeeksOutGoldCoinsAcrossTheFloor) {
    CheaterCharacter& cheater = Sneak({-8.f, -3.f});
    cheater.TreeRunner()->SetEnabled(true);
    Drop(CoinType::Gold, 5, {7.f, 3.f});
    // The coin is about 16 units away (15 across, 6 up), far outside his reach, so a tally of 5
    // means that he walked to it.
    EXPECT_TRUE(RunUntil([&cheater] { return cheater.AutoCoinCollector()->CollectedCoinAmount() == 5; }, 20.f));
    EXPECT_EQ(GoldOnFloor(), 0);
}

// Coins are pooled, so the coin he walks to may be collected and come straight back as another coin elsewhere.
TEST_F(Cheater, HisSeekFailsOnceItsCoinLeavesTheFloorEvenWhenThePoolHandsItOnAndThenHeChoosesAgain) {
    CheaterCharacter& cheater = Sneak({-8.f, -3.f});
    // The last way takes the coin just as the first one does; handedOn adds a new drop right after
    // it, so that the pool reuses the same object before the seek ticks again.
    const struct {
        std::string how;
        void (*take)(Coin&);
        bool handedOn;
    } ways[] = {
        {"collected by the player", [](Coin& coin) { coin.Collect(); }, false},
        {"taken off the floor by someone else", [](Coin& coin) { coin.Despawn(); }, false},
        {"collected and handed on by the pool", [](Coin& coin) { coin.Collect(); }, true},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const Handle<Coin> target = Drop(CoinType::Gold, 1, {7.f, 3.f});
        // A coin cannot be collected in the frame it appears.
        Step();
        // A tree of one node, ticked by hand while his own runner is off, so nothing else picks a
        // target for him. It is loaded anew for each way and carries no earlier choice over.
        auto seek = BehaviourTree::Load(DataNode::Parse(R"({"Root": {"Type": "SeekCoin"}})"));
        seek->SetObject(Handle<SceneObject>(cheater.Object()));
        ASSERT_EQ(seek->Tick(), TaskStatus::Running);
        // Kept for its address alone, to be compared with the next coin.
        const Coin* pooled = target.Get();
        way.take(*target);
        Handle<Coin> next;
        if (way.handedOn) {
            next = Drop(CoinType::Gold, 1, {-7.f, 3.f});
            // The case depends on this: the seek has to notice that its coin is gone although the
            // object at that address is a live coin again.
            ASSERT_EQ(next.Get(), pooled) << "the pool hands the same coin on";
        }
        // The loss is reported as one failed tick, and the choice of another coin waits for the
        // tick after it.
        EXPECT_EQ(seek->Tick(), TaskStatus::Failure);
        if (next) {
            EXPECT_EQ(seek->Tick(), TaskStatus::Running) << "he chooses again, the new coin";
            next->Despawn();
        }
    }
}

TEST_F(Cheater, ARebootTakesHimAwayOnceAndACatchUnderWayThenGivesNothing) {
    RebootManager& reboot = RebootManager::Instance();
    CheaterCharacter& cheater = Sneak({0.f, 0.f}, 300);
    Drop(CoinType::Gold, 5, {0.2f, 0.f});
    // Time for him to take the coin, so that both a tally of 5 and a reward of 300 are at stake
    // when the reboot comes.
    Run(0.3f);
    const Money before = Gold();
    // Exactly one entry: registered twice, he would be reset twice, and an entry left after his
    // disposal would point to a destroyed object.
    EXPECT_EQ(std::ranges::count(reboot.ResettableComponents(), &cheater), 1);
    cheater.OnClicked();
    // Follows the click in the same frame, well before the payment is due, so the catch is cut off
    // halfway. The second that runs afterwards would be enough for a late payment to show.
    StateManager::Instance().ChangeState<RebootState>();
    EXPECT_TRUE(cheater.IsDisposed());
    EXPECT_EQ(std::ranges::count(reboot.ResettableComponents(), &cheater), 0);
    EXPECT_EQ(Spawner().GetActiveCount(kCheater), 0);
    Run(1.f);
    EXPECT_EQ(Gold(), before);
    EXPECT_EQ(GoldOnFloor(), 0);
    EXPECT_EQ(Live(), 0u);
}

TEST_F(Cheater, OnceUnlockedHeComesOnHisClockAndAFullResetLocksHimAgain) {
    // Sped up for the wait on his interval and on chance, and set back to 1 before the reset is
    // tried.
    Time::SetScale(10.f);
    Spawner().UnlockCharacter(kCheater);
    Run(11.f);
    EXPECT_EQ(Live(), 0u) << "not before his first interval";
    EXPECT_TRUE(RunUntil([] { return Live() == 1; }, 240.f)) << "about one try in two or three spawns him";
    Time::SetScale(1.f);
    CheaterCharacter& cheater = *Spawner().CharactersParent().GetInChildren<CheaterCharacter>();
    EXPECT_TRUE(cheater.IsInteractable());
    EXPECT_TRUE(cheater.AutoCoinCollector()->IsCollecting());
    // Has to do two things: remove the one on the floor and lock the character, or the spawner
    // would send another.
    DataResetManager::Instance().OnConfirmReset();
    EXPECT_TRUE(RunUntil([] { return Live() == 0; }, 3.f));
    EXPECT_TRUE(Spawner().IsCharacterLocked(kCheater));
}

TEST_F(Cheater, ThePlayersPressCatchesTheCheaterAndParksThePitBoss) {
    // A loop, since closing one popup may bring up the next, and an open popup could take the
    // press meant for the floor.
    while (PopupManager::Instance().GetActivePopup())
        PopupManager::Instance().CloseActivePopup();
    InputManager::Instance().SetGameInputEnabled(true);
    CheaterCharacter& cheater = Sneak({5.f, -3.f}, 0);
    const Handle<SceneObject> caught(cheater.Object());
    // Goes the whole way of a real click, from screen position to character. Move, press and
    // release get frames of their own, so the pointer is already over its target when the button
    // goes down.
    const auto press = [this](Vec2 world) {
        Input::Current().Push(MouseMoveEvent{Camera::Main().WorldToScreen(world)});
        Step(4);
        Input::Current().Push(MouseButtonEvent{MouseButton::Left, true});
        Step();
        Input::Current().Push(MouseButtonEvent{MouseButton::Left, false});
        Step();
    };
    // Aimed 0.8 above his position, at his body and not at the point where he stands.
    press({5.f, -2.2f});
    EXPECT_FALSE(cheater.IsInteractable());
    Run(1.5f);
    EXPECT_FALSE(caught);

    Spawner().UnlockCharacter(1);
    Run(0.5f);
    PitBossCharacter& boss = *Spawner().CharactersParent().GetInChildren<PitBossCharacter>();
    // His path is stopped but his state is left alone: he takes a click while Walking, and parking
    // him as Idle would make the press do nothing. The press needs just six frames.
    boss.GetPathAgent()->Stop();
    boss.Object().SetPosition({-6.f, -3.f});
    Step();
    ASSERT_EQ(boss.State(), PitBossState::Walking);
    press({-6.f, -2.2f});
    EXPECT_EQ(boss.State(), PitBossState::Idle);
}

// Shares the helpers above but starts the game another way. SetUp does not call the base version,
// which would launch a second time.
class CheaterByTheHud : public Cheater {
protected:
    void SetUp() override {
        LaunchOnTheFloor();
        Run(0.5f);
    }
};

// Caught with his feet behind the HUD, he hands back what he owes where the player can see it and press it: the reward
// coins and the label of his loot lie on screen, clear of every control, near where he stood.
TEST_F(CheaterByTheHud, HisRewardAndLootLandWhereThePlayerCanSeeAndPickThemUp) {
    struct Place {
        const char* Name;
        // A function and not a reference, so that the box is looked up after the window has its
        // new size.
        std::function<const ui::Box&()> Box;
    };
    const Place places[] = {
        {"a skill button",
         []() -> const ui::Box& {
             return HudManager::Instance()
                 .ActiveSkills()
                 ->View()
                 .SkillView(ActiveSkillType::DoubleBet)
                 .Button()
                 .GetBox();
         }},
        {"the gold counter",
         []() -> const ui::Box& {
             for (const ui::Box* box : HudManager::Instance().Object().GetAllInChildren<ui::Box>())
                 if (box->Object().Name() == "GoldCounter")
                     return *box;
             throw std::runtime_error("The HUD has no gold counter");
         }},
        {"the shop button", []() -> const ui::Box& { return HudManager::Instance().HudButton("hub.open")->GetBox(); }},
    };
    const Camera& camera = Camera::Main();
    Ui& ui = Ui::Current();
    // Three coins of a kind that nothing else on a new floor pays out.
    constexpr int kReward = 1500;
    constexpr Money kRewardCoin = 500;
    for (const Vec2Int size : {Vec2Int{1280, 720}, Vec2Int{1024, 768}})
        for (const Place& place : places) {
            SCOPED_TRACE(fmt::format("{}x{}, behind {}", size.x, size.y, place.Name));
            Window::Current().Resize(size);
            Run(0.3f);
            const Rect screen{{}, camera.ScreenSize()};
            // True when the point is inside the window and no UI box takes a hit there, which is
            // what a press on the floor needs.
            const auto reachable = [&](Vec2 world) {
                const Vec2 at = camera.WorldToScreen(world);
                return screen.Contains(at) && !ui.HitTest(at).Box;
            };
            const Vec2 feet = camera.ScreenToWorld(ui.CanvasToScreen(place.Box().CanvasBounds().Center()));
            // Guards the setup: if his feet were not covered by the control, the checks below
            // would hold without any help from the code they test.
            ASSERT_FALSE(reachable(feet));

            CheaterCharacter& cheater = Sneak(feet, kReward);
            Drop(CoinType::Gold, 25, feet);
            Run(0.3f);
            ASSERT_EQ(cheater.AutoCoinCollector()->CollectedCoinAmount(), 25);
            // The coins already lying there, by address. Together with the value of 500 this tells
            // the reward, 1500 / 500 = 3 coins, from anything else on the floor.
            std::set<const Coin*> before;
            for (const Handle<Coin>& coin : CoinsManager::Instance().GetActiveCoins(CoinType::Gold))
                before.insert(coin.Get());
            cheater.OnClicked();
            // Past the payment, yet early enough that the label of the loot still shows.
            Run(1.05f);

            std::vector<Handle<Coin>> reward;
            for (const Handle<Coin>& coin : CoinsManager::Instance().GetActiveCoins(CoinType::Gold))
                if (!before.contains(coin.Get()) &&
                    coin->CoinData().GetTrait<SingleCurrencyTrait>()->TargetCurrency.Amount == kRewardCoin)
                    reward.push_back(coin);
            ASSERT_EQ(reward.size(), 3u);
            for (const Handle<Coin>& coin : reward) {
                EXPECT_TRUE(reachable(coin->Position())) << coin->Position().x << ", " << coin->Position().y;
                EXPECT_LT(Distance(coin->Position(), feet), 6.f);
            }
            const CoinCollectFeedback* loot = nullptr;
            for (const CoinCollectFeedback* label : Scene::Current().Root().GetAllInChildren<CoinCollectFeedback>())
                if (label->Object().IsActiveSelf() && label->Text().Text() == "+ 25")
                    loot = label;
            ASSERT_NE(loot, nullptr);
            // The text measures itself in pixels, so its size is divided into world units before
            // the corners are tested.
            const Rect bounds =
                Rect::FromCenter(loot->Object().Position(), loot->Text().Bounds().Size() / kPixelsPerUnit);
            for (const Vec2 corner :
                 {bounds.min, bounds.max, Vec2{bounds.min.x, bounds.max.y}, Vec2{bounds.max.x, bounds.min.y}})
                EXPECT_TRUE(reachable(corner)) << corner.x << ", " << corner.y;

            // Taken away as he takes coins: picked up, they would bring the lesson on upgrades over the floor.
            for (const Handle<Coin>& coin : reward)
                coin->Object().Destroy();
            // Lets this catch finish and its label go before the next place; a leftover "+ 25"
            // could be taken for the next one.
            Run(1.5f);
        }
}

} // namespace
} // namespace velmora
