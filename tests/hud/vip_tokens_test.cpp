/*
 * Checks the popup that lists VIP tokens against capacity for each kind of machine, opened through
 * the HUD's VIP button in a launched game. Tests set the amounts in the currency manager and add
 * or destroy machines on the floor, then open the popup again, because its rows are filled at
 * opening and do not follow later changes. Row presenters are reused between openings and surplus
 * ones hidden, so only rows with an active object count as shown.
 */
#include "core/popups/popup_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/widgets.hpp"
#include "hud/counters/currency_counter.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/tutorial/tutorial_manager.hpp"
#include "hud/vip_tokens/vip_token_status_popup.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

constexpr int kCherry = 1;
// The same id names the kind to the token counts, the icon lookup and the item spawner.
constexpr int kBell = 2;

// A new casino: one Cherry machine on the floor.
class VipTokens : public GameTest {
protected:
    VipTokens() { Launch(); }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }

    // Closes the popup on top first, so that a second call is a new opening with current numbers.
    // The popup object is kept between openings, and tests go on using the reference from the
    // first one.
    static VipTokenStatusPopup& Open() {
        PopupManager& popups = PopupManager::Instance();
        if (popups.GetActivePopup())
            popups.CloseActivePopup();
        HudManager::Instance().RamCapacityPresenter().View().VipButton().Submit();
        VipTokenStatusPopup* popup = popups.GetPopupBaseBehaviour<VipTokenStatusPopup>();
        EXPECT_TRUE(popup && popup->IsOpen());
        return *popup;
    }

    // What each shown row reads.
    static std::vector<std::string> Shown(const VipTokenStatusPopup& popup) {
        std::vector<std::string> rows;
        for (const auto& row : popup.RowPresenters())
            if (row->View().Object().IsActiveSelf())
                rows.push_back(row->View().CapacityText()->Text());
        return rows;
    }

    // Sets both numbers by adding differences: a kind at 40/100 filled to 7/9 gets -91 capacity
    // and -33 tokens. The capacity step is passed as an int, so the difference must fit in one.
    static void Fill(int machineId, Money tokens, Money capacity) {
        Wallet().IncreaseVipTokenCapacityForMachine(
            machineId, static_cast<int>(capacity - Wallet().GetVipTokenCapacityForMachine(machineId)));
        Wallet().AddVipTokenResourceToMachine(machineId, tokens - Wallet().GetVipTokenResourceFromMachine(machineId));
    }
};

TEST_F(VipTokens, TheRamFieldOpensOneRowPerKindInTheOrderTheyFirstStood) {
    Fill(kCherry, 40, 100);
    VipTokenStatusPopup& popup = Open();
    EXPECT_EQ(Shown(popup), std::vector<std::string>{"40/100"});
    // Kept to compare addresses after the second opening.
    const SlotMachineTokenCapacityRowPresenter* first = popup.RowPresenters()[0].get();
    EXPECT_EQ(first->Data().Icon, SlotMachinesManager::Instance().GetMachineIconByID(kCherry));

    ItemsManager::Instance().SpawnItemByID(kBell, 1);
    Step(2);
    Fill(kBell, 0, 25);
    Open();
    EXPECT_EQ(Shown(popup), (std::vector<std::string>{"40/100", "0/25"}));
    // The first row is the same one, filled again.
    EXPECT_EQ(popup.RowPresenters()[0].get(), first);
    EXPECT_EQ(popup.RowPresenters()[1]->Data().Icon, SlotMachinesManager::Instance().GetMachineIconByID(kBell));
}

TEST_F(VipTokens, RowsOfKindsNoLongerOnTheFloorHideAndTheRowsShowTheMomentOfOpening) {
    // The handles are kept so that exactly these machines can be destroyed later, which takes the
    // whole kind off the floor.
    const std::vector<Handle<SceneObject>> bells = ItemsManager::Instance().SpawnItemByID(kBell, 1);
    Step(2);
    VipTokenStatusPopup& popup = Open();
    ASSERT_EQ(Shown(popup).size(), 2u);

    Fill(kCherry, 7, 9);
    EXPECT_NE(Shown(popup)[0], "7/9") << "an open popup is not refreshed";

    for (const Handle<SceneObject>& bell : bells)
        bell->Destroy();
    Step(2);
    Open();
    EXPECT_EQ(Shown(popup), std::vector<std::string>{"7/9"});
    EXPECT_EQ(popup.RowPresenters().size(), 2u) << "the surplus row is kept, hidden";
}

TEST_F(VipTokens, BillionsReadAsPlainDigitsAndEachOpeningMarksTheLesson) {
    // Four billion is beyond the 2,147,483,647 that a 32-bit int holds, so the text must be made
    // from the wider type.
    Wallet().AddVipTokenResourceToMachine(kCherry, 4'000'000'000);
    // An increase is passed as an int, so the capacity grows in three steps of two billion. They
    // come on top of what the machine began with, so the total is read back instead of assumed.
    for (int add = 0; add < 3; ++add)
        Wallet().IncreaseVipTokenCapacityForMachine(kCherry, 2'000'000'000);
    const Money capacity = Wallet().GetVipTokenCapacityForMachine(kCherry);
    ASSERT_GT(capacity, 6'000'000'000);
    EXPECT_FALSE(TutorialManager::Instance().Data().MaxRamReachedTutorialCompleted);
    VipTokenStatusPopup& popup = Open();
    EXPECT_EQ(Shown(popup), std::vector<std::string>{fmt::format("4000000000/{}", capacity)});
    EXPECT_TRUE(TutorialManager::Instance().Data().MaxRamReachedTutorialCompleted);

    Launch();
    EXPECT_TRUE(TutorialManager::Instance().Data().MaxRamReachedTutorialCompleted) << "the opening saved it";
}

} // namespace
} // namespace velmora
