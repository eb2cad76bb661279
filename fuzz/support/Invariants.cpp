/*
 * Checks a game state for agreement between the map and the vassal lists, and treasuries for
 * changes that match a price. The map is walked first, looking up each occupant in its owner's
 * list; then each list is walked and compared back with the map, so a vassal known to only one
 * side is found. Checks stop at the first failure and return its text; an empty string means
 * success.
 */
#include "support/Invariants.h"

#include "state/RuleTables.h"

namespace seneschal::fuzz {

namespace {

std::string at(const char* what, int r, int c) {
    return std::string(what) + " at (" + std::to_string(r) + ", " + std::to_string(c) + ")";
}

// The member of house h's list on (r, c), or 0.
int memberOn(const GameState& g, int h, int r, int c) {
    const VassalTable& t = g.vassals;
    int v = t.next[h];
    // The step limit ends the walk even when damaged links form a loop.
    for (int steps = 0; v > 0 && steps < kRecords; ++steps, v = t.next[v]) {
        if (t.row[v] == r && t.col[v] == c) return v;
    }
    return 0;
}

std::string checkMap(const GameState& g) {
    for (int c = 0; c < g.mapCols; ++c) {
        for (int r = 0; r < g.mapRows; ++r) {
            const int terrain = g.terrainAt(r, c);
            const int code = g.occupantAt(r, c);
            if (terrain < 0 || terrain >= kTerrainCodes) return at("terrain out of range", r, c);
            if (code < 0 || ownerOf(code) > g.houseCount || kindOf(code) > kWizard) {
                return at("occupant out of range", r, c);
            }
            if (kindOf(code) == 0) continue;
            const int v = memberOn(g, ownerOf(code), r, c);
            if (v == 0) return at("vassal missing from its house's list", r, c);
            if (g.vassals.kind[v] != kindOf(code))
                return at("record kind differs from the map", r, c);
        }
    }
    return {};
}

std::string checkList(const GameState& g, int h) {
    const VassalTable& t = g.vassals;
    int v = t.next[h];
    int previous = h;
    for (int steps = 0; v != 0; ++steps) {
        // Tested before v indexes the tables. Records up to houseCount are the list heads, so a
        // link back to one is damage, as is a negative link.
        if (steps >= kRecords || v <= g.houseCount || v >= kRecords) {
            return "list of house " + std::to_string(h) + " is damaged";
        }
        if (t.prev[v] != previous) return "prev link of record " + std::to_string(v) + " is wrong";
        if (t.house[v] != h) return "record " + std::to_string(v) + " is in another house's list";
        // Rows ascend, then columns within a row: after (2, 5) may come (2, 6) or (3, 0), but not
        // (2, 5) again. The first record follows the head, which is not compared.
        if (previous != h && (t.row[previous] > t.row[v] ||
                              (t.row[previous] == t.row[v] && t.col[previous] >= t.col[v]))) {
            return "list of house " + std::to_string(h) + " is out of position order";
        }
        if (g.occupantAt(t.row[v], t.col[v]) != occupantCode(h, t.kind[v])) {
            return "record " + std::to_string(v) + " does not agree with the map";
        }
        previous = v;
        v = t.next[v];
    }
    return {};
}

bool allowedCharge(const GameState& g, int charge) {
    if (charge == 0) return true;
    for (int k = 1; k <= kWizard; ++k) {
        if (charge == g.recruitCost[k]) return true;
    }
    for (int w = 1; w <= kWorkUrban; ++w) {
        if (charge == workCost[w]) return true;
    }
    return false;
}

}  // namespace

std::string checkInvariants(const GameState& g) {
    if (g.freeSlotCount < 0 || g.freeSlotCount >= g.freeSlotsLength)
        return "free-slot count out of range";
    if (g.nextUnusedSlot <= g.houseCount || g.nextUnusedSlot > kRecords)
        return "nextUnusedSlot out of range";
    if (std::string failure = checkMap(g); !failure.empty()) return failure;
    for (int h = 1; h <= g.houseCount; ++h) {
        if (std::string failure = checkList(g, h); !failure.empty()) return failure;
    }
    return {};
}

std::string TreasuryWatch::check(const GameState& g) {
    for (int h = 1; h <= g.houseCount; ++h) {
        // Positive when money was spent: 1000 falling to 990 gives a charge of 10, reported as a
        // change of -10.
        const int charge = ducats_[h] - g.ducats[h];
        // A saturated treasury stops at the bottom of the range.
        if (!allowedCharge(g, charge) && g.ducats[h] != -32768) {
            return "ducats of house " + std::to_string(h) + " changed by " +
                   std::to_string(-charge);
        }
    }
    // The next check measures from here, so each one allows a single price per house, not a sum of
    // several.
    remember(g);
    return {};
}

}  // namespace seneschal::fuzz
