// What the operating system does for the game besides window, input and sound. This base touches nothing outside.
#pragma once

#include "engine/engine.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace velmora {

bool IsWebAddress(std::string_view url);

class Host : public System {
public:
    static Host& Current() { return Engine::Get<Host>(); }

    // Only http and https links are opened: any other kind could start a program.
    bool OpenUrl(const std::string& url);
    // An ISO 639 code, such as "de".
    virtual std::string SystemLanguage() const { return "en"; }
    virtual void KeepScreenAwake() {}

protected:
    virtual bool OpenInBrowser(const std::string& url);
};

// The real one, for AddSystem<Host>.
std::unique_ptr<Host> MakeSdlHost();

} // namespace velmora
