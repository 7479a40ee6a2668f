// Whole-file reads, and writes that never leave half a file behind. Safe on any thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// Nothing when there is no such file; throws when there is one that cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes "<path>.<32 hex digits>.tmp", syncs it and renames it over the target. Throws, keeping the old file.
void WriteFileAtomic(const std::filesystem::path& path, std::string_view text);

// The name of the file whose temporary file this is: "Currency.json" of "Currency.json.<32 lowercase hex>.tmp".
// Nothing for any other name.
std::optional<std::string_view> TemporaryFileTarget(std::string_view name);

// Deletes the temporary files that writes into the folder left behind when the program died halfway: regular files
// named as WriteFileAtomic names them, for a target that isTarget accepts. The folder may belong to the player, so
// nothing else is touched, however alike, and no sub-folder is searched. Failures are ignored.
void RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                               const std::function<bool(std::string_view target)>& isTarget);

// Keeps the bytes as "<path>.corrupt", or ".corrupt.2" and so on: a copy already there is never replaced, and one that
// holds the same bytes is reused. Gives the copy's path; throws when none can be written.
std::filesystem::path KeepCorruptCopy(const std::filesystem::path& path, std::string_view bytes);

// 32 lowercase hexadecimal digits from the system's entropy, never from the game's seed.
std::string NewGuid();

} // namespace velmora
