/*
 * Reads whole files and writes them by way of a temporary file in the target's folder. The text
 * goes to a fresh name, is synced, and only then takes its final name by a rename or a link; the
 * folder is synced after that. Temporary names are made in one place and recognised in another
 * during the clean-up, so both must keep to the same pattern.
 */
#include "engine/base/files.hpp"

#include "engine/base/scope_exit.hpp"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void ThrowLastError(std::string_view action, const fs::path& path) {
    // Copied first, because building the message may change errno.
    const int code = errno;
    throw std::system_error(code, std::generic_category(), fmt::format("Cannot {} {}", action, path.string()));
}

void WriteAndSync(const fs::path& path, std::string_view text) {
    // O_EXCL makes the call fail when the name is taken, so no existing file is ever written into.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        ThrowLastError("create", path);
    const ScopeExit closeFile([file] { close(file); });
    // One write may take less than it was given: of 10000 bytes with 4096 written, 5904 go round
    // again. An interrupted call is simply repeated.
    while (!text.empty()) {
        const ssize_t written = write(file, text.data(), text.size());
        if (written >= 0)
            text.remove_prefix(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            ThrowLastError("write", path);
    }
    // Synced before the file gets its final name, or a power cut could leave that name on data
    // that never reached the disk.
    if (fsync(file) != 0)
        ThrowLastError("sync", path);
}

// Makes a rename outlast a power cut. Not every file system can, and the file is whole either way.
void SyncFolder(const fs::path& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    fsync(descriptor);
    close(descriptor);
}

fs::path TemporaryPathFor(const fs::path& path) {
    return fmt::format("{}.{}.tmp", path.string(), NewGuid());
}

} // namespace

std::optional<std::string> ReadFile(const fs::path& path) {
    // O_NONBLOCK keeps the open from waiting for ever on a named pipe that has no writer.
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // ENOTDIR means that a parent in the path is itself a file, which also counts as no such file.
    if (file < 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    if (file < 0)
        ThrowLastError("open", path);
    const ScopeExit closeFile([file] { close(file); });

    std::string text;
    std::array<char, 16384> buffer;
    // Zero marks the end of the file and ends the loop; a negative count enters it, to be retried
    // or thrown.
    while (const ssize_t count = read(file, buffer.data(), buffer.size())) {
        if (count > 0)
            text.append(buffer.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            ThrowLastError("read", path);
    }
    return text;
}

void WriteFileAtomic(const fs::path& path, std::string_view text) {
    // Made absolute first, because a bare file name has an empty parent path.
    const fs::path folder = fs::absolute(path).parent_path();
    fs::create_directories(folder);
    // In the same folder as the target, so the rename stays within one file system and replaces
    // the old file in one step.
    const fs::path temporary = TemporaryPathFor(path);
    try {
        WriteAndSync(temporary, text);
        fs::rename(temporary, path);
    } catch (...) {
        // Takes the clean-up's own failure, so that the first error is the one rethrown.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    SyncFolder(folder);
}

std::optional<std::string_view> TemporaryFileTarget(std::string_view name) {
    constexpr std::string_view kSuffix = ".tmp";
    constexpr std::size_t kDigits = 32;
    if (!name.ends_with(kSuffix))
        return std::nullopt;
    name.remove_suffix(kSuffix.size());
    // The shortest match is one character of target, a dot and the 32 digits, 34 in all.
    if (name.size() < kDigits + 2 || name[name.size() - kDigits - 1] != '.')
        return std::nullopt;
    const std::string_view digits = name.substr(name.size() - kDigits);
    if (!std::ranges::all_of(
            digits, [](char digit) { return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f'); }))
        return std::nullopt;
    return name.substr(0, name.size() - kDigits - 1);
}

void RemoveLeftoverTemporaries(const fs::path& folder, const std::function<bool(std::string_view target)>& isTarget) {
    std::error_code searchError;
    for (fs::directory_iterator entry(folder, fs::directory_options::skip_permission_denied, searchError), end;
         !searchError && entry != end; entry.increment(searchError)) {
        const std::string name = entry->path().filename().string();
        const std::optional<std::string_view> target = TemporaryFileTarget(name);
        std::error_code ignored;
        // A link is not followed: what it points at was never the game's to delete.
        if (target && isTarget(*target) && entry->symlink_status(ignored).type() == fs::file_type::regular)
            fs::remove(entry->path(), ignored);
    }
}

fs::path KeepCorruptCopy(const fs::path& path, std::string_view bytes) {
    const fs::path folder = fs::absolute(path).parent_path();
    const fs::path temporary = TemporaryPathFor(path);
    // Set up before the write, so a failed write is cleaned up too. After a link this drops the
    // spare name; after a rename there is nothing left to remove.
    const ScopeExit removeTemporary([&temporary] {
        std::error_code ignored;
        fs::remove(temporary, ignored);
    });
    WriteAndSync(temporary, bytes);
    for (int number = 1;; ++number) {
        const fs::path copy = path.string() + (number == 1 ? ".corrupt" : fmt::format(".corrupt.{}", number));
        std::error_code ignored;
        if (fs::exists(copy, ignored)) {
            if (fs::is_regular_file(copy, ignored) && ReadFile(copy) == bytes)
                return copy;
            continue;
        }
        // Unlike a rename, a link never replaces a copy that appeared meanwhile.
        if (link(temporary.c_str(), copy.c_str()) != 0) {
            // Another copy took the name since the check above, so the next number is tried.
            if (errno == EEXIST)
                continue;
            if (errno != EPERM && errno != EOPNOTSUPP)
                ThrowLastError("keep a copy as", copy);
            // A file system without links.
            fs::rename(temporary, copy);
        }
        SyncFolder(folder);
        return copy;
    }
}

std::string NewGuid() {
    std::random_device entropy;
    // Four 32-bit values of eight digits each, padded with zeros (255 gives 000000ff), make up the
    // 32 digits that TemporaryFileTarget looks for.
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
}

} // namespace velmora
