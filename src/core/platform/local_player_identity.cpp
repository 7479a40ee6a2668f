/*
 * Gives this device a lasting id and name, loaded from the preferences on first use and made up
 * where missing. Both getters go through EnsureGenerated, which fills the two cached fields
 * together. A cached id of 0 means not loaded yet, so neither parsing nor generating may pass 0
 * off as a real id.
 */
#include "core/platform/local_player_identity.hpp"

#include "core/utility/list_utility.hpp"
#include "core/utility/vlog.hpp"
#include "engine/base/text.hpp"
#include "engine/data/preferences.hpp"
#include "engine/engine.hpp"

#include <charconv>

namespace velmora {
namespace {

// 0 when the text is no id.
std::uint64_t ParseId(std::string_view text) {
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The whole text must be digits: 12ab parses to 12 but stops early, so it gives 0, as does a
    // number too large for 64 bits.
    return error == std::errc{} && end == text.data() + text.size() ? id : 0;
}

} // namespace

std::uint64_t LocalPlayerIdentity::Id() {
    EnsureGenerated();
    return _cachedId;
}

const std::string& LocalPlayerIdentity::Name() {
    EnsureGenerated();
    return _cachedName;
}

void LocalPlayerIdentity::EnsureGenerated() {
    if (_cachedId != 0)
        return;
    Preferences& preferences = Engine::Current().GetPreferences();
    _cachedName = preferences.GetString(NameKey);
    _cachedId = ParseId(Trim(preferences.GetString(IdKey)));
    if (_cachedId != 0 && !_cachedName.empty())
        return;

    if (_cachedId == 0)
        _cachedId = GenerateId();
    // A stored name survives a lost id, and the other way round; just the missing half is made up.
    if (_cachedName.empty())
        _cachedName = "Player_" + std::to_string(_cachedId);
    preferences.SetString(IdKey, std::to_string(_cachedId));
    preferences.SetString(NameKey, _cachedName);
    preferences.Save();
    VLog::Log(
        fmt::format("[LocalPlayerIdentity] Generated local player identity: {} (id {}).", _cachedName, _cachedId));
}

std::uint64_t LocalPlayerIdentity::GenerateId() {
    // Not from the game's seed: two devices must never share an id. The clock's ticks count 100 ns from the year 1.
    constexpr std::int64_t kTicksBefore1970 = 621'355'968'000'000'000;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    const auto ticks = std::chrono::floor<Ticks>(Time::Calendar().time_since_epoch()).count() + kTicksBefore1970;
    // The xor can come out as 0, which would make EnsureGenerated run again on the next call, so
    // it is raised to 1.
    return std::max<std::uint64_t>(RandomUtils::NextULong() ^ static_cast<std::uint64_t>(ticks), 1);
}

} // namespace velmora
