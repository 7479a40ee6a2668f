// The save store: one JSON file for each data group, rewritten whole, atomically and only when its text changes.
// A rewrite keeps the entries of entities that are not registered, and a file that could not be read in full is copied
// aside before anything replaces it: no save ever loses progress that it could not read.
#pragma once

#include "core/framework/service_locator.hpp"
#include "core/save/data_entity.hpp"
#include "core/save/group_file.hpp"
#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/base/owner.hpp"
#include "engine/tasks/task.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// Runs an action when the app goes to the background or quits.
class AppLifecycleNotifier : public Component {
public:
    using Component::Component;

    void Configure(std::function<void()> onBackgroundOrQuit) { _onBackgroundOrQuit = std::move(onBackgroundOrQuit); }
    void OnPause(bool paused) override;
    void OnQuit() override { OnPause(true); }

private:
    std::function<void()> _onBackgroundOrQuit;
};

// A save file that could not be read in full, so that its part of the game started over.
struct UnreadableSaveFile {
    std::string Group;
    // Its copy; or the file itself, left as it was, while no copy could be made.
    std::filesystem::path KeptAt;
};

class LocalDataService : public Owner, public IService {
public:
    // Keeps the cloud relay out of every save and load.
    static constexpr bool IsMobilePlatform = true;
    static constexpr std::string_view MobileLocalFolder = "local";

    void Initialize() override;
    void Dispose() override;

    // Registers the entity and ends when it has been restored: co_await store.InsertEntity(*this).
    template <class Entity>
    Task<> InsertEntity(Entity& entity) {
        return Insert(Handle<IDataEntity>(entity));
    }

    // True once the state as it was at the call, or a newer one, is on disk. The save goes on if the task is dropped.
    // One asked for while another writes runs when that one ends, rather than being dropped: a change made in between
    // would otherwise wait for the next autosave, and the pause menu's save button would say it saved what it did not.
    Task<bool> SaveAll();
    bool SaveAllImmediate();
    // Until this is called every save does nothing, so that half-restored state never replaces a good file.
    void AllowSaving() { _savingAllowed = true; }
    bool IsSavingAllowed() const { return _savingAllowed; }

    // Makes the next save rewrite every group that holds a resettable entity.
    void ResetProgress();
    Task<> SyncAllToCloud();

    // These two start their work without waiting for it.
    static void ForceSaveAllData();
    static void ForceSyncAllToCloud();

    // During a restore: the entity could not use its record, so the file is copied before it is next overwritten.
    // False outside a restore, when there is no file to keep.
    bool NoteUnreadableRecord();
    // In the order found, each group once.
    const std::vector<UnreadableSaveFile>& UnreadableFiles() const { return _unreadableFiles; }

    // Right before the save made as the app goes to the background or quits: the last chance to settle what is
    // still under way, such as a win that waits to be collected.
    Event<> OnBeforeBackgroundSave;

private:
    struct Group {
        std::vector<Handle<IDataEntity>> entities;
        // As read, then as last captured: the entries of entities that are not registered, or no longer live.
        GroupFile saved;
        // What the file held when it was read, for the copy of a file that could not be read in full.
        std::optional<std::string> readBytes;
        // What the file holds once the writes under way have landed; nothing when that is not known.
        std::optional<std::string> cachedText;
        bool loaded = false;
        bool loading = false;
        // The file holds bytes that could not be read and that are not yet kept anywhere else.
        bool needsCopy = false;
    };
    struct Write;
    using Writes = std::shared_ptr<std::vector<Write>>;

    Task<> Insert(Handle<IDataEntity> entity);
    Task<> LoadContent(std::string name);
    void Restore(IDataEntity& entity, const std::string& name);
    bool KeepUnreadableFile(const std::string& name);
    void NoteKeptAt(const std::string& name, std::filesystem::path path);

    Task<> RunSavePasses();
    Writes PrepareWrites(bool& succeeded);
    GroupFile PrepareFileData(const Group& group) const;
    bool FinishWrites(const Writes& writes);
    void FlushOnBackground();
    Task<> SyncCloudAndTrack(std::string name, std::string text);

    // In the order of registration, which is the order of writing.
    std::vector<std::string> _groupOrder;
    std::vector<UnreadableSaveFile> _unreadableFiles;
    std::map<std::string, Group> _groups;
    std::map<std::string, std::string> _pendingCloudSync;
    Group* _restoring = nullptr;
    Writes _writesInFlight;
    Job _saveInProgress;
    std::uint64_t _savesRequested = 0;
    std::uint64_t _savesFinished = 0;
    bool _lastSaveSucceeded = false;
    bool _savingAllowed = false;
    Subscription _focusChanged;
    Handle<AppLifecycleNotifier> _lifecycleNotifier;
};

} // namespace velmora
