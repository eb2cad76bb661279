/*
 * Checks a game state from its sizes down to its last vassal record and stops at the first value
 * out of range, describing it in error. The small helpers compare a value with its limits and word
 * the message, and the check functions pass a false straight up, so error tells of the first
 * problem met and keeps its old content when everything passes. Map sizes and the house count come
 * first because the loops and limits of the later checks are built from them. The state itself is
 * only read.
 */
#include "state/StateChecks.h"

#include <string_view>

#include "state/RuleTables.h"

namespace seneschal {

namespace {

std::string range(int low, int high) {
    return std::to_string(low) + ".." + std::to_string(high);
}

// "mapRows: 41, beyond 1..40"
bool inRange(std::string_view field, int value, int low, int high, std::string& error) {
    if (value >= low && value <= high) return true;
    error = std::string(field) + ": " + std::to_string(value) + ", beyond " + range(low, high);
    return false;
}

std::string cellName(int row, int col) {
    return "cell (" + std::to_string(row) + ", " + std::to_string(col) + ")";
}

// An occupant code is 100 * house + kind.
bool checkOccupant(int row, int col, int code, std::string& error) {
    std::string problem;
    // The sign is tested before the code is split into house and kind. Code 205 is house 2 with
    // kind 5 and passes; 109 is stopped for its kind 9.
    if (code < 0) {
        problem = "code " + std::to_string(code) + ", below 0";
    } else if (ownerOf(code) > kMaxHouses) {
        problem = "house " + std::to_string(ownerOf(code)) + ", beyond " + range(0, kMaxHouses);
    } else if (kindOf(code) > kWizard) {
        problem = "kind " + std::to_string(kindOf(code)) + ", beyond " + range(0, kWizard);
    } else {
        return true;
    }
    error = "occupant: " + cellName(row, col) + " holds " + problem;
    return false;
}

// Only the cells inside the map are ever read; the rest of a layer is another
// phase's business and may hold anything.
bool checkMapLayers(const GameState& game, std::string& error) {
    for (int r = 0; r < game.mapRows; ++r) {
        for (int c = 0; c < game.mapCols; ++c) {
            const int terrain = game.terrainAt(r, c);
            if (terrain < 0 || terrain >= kTerrainCodes) {
                error = "terrain: " + cellName(r, c) + " holds " + std::to_string(terrain) +
                        ", beyond " + range(0, kTerrainCodes - 1);
                return false;
            }
            if (!checkOccupant(r, c, game.occupantAt(r, c), error)) return false;
        }
    }
    return true;
}

bool checkFreeSlots(const GameState& game, std::string& error) {
    // The length is settled first because it sets the limit for the count below. Entry 0 holds no
    // slot, so the count must stay under the length: 301 entries allow a count of at most 300.
    if (game.freeSlotsLength < 1 || game.freeSlotsLength > kFreeSlotsCapacity) {
        error = "freeSlots: " + std::to_string(game.freeSlotsLength) + " entries, beyond " +
                range(1, kFreeSlotsCapacity);
        return false;
    }
    if (game.freeSlotCount < 0 || game.freeSlotCount >= game.freeSlotsLength) {
        error = "freeSlotCount: " + std::to_string(game.freeSlotCount) + ", beyond " +
                range(0, game.freeSlotsLength - 1) + " (freeSlots has " +
                std::to_string(game.freeSlotsLength) + " entries)";
        return false;
    }
    return true;
}

std::string recordValue(std::string_view field, int record, int value) {
    return std::string(field) + ": record " + std::to_string(record) + " holds " +
           std::to_string(value);
}

// A record whose field is beyond [low, high].
bool recordInRange(std::string_view field, int record, int value, int low, int high,
                   std::string& error) {
    if (value >= low && value <= high) return true;
    error = recordValue(field, record, value) + ", beyond " + range(low, high);
    return false;
}

// Links and kinds of every record; the place and house of every vassal
// record in use (the head records 1..houseCount stand for no unit).
bool checkVassalTable(const GameState& game, std::string& error) {
    const VassalTable& t = game.vassals;
    for (int i = 0; i < kRecords; ++i) {
        // Kind and links are checked even for record 0, the head records and empty records. A link
        // need only be a record number; whether the links form a sound list is not looked at here.
        if (!recordInRange("kind", i, t.kind[i], 0, kWizard, error)) return false;
        if (!recordInRange("next", i, t.next[i], 0, kRecords - 1, error)) return false;
        if (!recordInRange("prev", i, t.prev[i], 0, kRecords - 1, error)) return false;
        // Head records and records of kind 0 stand for no unit, so their place and house may hold
        // anything.
        if (i <= game.houseCount || t.kind[i] == kNoVassal) continue;
        if (!recordInRange("row", i, t.row[i], 0, game.mapRows - 1, error)) return false;
        if (!recordInRange("col", i, t.col[i], 0, game.mapCols - 1, error)) return false;
        if (!recordInRange("house", i, t.house[i], 1, game.houseCount, error)) return false;
    }
    return true;
}

}  // namespace

bool checkStateRanges(const GameState& game, std::string& error) {
    // The sizes first: every other check depends on them.
    if (!inRange("houseCount", game.houseCount, 1, kMaxHouses, error)) return false;
    if (!inRange("mapRows", game.mapRows, 1, kMaxMapRows, error)) return false;
    if (!inRange("mapCols", game.mapCols, 1, kMaxMapCols, error)) return false;
    if (!checkMapLayers(game, error)) return false;
    if (!checkFreeSlots(game, error)) return false;
    // With 4 houses this allows 5..301. Records 1..4 are the heads, and 301, one past the last
    // record, means that no never-used record is left.
    if (!inRange("nextUnusedSlot", game.nextUnusedSlot, game.houseCount + 1, kRecords, error)) {
        return false;
    }
    if (game.dispatchCount < 0) {
        error = "dispatchCount: " + std::to_string(game.dispatchCount) + ", below 0";
        return false;
    }
    return checkVassalTable(game, error);
}

}  // namespace seneschal
