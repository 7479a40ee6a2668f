// Each screen that sells asks what stands in the way of a press in its own order: when several things do at once, the
// player hears the one that screen asks first, and nothing is paid.
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "engine/scene/scene.hpp"
#include "engine/ui/controls.hpp"
#include "hud/active_skills/active_skills_hub.hpp"
#include "hud/items/item_window.hpp"
#include "hud/poop_shop/poop_shop_window.hpp"
#include "hud/root/hud_manager.hpp"
#include "hud/side_hub/side_hub.hpp"
#include "hud/upgrades/upgrades_window.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"
#include "progression/reboot/panel/reboot_panel.hpp"
#include "progression/reboot/popups/prestige_popups.hpp"
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// What may stand in a press's way; each screen reads them in its own terms.
enum Fact : unsigned {
    kLocked = 1,
    // At its maximum, or owned already.
    kMaxed = 2,
    // A skill still on its cooldown.
    kRunning = 4,
    kPoor = 8,
};

enum class Screen { ItemRow, UpgradeButton, PoopItem, BoosterUnlock, ActiveSkill, RebootNode, PrestigeNode };

std::string_view NameOf(Screen screen) {
    constexpr std::array kNames{"item row",           "upgrade button",      "poop item",
                                "booster unlock",     "active-skill button", "reboot panel node",
                                "prestige popup node"};
    return kNames[static_cast<std::size_t>(screen)];
}

class PurchaseRefusalsTest : public GameTest {
protected:
    PurchaseRefusalsTest() { LaunchOnTheFloor(); }

    static CurrencyManager& Wallet() { return CurrencyManager::Instance(); }
    static Money Balance(CoinType type) { return Wallet().GetCurrencyAmount(type); }
    // A price just out of reach of a balance of 100, or just within it.
    static Money PriceOf(unsigned facts) { return facts & kPoor ? 101 : 100; }
    // A row's lock, its stack of three full or empty, and its price, as the facts say.
    static void SetRow(unsigned facts, bool& locked, int& current, int& max, Money& price) {
        locked = facts & kLocked;
        max = 3;
        current = facts & kMaxed ? 3 : 0;
        price = PriceOf(facts);
    }
    static SideHubWindow& Window(WindowType type) { return *HudManager::Instance().SideHub().Window(type); }
    static PoopShopWindowPresenter& PoopWindow() {
        return dynamic_cast<PoopShopWindowPresenter&>(Window(WindowType::Poop));
    }

    void Hear(const Event<>& event, std::string answer) {
        _heard.push_back(event.Subscribe([this, answer = std::move(answer)] { Heard.push_back(answer); }));
    }
    template <class View>
    void HearRow(View& view) {
        Hear(view.OnLockedClick, "locked");
        Hear(view.OnMaxStackClick, "max");
        Hear(view.OnInsufficientFundsClick, "funds");
        Hear(view.OnSuccessfulPurchase, "bought");
    }

    // Puts the screen in the state the facts say and presses it, as the player would; answers what was paid.
    Money Press(Screen screen, unsigned facts) {
        Heard.clear();
        _heard.clear();
        // Before the screen's state is set, since a wallet event may rebuild it.
        for (const CoinType type : {CoinType::Gold, CoinType::Poop, CoinType::RAM})
            Wallet().AddCurrency(type, 100 - Balance(type));
        switch (screen) {
        case Screen::ItemRow: {
            ItemButtonPresenter& row =
                *dynamic_cast<ItemWindowPresenter&>(Window(WindowType::Items)).ItemButtonPresenters().front();
            ItemButtonData& data = row.Data();
            SetRow(facts, data.IsLocked, data.CurrentStack, data.MaxStack, data.Price);
            return PressRow(row, data.CoinType);
        }
        case Screen::UpgradeButton: {
            UpgradeButtonPresenter& button =
                *dynamic_cast<UpgradesWindowPresenter&>(Window(WindowType::Upgrades)).UpgradeButtonPresenters().front();
            UpgradeButtonData& data = button.Data();
            SetRow(facts, data.IsLocked, data.CurrentStack, data.MaxStack, data.Price);
            data.IsUnknown = false;
            // The button goes by the affordability it last drew.
            data.IsAffordable = !(facts & kPoor);
            return PressRow(button, data.CoinType);
        }
        case Screen::PoopItem: {
            PoopItemPresenter& row = *PoopWindow().PoopItemPresenters().front();
            PoopItemData& data = row.Data();
            SetRow(facts, data.IsLocked, data.CurrentAmount, data.MaxAmount, data.SellPrice);
            return PressRow(row, data.CurrentCoinType);
        }
        case Screen::BoosterUnlock: {
            PoopShopManager::Instance().SetSkillLockStatus(ActiveSkillType::DoubleBet, false);
            BoosterUnlockItemPresenter& item = PoopWindow().UnlockItem(ActiveSkillType::DoubleBet);
            BoosterUnlockItemData& data = item.Data();
            data.SellPrice = PriceOf(facts);
            data.IsLocked = facts & kLocked;
            data.IsPurchased = facts & kMaxed;
            return PressRow(item, data.CurrentCoinType);
        }
        case Screen::ActiveSkill: {
            ActiveSkillPresenter& skill =
                HudManager::Instance().ActiveSkills()->SkillPresenter(ActiveSkillType::DoubleBet);
            ActiveSkillData& data = skill.Data();
            data.Price = PriceOf(facts);
            data.IsLocked = facts & kLocked;
            data.CooldownFillBar = facts & kRunning ? 0.5f : 0.f;
            ActiveSkillView& view = skill.View();
            Hear(view.OnLockedClick, "locked");
            Hear(view.OnCooldownClick, "cooldown");
            Hear(view.OnInsufficientFundClick, "funds");
            Hear(view.OnSuccessfulPurchase, "bought");
            const Money before = Balance(data.CoinType);
            view.Button().OnClick();
            return before - Balance(data.CoinType);
        }
        case Screen::RebootNode: {
            // A node not open yet is locked to a purchase; one bought already is at its maximum.
            RebootPanelController& panel = *RebootManager::Instance().Panel();
            panel.ActivatePanel(false);
            RebootNode& node = *panel.FindNode(1);
            panel.OnNodeClickDown(node);
            node.SetStatus(facts & kLocked  ? RebootNodeStatus::Unknown
                           : facts & kMaxed ? RebootNodeStatus::Unlocked
                                            : RebootNodeStatus::Locked);
            Wallet().AddCurrency(CoinType::RAM, (facts & kPoor ? 0 : 100) - Balance(CoinType::RAM));
            Hear(panel.OnNotEnoughCurrency, "funds");
            Hear(panel.OnSkillUnlocked, "bought");
            const Money before = Balance(CoinType::RAM);
            panel.TryToUnlockCurrent();
            panel.DeactivatePanel();
            return before - Balance(CoinType::RAM);
        }
        case Screen::PrestigeNode: {
            if (!_popup) {
                _popup = &Scene::Current().Root().AddChild("TestPopup").Add<PrestigePopup>();
                _popup->Initialize();
                _popup->Open();
            }
            SkillNodePresenter& node = *_popup->FindNode(1);
            node.Data().Status = facts & kLocked  ? SkillNodeStatus::Unknown
                                 : facts & kMaxed ? SkillNodeStatus::Unlocked
                                                  : SkillNodeStatus::Locked;
            Wallet().AddCurrency(CoinType::RAM, (facts & kPoor ? 0 : 100) - Balance(CoinType::RAM));
            Hear(node.View().OnNotEnoughCurrencyInteraction, "funds");
            Hear(node.View().OnPurchaseHoldStarted, "held");
            const Money before = Balance(CoinType::RAM);
            node.OnPointerDown();
            node.OnPointerUp();
            return before - Balance(CoinType::RAM);
        }
        }
        return 0;
    }

    template <class Row>
    Money PressRow(Row& row, CoinType type) {
        HearRow(row.View());
        const Money before = Balance(type);
        row.OnClicked();
        return before - Balance(type);
    }

    std::vector<std::string> Heard;

private:
    std::vector<Subscription> _heard;
    PrestigePopup* _popup = nullptr;
};

TEST_F(PurchaseRefusalsTest, EachScreenAnswersTheFirstRefusalOfItsOwnOrderAndChargesNothing) {
    struct Case {
        Screen screen;
        unsigned facts;
        // Empty: refused without a word.
        std::vector<std::string> answer;
    };
    using S = Screen;
    const std::vector<Case> cases{
        // Maxed, then the money, then the lock.
        {S::ItemRow, kLocked | kMaxed | kPoor, {"max"}},
        {S::ItemRow, kLocked | kPoor, {"funds"}},
        // Maxed, then the money; a locked button is hidden and never asked.
        {S::UpgradeButton, kLocked | kMaxed | kPoor, {"max"}},
        {S::UpgradeButton, kLocked | kPoor, {"funds"}},
        // The lock, then maxed, then the money.
        {S::PoopItem, kLocked | kMaxed | kPoor, {"locked"}},
        {S::PoopItem, kMaxed | kPoor, {"max"}},
        {S::BoosterUnlock, kLocked | kMaxed | kPoor, {"locked"}},
        {S::BoosterUnlock, kMaxed | kPoor, {"max"}},
        // The lock, then the cooldown, then the money.
        {S::ActiveSkill, kLocked | kRunning | kPoor, {"locked"}},
        {S::ActiveSkill, kRunning | kPoor, {"cooldown"}},
        // A node not open or bought already is passed over in silence before its price is looked at.
        {S::RebootNode, kLocked | kPoor, {}},
        {S::RebootNode, kMaxed | kPoor, {}},
        {S::RebootNode, kPoor, {"funds"}},
        {S::PrestigeNode, kLocked | kPoor, {}},
        {S::PrestigeNode, kMaxed | kPoor, {}},
        {S::PrestigeNode, kPoor, {"funds"}},
    };
    for (const Case& test : cases) {
        const Money paid = Press(test.screen, test.facts);
        EXPECT_EQ(Heard, test.answer) << NameOf(test.screen) << " with facts " << test.facts;
        EXPECT_EQ(paid, 0) << NameOf(test.screen) << " with facts " << test.facts;
    }
}

} // namespace
} // namespace velmora
