// Tells the story between reboots: shows the panels that are due one at a time and remembers which were read.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reboot/reboot_listener.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "engine/assets/assets.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class DataNode;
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

// One page of the story: how many bought skill nodes make it due, and what it shows.
struct StoryPanelEntry {
    StoryPanelType Panel = StoryPanelType::None;
    int Nodes = 0;
    SpriteRef Art;
    StringRef Title;
    StringRef Text;
    // The page where the night starts to come apart shudders as it appears.
    bool Glitch = false;
    VELMORA_RECORD(Panel, Nodes, Art, Title, Text, Glitch)
};

struct StorySettings {
    float GlyphsPerSecond = 40.f;
    float AppearDelay = 0.2f;
    float InitialDelayForTextInput = 0.5f;
    float AllowedSkipTimeDelay = 1.5f;
    // In the order they are checked, which is the order they are read in.
    std::vector<StoryPanelEntry> Panels;
    VELMORA_RECORD(GlyphsPerSecond, AppearDelay, InitialDelayForTextInput, AllowedSkipTimeDelay, Panels)
    void Validate(const DataNode& node) const;
};

class StoryManager : public ManagerSingleton<StoryManager>,
                     public IAsyncInitializable,
                     public IDataEntity,
                     public IRebootListener,
                     public IResettableEntity {
public:
    explicit StoryManager(SceneObject& object);

    Task<> Initialize() override;

    const StoryProgressData& ProgressData() const { return _progress; }
    void SetProgressData(StoryProgressData progress) { _progress = std::move(progress); }
    bool IsEndGameMachineActive() const { return _progress.IsEndGameMachineActive; }
    // Does not save by itself; the next save takes it along.
    void SetEndGameMachineActive(bool isActive);
    bool IsPanelSeen(StoryPanelType type) const;

    // Ends once the panel is shown or queued, not when it closes.
    Task<> ShowStoryPanel(StoryPanelType type);
    // The panel closes itself through this once the player has read it.
    void DisposeStoryPanel(StoryPanelType type);

    StoryPanelController* ActivePanel() const;
    // Loaded and waiting behind the shown one, in order.
    std::vector<StoryPanelType> QueuedPanels() const;
    // The thresholds as loaded; tests may replace them.
    std::vector<StoryPanelEntry>& RebootNodeBasedStoryPanels() { return _rebootNodeBasedStoryPanels; }

    void OnRebootReset() override;
    void ResetEntity() override;

    VelmEntityData GetEntityData() const override { return {"StoryManager"}; }
    std::string GetDataGroup() const override { return "StoryManager"; }
    std::string GetPayloadKey() const override { return "StoryCore"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    Event<bool> OnEndGameMachineActiveChanged;
    // A panel that asks for it has just been shown.
    Event<> OnStoryGlitch;

private:
    Task<> ShowDuePanels();
    Task<> ShowStoryPanelAsync(StoryPanelType type);
    void ShowPanelNow(StoryPanelController& panel);
    void AdvanceQueue();
    void ReleaseAndDestroyPanel(StoryPanelController* panel);
    SceneObject& StoryPanelParent();

    struct LoadedPanel {
        Handle<StoryPanelController> panel;
        std::string address;
    };

    StoryProgressData _progress;
    std::vector<StoryPanelEntry> _rebootNodeBasedStoryPanels;
    Handle<SceneObject> _storyPanelParent;
    Handle<StoryPanelController> _activePanel;
    std::deque<Handle<StoryPanelController>> _panelQueue;
    // The address load behind each created panel, released when the panel goes.
    std::vector<LoadedPanel> _panelHandleMap;
    // The state to return to once the last panel closes.
    std::shared_ptr<IVelmState> _recentState;
};

} // namespace velmora
