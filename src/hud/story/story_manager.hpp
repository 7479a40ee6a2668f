// Tells the story between reboots: shows the panels that are due one at a time and remembers which were read.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"

#include <deque>

namespace velmora {

class IVelmState;
class StoryPanelController;

// A value's name is the address of its template.
enum class StoryPanelType {
    None,
    StoryPanel_1,
    StoryPanel_2,
    StoryPanel_3,
    StoryPanel_4,
    StoryPanel_5,
    StoryPanel_6,
    StoryPanel_7,
    StoryPanel_8,
    StoryPanel_9,
    StoryPanel_10,
};

struct StoryProgressData {
    bool IsEndGameMachineActive = false;
    OrderedMap<StoryPanelType, bool> StoryPanelStatus;
    VELMORA_RECORD(IsEndGameMachineActive, StoryPanelStatus)
};

class StoryManager : public ManagerSingleton<StoryManager>,
                     public IAsyncInitializable,
                     public IDataEntity,
                     public IRebootListener,
                     public IResettableEntity {
public:
    using ManagerSingleton::ManagerSingleton;

    Task<> Initialize() override;

    const StoryProgressData& ProgressData() const { return _progress; }
    bool IsEndGameMachineActive() const { return _progress.IsEndGameMachineActive; }
    void SetEndGameMachineActive(bool isActive);

    // Ends once the panel is shown or queued, not when it closes.
    Task<> ShowStoryPanel(StoryPanelType type);
    void DisposeStoryPanel(StoryPanelType type);

    void OnRebootReset() override;
    void ResetEntity() override;

    VelmEntityData GetEntityData() const override { return {"StoryManager"}; }
    std::string GetDataGroup() const override { return "StoryManager"; }
    std::string GetPayloadKey() const override { return "StoryCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    Event<bool> OnEndGameMachineActiveChanged;
    Event<> OnStoryGlitch;

private:
    Task<> ShowDuePanels();
    void ShowFrontPanel();

    StoryProgressData _progress;
    // The front one is on screen and the others wait their turn.
    std::deque<Handle<StoryPanelController>> _panels;
    std::shared_ptr<IVelmState> _recentState;
};

} // namespace velmora
