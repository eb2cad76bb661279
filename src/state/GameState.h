// The record shared by all phase programs of the game year. This phase reads it
// at start, changes parts of it in place during the houses' turns and hands the
// whole of it on. Fields keep the names of the state file (docs/state-format.md).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace seneschal {

// Map layers have 2400 cells; cell (r, c) is entry r + 40 * c. The stride is 40
// whatever the map's height, which is why a map has at most 40 rows and 60 columns.
inline constexpr int kMapStride = 40;
inline constexpr int kMaxMapRows = 40;
inline constexpr int kMaxMapCols = 60;
inline constexpr int kMapCells = kMapStride * kMaxMapCols;

inline constexpr int kMaxHouses = 6;
inline constexpr int kHouseSlots = 7;  // indexed 1..6; entry 0 is never used here
inline constexpr int kRecords = 301;   // vassal records 0..300
inline constexpr int kKindSlots = 9;   // recruitCost by kind 1..8
inline constexpr int kAllianceCells = kHouseSlots * kHouseSlots;
// Room for the free-slot stack; the file says how much of it is in use.
inline constexpr int kFreeSlotsCapacity = 4096;

[[nodiscard]] constexpr int cellIndex(int row, int col) {
    return row + kMapStride * col;
}

using MapLayer = std::array<int16_t, kMapCells>;
using HouseArray = std::array<int16_t, kHouseSlots>;

// The cell code of the occupant layer: 100 * house + kind.
[[nodiscard]] constexpr int ownerOf(int occupantCode) {
    return occupantCode / 100;
}
[[nodiscard]] constexpr int kindOf(int occupantCode) {
    return occupantCode % 100;
}
[[nodiscard]] constexpr int occupantCode(int house, int kind) {
    return 100 * house + kind;
}

// A house name as the file holds it: up to 255 bytes of code page 437.
struct HouseName {
    uint8_t length = 0;
    std::array<char, 255> text{};

    [[nodiscard]] std::string_view view() const { return {text.data(), length}; }
    // The house's initial on the map and in dispatches; a blank for an empty name.
    [[nodiscard]] char initial() const { return length > 0 ? text[0] : ' '; }
    void assign(std::string_view name);
};

// 301 records held as one array per field; index 0 means none, 1..houseCount are
// the houses' list heads, the rest are vassals.
struct VassalTable {
    std::array<int16_t, kRecords> row{};
    std::array<int16_t, kRecords> col{};
    std::array<int16_t, kRecords> kind{};
    std::array<int16_t, kRecords> next{};
    std::array<int16_t, kRecords> prev{};
    std::array<int16_t, kRecords> orderRow{};
    std::array<int16_t, kRecords> orderCol{};
    std::array<int16_t, kRecords> house{};
    std::array<int16_t, kRecords> orderDir{};
};

struct GameState {
    MapLayer terrain{};
    MapLayer occupant{};
    int16_t freeSlotCount = 0;
    // Entries 1..freeSlotCount form the stack; freeSlotsLength is how many entries
    // the file carries (its capacity), so that it goes out as it came.
    std::array<int16_t, kFreeSlotsCapacity> freeSlots{};
    int freeSlotsLength = 1;
    VassalTable vassals;
    HouseArray houseStrength{};
    HouseArray ducats{};
    HouseArray fief{};
    HouseArray urbanHoldings{};
    HouseArray houseTotal{};
    HouseArray houseControl{};
    HouseArray standing{};
    std::array<int16_t, kKindSlots> recruitCost{};
    int16_t nextUnusedSlot = 0;
    int16_t dispatchCount = 0;
    int16_t houseCount = 0;
    int16_t mapRows = 0;
    int16_t mapCols = 0;
    int16_t difficulty = 0;
    std::array<int16_t, kAllianceCells> alliance{};  // entry 7 * h + j
    std::array<HouseName, kHouseSlots> houseName{};

    [[nodiscard]] int16_t& terrainAt(int row, int col) { return terrain[cellIndex(row, col)]; }
    [[nodiscard]] int16_t terrainAt(int row, int col) const { return terrain[cellIndex(row, col)]; }
    [[nodiscard]] int16_t& occupantAt(int row, int col) { return occupant[cellIndex(row, col)]; }
    [[nodiscard]] int16_t occupantAt(int row, int col) const {
        return occupant[cellIndex(row, col)];
    }
    [[nodiscard]] int16_t& allianceOf(int h, int j) { return alliance[kHouseSlots * h + j]; }
    [[nodiscard]] int16_t allianceOf(int h, int j) const { return alliance[kHouseSlots * h + j]; }
};

// The houses a state has, as the tables of seven entries can hold them,
// whatever houseCount claims.
[[nodiscard]] inline int housesInPlay(const GameState& game) {
    return game.houseCount < 0 ? 0 : (game.houseCount > kMaxHouses ? kMaxHouses : game.houseCount);
}

}  // namespace seneschal
