// What the year asks of houses and vassals: who is in the game, who are allies,
// what a vassal is worth, where one stands; and the two changes the year makes
// to the vassal table: a vassal moved to another cell, and a vassal captured.
#pragma once

#include <cstdint>
#include <span>

#include "state/MapCell.h"
#include "year/Year.h"

namespace seneschal {

// Calls visit(v) for each record v of the house's list, in list order, the
// next record read after the visit; at most kRecords of them, so that a list
// damaged into a loop still ends.
template <typename Visit>
void forEachVassal(const GameState& game, int house, Visit visit) {
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        visit(v);
    }
}
// The first record v of the house's list for which found(v) holds, or 0.
template <typename Found>
[[nodiscard]] int firstVassal(const GameState& game, int house, Found found) {
    const VassalTable& t = game.vassals;
    int v = t.next[house];
    for (int steps = 0; v > 0 && v < kRecords && steps < kRecords; ++steps, v = t.next[v]) {
        if (found(v)) return v;
    }
    return 0;
}
// The records of the house's list, in list order, into `into` (room for every
// record): taken before the visits change the list. Returns how many.
template <typename Wanted>
int takeVassals(const GameState& game, int house, std::span<int16_t> into, Wanted wanted) {
    int n = 0;
    forEachVassal(game, house, [&](int v) {
        if (n < static_cast<int>(into.size()) && wanted(v)) into[n++] = static_cast<int16_t>(v);
    });
    return n;
}

// A house still in the game: one of the state's houses with a standing of 1 or more.
[[nodiscard]] bool inGame(const GameState& game, int house);
// A house the year plays itself: in the game and led by no player.
[[nodiscard]] bool computerHouse(const GameState& game, int house);
// Two different houses allied from difficulty 3 on: either counts the other.
// (Here, with enemyOf and worthOf, because the computer houses ask them of
// nearly every cell they look at.)
[[nodiscard]] inline bool allied(const GameState& game, int a, int b) {
    if (game.difficulty < 3 || a == b || a < 1 || b < 1 || a > kMaxHouses || b > kMaxHouses) {
        return false;
    }
    // Any entry but 0 is a pact, as the greeting counts it (a negative one too).
    return game.allianceOf(a, b) != 0 || game.allianceOf(b, a) != 0;
}
// Another house's, neither nobody's nor an ally's.
[[nodiscard]] inline bool enemyOf(const GameState& game, int house, int other) {
    return other != 0 && other != house && !allied(game, house, other);
}

// A vassal's worth in a fight: its kind's price, at least 1.
[[nodiscard]] inline int worthOf(const GameState& game, int kind) {
    if (kind < kDuke || kind > kWizard) return 1;
    return game.recruitCost[kind] < 1 ? 1 : game.recruitCost[kind];
}

// The record of the vassal on a cell (looked up in the list of the cell's
// house), or 0.
[[nodiscard]] int vassalAt(const GameState& game, MapCell cell);
// Whether a siege engine of the house stands on one of the cell's eight neighbours.
[[nodiscard]] bool siegeBeside(const GameState& game, int house, MapCell cell);

// Moves vassal s onto the cell, which becomes its house's land; the cell it
// leaves stays its house's. The record moves to its new place in the list.
void moveVassalTo(Year& year, int s, MapCell to);
// Takes vassal s off the map, captured by house by (0: by no one): its cell
// keeps its owner, the record leaves its list and goes onto the free-slot
// stack for the next recruit. A lord's captor is remembered for the year.
void captureVassal(Year& year, int s, int by);

// A duke, a baron or a knight: the vassals that may take recruits into service.
[[nodiscard]] constexpr bool nobleKind(int kind) {
    return kind >= kDuke && kind <= kKnight;
}
// A duke or a baron: the lords who lead a house (year/Downfall.h).
[[nodiscard]] constexpr bool lordKind(int kind) {
    return kind == kDuke || kind == kBaron;
}

}  // namespace seneschal
