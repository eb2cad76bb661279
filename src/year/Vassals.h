// What the year asks of houses and vassals: who is in the game, who are allies,
// what a vassal is worth, where one stands; and the two changes the year makes
// to the vassal table: a vassal moved to another cell, and a vassal captured.
#pragma once

#include "state/MapCell.h"
#include "year/Year.h"

namespace seneschal {

// A house still in the game: one of the state's houses with a standing of 1 or more.
[[nodiscard]] bool inGame(const GameState& game, int house);
// A house the year plays itself: in the game and led by no player.
[[nodiscard]] bool computerHouse(const GameState& game, int house);
// Two different houses allied from difficulty 3 on: either counts the other.
[[nodiscard]] bool allied(const GameState& game, int a, int b);
// Another house's, neither nobody's nor an ally's.
[[nodiscard]] bool enemyOf(const GameState& game, int house, int other);

// A vassal's worth in a fight: its kind's price, at least 1.
[[nodiscard]] int worthOf(const GameState& game, int kind);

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
