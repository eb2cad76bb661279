// The fields of the state file that this phase knows: their names, types,
// counts and where each lives in the GameState. The state file, its checks and
// its text form all work from this one table.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "state/GameState.h"

namespace seneschal {

// How a field's values are laid out, for the text form and the checks.
enum class FieldShape {
    scalar,     // one number
    mapLayer,   // 2400 cells, cell (r, c) at r + 40 * c
    records,    // one number per vassal record 0..300
    perHouse,   // 7 entries, houses 1..6 (entry 0 unused here)
    byKind,     // 9 entries, vassal kinds 1..8 (entry 0 unused)
    alliance,   // 49 entries, entry 7 * h + j
    freeSlots,  // the free-slot stack: any count 1..4096, entry 0 unused
    names,      // 7 texts, houses 1..6 (entry 0 unused here)
};

struct KnownField {
    std::string_view name;
    uint8_t type;
    int count;  // the count the file must carry; 0 for freeSlots, whose count varies
    FieldShape shape;
};

// In the order a state made from scratch is written.
inline constexpr std::array<KnownField, 29> kKnownFields{{
    {"terrain", 1, kMapCells, FieldShape::mapLayer},
    {"occupant", 1, kMapCells, FieldShape::mapLayer},
    {"freeSlotCount", 1, 1, FieldShape::scalar},
    {"freeSlots", 1, 0, FieldShape::freeSlots},
    {"row", 1, kRecords, FieldShape::records},
    {"col", 1, kRecords, FieldShape::records},
    {"kind", 1, kRecords, FieldShape::records},
    {"next", 1, kRecords, FieldShape::records},
    {"prev", 1, kRecords, FieldShape::records},
    {"orderRow", 1, kRecords, FieldShape::records},
    {"orderCol", 1, kRecords, FieldShape::records},
    {"house", 1, kRecords, FieldShape::records},
    {"orderDir", 1, kRecords, FieldShape::records},
    {"houseStrength", 1, kHouseSlots, FieldShape::perHouse},
    {"ducats", 1, kHouseSlots, FieldShape::perHouse},
    {"fief", 1, kHouseSlots, FieldShape::perHouse},
    {"urbanHoldings", 1, kHouseSlots, FieldShape::perHouse},
    {"houseTotal", 1, kHouseSlots, FieldShape::perHouse},
    {"houseControl", 1, kHouseSlots, FieldShape::perHouse},
    {"standing", 1, kHouseSlots, FieldShape::perHouse},
    {"recruitCost", 1, kKindSlots, FieldShape::byKind},
    {"nextUnusedSlot", 1, 1, FieldShape::scalar},
    {"dispatchCount", 1, 1, FieldShape::scalar},
    {"houseCount", 1, 1, FieldShape::scalar},
    {"mapRows", 1, 1, FieldShape::scalar},
    {"mapCols", 1, 1, FieldShape::scalar},
    {"difficulty", 1, 1, FieldShape::scalar},
    {"alliance", 1, kAllianceCells, FieldShape::alliance},
    {"houseName", 2, kHouseSlots, FieldShape::names},
}};

// The index of a known field in kKnownFields, or -1.
[[nodiscard]] int knownFieldIndex(std::string_view name);

// The numbers a known field of type 1 holds in the state: for freeSlots the
// freeSlotsLength entries the file carries (kept inside 1..4096). Empty for houseName.
[[nodiscard]] std::span<int16_t> fieldNumbers(GameState& game, int field);
[[nodiscard]] std::span<const int16_t> fieldNumbers(const GameState& game, int field);

}  // namespace seneschal
