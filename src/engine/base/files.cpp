#include "engine/base/files.hpp"

#include "engine/base/scope_exit.hpp"

#include <array>
#include <fcntl.h>
#include <fmt/format.h>
#include <random>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void ThrowLastError(std::string_view action, const fs::path& path) {
    const int code = errno;
    throw std::system_error(code, std::generic_category(), fmt::format("Cannot {} {}", action, path.string()));
}

void WriteAndSync(const fs::path& path, std::string_view text) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0)
        ThrowLastError("create", path);
    const ScopeExit closeFile([file] { close(file); });
    while (!text.empty()) {
        const ssize_t written = write(file, text.data(), text.size());
        if (written >= 0)
            text.remove_prefix(static_cast<std::size_t>(written));
        else if (errno != EINTR)
            ThrowLastError("write", path);
    }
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
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (file < 0 && (errno == ENOENT || errno == ENOTDIR))
        return std::nullopt;
    if (file < 0)
        ThrowLastError("open", path);
    const ScopeExit closeFile([file] { close(file); });

    std::string text;
    std::array<char, 16384> buffer;
    while (const ssize_t count = read(file, buffer.data(), buffer.size())) {
        if (count > 0)
            text.append(buffer.data(), static_cast<std::size_t>(count));
        else if (errno != EINTR)
            ThrowLastError("read", path);
    }
    return text;
}

void WriteFileAtomic(const fs::path& path, std::string_view text) {
    const fs::path folder = fs::absolute(path).parent_path();
    fs::create_directories(folder);
    const fs::path temporary = TemporaryPathFor(path);
    try {
        WriteAndSync(temporary, text);
        fs::rename(temporary, path);
    } catch (...) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw;
    }
    SyncFolder(folder);
}

fs::path KeepCorruptCopy(const fs::path& path, std::string_view bytes) {
    const fs::path folder = fs::absolute(path).parent_path();
    const fs::path temporary = TemporaryPathFor(path);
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
    return fmt::format("{:08x}{:08x}{:08x}{:08x}", entropy(), entropy(), entropy(), entropy());
}

} // namespace velmora
