#include "core/haptics/haptics_manager.hpp"

namespace velmora {

void HapticsManager::PlayPreset(HapticPreset preset) {
    Haptics::Current().Play(preset);
}

} // namespace velmora
