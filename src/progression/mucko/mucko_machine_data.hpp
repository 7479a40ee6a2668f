// The Mucko machine's grid, its bets, and the saved record of which lines are open.
#pragma once

#include "engine/data/record.hpp"

#include <array>
#include <compare>

namespace velmora {

class JsonWriter;

inline constexpr int kMuckoRows = 3;
inline constexpr int kMuckoColumns = 5;

// The order matters: the values 0, 1 and 2 are used as row numbers on the grid.
enum class SlotReelType { Upper, Middle, Lower };
// The value is also the bet's index in a price table, so reordering the bets would swap their
// prices.
enum class MuckoMachineBetType { BetOption_1, BetOption_2, BetOption_3, BetOption_4 };

inline constexpr std::array kMuckoBets{MuckoMachineBetType::BetOption_1, MuckoMachineBetType::BetOption_2,
                                       MuckoMachineBetType::BetOption_3, MuckoMachineBetType::BetOption_4};

// Rows count from the top, columns from the left.
struct SlotPosition {
    int Row = 0;
    int Column = 0;

    // Orders by row, then column, which lets cells be kept in a std::set.
    auto operator<=>(const SlotPosition&) const = default;

    constexpr bool IsOnGrid() const { return Row >= 0 && Row < kMuckoRows && Column >= 0 && Column < kMuckoColumns; }
};

// Row by row, left to right.
inline constexpr auto kSlotPositions = [] {
    std::array<SlotPosition, kMuckoRows * kMuckoColumns> cells;
    // Index 7, for instance, becomes row 1, column 2.
    for (int index = 0; index < kMuckoRows * kMuckoColumns; ++index)
        cells[index] = {index / kMuckoColumns, index % kMuckoColumns};
    return cells;
}();

template <class T>
class SlotGrid {
public:
    // Cell (1, 2) is element 1 * 5 + 2 = 7. The bounds are not checked, so the cell must be on the
    // grid.
    T& operator[](SlotPosition cell) { return _cells[cell.Row * kMuckoColumns + cell.Column]; }
    const T& operator[](SlotPosition cell) const { return _cells[cell.Row * kMuckoColumns + cell.Column]; }

private:
    std::array<T, kMuckoRows * kMuckoColumns> _cells{};
};

// The defaults are a new player's machine: only the three inner cells of the middle row are open.
struct MuckoMachineData {
    MuckoMachineBetType SelectedBetType = MuckoMachineBetType::BetOption_1;
    bool IsUpperLineLocked = true;
    bool IsUpperUnlockSequenceShown = false;
    bool IsLowerLineLocked = true;
    bool IsLowerUnlockSequenceShown = false;
    bool IsMiddleLineExtended = false;
    bool IsMiddleExtendSequenceShown = false;
    bool IsMachineUnlocked = false;

    VELMORA_RECORD(SelectedBetType, IsUpperLineLocked, IsUpperUnlockSequenceShown, IsLowerLineLocked,
                   IsLowerUnlockSequenceShown, IsMiddleLineExtended, IsMiddleExtendSequenceShown, IsMachineUnlocked)
    void Write(JsonWriter& writer) const;
    bool operator==(const MuckoMachineData&) const = default;

    // Columns 1 to 3 are active at first, and 0 to 4 after the middle line is extended. This holds
    // for all rows, so opening the upper line alone adds three cells, not five.
    int ActiveColumnStart() const { return IsMiddleLineExtended ? 0 : 1; }
    int ActiveColumnEnd() const { return IsMiddleLineExtended ? 4 : 3; }
    int ActiveColumnCount() const { return ActiveColumnEnd() - ActiveColumnStart() + 1; }
    bool IsColumnActive(int column) const { return column >= ActiveColumnStart() && column <= ActiveColumnEnd(); }

    // For the middle line, which is never closed, this means that it is extended to the outer columns.
    bool IsLineUnlocked(SlotReelType line) const;
    // Only then are all 15 cells open.
    bool AreAllLinesUnlocked() const { return IsMiddleLineExtended && !IsUpperLineLocked && !IsLowerLineLocked; }
    bool IsCellOpen(SlotPosition cell) const;
    bool& UnlockSequenceShown(SlotReelType line);
};

} // namespace velmora
