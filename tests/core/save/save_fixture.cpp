/*
 * Sets up the disk conditions that the save tests need and looks at what the store left behind.
 * ReadOnlyFolder and FileSizeLimit change permissions, user, limits or signal handling for the
 * whole process in their constructors and undo it in their destructors, so their scope should stay
 * narrow. The SaveTest helpers read the folder directly, without going through the store.
 */
#include "core/save/save_fixture.hpp"

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace fs = std::filesystem;

void Keeper::RestoreStateFromJson(std::string_view jsonPayload) {
    // Noted before the throw, so a refused payload still shows up in Restores.
    Restores.emplace_back(jsonPayload);
    if (RefusesPayloads && !jsonPayload.empty())
        throw std::runtime_error("Keeper: cannot use " + std::string(jsonPayload));
    Payload = jsonPayload.empty() ? DefaultPayload : std::string(jsonPayload);
}

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : _folder(std::move(folder)) {
    fs::create_directories(_folder);
    // Nobody must be able to walk down to the folder, so its parents are opened too, up to the
    // temporary directory or the root.
    for (fs::path up = _folder; up.has_relative_path() && up != fs::temp_directory_path(); up = up.parent_path())
        fs::permissions(up, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(_folder, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root writes through any permission, so it becomes nobody meanwhile; seteuid changes every thread.
    if (geteuid() == 0) {
        if (seteuid(65534) != 0)
            throw std::system_error(errno, std::generic_category(), "seteuid");
        _droppedRoot = true;
    }
}

ReadOnlyFolder::~ReadOnlyFolder() {
    // Root returns first, since nobody may not change the mode of a folder that root owns.
    if (_droppedRoot && seteuid(0) != 0)
        std::abort();
    fs::permissions(_folder, fs::perms::owner_write, fs::perm_options::add);
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) : _previousHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &_previous);
    // The hard limit stays, because a process without privileges could not raise it again
    // afterwards.
    const rlimit limit{bytes, _previous.rlim_max};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        throw std::system_error(errno, std::generic_category(), "setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
}

ino_t SaveTest::Inode(std::string_view group) const {
    struct stat status {};
    return stat(FileOf(group).c_str(), &status) == 0 ? status.st_ino : 0;
}

std::vector<std::string> SaveTest::LocalFiles() const {
    std::vector<std::string> names;
    // With the error code, a missing folder gives an empty list instead of an exception.
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(Local(), missing))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, and the tests compare whole lists.
    std::ranges::sort(names);
    return names;
}

} // namespace velmora
