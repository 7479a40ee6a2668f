// The templates of the ten story pages: an illustration in a gilt frame over a page of typed text, laid out from data.
#pragma once

namespace velmora {

class Assets;

// Registers one template under each panel's address, "StoryPanel_1" to "StoryPanel_10".
void RegisterStoryTemplates(Assets& assets);

} // namespace velmora
