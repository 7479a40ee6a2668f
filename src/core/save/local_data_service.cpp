/*
 * Keeps each data group in one JSON file, loaded when its first entity arrives and written when
 * its text has changed. Entities wait for the load, are restored, and only then take part in
 * saves. A save captures the groups on the calling thread and writes them either on the disk
 * thread or, when the game goes to the background, at once. Files that could not be read in full
 * are copied aside before anything overwrites them. Changed texts also wait in a pending list for
 * the cloud.
 */
#include "core/save/local_data_service.hpp"

#include "core/reset/resettable_entity.hpp"
#include "core/save/cloud_data_service.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/base/scope_exit.hpp"
#include "engine/engine.hpp"
#include "engine/scene/scene.hpp"
#include "engine/tasks/worker.hpp"

namespace velmora {
namespace fs = std::filesystem;

// One file to write, with all that the disk thread needs. An error is stored here and handled
// later by FinishWrites, on the side that owns the groups.
struct LocalDataService::Write {
    std::string group;
    fs::path path;
    std::string text;
    std::optional<std::string> error;

    // Touches nothing but itself, so it may run on the disk thread.
    void Run() {
        try {
            WriteFileAtomic(path, text);
        } catch (const std::exception& failure) {
            error = failure.what();
        }
    }
};

namespace {

fs::path GetFilePath(const std::string& group) {
    return Engine::Current().Options().DataFolder / LocalDataService::MobileLocalFolder / (group + ".json");
}

// Only the store's own: the data folder may be one the player chose, holding files of theirs.
void CleanupOrphanedTempFiles() {
    // Longer than five characters, so that a bare ".json" without a group name does not match.
    RemoveLeftoverTemporaries(Engine::Current().Options().DataFolder / LocalDataService::MobileLocalFolder,
                              [](std::string_view target) { return target.size() > 5 && target.ends_with(".json"); });
}

void LogSaveError(std::string_view message) {
    VLog::LogError(fmt::format("Error saving data:\n {}", message));
}

} // namespace

void AppLifecycleNotifier::OnPause(bool paused) {
    if (paused && _onBackgroundOrQuit)
        _onBackgroundOrQuit();
}

// Losing focus and being paused both lead to the same flush. If both happen in a row with nothing
// changed between them, the second finds equal texts and writes no file.
void LocalDataService::Initialize() {
    CleanupOrphanedTempFiles();
    _focusChanged = Engine::Current().OnFocusChanged.Subscribe([this](bool focused) {
        if (!focused)
            FlushOnBackground();
    });
    _lifecycleNotifier = Scene::Create("AppLifecycleNotifier").Add<AppLifecycleNotifier>();
    _lifecycleNotifier->Configure([this] { FlushOnBackground(); });
}

void LocalDataService::Dispose() {
    // The subscription's callback holds this, so it must not outlive the service.
    _focusChanged.Reset();
    if (_lifecycleNotifier)
        _lifecycleNotifier->Object().Destroy();
}

Task<> LocalDataService::Insert(Handle<IDataEntity> entity) {
    const std::string name = entity->GetDataGroup();
    Group& group = _groups[name];
    // The flag is never lowered, so a group is read once and listed once in _groupOrder; later
    // entities just wait for that load.
    if (!std::exchange(group.loading, true)) {
        _groupOrder.push_back(name);
        Start(LoadContent(name));
    }
    co_await WaitUntil([&group] { return group.loaded; });
    // The entity may have been destroyed during the wait.
    if (!entity)
        co_return;
    Restore(*entity, name);
    // Only now: a save that captured it any earlier would replace its record with defaults.
    group.entities.push_back(entity);
}

Task<> LocalDataService::LoadContent(std::string name) {
    Group& group = _groups[name];
    // Shared with the disk job, so that the result has a place to land even if this coroutine is
    // gone by then.
    const auto text = std::make_shared<std::optional<std::string>>();
    Task<> read = Engine::Current().Disk().Run([text, path = GetFilePath(name)] { *text = ReadFile(path); });
    try {
        co_await read;
        // Stored before parsing, so that a file that fails to parse can still be copied byte for
        // byte.
        group.readBytes = *text;
        group.saved = GroupFile::Parse(text->value_or(""));
        group.needsCopy = group.saved.LostEntries();
        // The text as this code would write it, not the bytes read: a file that differs only in
        // layout counts as unchanged.
        group.cachedText = group.saved.Text();
    } catch (const std::exception& error) {
        // A damaged file, not a fault of the game: it is kept, and the player is told.
        VLog::LogWarning(fmt::format("The save file {}.json cannot be read: {}", name, error.what()));
        group.needsCopy = true;
    }
    KeepUnreadableFile(name);
    // Set after a failure too, otherwise each Insert for this group would wait for ever. Its
    // entities then start without saved state.
    group.loaded = true;
}

void LocalDataService::Restore(IDataEntity& entity, const std::string& name) {
    Group& group = _groups[name];
    // A restore may register another entity, which is then restored inside it.
    const ScopeExit leave([this, outer = std::exchange(_restoring, &group)] { _restoring = outer; });
    // The saved payload first, then empty text, which means no saved state. The second round runs
    // only if the first throws, so a damaged record costs one entity its state and not the whole
    // group.
    for (const std::string& payload : {group.saved.PayloadOf(entity), std::string()}) {
        try {
            entity.RestoreStateFromJson(payload);
            break;
        } catch (const std::exception& error) {
            VLog::LogException(error);
            group.needsCopy |= !payload.empty();
        }
    }
    KeepUnreadableFile(name);
}

// True only during a restore. Elsewhere there is no file to keep, and
// SaveUtilities::ReportUnreadable logs an error instead.
bool LocalDataService::NoteUnreadableRecord() {
    if (_restoring)
        _restoring->needsCopy = true;
    return _restoring != nullptr;
}

// True when nothing is left to protect, so the file may be overwritten. PrepareWrites refuses to
// write the group otherwise.
bool LocalDataService::KeepUnreadableFile(const std::string& name) {
    bool& needsCopy = _groups[name].needsCopy;
    if (!needsCopy)
        return true;
    // Past the game's logger, so that a player's build also says where the old progress went.
    const fs::path path = GetFilePath(name);
    try {
        const std::optional<std::string>& bytes = _groups[name].readBytes;
        // Without bytes the first read failed, so the file is read once more.
        const fs::path copy = KeepCorruptCopy(path, bytes ? *bytes : ReadFile(path).value_or(""));
        Log::Warning(
            fmt::format("The save file {}.json could not be read in full. It is kept as {}", name, copy.string()));
        // Cleared only once the copy exists; after a failure the next save tries again.
        needsCopy = false;
        NoteKeptAt(name, copy);
    } catch (const std::exception& error) {
        Log::Error(fmt::format("The save file {}.json can be neither read nor copied, so it is left as it is: {}", name,
                               error.what()));
        NoteKeptAt(name, path);
    }
    return !needsCopy;
}

void LocalDataService::NoteKeptAt(const std::string& name, fs::path path) {
    // One record per group: the path of the damaged file gives way to that of the copy once a
    // later attempt succeeds.
    const auto known = std::ranges::find(_unreadableFiles, name, &UnreadableSaveFile::Group);
    if (known == _unreadableFiles.end())
        _unreadableFiles.push_back({name, std::move(path)});
    else
        known->KeptAt = std::move(path);
}

Task<bool> LocalDataService::SaveAll() {
    if (!_savingAllowed)
        co_return false;
    // Requests are numbered, and each waits until a pass has served its number. If 2 and 3 arrive
    // while the pass for 1 is writing, one further pass serves both.
    const std::uint64_t request = ++_savesRequested;
    if (!_saveInProgress.IsRunning())
        _saveInProgress = Start(RunSavePasses());
    co_await WaitUntil([this, request] { return _savesFinished >= request; });
    co_return _lastSaveSucceeded;
}

Task<> LocalDataService::RunSavePasses() {
    while (_savesFinished < _savesRequested) {
        // Read before the capture. A request that comes during the writing may concern newer
        // changes, so it needs another pass.
        const std::uint64_t serving = _savesRequested;
        bool succeeded = true;
        const Writes writes = PrepareWrites(succeeded);
        if (!writes->empty()) {
            _writesInFlight = writes;
            Task<> writing = Engine::Current().Disk().Run([writes] { std::ranges::for_each(*writes, &Write::Run); });
            try {
                co_await writing;
            } catch (const std::exception& error) {
                // Were this to escape, every save that waits for this pass would wait for ever.
                LogSaveError(error.what());
                succeeded = false;
            }
            // SaveAllImmediate may have taken these writes meanwhile. The exchange then gives
            // null, and the cached texts that it has since renewed are not reset.
            succeeded &= FinishWrites(std::exchange(_writesInFlight, nullptr));
        }
        // Looks at the writes themselves as well, so their errors count even if SaveAllImmediate
        // has already dealt with them.
        _lastSaveSucceeded =
            succeeded && std::ranges::none_of(*writes, [](const Write& write) { return !!write.error; });
        _savesFinished = serving;
    }
}

bool LocalDataService::SaveAllImmediate() {
    if (!_savingAllowed)
        return false;
    if (_writesInFlight) {
        // An older text must land before the newer one, and one that failed must be written again now.
        Engine::Current().Disk().WaitUntilIdle();
        FinishWrites(std::exchange(_writesInFlight, nullptr));
    }
    bool succeeded = true;
    const Writes writes = PrepareWrites(succeeded);
    std::ranges::for_each(*writes, &Write::Run);
    // FinishWrites stands first so that it runs even when the preparation failed; the other way
    // round, && would skip it and failed files would pass for written.
    return FinishWrites(writes) && succeeded;
}

// Every group is captured in the same frame, so the files agree with each other. One that fails holds up no other.
LocalDataService::Writes LocalDataService::PrepareWrites(bool& succeeded) {
    const Writes writes = std::make_shared<std::vector<Write>>();
    for (const std::string& name : _groupOrder) {
        Group& group = _groups[name];
        if (group.entities.empty())
            continue;
        try {
            GroupFile file = PrepareFileData(group);
            std::string text = file.Text();
            // Kept even if no write follows, since the next save carries over from here the
            // entries of entities that are gone by then.
            group.saved = std::move(file);
            if (text == group.cachedText)
                continue;
            // The throw lands in the catch below and leaves cachedText alone, so the next save
            // tries this group again.
            if (!KeepUnreadableFile(name))
                throw std::runtime_error(name + ".json is unreadable and has not been copied");
            // Set before the write has landed; FinishWrites clears it again if the write fails.
            group.cachedText = text;
            if (!IsMobilePlatform &&
                std::ranges::any_of(group.entities, [](const auto& entity) { return entity && entity->SyncToCloud(); }))
                _pendingCloudSync[name] = text;
            writes->push_back({name, GetFilePath(name), std::move(text)});
        } catch (const std::exception& error) {
            LogSaveError(error.what());
            succeeded = false;
        }
    }
    return writes;
}

GroupFile LocalDataService::PrepareFileData(const Group& group) const {
    GroupFile file;
    for (const Handle<IDataEntity>& entity : group.entities)
        if (entity)
            file.Capture(*entity);
    // After the captures, so that older entries fill only the gaps.
    file.CarryOver(group.saved);
    return file;
}

bool LocalDataService::FinishWrites(const Writes& writes) {
    bool succeeded = true;
    if (writes)
        for (const Write& write : *writes)
            if (write.error) {
                LogSaveError(*write.error);
                // Without a cached text the next save sees a difference and writes the file again,
                // even if the game state has not changed.
                _groups[write.group].cachedText.reset();
                succeeded = false;
            }
    return succeeded;
}

void LocalDataService::FlushOnBackground() {
    OnBeforeBackgroundSave();
    // Finished before this returns, as the system may suspend or end the process in the
    // background. The upload is only started.
    SaveAllImmediate();
    Start(SyncAllToCloud());
}

void LocalDataService::ResetProgress() {
    VLog::Log("Initiating full data reset...");
    for (auto& [name, group] : _groups) {
        if (std::ranges::none_of(group.entities,
                                 [](const auto& entity) { return !!entity.template As<IResettableEntity>(); }))
            continue;
        // Forces the next save to write the file even if its text is the same. The pending upload
        // goes too, as it holds the progress from before the reset.
        group.cachedText.reset();
        _pendingCloudSync.erase(name);
    }
}

Task<> LocalDataService::SyncAllToCloud() {
    // A copy, since finished uploads erase their entries and saves may add some while this waits.
    const auto pending = _pendingCloudSync;
    for (const auto& upload : pending)
        co_await SyncCloudAndTrack(upload.first, upload.second);
}

Task<> LocalDataService::SyncCloudAndTrack(std::string name, std::string text) {
    try {
        co_await Service<CloudDataService>().SyncCloud(name, text);
        // Both must match: if a save has put a newer text in place during the upload, that one
        // stays pending.
        std::erase_if(_pendingCloudSync,
                      [&](const auto& upload) { return upload.first == name && upload.second == text; });
    } catch (const std::exception& error) {
        VLog::LogError(fmt::format("Cloud sync failed for '{}', will retry next sync cycle: {}", name, error.what()));
    }
}

void LocalDataService::ForceSaveAllData() {
    Service<LocalDataService>().SaveAll().Cancel();
}

void LocalDataService::ForceSyncAllToCloud() {
    auto& store = Service<LocalDataService>();
    store.Start(store.SyncAllToCloud());
}

} // namespace velmora
