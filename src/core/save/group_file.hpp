// The shape of one save file: {"<StableID>:<DatabaseID>": {"<payload key>": <payload>}, ...}.
#pragma once

#include "engine/base/ordered_map.hpp"

#include <string>
#include <string_view>

namespace velmora {

class IDataEntity;

class GroupFile {
public:
    // Also reads the legacy array of key and value pairs. Blank text is an empty file; other text that is neither
    // shape throws.
    static GroupFile Parse(std::string_view text);

    // Whether reading had to skip something.
    bool LostEntries() const { return _lostEntries; }
    // Empty when the file has nothing for the entity.
    std::string PayloadOf(const IDataEntity& entity) const;

    void Capture(IDataEntity& entity);
    // Adds the entries that this file lacks: those of entities that have not registered yet, or are gone.
    void CarryOver(const GroupFile& older);
    std::string Text() const;

private:
    // Entity key to the entry's JSON.
    OrderedMap<std::string, std::string> _entries;
    bool _lostEntries = false;
};

} // namespace velmora
