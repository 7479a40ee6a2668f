// Stand-in entities and disk conditions for the save store's tests.
#pragma once

#include "core/framework/service_locator.hpp"
#include "core/save/data_entity.hpp"
#include "core/save/local_data_service.hpp"
#include "engine/base/ordered_map.hpp"
#include "engine/base/owner.hpp"
#include "engine/tasks/task.hpp"
#include "support/test_game.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <thread>
#include <utility>
#include <vector>

namespace velmora {

// An entity whose payload a test sets, and which remembers every payload that it was restored with.
class Keeper : public Owner, public IDataEntity {
public:
    // Empty text restores the default payload, as a real entity restores its default record.
    Keeper(std::string group, std::string stableId, std::string payloadKey, std::string defaultPayload = {})
        : Group(std::move(group)), StableId(std::move(stableId)), PayloadKey(std::move(payloadKey)),
          DefaultPayload(std::move(defaultPayload)) {}

    VelmEntityData GetEntityData() const override { return {StableId}; }
    std::string GetDataGroup() const override { return Group; }
    std::string GetPayloadKey() const override { return PayloadKey; }
    std::string CapturePayload() override { return Payload; }
    void RestoreStateFromJson(std::string_view jsonPayload) override;

    std::string Group;
    std::string StableId;
    std::string PayloadKey;
    std::string DefaultPayload;
    std::string Payload;
    std::vector<std::string> Restores;
    // Throws when handed anything but empty text.
    bool RefusesPayloads = false;
};

// Records with the kinds of numbers and maps that the game's own records hold.
struct WalletRecord {
    std::int64_t Gold = 0;
    std::uint64_t Lifetime = 0;
    double Rate = 0.;
    float Scale = 1.f;
    OrderedMap<int, std::int64_t> PerMachine;
    OrderedMap<std::string, bool> Flags;
    VELMORA_RECORD(Gold, Lifetime, Rate, Scale, PerMachine, Flags)

    bool operator==(const WalletRecord&) const = default;
};

class Wallet : public Owner, public IDataEntity {
public:
    VelmEntityData GetEntityData() const override { return {"CurrencyManager"}; }
    std::string GetDataGroup() const override { return "Currency"; }
    std::string GetPayloadKey() const override { return "CurrencyCore"; }
    std::string CapturePayload() override { return VelmJsonUtility::SerializeToJson(Data); }
    void RestoreStateFromJson(std::string_view jsonPayload) override {
        Data = VelmJsonUtility::DeserializeFromJson(jsonPayload, WalletRecord{.Gold = -1});
    }

    WalletRecord Data;
};

// The data folder stays readable, but no file can be made in it, not even by root.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::filesystem::path _folder;
    bool _droppedRoot = false;
};

// A disk that is full once a file grows past the limit: writes then fail instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

class SaveTest : public GameTest {
protected:
    LocalDataService& Store() { return Service<LocalDataService>(); }
    template <class Entity>
    void Register(Entity& entity) {
        Finish(Store().InsertEntity(entity));
    }
    bool Save() { return Finish(Store().SaveAll()); }

    // Like Await, but bounded by the clock on the wall: a disk that runs free takes its own time, whatever the frames.
    template <class T>
    T Finish(Task<T> task) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!task.IsDone()) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("The task did not finish");
            Step();
            if (!Options.Core.Lockstep)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        return task.Result();
    }

    std::filesystem::path Local() const { return Data.Path() / "local"; }
    std::filesystem::path FileOf(std::string_view group) const { return Local() / (std::string(group) + ".json"); }
    std::string Text(std::string_view group) const { return Data.Read("local/" + std::string(group) + ".json"); }
    void WriteGroup(std::string_view group, std::string_view text) const {
        Data.Write("local/" + std::string(group) + ".json", text);
    }
    // Changes with every write, since each one renames a new file over the old.
    ino_t Inode(std::string_view group) const;
    // Every file in "local", by name.
    std::vector<std::string> LocalFiles() const;
};

} // namespace velmora
