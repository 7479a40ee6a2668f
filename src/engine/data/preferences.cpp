/*
 * Loads a map of texts from one JSON file on construction and writes the whole map back in Save().
 * SetString() changes memory only, so a new value reaches the disk with the next Save().
 * Exceptions from reading or writing the file are logged instead of passed on, and a failed read
 * turns every later Save() into a warning.
 */
#include "engine/data/preferences.hpp"

#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/json_writer.hpp"

#include <fmt/format.h>

namespace velmora {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    RemoveLeftoverTemporaries(_file.parent_path(),
                              [name = _file.filename().string()](std::string_view target) { return target == name; });
    try {
        // If ReadFile() gives nothing, the map stays empty and _unreadable stays false, so Save()
        // can still write the file.
        if (const auto text = ReadFile(_file))
            DataNode::Parse(*text).ReadInto(_values);
    } catch (const std::exception& error) {
        _unreadable = true;
        Log::Warning(std::string("Cannot read the preferences: ") + error.what());
    }
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    return _values.ValueOr(key, std::move(fallback));
}

void Preferences::SetString(const std::string& key, std::string value) {
    _values[key] = std::move(value);
}

void Preferences::Save() const {
    // Whatever it holds, it may be a file of the player's that merely shares the name: it is never written over.
    if (_unreadable) {
        Log::Warning(
            fmt::format("The preferences are not saved, as {} could not be read and is left as it is", _file.string()));
        return;
    }
    try {
        WriteFileAtomic(_file, ToJson(_values));
    } catch (const std::exception& error) {
        Log::Error(std::string("Cannot save the preferences: ") + error.what());
    }
}

} // namespace velmora
