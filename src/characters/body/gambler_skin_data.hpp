// The looks a gambler can wear: the skin catalogue of the cosmetics shop, and the bodies the skins are drawn with.
#pragma once

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/color.hpp"
#include "engine/strings/localized_entry.hpp"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velmora {

// The floor designs have a rarity of their own by the same name, with other steps.
namespace skins {
enum class CosmeticRarity { Common = 0, Rare = 1, Legendary = 2, Secret = 3 };
} // namespace skins

// A skin sold in the cosmetics popup, for cosmetic tokens.
struct PurchasableGamblerSkinTrait {
    int Price = 0;
    SpriteRef SkinIcon;
    VELMORA_RECORD(Price, SkinIcon)
};

struct GamblerSkinData {
    std::string SkinID;
    int SortIndex = -1;
    LocalizedEntryData LocalizedName;
    LocalizedEntryData LocalizedDesc;
    // A body of the catalogue's Bodies: a skin folder, or "whale", "gorvak", "pit_boss", "cheater".
    std::string BodyTemplateReference;
    skins::CosmeticRarity CosmeticRarity = skins::CosmeticRarity::Common;
    std::optional<PurchasableGamblerSkinTrait> Purchasable;
    VELMORA_RECORD(SkinID, SortIndex, LocalizedName, LocalizedDesc, BodyTemplateReference, CosmeticRarity, Purchasable)

    template <class T>
    const T* GetTrait() const {
        if constexpr (std::is_same_v<T, PurchasableGamblerSkinTrait>)
            return Purchasable ? &*Purchasable : nullptr;
        else
            return nullptr;
    }
    template <class T>
    bool HasTrait() const {
        return GetTrait<T>() != nullptr;
    }
};

// How one body is put together from its drawings.
struct GamblerBodyLook {
    // The folder under art/ that holds body, body_back, head, head_back and features.
    std::string Art;
    // Hands and feet are drawn white and take these.
    Color Hands = Color::White();
    Color Feet = Color::White();
    // 1 is an ordinary gambler.
    float Scale = 1.f;
    // The animation set under data/animations.
    std::string Animations = "gambler";
    // Drawn under the feet, hidden until the owner shows it unless it is part of the look; empty for none.
    std::string Aura;
    float AuraScale = 1.f;
    bool AuraShown = false;
    // How a shown aura lives: degrees it turns a second (0 for one drawn lying flat, which must not turn) and the
    // share of its size by which it breathes.
    float AuraSpin = 10.f;
    float AuraPulse = 0.03f;
    // A ring sent out from the feet to the aura's rim every so many seconds, for an aura that acts on what stands in
    // it; empty for none.
    std::string AuraPing;
    float AuraPingSeconds = 1.5f;
    // Held up by the cheater.
    std::string Snatch;
    VELMORA_RECORD(Art, Hands, Feet, Scale, Animations, Aura, AuraScale, AuraShown, AuraSpin, AuraPulse, AuraPing,
                   AuraPingSeconds, Snatch)
};

// data/gamblers/skins.json.
struct GamblerSkinCatalog {
    // Owned from the first game on: the gambler manager's default unlocked skins.
    std::vector<std::string> StartingSkins;
    std::vector<GamblerSkinData> Skins;
    std::map<std::string, GamblerBodyLook> Bodies;
    VELMORA_RECORD(StartingSkins, Skins, Bodies)

    void Validate(const DataNode& node) const;
    const GamblerSkinData* FindSkin(std::string_view skinId) const;
    const GamblerBodyLook* FindBody(std::string_view bodyReference) const;
};

// Read once a run, checked at load: a bad file throws a DataError naming the field.
const GamblerSkinCatalog& GamblerSkins();
// The skins in catalogue order.
std::vector<GamblerSkinData> LoadGamblerSkins();

} // namespace velmora
