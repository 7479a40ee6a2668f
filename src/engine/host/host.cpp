/*
 * Opens links and answers system questions through SDL, with OpenUrl checking an address before it
 * hands it to the virtual OpenInBrowser.
 */
#include "engine/host/host.hpp"

#include "engine/base/log.hpp"

#include <SDL.h>

namespace velmora {
namespace {

class SdlHost final : public Host {
public:
    std::string SystemLanguage() const override {
        // SDL allocates the list and the caller must free it; its first entry is the most
        // preferred language.
        const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locales(SDL_GetPreferredLocales(), SDL_free);
        return locales && locales->language ? locales->language : Host::SystemLanguage();
    }
    void KeepScreenAwake() override { SDL_DisableScreenSaver(); }

private:
    bool OpenInBrowser(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
};

} // namespace

bool IsWebAddress(std::string_view url) {
    // The scheme must be in lower case. The unsigned char keeps UTF-8 bytes above 127 from
    // comparing as negative and being refused.
    return (url.starts_with("https://") || url.starts_with("http://")) &&
           std::ranges::none_of(url, [](unsigned char letter) { return letter <= ' '; });
}

bool Host::OpenUrl(const std::string& url) {
    if (url.empty())
        return false;
    const bool opened = IsWebAddress(url) && OpenInBrowser(url);
    if (!opened)
        Log::Warning("Did not open the link " + url);
    return opened;
}

bool Host::OpenInBrowser(const std::string& url) {
    Log::Info("No browser here for " + url);
    return true;
}

std::unique_ptr<Host> MakeSdlHost() {
    return std::make_unique<SdlHost>();
}

} // namespace velmora
