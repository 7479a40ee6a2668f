// Keeps the player's six options of the game's look, and announces the four that others follow as they change.
#pragma once

#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <string>
#include <string_view>

namespace velmora {

struct GraphicsData {
    bool IsCrtOn = true;
    bool IsJackpotEffectsOn = true;
    bool IsCoinCollectFeedbackOn = true;
    // Off picks the Mucko machine's reduced-motion feedback.
    bool IsMuckoMachineMotionOn = true;
    bool IsFontScalingOn = false;
    bool IsVisualCursorOn = false;
    VELMORA_RECORD(IsCrtOn, IsJackpotEffectsOn, IsCoinCollectFeedbackOn, IsMuckoMachineMotionOn, IsFontScalingOn,
                   IsVisualCursorOn)

    bool operator==(const GraphicsData&) const = default;
};

class GraphicsManager : public ManagerSingleton<GraphicsManager>, public IDataEntity, public IAsyncInitializable {
public:
    explicit GraphicsManager(SceneObject& object);

    Task<> Initialize() override;
    // Once the saved options are in force; the effect handlers wait for it.
    bool IsInitialized() const { return _isInitialized; }
    // Never replaced: restoring copies into it.
    const velmora::GraphicsData& GraphicsData() const { return _graphicsData; }

    // These two announce only a change.
    void SetCrtEffectActiveness(bool isActive);
    void SetJackpotEffectActiveness(bool isActive);
    // These two announce every call, so that a text or cursor made late can be brought into line.
    void SetFontScalingActiveness(bool isActive);
    void SetVisualCursorActiveness(bool isActive);
    void SetCoinCollectFeedbackActiveness(bool isActive) { _graphicsData.IsCoinCollectFeedbackOn = isActive; }
    // True keeps the motion on, whatever the name says.
    void SetMkMotionReduceValue(bool isMotionOn) { _graphicsData.IsMuckoMachineMotionOn = isMotionOn; }
    bool IsVisualCursorOn() const { return _graphicsData.IsVisualCursorOn; }

    VelmEntityData GetEntityData() const override { return {"GraphicsManager"}; }
    std::string GetDataGroup() const override { return "Settings"; }
    std::string GetPayloadKey() const override { return "GraphicsCore"; }
    std::string CapturePayload() override { return VelmJsonUtility::SerializeToJson(_graphicsData); }
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    bool SyncToCloud() const override { return false; }

    Event<bool> OnCrtActivenessChanged;
    Event<bool> OnJackpotEffectActivenessChanged;
    Event<bool> OnFontScalingActivenessChanged;
    Event<bool> OnVisualCursorActivenessChanged;

private:
    velmora::GraphicsData _graphicsData;
    velmora::GraphicsData _defaultGraphicsData;
    bool _isInitialized = false;
};

} // namespace velmora
