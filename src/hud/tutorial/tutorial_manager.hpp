// Introduces each feature once: loads tutorial panels on request, shows them in turn and remembers which were seen.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/framework/services_above.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "economy/currency/coin_type.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

struct BaseUpgradeData;
class DataNode;

struct TutorialManagerData {
    bool WelcomeTutorialCompleted = false;
    bool UpgradeTabIntroduced = false;
    bool RebootTabIntroduced = false;
    bool MaxRamReachedTutorialCompleted = false;
    bool TiredOfClickingTutorialCompleted = false;
    bool MuckoMachineTutorialCompleted = false;
    bool CustomizeTutorialCompleted = false;
    bool BoostersTutorialCompleted = false;
    bool BoosterHubTutorialCompleted = false;
    bool InfoTabTutorialCompleted = false;
    bool RebootPreviewIntroduced = false;
    bool MuckoBoardIntroduced = false;
    bool PanningIntroduced = false;
    bool ZoomingIntroduced = false;
    VELMORA_RECORD(WelcomeTutorialCompleted, UpgradeTabIntroduced, RebootTabIntroduced, MaxRamReachedTutorialCompleted,
                   TiredOfClickingTutorialCompleted, MuckoMachineTutorialCompleted, CustomizeTutorialCompleted,
                   BoostersTutorialCompleted, BoosterHubTutorialCompleted, InfoTabTutorialCompleted,
                   RebootPreviewIntroduced, MuckoBoardIntroduced, PanningIntroduced, ZoomingIntroduced)
};

// One editor entry: the panel class's name and the template that builds it.
struct TutorialPanelEntry {
    std::string TypeName;
    std::string TemplateReference;
    VELMORA_RECORD(TypeName, TemplateReference)
};

struct TutorialManagerSettings {
    // Between the end of the welcome phase and the welcome panel.
    float WelcomeTutorialDelaySeconds = 0.4f;
    std::vector<TutorialPanelEntry> Panels;
    VELMORA_RECORD(WelcomeTutorialDelaySeconds, Panels)
    void Validate(const DataNode& node) const;
};

class TutorialManager : public ManagerSingleton<TutorialManager>,
                        public IAsyncInitializable,
                        public IDataEntity,
                        public ITutorialStatus {
public:
    // The Poop balance from which the Mucko board's lesson opens.
    static constexpr Money kMuckoBoardTutorialPoop = 100;

    explicit TutorialManager(SceneObject& object);

    Task<> Initialize() override;

    // The caller tests the panel's flag first. Unless forced, the request is dropped while the HUD is not Normal.
    template <class Panel>
    void OpenTutorialPanel(bool forceShow = false) {
        Open(TutorialPanelName<Panel>(), forceShow);
    }
    template <class Panel>
    void CloseTutorialPanel() {
        Close(TutorialPanelName<Panel>());
    }
    // For closers that fire whether or not the panel was ever asked for (entering the Mucko machine, opening the
    // skin shop): closes it when it is loaded and says nothing otherwise, where CloseTutorialPanel warns.
    template <class Panel>
    void DismissTutorialPanel() {
        if (IsPanelLoaded(TutorialPanelName<Panel>()))
            Close(TutorialPanelName<Panel>());
    }
    // The same by class name.
    void Open(std::string_view typeName, bool forceShow);
    void Close(std::string_view typeName);
    // Shown or queued.
    bool IsPanelLoaded(std::string_view typeName) const;

    // True through the welcome phase of a new game, in which the HUD stays hidden.
    bool IsThereActiveTutorial() const override { return !IsWelcomeTutorialCompleted(); }
    // The statistics qualify (more than 3 spins and a jackpot), or the saved flag says so.
    bool IsWelcomeTutorialCompleted() const;
    // Empty while no panel is shown.
    std::string_view ActivePanelName() const;
    TutorialPanelBase* ActivePanel() const;
    // Loaded and waiting behind the shown one, in order.
    std::vector<std::string> QueuedPanelNames() const;
    bool IsLoading(std::string_view typeName) const { return _loadingPanelTypeNames.contains(typeName); }

    // For a scene built in code; the game reads data/tutorial.json.
    void SetPanelEntries(std::vector<TutorialPanelEntry> entries) { _tutorialPanelRefs = std::move(entries); }

    const TutorialManagerData& Data() const { return _data; }
    void SetUpgradeTabTutorialCompleted() { Complete(_data.UpgradeTabIntroduced); }
    void SetRebootTabTutorialCompleted() { Complete(_data.RebootTabIntroduced); }
    void SetMaxRamReachedTutorialCompleted() { Complete(_data.MaxRamReachedTutorialCompleted); }
    void SetTiredOfClickingTutorialComplete() { Complete(_data.TiredOfClickingTutorialCompleted); }
    void SetMuckoMachineTutorialCompleted() { Complete(_data.MuckoMachineTutorialCompleted); }
    void SetCustomizeTutorialComplete() { Complete(_data.CustomizeTutorialCompleted); }
    void SetBoostersTutorialCompleted() { Complete(_data.BoostersTutorialCompleted); }
    void SetBoosterHubTutorialCompleted() { Complete(_data.BoosterHubTutorialCompleted); }
    void SetInfoTabTutorialCompleted() { Complete(_data.InfoTabTutorialCompleted); }
    void SetRebootPreviewTutorialCompleted() { Complete(_data.RebootPreviewIntroduced); }
    void SetMuckoBoardTutorialCompleted() { Complete(_data.MuckoBoardIntroduced); }
    void SetPanningTutorialCompleted() { Complete(_data.PanningIntroduced); }
    void SetZoomingTutorialCompleted() { Complete(_data.ZoomingIntroduced); }

    VelmEntityData GetEntityData() const override { return {"TutorialManager"}; }
    std::string GetDataGroup() const override { return "Tutorial"; }
    std::string GetPayloadKey() const override { return "TutorialCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    Event<> OnTutorialPanelOpened;

private:
    struct LoadedPanel {
        std::string typeName;
        std::string reference;
        Handle<TutorialPanelBase> panel;
        Subscription closed;
    };

    void Complete(bool& flag);
    void OnStatsUpdated();
    void FollowTheEconomy(bool makeMissing);
    void OfferWalletLessons(CoinType type);
    void OfferHoverCollecting(std::int64_t totalCollects);
    void FollowUpgradeBought(const BaseUpgradeData* upgrade);
    Task<> SetWelcomeTutorialCompleted();
    Task<> LoadAndShow(std::string typeName, std::string reference);
    SceneObject& Container();
    void EnqueuePanel(TutorialPanelBase& panel);
    void OpenPanelNow(TutorialPanelBase& panel);
    void OnTutorialPanelClosed();
    void ReleaseAndDestroyPanel(LoadedPanel& loaded);
    const LoadedPanel* FindLoaded(const TutorialPanelBase* panel) const;

    TutorialManagerData _data;
    Subscription _walletHeard;
    Subscription _collectsHeard;
    Subscription _upgradesHeard;
    Subscription _skillsHeard;
    float _welcomeTutorialDelaySeconds = 0.4f;
    std::vector<TutorialPanelEntry> _tutorialPanelRefs;
    Handle<SceneObject> _tutorialPanelContainer;
    std::deque<Handle<TutorialPanelBase>> _queuedPanels;
    std::set<std::string, std::less<>> _loadingPanelTypeNames;
    Handle<TutorialPanelBase> _activePanel;
    // Every loaded panel, shown or queued.
    std::vector<LoadedPanel> _tutorialPanels;
    double _tutorialPanelOpenTime = 0.;
};

} // namespace velmora
