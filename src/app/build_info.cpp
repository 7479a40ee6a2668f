/*
 * Answers from values fixed at compile time, except for the assets folder, which is looked up on
 * disk at each call.
 */
#include "app/build_info.hpp"

namespace velmora {
namespace fs = std::filesystem;

std::string_view GameVersion() {
    return VELMORA_VERSION;
}

bool IsDebugBuild() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

fs::path SourceFolder() {
    return VELMORA_SOURCE_DIR;
}

fs::path DefaultAssetsFolder() {
    std::error_code error;
    // Two parents up: /opt/v/bin/velmora gives the prefix /opt/v.
    const fs::path prefix = fs::read_symlink("/proc/self/exe", error).parent_path().parent_path();
    const fs::path installed = prefix / "share/velmora/assets";
    return !error && fs::is_directory(installed, error) ? installed : SourceFolder() / "assets";
}

} // namespace velmora
