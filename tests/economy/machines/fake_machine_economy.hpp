// An economy that answers as told and writes down what the machines asked of it, in order.
#pragma once

#include "core/utility/money.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/items/items_manager.hpp"
#include "economy/machines/machine_catalog.hpp"
#include "economy/machines/machine_economy.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/math/vector.hpp"
#include "engine/scene/scene_object.hpp"

#include <cstdint>
#include <fmt/format.h>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// Stands in for the economy that slot machines ask, so that a test can set the answers and check
// the requests. The public fields hold the answers, and a test may change them between calls. Most
// requests that change something append a short line to Calls, which makes the order of requests
// checkable as plain text. Spawning goes further and really creates the machines, because the
// registry has to hold them. The scope member puts the object in place for as long as it lives.
class FakeMachineEconomy final : public MachineEconomy {
public:
    FakeMachineEconomy() : _scope(*this) {}

    bool IsGameBased() const override { return GameBased; }
    bool IsLessonOpen() const override { return LessonOpen; }
    void CountSpin(int id) override {
        Calls.push_back(fmt::format("spin {}", id));
        ++Spins;
    }
    std::int64_t SpinsCounted() const override { return Spins; }
    void CountJackpot(int id) override { Calls.push_back(fmt::format("jackpot {}", id)); }
    void CountMegaJackpot(int id) override { Calls.push_back(fmt::format("mega {}", id)); }
    SlotOutcomeType DrawOutcome(int id, const OutcomeChanceIncreasers& increasers) override {
        // The request and its boosters are written down before the failure is thrown, so a failed
        // draw still leaves its line in Calls.
        Calls.push_back(fmt::format("draw {}", id));
        DrawnWith = increasers;
        if (DrawFails)
            throw std::runtime_error("no table");
        return Outcome;
    }
    // The same amount for every machine and outcome, and no line in Calls: a payout shows up there
    // through the spray that follows it.
    Money PayoutFor(int, SlotOutcomeType) const override { return Payout; }
    float SpinDurationMultiplier() const override { return DurationMultiplier; }
    void SprayCoins(CoinType type, Money amount, Vec2, const CoinSprayData&) override {
        // The coin type is written as its number, so 50 of type 0 reads "spray 0 50".
        Calls.push_back(fmt::format("spray {} {}", static_cast<int>(type), amount));
    }
    void AddVipTokens(int id, Money amount) override { Calls.push_back(fmt::format("vip {} {}", id, amount)); }
    // Ten times the id here and a hundred times below, so that a mixed-up machine or a swapped
    // resource and capacity shows in the numbers.
    Money VipTokenResource(int id) const override { return id * 10; }
    Money VipTokenCapacity(int id) const override { return id * 100; }
    int HoverToSpinLevel() const override { return HoverLevel; }
    Subscription OnUpgradePurchased(std::function<void()> callback) override {
        return UpgradePurchased.Subscribe(std::move(callback));
    }
    float SpeedBoostMultiplier() const override { return 1.f; }
    bool IsFrenzyActive() const override { return false; }
    bool IsDoubleBetActive() const override { return false; }
    void SpawnMachines(SlotMachinesManager& registry, int id, int count) override {
        Calls.push_back(fmt::format("spawn {} {}", id, count));
        for (int i = 0; i < count; ++i) {
            // The id must be in the catalogue, as the result of Find is used unchecked.
            SceneObject& machine = Instantiate(MachineCatalog::Current().Find(id)->Template, &registry.MachineParent());
            registry.OnItemSpawned(machine, id);
            // Told after each machine, not once at the end, so the count is read when the new one
            // has been registered.
            registry.OnUpdateData(id, registry.GetMachineCountByID(id));
        }
    }
    void ReleaseMachine(SlotMachinesManager& registry, int id) override {
        Calls.push_back(fmt::format("release {}", id));
        // Destroys nothing itself; it writes the request down and passes on the count that the
        // registry gives at that moment.
        registry.OnUpdateData(id, registry.GetMachineCountByID(id));
    }

    // The item catalogue's, as on the floor.
    int MaxOnFloor(int id) const override { return ItemsManager::Instance().GetMaxStackSizeForItem(id); }

    bool GameBased = true;
    std::int64_t Spins = 0;
    bool LessonOpen = false;
    bool DrawFails = false;
    SlotOutcomeType Outcome = SlotOutcomeType::NormalPayout;
    Money Payout = 50;
    float DurationMultiplier = 1.f;
    int HoverLevel = 0;
    Event<> UpgradePurchased;
    OutcomeChanceIncreasers DrawnWith;
    std::vector<std::string> Calls;

private:
    // Declared last, so it is built after the answers it exposes and destroyed before them.
    ScopedMachineEconomy _scope;
};

} // namespace velmora
