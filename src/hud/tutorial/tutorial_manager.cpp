/*
 * Turns economy and stats events into tutorial panels and shows them one at a time. A request goes
 * through Open, which drops unwanted ones, to LoadAndShow, which builds the panel and either opens
 * it or puts it behind the active one. When a panel closes, its Closed event leads to
 * OnTutorialPanelClosed, which opens the next in the queue or returns the game to GameMainState.
 * Each entry of _tutorialPanels holds a panel's asset reference and its Closed subscription until
 * Close gives both up. Flags in _data record the finished lessons and are saved as soon as they
 * are set.
 */
#include "hud/tutorial/tutorial_manager.hpp"

#include "core/assets/asset_load_service.hpp"
#include "core/camera/camera_manager.hpp"
#include "core/popups/popup_manager.hpp"
#include "core/save/local_data_service.hpp"
#include "core/states/game_states.hpp"
#include "core/states/state_manager.hpp"
#include "core/utility/async_wait_helper.hpp"
#include "core/utility/vlog.hpp"
#include "economy/coins/coin.hpp"
#include "economy/coins/coins_manager.hpp"
#include "economy/currency/currency_manager.hpp"
#include "economy/stats/stats_manager.hpp"
#include "economy/upgrades/upgrades_manager.hpp"
#include "engine/data/data_node.hpp"
#include "hud/root/hud_manager.hpp"
#include "progression/poop_shop/poop_shop_manager.hpp"

#include <fmt/format.h>

namespace velmora {
namespace {

// Made first when asked to; otherwise null while there is none.
template <class Manager>
Manager* FindManager(bool makeMissing) {
    return makeMissing ? &Manager::Instance() : Manager::TryInstance();
}

// Adds up in 64 bits and clamps at the end, so large counts cannot overflow: two machines with
// 2,000,000,000 each give 2,147,483,647. An empty map gives 0.
int Sum(const OrderedMap<SlotMachineType, int>& counts) {
    std::int64_t total = 0;
    for (const auto& [type, count] : counts)
        total += count;
    return static_cast<int>(std::min<std::int64_t>(total, std::numeric_limits<int>::max()));
}

} // namespace

void TutorialManagerSettings::Validate(const DataNode& node) const {
    node.Require(WelcomeTutorialDelaySeconds >= 0.f, "'WelcomeTutorialDelaySeconds' is negative");
    std::set<std::string, std::less<>> names;
    for (const TutorialPanelEntry& entry : Panels) {
        node.Require(!entry.TypeName.empty(), "'Panels' has an entry without a 'TypeName'");
        node.Require(!entry.TemplateReference.empty(),
                     "'Panels' entry " + entry.TypeName + " has no 'TemplateReference'");
        // Open takes the first entry with a matching name, so a second one of the same name could
        // never be reached.
        node.Require(names.insert(entry.TypeName).second, "'Panels' repeats " + entry.TypeName);
    }
}

TutorialManager::TutorialManager(SceneObject& object) : ManagerSingleton(object) {
    Provided<ITutorialStatus>::Provide(*this);
    const auto& settings = LoadData<TutorialManagerSettings>("tutorial");
    _welcomeTutorialDelaySeconds = settings.WelcomeTutorialDelaySeconds;
    _tutorialPanelRefs = settings.Panels;
    // Hears only the managers that exist by now; Initialize calls again to make the missing ones
    // and fill the gaps.
    FollowTheEconomy(false);
}

Task<> TutorialManager::Initialize() {
    co_await Service<LocalDataService>().InsertEntity(*this);
    Listen(StatsManager::Instance().StatsUpdated, [this] { OnStatsUpdated(); });
    FollowTheEconomy(true);
    // Until the welcome is over the HUD is hidden and the floor is all a newcomer sees: it opens on the first machine
    // and the jackpot sign, with the room around them.
    if (!_data.WelcomeTutorialCompleted)
        if (CameraManager* cameras = CameraManager::TryInstance())
            cameras->ShowOpeningView();
}

// The economy only tells what happened; the lessons that it opens are decided here. Start-up makes every manager
// that is followed; a scene built by hand, as in a test, may have only some of them when the tutorials begin.
void TutorialManager::FollowTheEconomy(bool makeMissing) {
    // Each subscription is its own guard: once it is held the manager pointer stays null and the
    // branch is skipped, so the second call from Initialize does not subscribe twice and handle
    // every event double.
    if (CurrencyManager* wallet = _walletHeard ? nullptr : FindManager<CurrencyManager>(makeMissing))
        _walletHeard = wallet->OnCurrencyAdded.Subscribe([this](CoinType type) { OfferWalletLessons(type); });
    if (CoinsManager* coins = _collectsHeard ? nullptr : FindManager<CoinsManager>(makeMissing))
        _collectsHeard = coins->OnCoinCollectCounted.Subscribe(
            [this](std::int64_t totalCollects) { OfferHoverCollecting(totalCollects); });
    if (UpgradesManager* upgrades = _upgradesHeard ? nullptr : FindManager<UpgradesManager>(makeMissing))
        _upgradesHeard = upgrades->OnUpgradeLevelRaised.Subscribe(
            [this](const BaseUpgradeData* upgrade) { FollowUpgradeBought(upgrade); });
    if (PoopShopManager* shop = _skillsHeard ? nullptr : FindManager<PoopShopManager>(makeMissing))
        _skillsHeard = shop->OnSkillStateChanged.Subscribe([this](ActiveSkillType, bool isActive) {
            // Starting a skill shows that the player has found the hub, so its lesson counts as
            // done. A skill that ends changes nothing.
            if (isActive)
                SetBoosterHubTutorialCompleted();
        });
}

void TutorialManager::OfferWalletLessons(CoinType type) {
    // Tests the balance after the gain, not the size of the gain: at 99 nothing happens, and the
    // coin that makes it 100 opens the lesson. The flag is only set when the panel is clicked, so
    // further coins ask again until then. Open ignores the repeats while the panel loads, waits or
    // shows, and a request dropped because of the HUD gets another chance with the next coin.
    if (type == CoinType::Poop &&
        CurrencyManager::Instance().GetCurrencyAmount(CoinType::Poop) >= kMuckoBoardTutorialPoop &&
        !_data.MuckoBoardIntroduced)
        OpenTutorialPanel<MuckoBoardTutorialPanel>(false);
    if (type == CoinType::RAM && !_data.RebootTabIntroduced)
        OpenTutorialPanel<RebootTabTutorialPanel>(false);
}

void TutorialManager::OfferHoverCollecting(std::int64_t totalCollects) {
    const std::optional<CursorCollectUpgrades> upgrades = ReadCursorCollectUpgrades();
    if (!upgrades)
        return;
    if (ShouldOfferTiredOfClicking(totalCollects, StateManager::Instance().IsCurrentState<TutorialState>(),
                                   _data.TiredOfClickingTutorialCompleted, *upgrades,
                                   CurrencyManager::Instance().GetCurrencyAmount(CoinType::Gold)))
        OpenTutorialPanel<TiredOfClickingTutorialPanel>();
}

void TutorialManager::FollowUpgradeBought(const BaseUpgradeData* upgrade) {
    // Three cases: buying HoverToCollect finishes the lesson that teaches it, even if its panel
    // never showed; another cursor upgrade does nothing; an upgrade of a different kind leads to
    // the info tab lesson.
    const auto* cursor = dynamic_cast<const CursorUpgradeData*>(upgrade);
    if (cursor && cursor->UpgradeType == CursorUpgradeType::HoverToCollect) {
        if (!_data.TiredOfClickingTutorialCompleted)
            SetTiredOfClickingTutorialComplete();
    } else if (!cursor && !_data.InfoTabTutorialCompleted) {
        OpenTutorialPanel<InfoTabTutorialPanel>();
    }
}

SceneObject& TutorialManager::Container() {
    // Made on first use, and again if the handle has become empty.
    if (!_tutorialPanelContainer)
        _tutorialPanelContainer = Object().AddChild("TutorialPanels");
    return *_tutorialPanelContainer;
}

// A forced request skips only the HUD test. The checks after it still apply, and together they
// cover each stage a panel passes through: shown, queued and loading. A type therefore has at most
// one panel on its way at a time.
void TutorialManager::Open(std::string_view typeName, bool forceShow) {
    const HudManager* hud = HudManager::TryInstance();
    if (!forceShow && (!hud || hud->CurrentState() != HudState::Normal))
        return;
    const auto entry = std::ranges::find(_tutorialPanelRefs, typeName, &TutorialPanelEntry::TypeName);
    if (entry == _tutorialPanelRefs.end()) {
        VLog::LogError(fmt::format("TutorialManager: No panel entry exists for type {}.", typeName));
        return;
    }
    if (ActivePanelName() == typeName)
        return;
    for (const Handle<TutorialPanelBase>& queued : _queuedPanels)
        if (const LoadedPanel* loaded = FindLoaded(queued.Get()); loaded && loaded->typeName == typeName)
            return;
    // The set doubles as a lock: the insertion fails while a load of this type is running.
    // LoadAndShow must erase the name on every path, or later requests would be ignored.
    if (!_loadingPanelTypeNames.emplace(typeName).second)
        return;
    Start(LoadAndShow(std::string(typeName), entry->TemplateReference));
}

// Takes both strings by value because the coroutine outlives the call: by the time the load ends,
// the caller's view or the settings entry may be gone.
Task<> TutorialManager::LoadAndShow(std::string typeName, std::string reference) {
    AssetLoadService& assets = Service<AssetLoadService>();
    TemplateBuilder builder;
    try {
        builder = co_await assets.LoadObjByReferenceAsync(reference);
    } catch (const std::exception& error) {
        // Forget the failed load too, so that the next request tries again instead of being ignored for good.
        _loadingPanelTypeNames.erase(typeName);
        assets.ReleaseAsset(reference);
        VLog::LogError(fmt::format("TutorialManager: Loading the template of {} failed: {}", typeName, error.what()));
        co_return;
    }
    _loadingPanelTypeNames.erase(typeName);
    if (!builder) {
        VLog::LogError(fmt::format("TutorialManager: Loading the template of {} gave nothing.", typeName));
        assets.ReleaseAsset(reference);
        co_return;
    }
    SceneObject& instance = builder(Container());
    TutorialPanelBase* panel = instance.Get<TutorialPanelBase>();
    if (!panel) {
        VLog::LogError(fmt::format("TutorialManager: The template of {} has no tutorial panel component.", typeName));
        instance.Destroy();
        assets.ReleaseAsset(reference);
        co_return;
    }
    // Switches the object off, so that a panel that has to queue stays hidden until its turn.
    panel->Initialize();
    Subscription closed = panel->Closed.Subscribe([this] { OnTutorialPanelClosed(); });
    // Listed before it is opened or queued, because ActivePanelName, QueuedPanelNames and the
    // repeat checks in Open find a panel's name through this list. Whether it opens or waits is
    // decided only now, so panels take their turn in the order their loads finish, not the order
    // of the requests.
    _tutorialPanels.push_back({std::move(typeName), std::move(reference), *panel, std::move(closed)});
    if (_activePanel)
        EnqueuePanel(*panel);
    else
        OpenPanelNow(*panel);
}

void TutorialManager::EnqueuePanel(TutorialPanelBase& panel) {
    if (_activePanel.Get() == &panel)
        return;
    if (std::ranges::any_of(_queuedPanels, [&panel](const auto& queued) { return queued.Get() == &panel; }))
        return;
    _queuedPanels.emplace_back(panel);
}

void TutorialManager::OpenPanelNow(TutorialPanelBase& panel) {
    // Set before the state change and the opening, so that whoever asks for the active panel
    // during either already gets this one. OnTutorialPanelOpened is raised once the opening
    // sequence has been started; it does not wait for the panel's own delay.
    _activePanel = panel;
    _tutorialPanelOpenTime = Time::RealNow();
    StateManager::Instance().ChangeState<TutorialState>();
    panel.OpenTutorialPanel();
    OnTutorialPanelOpened();
}

void TutorialManager::OnTutorialPanelClosed() {
    // Every loaded panel reports here, so a Closed that arrives while the active panel is still
    // shown must not end its turn.
    if (!_activePanel || _activePanel->IsShown())
        return;
    _activePanel = {};
    _tutorialPanelOpenTime = 0.;
    // Handles whose panel is gone are skipped. With an empty handle and then panel B in the queue,
    // B opens at once and GameMainState is not entered in between; that happens only when nothing
    // is left to show.
    while (!_queuedPanels.empty()) {
        const Handle<TutorialPanelBase> next = _queuedPanels.front();
        _queuedPanels.pop_front();
        if (next)
            return OpenPanelNow(*next);
    }
    StateManager::Instance().ChangeState<GameMainState>();
}

void TutorialManager::Close(std::string_view typeName) {
    const auto found = std::ranges::find(_tutorialPanels, typeName, &LoadedPanel::typeName);
    if (found == _tutorialPanels.end()) {
        VLog::LogWarning(fmt::format("TutorialManager: No panel of type {} found.", typeName));
        return;
    }
    // Moved out of the list before anything is closed: CloseTutorialPanel raises Closed, which can
    // open the next panel straight away, and by then this one must no longer count as loaded. The
    // subscription moves along and stays live until that call returns, since it is what advances
    // the queue.
    LoadedPanel loaded = std::move(*found);
    _tutorialPanels.erase(found);
    if (_activePanel && _activePanel != loaded.panel) {
        // Queued behind the shown one: it leaves the queue too, or it would be shown later with nothing to close it.
        std::erase_if(_queuedPanels, [&loaded](const auto& queued) { return queued == loaded.panel; });
        ReleaseAndDestroyPanel(loaded);
        return;
    }
    if (loaded.panel)
        loaded.panel->CloseTutorialPanel();
    loaded.closed.Reset();
    ReleaseAndDestroyPanel(loaded);
}

// A panel whose template is still loading counts as not loaded; IsLoading answers for that stage.
bool TutorialManager::IsPanelLoaded(std::string_view typeName) const {
    return std::ranges::find(_tutorialPanels, typeName, &LoadedPanel::typeName) != _tutorialPanels.end();
}

void TutorialManager::ReleaseAndDestroyPanel(LoadedPanel& loaded) {
    loaded.closed.Reset();
    if (!loaded.reference.empty())
        if (AssetLoadService* assets = ServiceLocator::Instance().GetService<AssetLoadService>())
            assets->ReleaseAsset(loaded.reference);
    if (loaded.panel)
        loaded.panel->Object().Destroy();
}

const TutorialManager::LoadedPanel* TutorialManager::FindLoaded(const TutorialPanelBase* panel) const {
    // Without this test a null panel would match an entry whose own handle has become empty. The
    // pointer returned leads into the vector and holds only until an entry is added or removed.
    if (!panel)
        return nullptr;
    const auto found = std::ranges::find_if(_tutorialPanels, [panel](const auto& p) { return p.panel.Get() == panel; });
    return found == _tutorialPanels.end() ? nullptr : &*found;
}

std::string_view TutorialManager::ActivePanelName() const {
    const LoadedPanel* loaded = FindLoaded(_activePanel.Get());
    return loaded ? std::string_view(loaded->typeName) : std::string_view();
}

TutorialPanelBase* TutorialManager::ActivePanel() const {
    return _activePanel.Get();
}

std::vector<std::string> TutorialManager::QueuedPanelNames() const {
    std::vector<std::string> names;
    for (const Handle<TutorialPanelBase>& queued : _queuedPanels)
        if (const LoadedPanel* loaded = FindLoaded(queued.Get()))
            names.push_back(loaded->typeName);
    return names;
}

bool TutorialManager::IsWelcomeTutorialCompleted() const {
    if (const StatsManager* stats = StatsManager::TryInstance()) {
        const StatsData& data = stats->StatsData();
        // Counts are summed over the machine types: two spins on one machine and two on another
        // make 4, which is enough together with one jackpot, while 3 spins leave the answer to the
        // saved flag.
        if (Sum(data.TotalSpinsPerMachineType.Value()) > 3 && Sum(data.TotalJackpotPerMachine.Value()) > 0)
            return true;
    }
    return _data.WelcomeTutorialCompleted;
}

void TutorialManager::OnStatsUpdated() {
    if (_data.WelcomeTutorialCompleted || !IsWelcomeTutorialCompleted())
        return;
    Start(SetWelcomeTutorialCompleted());
}

Task<> TutorialManager::SetWelcomeTutorialCompleted() {
    // Set ahead of both waits: stats updates that arrive meanwhile stop at the flag in
    // OnStatsUpdated instead of starting a second greeting.
    Complete(_data.WelcomeTutorialCompleted);
    co_await AsyncWaitHelper::WaitForSeconds(_welcomeTutorialDelaySeconds);
    // Stats restored at start-up may already call for it, and a popup may be open at the jackpot: Otis waits for the
    // floor, rather than greeting over the title or behind a popup.
    co_await AsyncWaitHelper::WaitUntil([] {
        const PopupManager* popups = PopupManager::TryInstance();
        return StateManager::Instance().IsCurrentState<GameMainState>() && (!popups || !popups->GetActivePopup());
    });
    // Has to come before the request, which is not forced and would be dropped while the HUD is in
    // another state.
    HudManager::Instance().ChangeHudState(HudState::Normal);
    OpenTutorialPanel<WelcomeTutorialPanel>(false);
}

void TutorialManager::Complete(bool& flag) {
    flag = true;
    LocalDataService::ForceSaveAllData();
}

std::string TutorialManager::CapturePayload() {
    return VelmJsonUtility::SerializeToJson(_data);
}

void TutorialManager::RestoreStateFromJson(std::string_view jsonPayload) {
    // Replaces the whole record, so flags set before the restore do not survive it.
    _data = VelmJsonUtility::DeserializeFromJson<TutorialManagerData>(jsonPayload, TutorialManagerData{});
}

} // namespace velmora
