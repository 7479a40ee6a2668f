#include "playtest/autoplay_reboot.hpp"

#include "economy/currency/currency_manager.hpp"
#include "economy/machines/slot_machines_manager.hpp"
#include "playtest/autoplay_income.hpp"
#include "playtest/autoplay_report.hpp"
#include "playtest/autoplay_screen.hpp"
#include "playtest/autoplay_shop.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <fmt/format.h>
#include <limits>

namespace velmora::playtest::autoplay {
namespace {

constexpr int kNodeTries = 12;

Money Balance(CoinType type) {
    return CurrencyManager::Instance().GetCurrencyAmount(type);
}

} // namespace

bool Reboots::Wanted(bool tokensLeft) {
    const RebootManager& reboot = RebootManager::Instance();
    if (Balance(CoinType::Gold) < reboot.GetCostForReboot() || Now() - _lastRebootEnd < 3. * 60.)
        return false;
    // RAM is what a reboot is for, and it outlasts the reboot: once the machines' VIP stores are full and their
    // tokens picked up, or once they have filled no further for a while, this floor has given what it is going to.
    const SlotMachinesManager& machines = SlotMachinesManager::Instance();
    const Money mined = machines.GetCurrentMachineResourceTotal();
    if (mined != _minedSeen) {
        _minedSeen = mined;
        _minedAt = Now();
    }
    // VIP tokens that the cursor can reach are picked up first, and so are those under the shop or off the view
    // while going after them still brings some in; one lost under a prop is let go.
    if (tokensLeft)
        return false;
    const Money capacity = machines.GetMaxVipTokenCapacity();
    const bool storesFull = mined >= capacity;
    // The stores are waited for while the floor would fill them soon; a cheap reboot taken before that trades a
    // floor for a token or two.
    const double rate = TokenRate();
    const bool worthWaiting = rate > 0. && static_cast<double>(capacity - mined) / rate < 12. * 60.;
    const double sinceToken = Now() - _minedAt;
    const bool stalled = mined > 0 && (sinceToken > 10. * 60. || (!worthWaiting && sinceToken > 3. * 60.));
    const bool idle = Now() - _report.LastProgress() > 6. * 60. && !worthWaiting;
    // A long run with RAM enough for a node is worth ending too: the next floor starts with what the nodes give.
    int cheapest = std::numeric_limits<int>::max();
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        if (!reboot.IsSkillUnlocked(node.SkillID) && reboot.HasPrerequisitesUnlocked(node.SkillID))
            cheapest = std::min(cheapest, node.BaseCost);
    const bool longRun = Now() - _lastRebootEnd > 20. * 60. && Balance(CoinType::RAM) >= cheapest;
    return storesFull || stalled || idle || longRun;
}

bool Reboots::Go() {
    if (_shop.OpenTab("Prestige"))
        return true;
    if (_screen.Hub() != "Prestige")
        return false;
    if (!_screen.TapIfThere("prestige.reboot"))
        return false;
    _screen.ExpectDialog();
    _screen.Pause(0.5f, 1.f);
    return true;
}

void Reboots::ActInTree() {
    const RebootManager& reboot = RebootManager::Instance();
    if (!reboot.IsPanelActive() || reboot.IsPreviewing()) {
        if (reboot.IsPreviewing())
            _screen.TapIfThere("reboot.close");
        _screen.Game().Step(15);
        return;
    }
    if (!_rebootCounted) {
        _rebootCounted = true;
        _report.NoteReboot();
    }
    // The cheapest node that can be bought, the last one when it can.
    const Money ram = Balance(CoinType::RAM);
    const PrestigeSkillNodeData* chosen = nullptr;
    for (const PrestigeSkillNodeData& node : reboot.GetAllPrestigeSkills())
        if (!reboot.IsSkillUnlocked(node.SkillID) && reboot.HasPrerequisitesUnlocked(node.SkillID) &&
            node.BaseCost <= ram && _nodeTries[node.SkillID] < kNodeTries &&
            (!chosen || node.IsEndGameNode || node.BaseCost < chosen->BaseCost))
            if (!chosen || !chosen->IsEndGameNode)
                chosen = &node;
    if (!chosen) {
        if (_screen.TapIfThere("reboot.continue")) {
            _screen.ExpectDialog();
            _screen.Pause(0.5f, 1.f);
        } else
            _screen.Game().Step(15);
        return;
    }
    const std::string id = fmt::format("reboot.node.{}", chosen->SkillID);
    // A node that cannot be brought into reach is left for the next reboot.
    if (++_nodeTries[chosen->SkillID] == kNodeTries)
        _report.Say(fmt::format("cannot reach node {}, leaving it for now", chosen->SkillID));
    if (_screen.TapIfThere("reboot.unlock")) {
        _screen.Pause(0.3f, 0.7f);
        if (reboot.IsSkillUnlocked(chosen->SkillID)) {
            _report.Say(fmt::format("node {} for {} RAM", chosen->SkillID, chosen->BaseCost));
            _report.NoteProgress();
        }
        return;
    }
    if (_screen.TapIfThere(id)) {
        _screen.Pause(0.3f, 0.7f);
        return;
    }
    // Off the screen: step back to see more of the tree.
    if (!_screen.TapIfThere("reboot.zoom.out")) {
        const PressTarget* node = _screen.Find(id);
        if (node) {
            const Vec2 middle = _screen.Size() / 2.f;
            _screen.Hand().Drag(middle, middle - (node->Point - middle) * 0.8f, 0.5f);
        }
    }
    _screen.Pause(0.3f, 0.6f);
}

bool Reboots::LeftTree(const std::string& state) {
    if (state == "RebootState") {
        _inTree = true;
        return false;
    }
    if (!_inTree)
        return false;
    _inTree = false;
    _rebootCounted = false;
    _nodeTries.clear();
    _lastRebootEnd = Now();
    return true;
}

} // namespace velmora::playtest::autoplay
