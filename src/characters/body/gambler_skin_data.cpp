/*
 * Checks the skin catalogue against itself and against the assets on disk, and looks up skins and
 * bodies in it. Validate turns down a catalogue at the first broken rule, so users of a loaded one
 * can count on unique skin ids and on a known body behind each skin. The lookups and GamblerSkins
 * hand out pointers and references into the shared catalogue, while LoadGamblerSkins hands out a
 * copy.
 */
#include "characters/body/gambler_skin_data.hpp"

#include <set>

namespace velmora {

void GamblerSkinCatalog::Validate(const DataNode& node) const {
    node.Require(!Skins.empty(), "Skins: expected at least one skin");
    const std::vector<DataNode> skinNodes = node["Skins"].Items();
    std::set<std::string, std::less<>> ids;
    for (std::size_t index = 0; index < Skins.size(); ++index) {
        const GamblerSkinData& skin = Skins[index];
        // The node must be the one this catalogue was read from: the index pairs each skin with
        // its entry, so that an error points at the right one.
        const DataNode& at = skinNodes[index];
        at.Require(!skin.SkinID.empty(), "SkinID: expected an id");
        // Inserting an id already in the set yields false, so of two equal ids the later entry is
        // reported.
        at.Require(ids.insert(skin.SkinID).second, "SkinID: '" + skin.SkinID + "' is used twice");
        at.Require(!skin.LocalizedName.EntryKey.empty(), "LocalizedName: expected a string key");
        at.Require(!skin.LocalizedDesc.EntryKey.empty(), "LocalizedDesc: expected a string key");
        at.Require(Bodies.contains(skin.BodyTemplateReference),
                   "BodyTemplateReference: '" + skin.BodyTemplateReference + "' is not one of the Bodies");
        if (skin.Purchasable) {
            at.Require(skin.Purchasable->Price > 0, "Purchasable.Price: expected a price above 0");
            at.Require(!skin.Purchasable->SkinIcon.empty(), "Purchasable.SkinIcon: expected an icon");
        }
    }
    node.Require(StartingSkins.size() == 1, "StartingSkins: expected exactly one starting skin");
    for (const std::string& id : StartingSkins) {
        const GamblerSkinData* skin = FindSkin(id);
        // This must come before the trait check, which dereferences the pointer.
        node.Require(skin != nullptr, "StartingSkins: '" + id + "' is not a skin");
        // Only purchasable skins are ever offered to a new gambler.
        node.Require(skin->HasTrait<PurchasableGamblerSkinTrait>(), "StartingSkins: '" + id + "' is not purchasable");
    }
    for (const auto& [name, look] : Bodies) {
        const DataNode at = node["Bodies"][name];
        at.Require(!look.Art.empty(), "Art: expected a folder");
        at.Require(look.Scale > 0.f, "Scale: expected a size above 0");
        at.Require(look.AuraScale > 0.f, "AuraScale: expected a size above 0");
        for (const char* piece : {"body", "body_back", "head", "head_back", "features"})
            at.Require(Assets::Current().Exists(AssetKind::Sprite, look.Art + "/" + piece),
                       "Art: '" + look.Art + "' has no " + piece);
        at.Require(std::filesystem::exists(Assets::Current().PathOf("data/animations/" + look.Animations + ".json")),
                   "Animations: '" + look.Animations + "' is not an animation set");
        at.Require(look.Aura.empty() || Assets::Current().Exists(AssetKind::Sprite, look.Aura),
                   "Aura: '" + look.Aura + "' is not a sprite");
        at.Require(look.AuraPulse >= 0.f && look.AuraPulse < 1.f, "AuraPulse: expected a share from 0 to below 1");
        // A ping needs an aura to cross: with Aura empty, even an existing ping sprite is refused.
        // An empty ping passes either way.
        at.Require(look.AuraPing.empty() ||
                       (!look.Aura.empty() && Assets::Current().Exists(AssetKind::Sprite, look.AuraPing)),
                   "AuraPing: '" + look.AuraPing + "' is not a sprite, or there is no aura to send it across");
        at.Require(look.AuraPingSeconds > 0.f, "AuraPingSeconds: expected a time above 0");
        at.Require(look.Snatch.empty() || Assets::Current().Exists(AssetKind::Sprite, look.Snatch),
                   "Snatch: '" + look.Snatch + "' is not a sprite");
    }
}

// Searches in catalogue order and returns a pointer into Skins, or null for an unknown id.
const GamblerSkinData* GamblerSkinCatalog::FindSkin(std::string_view skinId) const {
    const auto found = std::ranges::find(Skins, skinId, &GamblerSkinData::SkinID);
    return found == Skins.end() ? nullptr : &*found;
}

const GamblerBodyLook* GamblerSkinCatalog::FindBody(std::string_view bodyReference) const {
    // The map compares plain strings, so the view has to become a string before the search.
    const auto found = Bodies.find(std::string(bodyReference));
    return found == Bodies.end() ? nullptr : &found->second;
}

const GamblerSkinCatalog& GamblerSkins() {
    return LoadData<GamblerSkinCatalog>("gamblers/skins");
}

// The caller may sort or change the list without touching the catalogue.
std::vector<GamblerSkinData> LoadGamblerSkins() {
    return GamblerSkins().Skins;
}

} // namespace velmora
