// The id and name that the game makes up for this device. They live in the preferences, so a data reset keeps them.
#pragma once

#include <cstdint>
#include <string>

namespace velmora {

class LocalPlayerIdentity {
public:
    static constexpr const char* NameKey = "Velmora.LocalPlayer.Name";
    static constexpr const char* IdKey = "Velmora.LocalPlayer.Id";

    // Never 0.
    std::uint64_t Id();
    const std::string& Name();

private:
    void EnsureGenerated();
    static std::uint64_t GenerateId();

    std::string _cachedName;
    std::uint64_t _cachedId = 0;
};

} // namespace velmora
