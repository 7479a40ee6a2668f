// One entry of a description stack: a title and a body under a key that identifies it there.
#pragma once

#include "engine/data/record.hpp"
#include "engine/strings/localized_entry.hpp"

#include <string>

namespace velmora {

struct DescriptionFieldData {
    std::string FieldKey;
    LocalizedEntryData Title;
    LocalizedEntryData Description;
    VELMORA_RECORD(FieldKey, Title, Description)
};

} // namespace velmora
