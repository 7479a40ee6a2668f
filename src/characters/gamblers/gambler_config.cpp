/*
 * Checks loaded gambler numbers against their allowed ranges and reports a bad one at its own node
 * in the data. The character check tests only the members that the node contains, while the
 * trigger check goes straight to its three nodes.
 */
#include "characters/gamblers/gambler_config.hpp"

namespace velmora {

void GamblerConfig::Validate(const DataNode& node) const {
    // Checks a pair of limits: the low one may be 0, and the high one may equal it, which gives a
    // fixed value. The high limit is compared with the low value in use, even a default one: a
    // file that gives only a BaseEnergyMax of 5 fails against the default minimum of 10.
    const auto range = [&node](std::string_view low, float lowValue, std::string_view high, float highValue) {
        if (const auto member = node.Find(low))
            member->Require(lowValue >= 0.f, "must not be negative");
        if (const auto member = node.Find(high))
            member->Require(highValue >= lowValue, "must not be below " + std::string(low));
    };
    if (const auto member = node.Find("BaseMovementSpeed"))
        member->Require(BaseMovementSpeed > 0.f, "must be above 0");
    range("BaseEnergyMin", BaseEnergyMin, "BaseEnergyMax", BaseEnergyMax);
    range("EnergySpentDuringWorkMin", EnergySpentDuringWorkMin, "EnergySpentDuringWorkMax", EnergySpentDuringWorkMax);
    range("PoopFrequencyMinTime", PoopFrequencyMinTime, "PoopFrequencyMaxTime", PoopFrequencyMaxTime);
    if (const auto member = node.Find("ColliderRadius"))
        member->Require(ColliderRadius > 0.f, "must be above 0");
    if (const auto member = node.Find("CoinCollectRadius"))
        member->Require(CoinCollectRadius > 0.f, "must be above 0");
    // The collector adds its interval to the clock after each scan, so 0 would mean a scan in
    // every frame.
    if (const auto member = node.Find("CoinScanInterval"))
        member->Require(CoinScanInterval > 0.f, "must be above 0");
    if (const auto member = node.Find("PoopCount"))
        member->Require(PoopCount >= 1, "must be at least 1");
    if (const auto member = node.Find("PoopFanRadius"))
        member->Require(PoopFanRadius >= 0.f, "must not be negative");
    if (const auto member = node.Find("AuraRadius"))
        member->Require(AuraRadius > 0.f, "must be above 0");
    if (const auto member = node.Find("DeactivateAuraDelay"))
        member->Require(DeactivateAuraDelay >= 0.f, "must not be negative");
}

void SpeedBoostTriggerConfig::Validate(const DataNode& node) const {
    node["Radius"].Require(Radius > 0.f, "must be above 0");
    node["BoostDuration"].Require(BoostDuration >= 0.f, "must not be negative");
    node["DestroyDelay"].Require(DestroyDelay >= 0.f, "must not be negative");
}

} // namespace velmora
