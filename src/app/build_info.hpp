// What the build knows about itself.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

std::string_view GameVersion();
bool IsDebugBuild();
// The checkout that this program was built from.
std::filesystem::path SourceFolder();
// The installed assets beside the program, or else those of the checkout.
std::filesystem::path DefaultAssetsFolder();

} // namespace velmora
