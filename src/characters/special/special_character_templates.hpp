// The templates of the special characters that live here, and the tasks of their trees.
#pragma once

namespace velmora {

class Assets;

void RegisterSpecialCharacterTemplates(Assets& assets);

} // namespace velmora
