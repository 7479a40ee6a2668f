// Introduces each feature once: loads tutorial panels on request, shows them in turn and remembers which were seen.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "hud/tutorial/tutorial_panels.hpp"

#include <deque>
#include <set>

namespace velmora {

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

class TutorialManager : public ManagerSingleton<TutorialManager>, public IAsyncInitializable, public IDataEntity {
public:
    using ManagerSingleton::ManagerSingleton;

    Task<> Initialize() override;

    // The caller tests the panel's flag first. Unless forced, the request is dropped while the HUD is hidden.
    template <class Panel>
    void OpenTutorialPanel(bool forceShow = false) {
        Open(TutorialPanelName<Panel>(), forceShow);
    }
    template <class Panel>
    void CloseTutorialPanel() {
        Close(TutorialPanelName<Panel>());
    }
    // The same by class name, which is also the address of the panel's template.
    void Open(std::string_view typeName, bool forceShow);
    void Close(std::string_view typeName);

    // True through the welcome phase of a new game, in which the HUD stays hidden.
    bool IsThereActiveTutorial() const { return !IsWelcomeTutorialCompleted(); }
    bool IsWelcomeTutorialCompleted() const;
    // Empty while no panel is shown.
    std::string_view ActivePanelName() const;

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
        Handle<TutorialPanelBase> panel;
    };

    void Complete(bool& flag);
    void OnStatsUpdated();
    Task<> SetWelcomeTutorialCompleted();
    Task<> Load(std::string typeName);
    void ShowFrontPanel();

    TutorialManagerData _data;
    // The front one is on screen and the others wait their turn.
    std::deque<LoadedPanel> _panels;
    std::set<std::string, std::less<>> _loadingPanelTypeNames;
};

} // namespace velmora
