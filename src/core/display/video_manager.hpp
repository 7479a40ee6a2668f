// Keeps the player's display record and applies it: on a phone only the frame-rate cap acts, and the rest mirrors the
// screen so that the video settings show one consistent choice.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/save/data_entity.hpp"
#include "engine/base/event.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

struct VideoSettingsData {
    int TargetDisplayIndex = 0;
    FullScreenMode WindowMode = FullScreenMode::FullScreenWindow;
    // 0 or less is filled in with the screen's own.
    int ResolutionWidth = 0;
    int ResolutionHeight = 0;
    unsigned ResolutionRefreshNumerator = 0;
    unsigned ResolutionRefreshDenominator = 0;
    bool IsVsyncActive = false;
    int VsyncCountValue = -1;
    // 0 follows the display's refresh rate, -1 leaves it to the platform; anything else is taken as it is.
    int TargetFrameRate = 0;
    VELMORA_RECORD(TargetDisplayIndex, WindowMode, ResolutionWidth, ResolutionHeight, ResolutionRefreshNumerator,
                   ResolutionRefreshDenominator, IsVsyncActive, VsyncCountValue, TargetFrameRate)

    bool operator==(const VideoSettingsData&) const = default;
};

struct VideoResolution {
    int Width = 0;
    int Height = 0;
    int RefreshRate = 0;

    bool operator==(const VideoResolution&) const = default;
};

class VideoManager : public ManagerSingleton<VideoManager>, public IAsyncInitializable, public IDataEntity {
public:
    explicit VideoManager(SceneObject& object);

    Task<> Initialize() override;

    // The settings popup edits this very record and hands it back here after every change.
    VideoSettingsData* CurrentVideoSettingsData() {
        return _currentVideoSettingsData ? &*_currentVideoSettingsData : nullptr;
    }
    // Forces a full-screen window, fills in a missing resolution and sets the frame-rate cap.
    void ApplySettings(VideoSettingsData* settings);
    // A hook of the menu's entry; there is nothing to match on this build.
    void ApplyFpsCapIfMatchDisplay() {}

    // 0 follows the display.
    void SetFPSLimit(int targetFrameRate);
    int GetFPSLimit() const;
    int GetDisplayRefreshRate() const;
    // Rounds a display's rate to a cap: half to even, at least 1, and 60 when it is not known.
    static int RoundRefreshRate(double hertz);
    float GetCurrentFPS() const;

    std::vector<VideoResolution> GetAvailableResolutions() const { return {GetCurrentResolution()}; }
    VideoResolution GetCurrentResolution() const;
    FullScreenMode GetCurrentWindowMode() const { return FullScreenMode::FullScreenWindow; }
    // A 0 size takes the screen's own; only the record changes.
    void ChangeMode(FullScreenMode mode, int width, int height, unsigned refreshNumerator, unsigned refreshDenominator);
    void SetResolution(int width, int height, FullScreenMode mode, int refreshRate);
    void SetResolution(int width, int height, bool fullscreen);
    void SetVSync(bool) {}
    void SetVSyncCount(int) {}
    bool GetVSync() const { return true; }
    int GetVSyncCount() const { return 1; }
    bool SetTargetDisplayMonitor(int) { return false; }
    int GetAvailableDisplayMonitorsCount() const { return 1; }
    std::vector<std::string> GetAvailableDisplayMonitors() const { return {}; }

    VelmEntityData GetEntityData() const override { return {"VideoSettings"}; }
    std::string GetDataGroup() const override { return "VideoSettings"; }
    std::string GetPayloadKey() const override { return "CoreVideoSettings"; }
    std::string CapturePayload() override { return VelmJsonUtility::SerializeToJson(_currentVideoSettingsData); }
    void RestoreStateFromJson(std::string_view jsonPayload) override;
    bool SyncToCloud() const override { return false; }

    // Nothing switches displays on this build, so it is never raised.
    Event<> OnDisplaySwitched;

private:
    // From data/display.json; none when the file gives none.
    std::optional<VideoSettingsData> _defaultVideoSettingsData;
    std::optional<VideoSettingsData> _currentVideoSettingsData;
};

} // namespace velmora
