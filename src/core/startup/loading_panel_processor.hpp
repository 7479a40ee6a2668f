// The curtain that covers the screen during start-up and a full data reset.
#pragma once

#include "engine/base/event.hpp"
#include "engine/base/handle.hpp"
#include "engine/scene/scene_object.hpp"

#include <exception>
#include <string>
#include <string_view>

namespace velmora {

// The template at kAddress plays its animations from the two events, and calls SelfDestroy when it has lifted.
class LoadingPanelProcessor : public Component {
public:
    static constexpr std::string_view kAddress = "LoadingPanel";

    using Component::Component;

    static Handle<LoadingPanelProcessor> Spawn();
    // The data file that an error is about, or nothing when it names none.
    static std::string FileAtFault(const std::exception& error);

    void OnStart() override { OnShowStart(); }
    void StartHiding();
    // Start-up has stopped for good: the curtain stays and says why. An empty file stands for a cause with no file.
    void ShowFailure(std::string file) { OnFailure(file); }
    void SelfDestroy() { Object().Destroy(); }

    Event<> OnShowStart;
    Event<> OnHideStart;
    Event<const std::string&> OnFailure;
    // At launch there is nothing yet for it to swing shut over: it stands shut from the first frame.
    bool ShowsShut = false;
};

} // namespace velmora
