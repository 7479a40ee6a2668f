/*
 * Keeps an optional settings record and sends its frame-rate cap to the window, while mode and
 * resolution change in the record alone. A restored record passes through ApplySettings, which
 * fills in what is missing and copies the result back to its caller. While the record is empty,
 * ChangeMode and SetResolution leave it empty.
 */
#include "core/display/video_manager.hpp"

#include "core/display/display_defaults.hpp"
#include "core/framework/services_above.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/assets/assets.hpp"
#include "engine/platform/window.hpp"

#include <cmath>

namespace velmora {

VideoManager::VideoManager(SceneObject& object)
    : ManagerSingleton(object), _defaultVideoSettingsData(LoadData<DisplayDefaults>("display").Video) {}

Task<> VideoManager::Initialize() {
    if (!_currentVideoSettingsData)
        _currentVideoSettingsData = _defaultVideoSettingsData;
    co_await Service<LocalDataService>().InsertEntity(*this);
}

void VideoManager::RestoreStateFromJson(std::string_view jsonPayload) {
    // Must outlive the parsing below, since a blank payload turns jsonPayload into a view of this
    // string.
    const std::string defaultJson = VelmJsonUtility::SerializeToJson(_defaultVideoSettingsData);
    if (IsBlank(jsonPayload))
        jsonPayload = defaultJson;
    if (IsBlank(jsonPayload)) {
        _currentVideoSettingsData.reset();
        return;
    }
    // The store logs an unreadable record and keeps its file; the authored default stands in for it.
    std::optional<VideoSettingsData> restored = SaveUtilities::DeserializeObject<VideoSettingsData>(jsonPayload);
    _currentVideoSettingsData = restored ? restored : _defaultVideoSettingsData;
    if (_currentVideoSettingsData)
        ApplySettings(&*_currentVideoSettingsData);
}

void VideoManager::ApplySettings(VideoSettingsData* settings) {
    if (!settings)
        return;
    SetFPSLimit(settings->TargetFrameRate);
    settings->WindowMode = FullScreenMode::FullScreenWindow;
    const VideoResolution screen = GetCurrentResolution();
    // Width and height are filled in separately: 0 by 720 on a 1080 by 2400 screen becomes 1080 by
    // 720.
    const int width = settings->ResolutionWidth > 0 ? settings->ResolutionWidth : screen.Width;
    const int height = settings->ResolutionHeight > 0 ? settings->ResolutionHeight : screen.Height;
    // The popup hands back the current record itself; any other becomes the current one.
    if (!_currentVideoSettingsData || &*_currentVideoSettingsData != settings)
        _currentVideoSettingsData = *settings;
    // ChangeMode writes to the current record, not to settings, so the copy after it gives a
    // caller with its own record the filled-in size; for the current record itself that copy
    // changes nothing.
    ChangeMode(settings->WindowMode, width, height, 0, 0);
    *settings = *_currentVideoSettingsData;
    // A new mode may bring the system pointer back.
    if (IGameCursor* cursor = Provided<IGameCursor>::Find())
        cursor->RefreshCursorState();
}

void VideoManager::SetFPSLimit(int targetFrameRate) {
    // The window gets the resolved number, so after a 0 on a 59.94 Hz display GetFPSLimit()
    // returns 60, not 0. The record's TargetFrameRate is left as it was.
    Window::Current().TargetFrameRate = targetFrameRate == 0 ? GetDisplayRefreshRate() : targetFrameRate;
}

int VideoManager::GetFPSLimit() const {
    return Window::Current().TargetFrameRate;
}

int VideoManager::GetDisplayRefreshRate() const {
    return RoundRefreshRate(Window::Current().RefreshRate());
}

int VideoManager::RoundRefreshRate(double hertz) {
    // Written as a negation so that NaN, which fails every comparison, also gives 60.
    if (!(hertz > 0.))
        return 60;
    // In the default rounding mode 60.5 gives 60 and 61.5 gives 62; 0.3 rounds to 0 and is raised
    // to 1.
    return std::max(static_cast<int>(std::nearbyint(static_cast<float>(hertz))), 1);
}

float VideoManager::GetCurrentFPS() const {
    const float delta = Time::RealDelta();
    return delta > 0.f ? 1.f / delta : 0.f;
}

VideoResolution VideoManager::GetCurrentResolution() const {
    const Vec2Int size = Window::Current().Size();
    return {size.x, size.y, 0};
}

void VideoManager::ChangeMode(FullScreenMode mode, int width, int height, unsigned, unsigned) {
    // One zero replaces both sides, so 0 by 720 becomes the whole screen size, unlike the separate
    // filling in ApplySettings.
    if (width == 0 || height == 0) {
        const VideoResolution screen = GetCurrentResolution();
        width = screen.Width;
        height = screen.Height;
    }
    if (!_currentVideoSettingsData)
        return;
    _currentVideoSettingsData->WindowMode = mode;
    _currentVideoSettingsData->ResolutionWidth = width;
    _currentVideoSettingsData->ResolutionHeight = height;
}

// Stores the size as given, even 0, which the next ApplySettings replaces with the screen's.
void VideoManager::SetResolution(int width, int height, FullScreenMode mode, int) {
    if (!_currentVideoSettingsData)
        return;
    _currentVideoSettingsData->ResolutionWidth = width;
    _currentVideoSettingsData->ResolutionHeight = height;
    _currentVideoSettingsData->WindowMode = mode;
}

void VideoManager::SetResolution(int width, int height, bool fullscreen) {
    SetResolution(width, height, fullscreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed, 0);
}

} // namespace velmora
