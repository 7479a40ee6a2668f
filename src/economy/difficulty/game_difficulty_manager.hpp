// The difficulty that the player chose, and the multipliers that come with it.
#pragma once

#include "core/framework/contracts.hpp"
#include "core/framework/manager_singleton.hpp"
#include "core/reset/resettable_entity.hpp"
#include "core/save/data_entity.hpp"
#include "core/utility/money.hpp"
#include "engine/base/handle.hpp"
#include "engine/data/data_node.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tasks/task.hpp"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class GameDifficultyType { DopamineAddicted = 0, Normal = 1, ClickAddicted = 2 };

// Each default is 1, the neutral factor, so a multiplier that the data leaves out changes nothing.
// ItemDefinition::GetPriceForLevel uses the same 1 when no manager exists.
struct GameDifficultyGroupData {
    Money NormalPayoutMultiplier = 1;
    Money JackpotPayoutMultiplier = 1;
    Money PoopPayoutMultiplier = 1;
    float ItemPriceMultiplier = 1.f;
    float UpgradePriceMultiplier = 1.f;
    float RebootPriceMultiplier = 1.f;
    float GamblerEnergyMultiplier = 1.f;
    float ReelSpinDurationMultiplier = 1.f;
    VELMORA_RECORD(NormalPayoutMultiplier, JackpotPayoutMultiplier, PoopPayoutMultiplier, ItemPriceMultiplier,
                   UpgradePriceMultiplier, RebootPriceMultiplier, GamblerEnergyMultiplier, ReelSpinDurationMultiplier)

    // A multiplier of 0 or below would make things free or take time backwards.
    void Validate(const DataNode& node);
    // Floats compare exactly here, so two groups are equal only when each multiplier matches to
    // the last bit.
    bool operator==(const GameDifficultyGroupData&) const = default;
};

struct GameDifficultyEntityData {
    GameDifficultyType GameDifficulty = GameDifficultyType::Normal;
    // Kept apart from GameDifficulty because its default, Normal, is also a valid choice. Only
    // this flag tells a player who picked Normal from one who has not picked yet.
    bool IsPreferenceSet = false;
    VELMORA_RECORD(GameDifficulty, IsPreferenceSet)
    bool operator==(const GameDifficultyEntityData&) const = default;
};

class IGameDifficultyListener {
public:
    virtual ~IGameDifficultyListener() = default;
    // ItemsManager answers by raising OnItemsDataChanged, because its prices take
    // ItemPriceMultiplier afresh at each query and store no result that would need updating.
    virtual void OnDifficultyChanged(GameDifficultyType newDifficulty) = 0;
};

class GameDifficultyManager : public ManagerSingleton<GameDifficultyManager>,
                              public IDataEntity,
                              public IAsyncInitializable,
                              public IResettableEntity {
public:
    explicit GameDifficultyManager(SceneObject& object);

    Task<> Initialize() override;

    GameDifficultyType CurrentDifficulty() const { return _current.GameDifficulty; }
    void SetDifficulty(GameDifficultyType difficulty);
    bool IsFirstTimePlaying() const { return !_current.IsPreferenceSet; }
    void SetGameModePreferenceSetForFirstTime(bool isSet);

    // Returned by value, so what a caller keeps does not follow a later change of difficulty. Ask
    // again after OnDifficultyChanged.
    GameDifficultyGroupData GetCurrentDifficultyGroupData() const;
    GameDifficultyGroupData GetGameDifficultyGroupData(GameDifficultyType difficulty) const;

    // RegisterListener(*this). A listener that is destroyed drops out by itself.
    void RegisterListener(Handle<IGameDifficultyListener> listener);
    void UnregisterListener(const IGameDifficultyListener& listener);

    VelmEntityData GetEntityData() const override { return {"GameDifficultyManager"}; }
    std::string GetDataGroup() const override { return "Difficulty"; }
    std::string GetPayloadKey() const override { return "CoreDifficultyData"; }
    std::string CapturePayload() override;
    void RestoreStateFromJson(std::string_view json) override;
    void ResetEntity() override;

private:
    // Only declared here, so the layout of the settings can change without touching the code that
    // includes this header.
    struct Settings;

    // The authored default's two values in a fresh record, so that nothing can change what a reset returns to.
    GameDifficultyEntityData NewRecord() const;
    void NotifyListeners() const;

    // A reference, so the settings must outlive the manager, and it cannot be pointed at others
    // after construction.
    const Settings& _settings;
    // CurrentDifficulty and IsFirstTimePlaying both read this record, so replacing it changes both
    // answers together.
    GameDifficultyEntityData _current;
    std::vector<Handle<IGameDifficultyListener>> _listeners;
};

} // namespace velmora
