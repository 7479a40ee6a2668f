/*
 * Registers the tasks of each special character's tree, then its builder under the address it is
 * loaded by, such as "Special.PitBoss".
 */
#include "characters/special/special_character_templates.hpp"

#include "characters/special/cheater_character.hpp"
#include "characters/special/pit_boss_character.hpp"
#include "engine/assets/assets.hpp"

namespace velmora {

void RegisterSpecialCharacterTemplates(Assets& assets) {
    RegisterPitBossTasks();
    assets.RegisterTemplate("Special.PitBoss", BuildPitBoss);
    RegisterCheaterTasks();
    assets.RegisterTemplate("Special.Cheater", BuildCheater);
}

} // namespace velmora
