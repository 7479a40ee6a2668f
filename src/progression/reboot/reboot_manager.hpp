// Runs the prestige reboot: the skill tree with the bought nodes, the reboot's price, the skill-tree panel and the
// listeners that a reboot clears.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/framework/services_above.hpp"
#include "core/reboot/reboot_listener_registry.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "engine/math/curve.hpp"
#include "progression/prestige/prestige_skill_node.hpp"

namespace velmora {

class ModalWindow;
class RebootPanelController;
class RebootTransitionPanel;

// data/prestige/reboot.json.
struct RebootSettings {
    std::int64_t BaseRebootCost = 50000;
    Curve CostIncreaseCurve;
    float RamSpentMin = 0.f;
    float RamSpentMax = 400.f;
    float CostIncreaseMin = 0.f;
    float CostIncreaseMax = 500000.f;
    // From Continue to the reboot itself.
    float ExitTransitionSeconds = 2.f;
    // The screen going dark before the tree shows.
    float EnterTransitionSeconds = 2.f;
    // How long the screen takes to come back once a transition has ended.
    float TransitionOutroSeconds = 0.5f;
    VELMORA_RECORD(BaseRebootCost, CostIncreaseCurve, RamSpentMin, RamSpentMax, CostIncreaseMin, CostIncreaseMax,
                   ExitTransitionSeconds, EnterTransitionSeconds, TransitionOutroSeconds)

    void Validate(const DataNode& node) const;
};

class RebootManager : public ManagerSingleton<RebootManager>,
                      public IAsyncInitializable,
                      public IDataEntity,
                      public IResettableEntity,
                      public IRebootPanelStatus {
public:
    explicit RebootManager(SceneObject& object);

    // After every manager that the skills touch: restoring the save applies the bought nodes again.
    Task<> Initialize() override;

    // The registry's: registering twice changes nothing, and the list is in registration order.
    void RegisterResettableComponent(Handle<IRebootListener> listener);
    void UnregisterResettableComponent(const IRebootListener& listener);
    const std::vector<Handle<IRebootListener>>& ResettableComponents() const;
    // The walk that carries a reboot out, once the player has chosen to: OnRebootReset on every listener.
    void ResetListeners();

    // Hides and locks the HUD and shows the skill tree; a preview does not reboot.
    void OpenRebootPanel(bool isPreviewing);
    void CloseRebootPanel();
    bool IsPanelActive() const override { return _isPanelActive; }
    bool IsPreviewing() const { return _isPreviewing; }
    // The skill-tree panel; null before Initialize.
    RebootPanelController* Panel() const;
    // The transition on screen now, if any.
    RebootTransitionPanel* Transition() const;

    // The Gold price of the next reboot: it grows with the RAM ever spent, never with the RAM held.
    std::int64_t GetCostForReboot() const;

    // The tree, replaced by tests with a small one of their own.
    void SetSkillTree(std::vector<PrestigeSkillNodeData> nodes) { _prestigeSkills = std::move(nodes); }
    void SetSettings(RebootSettings settings) { _settings = std::move(settings); }
    const std::vector<PrestigeSkillNodeData>& GetAllPrestigeSkills() const { return _prestigeSkills; }
    const PrestigeSkillNodeData* GetSkillData(int skillID) const;
    bool IsSkillUnlocked(int skillID) const;
    bool HasPrerequisitesUnlocked(int skillID) const;
    // Records and applies a node; it charges nothing, so callers take the RAM first.
    void UnlockPrestigeSkill(int skillID);
    // In the order bought.
    const std::vector<int>& GetUnlockedPrestigeSkillIDs() const { return _prestigeProgressData.UnlockedSkillIDs; }
    bool CanBuyAnyNode() const;

    // The panel's Continue in reboot mode: warns while RAM could still buy a node, else reboots.
    void OnContinued();
    bool IsRebootConfirmPending() const { return _rebootConfirmPending; }
    // The open warning about RAM left over, if any.
    ModalWindow* RamWarning() const;
    // Carries the reboot out: every listener reset, a save, and back to the floor.
    void TriggerPrestige();

    VelmEntityData GetEntityData() const override { return {"PrestigeManager"}; }
    std::string GetDataGroup() const override { return "PrestigeData"; }
    std::string GetPayloadKey() const override { return "Core"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    void ResetEntity() override { _prestigeProgressData = {}; }

    Event<> OnPanelOpened;
    Event<> OnPanelClosed;
    // At the end of a reboot, once every listener has been reset.
    Event<> OnRebootTriggered;
    Event<> OnRebootSkillUnlocked;

private:
    void WalkReset();
    void OnEscape();
    void OnPreviewClosed();
    void OnPanelActivationChange(bool isOpen);
    void StartEnterTransition();
    void StartExitTransition();

    std::vector<PrestigeSkillNodeData> _prestigeSkills;
    RebootSettings _settings;
    PrestigeProgressData _prestigeProgressData;
    bool _isPanelActive = false;
    bool _isPreviewing = false;
    bool _rebootConfirmPending = false;
    bool _exitRunning = false;
    Handle<ModalWindow> _ramWarning;
    Handle<RebootPanelController> _rebootPanelController;
    Handle<RebootTransitionPanel> _transition;
    Subscription _escape;
};

} // namespace velmora
