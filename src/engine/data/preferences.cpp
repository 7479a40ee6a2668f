#include "engine/data/preferences.hpp"

#include "engine/base/files.hpp"
#include "engine/base/log.hpp"
#include "engine/data/data_node.hpp"
#include "engine/data/json_writer.hpp"

namespace velmora {

Preferences::Preferences(std::filesystem::path file) : _file(std::move(file)) {
    try {
        if (const auto text = ReadFile(_file))
            DataNode::Parse(*text).ReadInto(_values);
    } catch (const std::exception& error) {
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
    try {
        WriteFileAtomic(_file, ToJson(_values));
    } catch (const std::exception& error) {
        Log::Error(std::string("Cannot save the preferences: ") + error.what());
    }
}

} // namespace velmora
