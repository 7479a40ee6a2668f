// A few named texts that are kept on this device, apart from the save files.
#pragma once

#include "engine/base/ordered_map.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

class Preferences {
public:
    explicit Preferences(std::filesystem::path file);

    std::string GetString(std::string_view key, std::string fallback = {}) const;
    void SetString(const std::string& key, std::string value);
    // A failure is logged; the values then last until the game quits.
    void Save() const;

private:
    std::filesystem::path _file;
    bool _unreadable = false;
    OrderedMap<std::string, std::string> _values;
};

} // namespace velmora
