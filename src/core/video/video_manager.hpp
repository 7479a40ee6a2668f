// The player's display settings: resolution, window mode and frame-rate cap.
#pragma once

#include "core/framework/manager_singleton.hpp"

namespace velmora {

class VideoManager : public ManagerSingleton<VideoManager> {
public:
    using ManagerSingleton::ManagerSingleton;

    // Where a frame-rate cap that follows the display would be applied; the display's own rate already holds.
    void ApplyFpsCapIfMatchDisplay() {}
};

} // namespace velmora
