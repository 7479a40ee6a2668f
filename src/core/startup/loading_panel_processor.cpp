#include "core/startup/loading_panel_processor.hpp"

#include "engine/assets/assets.hpp"
#include "engine/data/data_node.hpp"

namespace velmora {

Handle<LoadingPanelProcessor> LoadingPanelProcessor::Spawn() {
    return Instantiate(kAddress).Get<LoadingPanelProcessor>();
}

std::string LoadingPanelProcessor::FileAtFault(const std::exception& error) {
    if (!dynamic_cast<const DataError*>(&error))
        return {};
    // A data error begins with its file: "data/items.json: Items[2].Price: expected a number".
    const std::string_view text = error.what();
    const std::string_view file = text.substr(0, text.find(": "));
    const bool isFile = file.size() < text.size() && file.find('.') != file.npos && file.find(' ') == file.npos;
    return isFile ? std::string(file) : std::string();
}

void LoadingPanelProcessor::StartHiding() {
    // With no animation to wait for, it is gone at once.
    OnHideStart.HasListeners() ? OnHideStart() : SelfDestroy();
}

} // namespace velmora
