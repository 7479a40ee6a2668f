// What a special character is made of: its configuration with the traits that say how it comes onto the floor, and
// the contract of the component that the spawner starts.
#pragma once

#include "economy/currency/coin_type.hpp"
#include "economy/trait_set.hpp"
#include "engine/assets/assets.hpp"

#include <string>
#include <vector>

namespace velmora {

class DataNode;

// Tried on its own clock, every CheckIntervalInSeconds, while fewer than SpawnCap are on the floor.
struct SpawnRandomlyTrait {
    int CheckIntervalInSeconds = 0;
    float SpawnChance = 0.25f;
    int SpawnCap = 5;
    VELMORA_RECORD(CheckIntervalInSeconds, SpawnChance, SpawnCap)
};

// Never more than UpperLimit at once; and that many come as soon as it is available.
struct SpawnWithUpperLimitTrait {
    int UpperLimit = 1;
    VELMORA_RECORD(UpperLimit)
};

// Locked until a prestige skill unlocks it.
struct UnlockableCharacterTrait {};

// What catching it pays. Only the amount is read: the reward is always Gold.
struct InteractionRewardTrait {
    CoinType RewardCoinType = CoinType::Gold;
    int RewardAmount = 0;
    std::string CollectFeedbackTemplate;
    VELMORA_RECORD(RewardCoinType, RewardAmount, CollectFeedbackTemplate)
};

struct SpecialCharacterConfigData {
    int CharacterId = 0;
    std::string CharacterName;
    SpriteRef CharacterSprite;
    TemplateRef CharacterTemplate;
    TraitSet<SpawnRandomlyTrait, SpawnWithUpperLimitTrait, UnlockableCharacterTrait, InteractionRewardTrait> Traits;
    VELMORA_RECORD(CharacterId, CharacterName, CharacterSprite, CharacterTemplate, Traits)

    void Validate(const DataNode& node) const;

    template <class T>
    const T* GetTrait() const {
        return Traits.Get<T>();
    }
    template <class T>
    bool HasTrait() const {
        return GetTrait<T>() != nullptr;
    }
};

// data/special_characters.json, in the order the spawner's passes walk them.
struct SpecialCharacterCatalog {
    std::vector<SpecialCharacterConfigData> Characters;
    VELMORA_RECORD(Characters)

    void Validate(const DataNode& node) const;
};

// The main component of a spawned character. Its Initialize calls SpecialCharacterManager::IncrementCharacterCount
// with its id; it is also an IVelmDisposable whose Dispose takes it off the floor.
class ISpecialCharacter {
public:
    virtual ~ISpecialCharacter() = default;

    virtual void Initialize(const SpecialCharacterConfigData& config) = 0;
    virtual int GetCharacterId() const = 0;
};

} // namespace velmora
