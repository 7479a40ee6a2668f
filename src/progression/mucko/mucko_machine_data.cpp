/*
 * Answers which lines and cells are open, and writes the record out as JSON. Rows 0, 1 and 2 match
 * the values of SlotReelType, so a cell's row is cast straight to its line.
 */
#include "progression/mucko/mucko_machine_data.hpp"

#include "engine/data/json_writer.hpp"

namespace velmora {

void MuckoMachineData::Write(JsonWriter& writer) const {
    writer.BeginObject();
    ForEachField(*this, [&writer](std::string_view name, const auto& field) { writer.Member(name, field); });
    // Worked out from IsMiddleLineExtended and written beside the stored fields; the three values
    // are not fields of the record.
    writer.Member("ActiveColumnStart", ActiveColumnStart());
    writer.Member("ActiveColumnEnd", ActiveColumnEnd());
    writer.Member("ActiveColumnCount", ActiveColumnCount());
    writer.EndObject();
}

bool MuckoMachineData::IsLineUnlocked(SlotReelType line) const {
    switch (line) {
    case SlotReelType::Upper:
        return !IsUpperLineLocked;
    case SlotReelType::Middle:
        return IsMiddleLineExtended;
    case SlotReelType::Lower:
        return !IsLowerLineLocked;
    }
    return false;
}

// A middle cell needs only an active column: (1, 2) is open from the start, (1, 0) once the line
// is extended.
bool MuckoMachineData::IsCellOpen(SlotPosition cell) const {
    const auto line = static_cast<SlotReelType>(cell.Row);
    return IsColumnActive(cell.Column) && (line == SlotReelType::Middle || IsLineUnlocked(line));
}

// Returns a reference into the record, so assigning to it changes the data that is saved.
bool& MuckoMachineData::UnlockSequenceShown(SlotReelType line) {
    if (line == SlotReelType::Middle)
        return IsMiddleExtendSequenceShown;
    return line == SlotReelType::Upper ? IsUpperUnlockSequenceShown : IsLowerUnlockSequenceShown;
}

} // namespace velmora
