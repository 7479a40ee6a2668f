// A node of the prestige skill tree, the tree itself as the data holds it, and the saved list of bought nodes.
#pragma once

#include "core/localization/description_field_data.hpp"
#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"
#include "engine/math/vector.hpp"
#include "progression/prestige/skill_effects.hpp"

#include <string>
#include <vector>

namespace velmora {

// One row of the HUD's passive-skills list; without an override the node's own name, text or icon stands in.
struct PrestigePassiveData {
    std::string PassiveID;
    bool OverrideName = false;
    std::string Name;
    bool OverrideDescription = false;
    DescriptionFieldData Description;
    bool OverrideIcon = false;
    SpriteRef Icon;
    VELMORA_RECORD(PassiveID, OverrideName, Name, OverrideDescription, Description, OverrideIcon, Icon)
};

struct PrestigeSkillNodeData {
    int SkillID = 0;
    std::string SkillName = "New Reboot Skill";
    DescriptionFieldData DescriptionField;
    SpriteRef SkillIcon;
    int BaseCost = 1;
    bool RequireAllPrerequisites = false;
    std::vector<int> PrerequisiteSkillIds;
    bool IsEndGameNode = false;
    SkillEffectList Effects;
    std::vector<PrestigePassiveData> PassiveHubData;
    // Where the skill-tree panel draws it, in its own units.
    Vec2 Position;
    VELMORA_RECORD(SkillID, SkillName, DescriptionField, SkillIcon, BaseCost, RequireAllPrerequisites,
                   PrerequisiteSkillIds, IsEndGameNode, Effects, PassiveHubData, Position)

    void Validate(const DataNode& node) const;
    // Every effect in list order, then its passives on the info tab once the HUD stands.
    void ApplySkill() const;
};

// data/prestige/skill_tree.json.
struct PrestigeSkillTree {
    std::vector<PrestigeSkillNodeData> Nodes;
    VELMORA_RECORD(Nodes)

    // Ids are unique, prerequisites name nodes of the tree, and at most one node ends the game.
    void Validate(const DataNode& node) const;
};

// Saved: the bought node ids in the order they were bought, each once.
struct PrestigeProgressData {
    std::vector<int> UnlockedSkillIDs;
    VELMORA_RECORD(UnlockedSkillIDs)
};

} // namespace velmora
