/*
 * Checks the order in which RebootManager resets its registered listeners. Each Listener writes
 * its name into a diary shared by the whole test, so the order of names is the order of the calls.
 * Two resets run in a row, the second showing what the first left registered.
 */
#include "progression/reboot/reboot_manager.hpp"
#include "support/test_game.hpp"

namespace velmora {
namespace {

// Writes its name when reset; one may leave the registry while the walk runs.
class Listener : public Owner, public IRebootListener {
public:
    Listener(std::string name, int priority, std::vector<std::string>& diary, bool leaves = false)
        : _name(std::move(name)), _priority(priority), _diary(diary), _leaves(leaves) {}

    void OnRebootReset() override {
        _diary.push_back(_name);
        // Leaves after writing its name, so the manager's list changes in the middle of the walk
        // and the listeners behind it must still be reached.
        if (_leaves)
            RebootManager::Instance().UnregisterResettableComponent(*this);
    }
    int GetRebootResetPriority() const override { return _priority; }

private:
    std::string _name;
    int _priority;
    std::vector<std::string>& _diary;
    bool _leaves;
};

using RebootWalkTest = GameTest;

TEST_F(RebootWalkTest, TheResetReachesEachListenerOnceByPriorityThenByRegistration) {
    std::vector<std::string> diary;
    Listener cursor("cursor", 100, diary);
    Listener wallet("wallet", 0, diary);
    Listener cheater("cheater", 0, diary, true);
    Listener coins("coins", 0, diary);
    RebootManager& reboot = RebootManager::Instance();
    // The wallet comes twice in this list, yet the diary must name it once.
    for (Listener* listener : {&cursor, &wallet, &cheater, &coins, &wallet})
        reboot.RegisterResettableComponent(*listener);
    {
        // Destroyed at the end of this block while still registered, so its name must be missing
        // from the diary.
        Listener gone("gone", 0, diary);
        reboot.RegisterResettableComponent(gone);
    }
    reboot.ResetListeners();
    EXPECT_THAT(diary, testing::ElementsAre("wallet", "cheater", "coins", "cursor"));

    diary.clear();
    reboot.ResetListeners();
    EXPECT_THAT(diary, testing::ElementsAre("wallet", "coins", "cursor"));
}

} // namespace
} // namespace velmora
