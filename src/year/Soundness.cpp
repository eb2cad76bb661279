/*
 * Checks that the house lists, the vassal records, the map and the stack of free slots agree with
 * one another, and describes the first disagreement found; an empty string means none was found.
 * The house count and map size are tested first, because the later loops run up to them. The list
 * walks then note each record and cell they meet, and the passes over the map and the records use
 * those notes to find vassals that no list reaches. Nothing in the game state is changed.
 */
#include "year/Soundness.h"

#include <array>
#include <cstdio>
#include <memory>

#include "state/ListUpkeep.h"

namespace seneschal {

namespace {

std::string at(int row, int col) {
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", row, col);
    return text;
}

std::string recordAt(const VassalTable& t, int v) {
    return "record " + std::to_string(v) + " at " + at(t.row[v], t.col[v]);
}

bool inMap(const GameState& game, int row, int col) {
    return row >= 0 && row < game.mapRows && col >= 0 && col < game.mapCols;
}

// Walks house h's list; listed[v] and onCell[cell] note what it met.
std::string checkList(const GameState& game, int h, std::array<uint8_t, kRecords>& listed,
                      std::array<int16_t, kMapCells>& onCell) {
    const VassalTable& t = game.vassals;
    const std::string list = "house " + std::to_string(h) + "'s list: ";
    // The record numbered h heads the house's list, so the first vassal must link back to h. A
    // link of 0 ends the list.
    int previous = h;
    int v = t.next[h];
    for (int steps = 0; v != 0; ++steps, previous = v, v = t.next[v]) {
        if (steps >= kRecords) return list + "it runs in a loop";
        // This must come before v is used as an index in the checks below.
        if (!isVassalRecord(game, v))
            return list + "link to " + std::to_string(v) + ", no vassal record";
        // The notes in listed are shared by all the houses, so this catches a record in two lists
        // as well as a circle in one: links 9, 12, 9 report record 9.
        if (listed[v] != 0) return list + "record " + std::to_string(v) + " is met twice";
        listed[v] = 1;
        if (t.prev[v] != previous)
            return list + "record " + std::to_string(v) + " links back to " +
                   std::to_string(t.prev[v]) + ", not " + std::to_string(previous);
        if (t.house[v] != h)
            return list + "record " + std::to_string(v) + " belongs to house " +
                   std::to_string(t.house[v]);
        if (t.kind[v] < 1 || t.kind[v] > 8)
            return list + "record " + std::to_string(v) + " holds kind " +
                   std::to_string(t.kind[v]);
        // The position must be on the map before it is used to read the cell below.
        if (!inMap(game, t.row[v], t.col[v]))
            return list + recordAt(t, v) + " stands outside the map";
        // Order is by row, then column, and strict: (3, 7) may be followed by (3, 8) or (4, 0),
        // but not by (3, 7) again. The first vassal has only the head before it and is not
        // compared.
        if (previous != h && (t.row[previous] > t.row[v] ||
                              (t.row[previous] == t.row[v] && t.col[previous] >= t.col[v])))
            return list + recordAt(t, v) + " follows " + recordAt(t, previous) +
                   ", out of position order";
        const int code = game.occupantAt(t.row[v], t.col[v]);
        if (code != occupantCode(h, t.kind[v]))
            return list + recordAt(t, v) + ": the map holds " + std::to_string(code) +
                   " there, not " + std::to_string(occupantCode(h, t.kind[v]));
        // A record number here is never 0, so 0 in onCell means that no listed vassal stands on
        // the cell.
        onCell[cellIndex(t.row[v], t.col[v])] = static_cast<int16_t>(v);
    }
    return {};
}

}  // namespace

std::string unsoundness(const GameState& game) {
    const int houses = game.houseCount;
    if (houses < 1 || houses > kMaxHouses)
        return "houseCount " + std::to_string(houses) + ", beyond 1..6";
    if (game.mapRows < 1 || game.mapRows > kMaxMapRows || game.mapCols < 1 ||
        game.mapCols > kMaxMapCols)
        return "the map's size is beyond 40 x 60";
    std::array<uint8_t, kRecords> listed{};
    auto onCell = std::make_unique<std::array<int16_t, kMapCells>>();
    onCell->fill(0);
    for (int h = 1; h <= houses; ++h) {
        std::string problem = checkList(game, h, listed, *onCell);
        if (!problem.empty()) return problem;
    }
    // The lists have shown that every listed vassal is on the map; this pass goes the other way,
    // from the map to the lists.
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            const int code = game.occupantAt(r, c);
            // A negative code is ruled out before it is split into owner and kind.
            if (code < 0 || ownerOf(code) > houses || kindOf(code) > 8)
                return "cell " + at(r, c) + " holds " + std::to_string(code) +
                       ", no cell code of this game";
            if (kindOf(code) != 0 && (*onCell)[cellIndex(r, c)] == 0)
                return "cell " + at(r, c) + " holds a vassal that is in no list";
            if (game.terrainAt(r, c) < 0 || game.terrainAt(r, c) > 11)
                return "cell " + at(r, c) + " has terrain " + std::to_string(game.terrainAt(r, c));
        }
    }
    const VassalTable& t = game.vassals;
    // Records 1 to houses are the list heads, so the vassals begin after them.
    for (int s = houses + 1; s < kRecords; ++s) {
        if (t.kind[s] != 0 && listed[s] == 0)
            return "record " + std::to_string(s) + " holds a vassal that is in no list";
        // Records from nextUnusedSlot on have not been handed out yet, so none may hold a vassal.
        if (t.kind[s] != 0 && s >= game.nextUnusedSlot)
            return "record " + std::to_string(s) +
                   " holds a vassal but lies beyond nextUnusedSlot " +
                   std::to_string(game.nextUnusedSlot);
    }
    // The stack's entries run from 1 to freeSlotCount, with index 0 unused, so the count must stay
    // below the length.
    if (game.freeSlotCount < 0 || game.freeSlotCount >= game.freeSlotsLength ||
        game.freeSlotsLength > kFreeSlotsCapacity)
        return "freeSlotCount " + std::to_string(game.freeSlotCount) + " lies outside the stack";
    std::array<uint8_t, kRecords> stacked{};
    for (int i = 1; i <= game.freeSlotCount; ++i) {
        const int s = game.freeSlots[i];
        // An entry that is no vassal record is passed over, which also keeps the index into
        // stacked in range. The count is tested and then raised: with entries 14, 20, 14, the
        // third finds 1 and is reported.
        if (isVassalRecord(game, s) && stacked[s]++ != 0)
            return "free slot " + std::to_string(i) + " hands out record " + std::to_string(s) +
                   " a second time";
        // A recruit given this record would overwrite the vassal already in it.
        if (isVassalRecord(game, s) && t.kind[s] != 0)
            return "free slot " + std::to_string(i) + " hands out record " + std::to_string(s) +
                   ", which holds a vassal";
        // A recruit would take it from the stack, and the never-used records
        // would hand it out a second time later.
        if (isVassalRecord(game, s) && s >= game.nextUnusedSlot)
            return "free slot " + std::to_string(i) + " hands out record " + std::to_string(s) +
                   ", at or beyond nextUnusedSlot " + std::to_string(game.nextUnusedSlot);
    }
    return {};
}

}  // namespace seneschal
