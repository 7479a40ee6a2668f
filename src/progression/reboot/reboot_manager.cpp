/*
 * Carries a reboot from the opening of the skill-tree panel to the reset of the listeners.
 * OpenRebootPanel shows the tree, either as a preview that Escape closes or behind a dark enter
 * transition. The panel's Continue comes back to OnContinued, which may first ask about RAM left
 * over, then closes the panel and starts the exit transition, whose end calls TriggerPrestige.
 * Bought nodes are a list of ids, filled by purchases and by the restored save, and the same list
 * decides which nodes are open. The panel, the transition and the warning are held by handle and
 * looked up again at each use.
 */
#include "progression/reboot/reboot_manager.hpp"

#include "characters/cursor/cursor_behavior.hpp"
#include "core/dialogs/modal_window.hpp"
#include "core/dialogs/warning_window_manager.hpp"
#include "core/input/input_manager.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/difficulty/game_difficulty_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "engine/data/data_node.hpp"
#include "hud/root/hud_manager.hpp" // the reboot hides and locks the HUD
#include "progression/reboot/panel/reboot_panel.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// The warning shown when Continue would leave RAM that could still buy a node.
ModalWindowTemplate RamLeftWarning() {
    ModalWindowTemplate window;
    window.Name = "RamLeftWarning";
    window.TitleKey = "Prestige.RamLeft.Title";
    window.MessageKey = "Prestige.RamLeft.Message";
    window.ConfirmKey = "Prestige.RamLeft.Confirm";
    window.CancelKey = "Prestige.RamLeft.Cancel";
    return window;
}

} // namespace

// Each check runs when its field is written in the data, so that the error can point at that
// field. A maximum equal to its minimum passes, and GetCostForReboot has to cope with the empty
// range.
void RebootSettings::Validate(const DataNode& node) const {
    if (const auto base = node.Find("BaseRebootCost"))
        base->Require(BaseRebootCost >= 0, "must be 0 or above");
    if (const auto max = node.Find("RamSpentMax"))
        max->Require(RamSpentMax >= RamSpentMin, "must not be below RamSpentMin");
    if (const auto max = node.Find("CostIncreaseMax"))
        max->Require(CostIncreaseMax >= CostIncreaseMin, "must not be below CostIncreaseMin");
    if (const auto seconds = node.Find("ExitTransitionSeconds"))
        seconds->Require(ExitTransitionSeconds >= 0.f, "must be 0 or above");
    if (const auto seconds = node.Find("EnterTransitionSeconds"))
        seconds->Require(EnterTransitionSeconds >= 0.f, "must be 0 or above");
    if (const auto seconds = node.Find("TransitionOutroSeconds"))
        seconds->Require(TransitionOutroSeconds >= 0.f, "must be 0 or above");
}

RebootManager::RebootManager(SceneObject& object)
    : ManagerSingleton(object), _prestigeSkills(LoadData<PrestigeSkillTree>("prestige/skill_tree").Nodes),
      _settings(LoadData<RebootSettings>("prestige/reboot")) {
    // Others can ask whether the panel is open through this interface, without knowing the
    // manager.
    Provided<IRebootPanelStatus>::Provide(*this);
}

Task<> RebootManager::Initialize() {
    // Calling Initialize again must not build a second panel, nor listen twice: one Continue would
    // then be handled two times.
    if (!_rebootPanelController) {
        RebootPanelController& panel = Object().AddChild("RebootPanel").Add<RebootPanelController>();
        _rebootPanelController = panel;
        panel.Initialize();
        Listen(panel.OnContinued, [this] { OnContinued(); });
        Listen(panel.OnPreviewClosed, [this] { OnPreviewClosed(); });
        Listen(panel.OnActivationChange, [this](bool isOpen) { OnPanelActivationChange(isOpen); });
    }
    co_await Service<LocalDataService>().InsertEntity(*this);
    DataResetManager::Instance().Register(*this);
}

void RebootManager::RegisterResettableComponent(Handle<IRebootListener> listener) {
    RebootListenerRegistry::Instance().RegisterResettableComponent(std::move(listener));
}

void RebootManager::UnregisterResettableComponent(const IRebootListener& listener) {
    RebootListenerRegistry::Instance().UnregisterResettableComponent(listener);
}

const std::vector<Handle<IRebootListener>>& RebootManager::ResettableComponents() const {
    return RebootListenerRegistry::Instance().ResettableComponents();
}

// The order comes from RebootWalkOrder, not from the registration list directly. Each handle is
// tested right before its call, so a listener that is gone by then is skipped.
void RebootManager::WalkReset() {
    for (const Handle<IRebootListener>& listener : RebootWalkOrder(ResettableComponents()))
        if (listener)
            listener->OnRebootReset();
}

// The bare walk and its event. TriggerPrestige does not go through here, because it saves and
// changes the state between the two.
void RebootManager::ResetListeners() {
    WalkReset();
    OnRebootTriggered();
}

// In reboot mode the enter transition starts first and tells the panel so, before the panel is
// activated. In a preview there is no transition, but Escape is listened to. Without a panel the
// activation change is reported directly, so that IsPanelActive and the events still follow.
void RebootManager::OpenRebootPanel(bool isPreviewing) {
    _isPreviewing = isPreviewing;
    if (isPreviewing)
        _escape = InputManager::Instance().GetGameInput().Gameplay.Escape.OnPerformed.Subscribe(
            [this](const InputContext&) { OnEscape(); });
    if (!isPreviewing)
        StartEnterTransition();
    CursorBehavior::Instance().SwitchCursorState(CursorState::OnUI);
    HudManager& hud = HudManager::Instance();
    // State first, then the lock; OnPreviewClosed undoes them in reverse, lock first.
    hud.ChangeHudState(HudState::Disable);
    hud.SetLockMechanism(true);
    // The panel opens the preview's tutorial itself, once the tree is on screen.
    if (RebootPanelController* panel = Panel())
        panel->ActivatePanel(isPreviewing);
    else
        OnPanelActivationChange(true);
}

// Closing a closed panel does nothing. With a panel present the flag is not touched here: it falls
// when the panel reports its change through OnPanelActivationChange.
void RebootManager::CloseRebootPanel() {
    if (!_isPanelActive)
        return;
    if (RebootPanelController* panel = Panel())
        panel->DeactivatePanel();
    else
        OnPanelActivationChange(false);
}

RebootPanelController* RebootManager::Panel() const {
    return _rebootPanelController.Get();
}

RebootTransitionPanel* RebootManager::Transition() const {
    return _transition.Get();
}

// A repeated report is dropped, so the events fire once per real change. The flag is set before
// them, so a handler that asks IsPanelActive gets the new answer.
void RebootManager::OnPanelActivationChange(bool isOpen) {
    if (_isPanelActive == isOpen)
        return;
    _isPanelActive = isOpen;
    isOpen ? OnPanelOpened() : OnPanelClosed();
    OnPanelActivationChanged(isOpen);
}

void RebootManager::OnPreviewClosed() {
    _escape.Reset();
    HudManager& hud = HudManager::Instance();
    hud.SetLockMechanism(false);
    hud.ChangeHudState(HudState::Normal);
}

void RebootManager::StartEnterTransition() {
    RebootTransitionPanel& transition = RebootTransitionPanel::Create("RebootEnterTransition");
    transition.TransitionDuration = _settings.EnterTransitionSeconds;
    transition.OutroDelay = _settings.TransitionOutroSeconds;
    _transition = transition;
    if (RebootPanelController* panel = Panel())
        panel->DuringTransition();
    // The panel is fetched again at the end of the transition, as it may have gone in the seconds
    // between.
    transition.Listen(transition.OnTransitionEnd, [this] {
        if (RebootPanelController* panel = Panel())
            panel->OnTransitionComplete();
    });
    // Started last, once the durations and the listener are in place; even a transition that ended
    // at once would be heard.
    transition.StartTransition();
}

// The same press opens the pause menu, whose closing brings the HUD back; so the HUD state is left as it is.
void RebootManager::OnEscape() {
    _escape.Reset();
    HudManager::Instance().SetLockMechanism(false);
    CloseRebootPanel();
}

// The price is (CostIncreaseMin + range * curve + BaseRebootCost) * difficulty multiplier. With
// the default settings, 200 RAM spent gives t = 200 / 400 = 0.5; if the curve answers 0.5 there
// and the multiplier is 1, the price is 0 + 250000 + 50000 = 300000.
std::int64_t RebootManager::GetCostForReboot() const {
    const StatsManager* stats = StatsManager::TryInstance();
    // The sign of the total is ignored, and without a StatsManager the price is that of a player
    // who has spent nothing.
    const float spent = stats ? std::abs(static_cast<float>(stats->GetTotalSpent(CoinType::RAM))) : 0.f;
    const float span = _settings.RamSpentMax - _settings.RamSpentMin;
    // An empty range would divide by zero, so it counts as the start of the curve. Spending beyond
    // RamSpentMax no longer raises the price.
    const float t = span == 0.f ? 0.f : std::clamp((spent - _settings.RamSpentMin) / span, 0.f, 1.f);
    // A curve that overshoots cannot push the increase outside its minimum and maximum.
    const float c = std::clamp(_settings.CostIncreaseCurve.Evaluate(t), 0.f, 1.f);
    const float multiplier = GameDifficultyManager::Instance().GetCurrentDifficultyGroupData().RebootPriceMultiplier;
    const float price = (_settings.CostIncreaseMin + (_settings.CostIncreaseMax - _settings.CostIncreaseMin) * c +
                         static_cast<float>(_settings.BaseRebootCost)) *
                        multiplier;
    return static_cast<std::int64_t>(price);
}

// Null for an id that the tree lacks. The pointer leads into _prestigeSkills, so it must not be
// kept across SetSkillTree.
const PrestigeSkillNodeData* RebootManager::GetSkillData(int skillID) const {
    const auto found = std::ranges::find(_prestigeSkills, skillID, &PrestigeSkillNodeData::SkillID);
    return found == _prestigeSkills.end() ? nullptr : &*found;
}

bool RebootManager::IsSkillUnlocked(int skillID) const {
    return std::ranges::count(_prestigeProgressData.UnlockedSkillIDs, skillID) > 0;
}

// An unknown node is closed and one without prerequisites is open. Otherwise one owned
// prerequisite is enough, unless the node requires all: with 3 and 7 listed and 3 owned, the node
// opens in the first case and stays closed in the second.
bool RebootManager::HasPrerequisitesUnlocked(int skillID) const {
    const PrestigeSkillNodeData* node = GetSkillData(skillID);
    if (!node)
        return false;
    if (node->PrerequisiteSkillIds.empty())
        return true;
    if (node->IsEndGameNode) {
        // A save may hold ids of nodes that the tree no longer has; they must not open the end early.
        const auto known = static_cast<std::size_t>(std::ranges::count_if(
            _prestigeProgressData.UnlockedSkillIDs, [this](int id) { return GetSkillData(id) != nullptr; }));
        // The end node wants the whole rest of the tree, whatever ids it lists: in a tree of 10 it
        // opens at 9 known nodes, and stays open at 10 when it is itself among them.
        const std::size_t count = _prestigeSkills.size();
        return known + 1 == count || known == count;
    }
    if (node->RequireAllPrerequisites)
        return std::ranges::all_of(node->PrerequisiteSkillIds, [this](int id) { return IsSkillUnlocked(id); });
    return std::ranges::any_of(node->PrerequisiteSkillIds, [this](int id) { return IsSkillUnlocked(id); });
}

void RebootManager::UnlockPrestigeSkill(int skillID) {
    if (IsSkillUnlocked(skillID))
        return;
    // Recorded before it is applied, so that whatever ApplySkill sets off already finds the node
    // unlocked.
    _prestigeProgressData.UnlockedSkillIDs.push_back(skillID);
    if (const PrestigeSkillNodeData* node = GetSkillData(skillID))
        node->ApplySkill();
    OnRebootSkillUnlocked();
}

bool RebootManager::CanBuyAnyNode() const {
    const Money ram = CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM);
    return std::ranges::any_of(_prestigeSkills, [&](const PrestigeSkillNodeData& node) {
        return !IsSkillUnlocked(node.SkillID) && HasPrerequisitesUnlocked(node.SkillID) && node.BaseCost <= ram;
    });
}

void RebootManager::OnContinued() {
    // A warning closed by neither button counts as cancelled, or Continue would never answer again.
    if (_rebootConfirmPending && !(_ramWarning && _ramWarning->IsOpen()))
        _rebootConfirmPending = false;
    // The first test matters for free nodes: with no RAM left, a node costing 0 would still count
    // as buyable, yet there is nothing left over to warn about.
    if (CurrencyManager::Instance().GetCurrencyAmount(CoinType::RAM) >= 1 && CanBuyAnyNode()) {
        if (_rebootConfirmPending)
            return;
        _rebootConfirmPending = true;
        // Static, because the warning is given a pointer to it and may stay open long after this
        // call.
        static const ModalWindowTemplate window = RamLeftWarning();
        ModalWindow& warning = WarningWindowManager::Instance().ShowWarning(
            {}, {},
            [this] {
                // Confirming uses up the pending flag, so a second confirmation of the same
                // warning does nothing.
                if (!std::exchange(_rebootConfirmPending, false))
                    return;
                CloseRebootPanel();
                StartExitTransition();
            },
            [this] { _rebootConfirmPending = false; }, &window);
        _ramWarning = Handle<ModalWindow>(warning);
        return;
    }
    CloseRebootPanel();
    StartExitTransition();
}

ModalWindow* RebootManager::RamWarning() const {
    return _ramWarning && _ramWarning->IsOpen() ? _ramWarning.Get() : nullptr;
}

void RebootManager::StartExitTransition() {
    // A second Continue during the transition must not lead to a second reboot. The flag falls
    // just before TriggerPrestige, which leaves the next reboot free to start.
    if (std::exchange(_exitRunning, true))
        return;
    RebootTransitionPanel& transition = RebootTransitionPanel::Create("RebootExitTransition");
    transition.TransitionDuration = _settings.ExitTransitionSeconds;
    transition.OutroDelay = _settings.TransitionOutroSeconds;
    _transition = transition;
    transition.Listen(transition.OnTransitionEnd, [this] {
        _exitRunning = false;
        TriggerPrestige();
    });
    transition.StartTransition();
}

// The listeners are reset before the save is started, so that it is the cleared game that gets
// saved. OnRebootTriggered comes last, after the change of state. Nothing here clears the bought
// nodes; they outlive the reboot.
void RebootManager::TriggerPrestige() {
    WalkReset();
    LocalDataService& save = Service<LocalDataService>();
    // The service is passed as a parameter, which the coroutine keeps. The lambda itself dies with
    // this statement, so a capture would dangle once the save suspends. Neither task is awaited.
    Start([](LocalDataService* service) -> Task<> { co_await service->SaveAll(); }(&save));
    Start(save.SyncAllToCloud());
    StateManager::Instance().ChangeState<GameMainState>();
    OnRebootTriggered();
}

std::string RebootManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_prestigeProgressData);
}

void RebootManager::RestoreStateFromJson(std::string_view jsonPayload) {
    // Parsed before the old progress is cleared, so a payload that throws leaves it as it was.
    PrestigeProgressData saved = VelmJsonUtility::DeserializeFromJson<PrestigeProgressData>(jsonPayload);
    _prestigeProgressData = {};
    // Through the same road as a purchase, so that a repeated id in a damaged save applies once.
    for (const int id : saved.UnlockedSkillIDs) {
        if (IsSkillUnlocked(id))
            continue;
        // An id that the tree lacks is kept though nothing is applied, so the next save still
        // holds it. OnRebootSkillUnlocked stays silent, as nothing was bought.
        _prestigeProgressData.UnlockedSkillIDs.push_back(id);
        if (const PrestigeSkillNodeData* node = GetSkillData(id))
            node->ApplySkill();
    }
}

} // namespace velmora
