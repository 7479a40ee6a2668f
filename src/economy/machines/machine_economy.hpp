// What the machines ask of the rest of the floor economy, behind one interface, so that a test can stand in for it.
#pragma once

#include "core/utility/money.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/coin_type.hpp"
#include "economy/machines/slot_types.hpp"
#include "engine/base/event.hpp"
#include "engine/math/vector.hpp"

#include <cstdint>
#include <functional>

namespace velmora {

class SlotMachinesManager;

class MachineEconomy {
public:
    virtual ~MachineEconomy() = default;

    // The one in use: the floor's own unless a test has put another in place.
    static MachineEconomy& Current();

    // Main game, Mucko machine or workshop: only there is a spin paid.
    virtual bool IsGameBased() const = 0;
    // A lesson stands over the floor: a spin that ends now waits to be paid until it has closed.
    virtual bool IsLessonOpen() const = 0;
    virtual void CountSpin(int machineId) = 0;
    // Spins of every machine the casino has counted, ever.
    virtual std::int64_t SpinsCounted() const = 0;
    virtual void CountJackpot(int machineId) = 0;
    virtual void CountMegaJackpot(int machineId) = 0;
    virtual SlotOutcomeType DrawOutcome(int machineId, const OutcomeChanceIncreasers& increasers) = 0;
    virtual Money PayoutFor(int machineId, SlotOutcomeType outcome) const = 0;
    virtual float SpinDurationMultiplier() const = 0;
    virtual void SprayCoins(CoinType type, Money amount, Vec2 origin, const CoinSprayData& spray) = 0;
    virtual void AddVipTokens(int machineId, Money amount) = 0;
    virtual Money VipTokenResource(int machineId) const = 0;
    virtual Money VipTokenCapacity(int machineId) const = 0;

    // The cursor upgrade that lets a hover start a spin, and word of every upgrade bought.
    virtual int HoverToSpinLevel() const = 0;
    virtual Subscription OnUpgradePurchased(std::function<void()> callback) = 0;
    // The skills running now, which a machine made meanwhile shows at once.
    virtual float SpeedBoostMultiplier() const = 0;
    virtual bool IsFrenzyActive() const = 0;
    virtual bool IsDoubleBetActive() const = 0;

    // Creates count machines of the kind, each adopted by the registry, then counted.
    virtual void SpawnMachines(SlotMachinesManager& registry, int machineId, int count) = 0;
    // A machine has left the floor for good.
    virtual void ReleaseMachine(SlotMachinesManager& registry, int machineId) = 0;
    // What the item catalogue lets the floor hold of a kind.
    virtual int MaxOnFloor(int machineId) const = 0;
};

// Puts an economy in place for as long as it lives.
class ScopedMachineEconomy {
public:
    explicit ScopedMachineEconomy(MachineEconomy& economy);
    ~ScopedMachineEconomy();
    ScopedMachineEconomy(const ScopedMachineEconomy&) = delete;
    ScopedMachineEconomy& operator=(const ScopedMachineEconomy&) = delete;

private:
    MachineEconomy* _previous;
};

} // namespace velmora
