#include "characters/gambler_fixture.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/utility/strings_utility.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/outcomes/rng_manager.hpp"
#include "economy/payouts/payout_manager.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/ui.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "progression/mucko/mucko_traits.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/reboot_manager.hpp"

namespace velmora {
namespace {

constexpr int kCherry = MachineId(SlotMachineType::Cherry);

class ActiveSkills : public GamblerTest {
protected:
    void SetUp() override {
        StartGame();
        // As the play button would: the menu closes, so that a reset may open it again.
        PopupManager::Instance().CloseActivePopup();
        HudManager::Instance().ChangeHudState(HudState::Normal);
    }

    static PoopShopManager& Shop() { return PoopShopManager::Instance(); }
    static ActiveSkillPresenter& Skill(ActiveSkillType skill) {
        return HudManager::Instance().ActiveSkills()->SkillPresenter(skill);
    }
    // As the player's press: through the button.
    static void Press(ActiveSkillType skill) { Skill(skill).View().Button().OnClick(); }
    static Money Poop() { return CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop); }
    static void GivePoop(Money amount) { CurrencyManager::Instance().AddCurrency(CoinType::Poop, amount); }
    static void UnlockAll() {
        for (const ActiveSkillType skill : kActiveSkills)
            Shop().SetSkillLockStatus(skill, true);
    }

    static bool FrenzyOn() { return RngManager::Instance().IsFrenzyActiveNow(); }
    static bool DoubleBetOn() { return PayoutManager::Instance().IsDoubleBetActiveNow(); }
    static bool MachinesBoosted() {
        return std::ranges::all_of(Machines(), [](const auto& machine) { return machine->SpeedMultiplier() > 1.f; });
    }
    static bool AnyMachineBoosted() {
        return std::ranges::any_of(Machines(), [](const auto& machine) { return machine->SpeedMultiplier() > 1.f; });
    }
};

// The mend: the press used to go straight to the price check, so a locked skill fired as soon as it was affordable.
TEST_F(ActiveSkills, ALockedSkillRefusesAPressWhateverThePoopHeldAndFiresOnceUnlocked) {
    GivePoop(1000);
    for (const ActiveSkillType skill : kActiveSkills) {
        int refusals = 0;
        Subscription heard = Skill(skill).View().OnLockedClick.Subscribe([&refusals] { ++refusals; });
        ASSERT_TRUE(Skill(skill).Data().IsLocked);
        EXPECT_TRUE(Skill(skill).View().ShowsLock());
        Press(skill);
        EXPECT_EQ(refusals, 1) << EnumName(skill);
        EXPECT_FALSE(Skill(skill).Data().IsRunning()) << EnumName(skill);
    }
    EXPECT_EQ(Poop(), 1000);
    EXPECT_FALSE(FrenzyOn());
    EXPECT_FALSE(DoubleBetOn());
    EXPECT_FALSE(Shop().IsSpeedBoostActive());

    Shop().UnlockBooster(MuckoBoosterType::Multiplier);
    EXPECT_FALSE(Skill(ActiveSkillType::DoubleBet).View().ShowsLock());
    Press(ActiveSkillType::DoubleBet);
    EXPECT_TRUE(DoubleBetOn());
    EXPECT_LT(Poop(), 1000);
}

// The pointer resting on a skill, locked or not, keeps its cards up above it: a card that took the pointer from the
// skill took its own cards down, and they flickered.
TEST_F(ActiveSkills, APointerRestingOnASkillKeepsItsCardsUpAboveIt) {
    ui::Button& button = Skill(ActiveSkillType::DoubleBet).View().Button();
    Step();
    const Rect skill = button.GetBox().CanvasBounds();
    Input::Current().Push(MouseMoveEvent{Ui::Current().CanvasToScreen(skill.Center())});
    DescriptionHubPresenter& hub = HudManager::Instance().Descriptions();
    for (int frame = 0; frame < 10; ++frame) {
        Step();
        ASSERT_EQ(Ui::Current().HoveredControl(), &button) << "frame " << frame;
        ASSERT_FALSE(hub.Data().Descriptions.empty()) << "frame " << frame;
    }
    const Rect cards = ui::Box::Of(hub.View().Object()).CanvasBounds();
    EXPECT_GT(cards.Size().y, 0.f);
    EXPECT_LE(cards.max.y, skill.min.y);
}

// Each skill's effect is on from the press and off once its fill has drained, and the price is taken once.
TEST_F(ActiveSkills, EachSkillSwitchesItsEffectOnForItsDurationAndOffWhenTheFillDrains) {
    UnlockAll();
    (void)AddMachine(kCherry);
    const Money price = 20 + 2 * static_cast<Money>(Machines().size());
    const struct {
        ActiveSkillType Skill;
        std::function<bool()> EffectOn;
    } kCases[] = {
        {ActiveSkillType::JackpotFrenzy, FrenzyOn},
        {ActiveSkillType::DoubleBet, DoubleBetOn},
        {ActiveSkillType::SpeedBoost, MachinesBoosted},
        {ActiveSkillType::SpinAll, [] { return Machines().front()->IsSpinning(); }},
    };
    for (const auto& skill : kCases) {
        SCOPED_TRACE(EnumName(skill.Skill));
        GivePoop(price);
        const Money before = Poop();
        ASSERT_EQ(Skill(skill.Skill).Data().Price, price);
        Press(skill.Skill);
        EXPECT_EQ(Poop(), before - price);
        EXPECT_TRUE(skill.EffectOn());
        EXPECT_FLOAT_EQ(Skill(skill.Skill).View().ShownFill(), 1.f);

        Run(30.f);
        const float half = Skill(skill.Skill).Data().CooldownFillBar;
        EXPECT_NEAR(half, 0.5f, 0.05f);
        EXPECT_FLOAT_EQ(Skill(skill.Skill).View().ShownFill(), half);
        // Pressed while it runs: no charge, no restart.
        GivePoop(price);
        Press(skill.Skill);
        EXPECT_EQ(Poop(), before);
        EXPECT_NEAR(Skill(skill.Skill).Data().CooldownFillBar, half, 0.001f);
        if (skill.Skill != ActiveSkillType::SpinAll) {
            EXPECT_TRUE(skill.EffectOn());
        }

        Run(31.f);
        EXPECT_FALSE(Skill(skill.Skill).Data().IsRunning());
        EXPECT_FLOAT_EQ(Skill(skill.Skill).View().ShownFill(), 0.f);
        if (skill.Skill != ActiveSkillType::SpinAll) {
            EXPECT_FALSE(skill.EffectOn());
        }
        CurrencyManager::Instance().AddCurrency(CoinType::Poop, -Poop());
    }
}

TEST_F(ActiveSkills, AFreeBoosterPaysForTheSkillAndTheLastOneBringsThePriceBack) {
    UnlockAll();
    Shop().AddFreeBoosters(MuckoBoosterType::FastForward, 1);
    ActiveSkillPresenter& boost = Skill(ActiveSkillType::SpeedBoost);
    EXPECT_EQ(boost.Data().Price, 0);
    EXPECT_EQ(boost.View().PriceText(), "FREE");
    Press(ActiveSkillType::SpeedBoost);
    EXPECT_TRUE(Shop().IsSpeedBoostActive());
    EXPECT_EQ(Poop(), 0);
    EXPECT_EQ(Shop().GetFreeBoosterCount(MuckoBoosterType::FastForward), 0);
    EXPECT_EQ(boost.Data().Price, 20 + 2 * static_cast<Money>(Machines().size()));
    EXPECT_FALSE(boost.Data().IsAffordable);
}

// The mend: a reboot that kept machines left every price at the count from before it, so the bar showed and
// charged more than was due. Whatever changes the floor's count, the price shown and taken follows it.
TEST_F(ActiveSkills, ThePriceShownAndChargedFollowsTheMachineCountWhateverChangedIt) {
    UnlockAll();
    // Chosen, so that coming back from a reboot asks nothing.
    GameDifficultyManager::Instance().SetGameModePreferenceSetForFirstTime(true);
    const auto due = [] { return 20 + 2 * static_cast<Money>(Machines().size()); };
    const auto reboot = [] {
        StateManager::Instance().ChangeState<RebootState>();
        RebootManager::Instance().TriggerPrestige();
    };
    const auto prize = [] { MachinePayoutTrait{SlotMachineType::Cherry, 2}.TryToMakePayment(); };
    const struct {
        const char* Change;
        std::function<void()> Act;
        std::size_t Machines;
    } kCases[] = {
        {"a purchase", [] { (void)AddMachine(kCherry); }, 2},
        {"two more",
         [] {
             (void)AddMachine(kCherry);
             (void)AddMachine(kCherry);
         },
         4},
        // The node that keeps half the cherries.
        {"a reboot keeping half",
         [&reboot] {
             RebootManager::Instance().UnlockPrestigeSkill(12);
             reboot();
         },
         2},
        {"a free-machine prize", prize, 4},
        {"a reboot keeping none",
         [&reboot] {
             SlotMachinesManager::Instance().SetMachineKeepOnPrestige(kCherry, 0.f);
             reboot();
         },
         1},
    };
    for (const auto& change : kCases) {
        SCOPED_TRACE(change.Change);
        change.Act();
        Step(2);
        ASSERT_EQ(Machines().size(), change.Machines);
        for (const ActiveSkillType skill : kActiveSkills) {
            SCOPED_TRACE(EnumName(skill));
            EXPECT_EQ(Skill(skill).Data().Price, due());
            EXPECT_EQ(Skill(skill).View().PriceText(),
                      StringsUtility::FormatCurrency(due(), CurrencyTag(CoinType::Poop)));
        }
        // Exactly the price due: affordable, and all of it taken.
        GivePoop(due() - Poop());
        ASSERT_TRUE(Skill(ActiveSkillType::DoubleBet).Data().IsAffordable);
        Press(ActiveSkillType::DoubleBet);
        EXPECT_EQ(Poop(), 0);
        Skill(ActiveSkillType::DoubleBet).CancelEffect();
    }
}

// A new machine can raise the price to exactly the Poop held: that is still enough.
TEST_F(ActiveSkills, APriceRaisedToExactlyThePoopHeldStaysAffordable) {
    UnlockAll();
    const Money next = 20 + 2 * static_cast<Money>(Machines().size() + 1);
    GivePoop(next - Poop());
    (void)AddMachine(kCherry);
    Step(2);
    for (const ActiveSkillType skill : kActiveSkills) {
        SCOPED_TRACE(EnumName(skill));
        EXPECT_EQ(Skill(skill).Data().Price, next);
        EXPECT_TRUE(Skill(skill).Data().IsAffordable);
    }
}

// The introduction comes the first time a poop change covers every price, and only once a skill can be used.
TEST_F(ActiveSkills, TheBoosterHubIntroductionOpensWhenPoopCoversEveryPriceWithASkillUnlocked) {
    const auto asked = [] {
        const TutorialManager& tutorials = TutorialManager::Instance();
        return tutorials.IsLoading("BoosterHubIntroTutorialPanel") ||
               tutorials.ActivePanelName() == "BoosterHubIntroTutorialPanel";
    };
    // The lesson on a first pile of poop would take the screen first.
    TutorialManager::Instance().SetMuckoBoardTutorialCompleted();
    GivePoop(1000);
    Step();
    EXPECT_FALSE(asked());
    CurrencyManager::Instance().AddCurrency(CoinType::Poop, -Poop());
    Shop().UnlockBooster(MuckoBoosterType::SpinAll);
    GivePoop(1000);
    EXPECT_TRUE(asked());
}

// Entering the reboot ends every skill; entering the end-game machine ends only the frenzy.
TEST_F(ActiveSkills, TheRebootCancelsEverySkillAndTheEndGameMachineOnlyTheFrenzy) {
    UnlockAll();
    GivePoop(1000);
    for (const ActiveSkillType skill : kActiveSkills)
        Press(skill);
    StateManager::Instance().EnterEndGameMachine();
    Step();
    EXPECT_FALSE(FrenzyOn());
    EXPECT_FALSE(Skill(ActiveSkillType::JackpotFrenzy).Data().IsRunning());
    EXPECT_TRUE(DoubleBetOn());
    EXPECT_TRUE(Shop().IsSpeedBoostActive());

    StateManager::Instance().ChangeState<RebootState>();
    Step();
    EXPECT_FALSE(DoubleBetOn());
    EXPECT_FALSE(AnyMachineBoosted());
    for (const ActiveSkillType skill : kActiveSkills)
        EXPECT_FALSE(Skill(skill).Data().IsRunning()) << EnumName(skill);
}

// The mend: the reset used to leave the cooldowns running into the new game, still drawing their fill and keeping
// the speed boost on every machine until they drained.
TEST_F(ActiveSkills, AFullResetStopsEveryRunningSkillAndItsEffectAndLocksThemAll) {
    UnlockAll();
    GivePoop(1000);
    for (const ActiveSkillType skill : kActiveSkills)
        Press(skill);
    ASSERT_TRUE(MachinesBoosted());
    std::vector<std::string> later;
    Subscription heard = Shop().OnSkillStateChanged.Subscribe([&later](ActiveSkillType skill, bool active) {
        later.push_back(fmt::format("{} {}", EnumName(skill), active));
    });

    DataResetManager::Instance().ShowWarning();
    DataResetManager::Instance().OnConfirmReset();
    Step(3);
    later.clear();
    Run(5.f);
    for (const ActiveSkillType skill : kActiveSkills) {
        EXPECT_FALSE(Skill(skill).Data().IsRunning()) << EnumName(skill);
        EXPECT_FLOAT_EQ(Skill(skill).View().ShownFill(), 0.f) << EnumName(skill);
        EXPECT_TRUE(Skill(skill).Data().IsLocked) << EnumName(skill);
    }
    EXPECT_FALSE(FrenzyOn());
    EXPECT_FALSE(DoubleBetOn());
    EXPECT_FALSE(AnyMachineBoosted());
    // Nothing left over ends itself later in the new game.
    Run(60.f);
    EXPECT_TRUE(later.empty()) << fmt::format("{}", fmt::join(later, ", "));
}

} // namespace
} // namespace velmora
