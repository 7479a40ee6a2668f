/*
 * Shows story pages that fall due as prestige skills are unlocked, one at a time, and remembers
 * which have been read. A reboot compares the unlocked count with each configured entry, loads the
 * due pages in turn, and shows the first while the others wait in a queue. While a page is up the
 * game is in StoryState; closing the last page returns it to the state remembered before the
 * first. DisposeStoryPanel is the way out for a page: it releases its asset, marks it as seen,
 * saves, and brings on the next.
 */
#include "hud/story/story_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/reset/data_reset_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/vlog.hpp"
#include "engine/data/data_node.hpp"
#include "hud/story/story_panel.hpp"
#include "progression/reboot/reboot_manager.hpp"

#include <fmt/format.h>

namespace velmora {

// Zero nodes is allowed and makes a page due at the first reboot. The list of seen types holds the
// entries before the current one, so a repeat is reported at its second occurrence.
void StorySettings::Validate(const DataNode& node) const {
    node.Require(GlyphsPerSecond > 0.f, "'GlyphsPerSecond' must be above 0");
    node.Require(AppearDelay >= 0.f && InitialDelayForTextInput >= 0.f && AllowedSkipTimeDelay >= 0.f,
                 "a delay is negative");
    std::vector<StoryPanelType> seen;
    for (const StoryPanelEntry& entry : Panels) {
        const std::string name(EnumName(entry.Panel));
        node.Require(entry.Panel != StoryPanelType::None, "'Panels' has an entry without a 'Panel'");
        node.Require(entry.Nodes >= 0, "'Panels' entry " + name + " needs a negative number of 'Nodes'");
        node.Require(std::ranges::find(seen, entry.Panel) == seen.end(), "'Panels' repeats " + name);
        seen.push_back(entry.Panel);
    }
}

StoryManager::StoryManager(SceneObject& object)
    : ManagerSingleton(object), _rebootNodeBasedStoryPanels(LoadData<StorySettings>("story").Panels) {}

// The two registrations wait until the save service has taken this entity in, so neither registry
// can call a reset on it before that.
Task<> StoryManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    RebootListenerRegistry::Instance().RegisterResettableComponent(*this);
    DataResetManager::Instance().Register(*this);
}

// Notifies even when the value is the same as before.
void StoryManager::SetEndGameMachineActive(bool isActive) {
    _progress.IsEndGameMachineActive = isActive;
    OnEndGameMachineActiveChanged(isActive);
}

// A page with no entry and a page stored as false both count as unseen.
bool StoryManager::IsPanelSeen(StoryPanelType type) const {
    const bool* seen = _progress.StoryPanelStatus.Find(type);
    return seen && *seen;
}

StoryPanelController* StoryManager::ActivePanel() const {
    return _activePanel.Get();
}

// Leaves out the page on screen, and skips handles whose panel no longer exists.
std::vector<StoryPanelType> StoryManager::QueuedPanels() const {
    std::vector<StoryPanelType> types;
    for (const Handle<StoryPanelController>& panel : _panelQueue)
        if (panel)
            types.push_back(panel->PanelType());
    return types;
}

// The task is started and not awaited, so the pages may still be loading after this returns.
void StoryManager::OnRebootReset() {
    Start(ShowDuePanels());
}

// An entry is due when the unlocked count reaches its Nodes: with 5 required, 5 or 7 unlocked will
// do and 4 will not. The count is read once for the whole pass. Each load is awaited before the
// next begins, which keeps the pages in the order of the settings.
Task<> StoryManager::ShowDuePanels() {
    const auto unlocked = static_cast<std::int64_t>(RebootManager::Instance().GetUnlockedPrestigeSkillIDs().size());
    // A copy: a test or a reset may change the list while the loads are under way.
    const std::vector<StoryPanelEntry> entries = _rebootNodeBasedStoryPanels;
    for (const StoryPanelEntry& entry : entries) {
        if (unlocked < entry.Nodes || IsPanelSeen(entry.Panel))
            continue;
        co_await ShowStoryPanel(entry.Panel);
    }
}

Task<> StoryManager::ShowStoryPanel(StoryPanelType type) {
    co_await ShowStoryPanelAsync(type);
}

SceneObject& StoryManager::StoryPanelParent() {
    if (!_storyPanelParent)
        _storyPanelParent = Object().AddChild("StoryPanels");
    return *_storyPanelParent;
}

// Each failure logs, releases the address and returns normally, so one broken page does not stop
// ShowDuePanels from trying the next. A template without the controller has already been built
// into the scene, so its instance is destroyed too.
Task<> StoryManager::ShowStoryPanelAsync(StoryPanelType type) {
    const std::string address = fmt::format("{}", EnumName(type));
    AssetLoadService& assets = Service<AssetLoadService>();
    TemplateBuilder builder;
    try {
        builder = co_await assets.LoadObjByReferenceAsync(address);
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("StoryManager: Failed to load StoryPanel '{}': {}", EnumName(type), error.what()));
        assets.ReleaseAsset(address);
        co_return;
    }
    if (!builder) {
        VLog::LogError(
            fmt::format("StoryManager: Failed to load StoryPanel '{}': the load gave nothing", EnumName(type)));
        assets.ReleaseAsset(address);
        co_return;
    }
    SceneObject& instance = builder(StoryPanelParent());
    StoryPanelController* panel = instance.Get<StoryPanelController>();
    if (!panel) {
        VLog::LogError(
            fmt::format("StoryManager: The template of StoryPanel '{}' has no story panel component.", EnumName(type)));
        instance.Destroy();
        assets.ReleaseAsset(address);
        co_return;
    }
    panel->Initialize();
    // Recorded for queued pages as well as the shown one, because closing either looks up its
    // address here to release the asset.
    _panelHandleMap.push_back({Handle<StoryPanelController>(*panel), address});
    if (!_activePanel)
        ShowPanelNow(*panel);
    else
        _panelQueue.emplace_back(*panel);
}

// With the game in state A, the first page stores A. When the second follows, the current state is
// already StoryState, so A is kept and is what the game returns to at the end.
void StoryManager::ShowPanelNow(StoryPanelController& panel) {
    _activePanel = panel;
    StateManager& states = StateManager::Instance();
    // While one panel follows another the remembered state stays the one from before the first.
    if (!states.IsCurrentState<StoryState>())
        _recentState = states.GetCurrentState();
    states.ChangeState<StoryState>();
    panel.Show();
    if (panel.ShowGlitchEffectOnAppear())
        OnStoryGlitch();
}

// Handles of panels destroyed while they waited are dropped until a living one is found.
void StoryManager::AdvanceQueue() {
    while (!_panelQueue.empty()) {
        const Handle<StoryPanelController> next = _panelQueue.front();
        _panelQueue.pop_front();
        if (next)
            return ShowPanelNow(*next);
    }
}

// The page on screen is looked at before the queue. Its handle is cleared at once, so that the
// later test of _activePanel tells whether some other page is still showing.
void StoryManager::DisposeStoryPanel(StoryPanelType type) {
    StoryPanelController* found = nullptr;
    if (_activePanel && _activePanel->PanelType() == type) {
        found = _activePanel.Get();
        _activePanel = {};
    } else {
        const auto queued = std::ranges::find_if(_panelQueue, [type](const Handle<StoryPanelController>& panel) {
            return panel && panel->PanelType() == type;
        });
        if (queued != _panelQueue.end()) {
            found = queued->Get();
            _panelQueue.erase(queued);
        }
    }
    if (!found) {
        VLog::LogError(fmt::format("StoryManager: No active or queued panel found for type '{}'.", EnumName(type)));
        return;
    }
    found->Hide();
    ReleaseAndDestroyPanel(found);
    // A queued page closed early leaves the one on screen where it is.
    if (_activePanel)
        return;
    if (!_panelQueue.empty())
        return AdvanceQueue();
    // The exchange empties the remembered state, so it is used for one return only.
    if (_recentState)
        StateManager::Instance().ChangeState(std::exchange(_recentState, nullptr));
}

// Destroying the object comes last, since the lookup and the page type both need the panel alive.
// The save coroutine takes the service as a parameter rather than a capture: parameters are copied
// into the coroutine's frame, while captures would die with the temporary lambda.
void StoryManager::ReleaseAndDestroyPanel(StoryPanelController* panel) {
    if (!panel)
        return;
    const auto loaded =
        std::ranges::find_if(_panelHandleMap, [panel](const LoadedPanel& entry) { return entry.panel.Get() == panel; });
    if (loaded != _panelHandleMap.end()) {
        Service<AssetLoadService>().ReleaseAsset(loaded->address);
        _panelHandleMap.erase(loaded);
    }
    if (!_progress.StoryPanelStatus.contains(panel->PanelType()))
        _progress.StoryPanelStatus[panel->PanelType()] = true;
    panel->Object().Destroy();
    // Read once, so that a quit straight after never shows this page again.
    Start([](LocalDataService* save) -> Task<> { co_await save->SaveAll(); }(&Service<LocalDataService>()));
}

// With an empty status map each page counts as unseen, so a later reboot can show it again once
// its node count is reached.
void StoryManager::ResetEntity() {
    _progress = {};
    _recentState = nullptr;
    _activePanel = {};
    _panelQueue.clear();
}

// Only the progress is saved; the queue and the page on screen are not part of it.
std::string StoryManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_progress);
}

// Entries are judged by their enum name: a stored number that matches no enumerator has an empty
// one. Such an entry is reported and erased, and so is None, while the rest of the progress is
// kept.
void StoryManager::RestoreStateFromJson(std::string_view jsonPayload) {
    _progress = VelmJsonUtility::DeserializeFromJson<StoryProgressData>(jsonPayload);
    // A page that the story does not have counts as not seen, so that it can never be taken for a real one.
    _progress.StoryPanelStatus.EraseIf([](const auto& entry) {
        const StoryPanelType page = entry.first;
        const bool known = !EnumName(page).empty() && page != StoryPanelType::None;
        if (!known)
            SaveUtilities::WarnUnknownChoice("story page", std::to_string(static_cast<int>(page)), "none");
        return !known;
    });
}

} // namespace velmora
