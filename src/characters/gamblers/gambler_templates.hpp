// The floor's gambler templates: "Gambler.Default", "Gambler.Whale", Gorvak's "Special.Gorvak" and the wake-up
// trigger "Gambler.SpeedBoostTrigger".
#pragma once

namespace velmora {

class Assets;

void RegisterGamblerTemplates(Assets& assets);

} // namespace velmora
