// The one place that gives every template its address.
#pragma once

namespace velmora {

class Assets;

void RegisterTemplates(Assets& assets);

} // namespace velmora
