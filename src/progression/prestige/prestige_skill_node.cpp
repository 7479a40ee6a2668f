/*
 * Checks the prestige skill tree against the data it was read from and carries out what a bought
 * node does. PrestigeSkillNodeData::Validate looks at one node alone, while
 * PrestigeSkillTree::Validate covers what only shows across nodes. ApplySkill runs the node's
 * effects and then lists its passives in the info tab, so the effects hold even without a HUD.
 */
#include "progression/prestige/prestige_skill_node.hpp"

#include "engine/data/data_node.hpp"
#include "hud/info_tab/info_tab.hpp" // a node describes itself in the info tab
#include "hud/root/hud_manager.hpp"  // a node describes itself in the info tab

#include <algorithm>
#include <set>

namespace velmora {

void PrestigeSkillNodeData::Validate(const DataNode& node) const {
    // A member the data leaves out is not checked: the default cost of 1 and the empty
    // prerequisite list already pass.
    if (const auto cost = node.Find("BaseCost"))
        cost->Require(BaseCost >= 0, "must be 0 or above");
    if (const auto prerequisites = node.Find("PrerequisiteSkillIds"))
        prerequisites->Require(std::ranges::find(PrerequisiteSkillIds, SkillID) == PrerequisiteSkillIds.end(),
                               "must not name the node itself");
}

void PrestigeSkillNodeData::ApplySkill() const {
    for (const auto& effect : Effects.Items())
        effect->ApplyEffect();
    HudManager* hud = HudManager::TryInstance();
    // The effects have been applied by now, so a HUD that is not ready costs only the list rows.
    InfoTabPresenter* infoTab = hud && hud->IsInitialized() ? hud->InfoTab().InfoTabPresenter() : nullptr;
    if (!infoTab)
        return;
    for (const PrestigePassiveData& passive : PassiveHubData) {
        const std::string& icon = passive.OverrideIcon ? passive.Icon : SkillIcon;
        infoTab->PassiveSkillsHubPresenter().InsertPassiveSkill({
            .SkillKeyID = passive.PassiveID,
            .Name = passive.OverrideName ? passive.Name : std::string(SkillName),
            .Description = passive.OverrideDescription ? passive.Description : DescriptionField,
            .Icon = icon.empty() ? Sprite() : Sprite(icon),
            .IsActive = true,
        });
    }
}

void PrestigeSkillTree::Validate(const DataNode& node) const {
    const std::vector<DataNode> entries = node["Nodes"].Items();
    std::set<int> ids;
    // Collects every id before the next loop runs, so a node may name a prerequisite that stands
    // later in the data.
    for (std::size_t index = 0; index < Nodes.size(); ++index)
        entries[index]["SkillID"].Require(ids.insert(Nodes[index].SkillID).second, "repeats an id");
    int endGameNodes = 0;
    for (std::size_t index = 0; index < Nodes.size(); ++index) {
        for (const int prerequisite : Nodes[index].PrerequisiteSkillIds)
            entries[index]["PrerequisiteSkillIds"].Require(ids.contains(prerequisite),
                                                           "names " + std::to_string(prerequisite) +
                                                               ", which is not a node of the tree");
        // The count rises only for flagged nodes: the first gives 1 and passes, a second gives 2
        // and is refused.
        if (Nodes[index].IsEndGameNode)
            entries[index]["IsEndGameNode"].Require(++endGameNodes == 1, "only one node may end the game");
    }
}

} // namespace velmora
