/*
 * Answers questions about houses and vassals, and makes the two changes that must keep a vassal's
 * traces in step: the occupant code on the map, its record in the table and its place in its
 * house's list. moveVassalTo and captureVassal both clear the old cell while the record still
 * holds its position.
 */
#include "year/Vassals.h"

#include "state/ListUpkeep.h"
#include "state/RuleTables.h"
#include "year/CellSquare.h"

namespace seneschal {

namespace {

// The year reports nothing of the lists: the state was checked sound before it
// began, and a recruit that finds no record is simply not made.
class QuietListReports final : public ListReports {};

}  // namespace

bool inGame(const GameState& game, int house) {
    return house >= 1 && house <= housesInPlay(game) && game.standing[house] >= 1;
}

bool computerHouse(const GameState& game, int house) {
    return inGame(game, house) && game.houseControl[house] == 0;
}

int vassalAt(const GameState& game, MapCell cell) {
    const int code = game.occupantAt(cell.row, cell.col);
    const int house = ownerOf(code);
    if (kindOf(code) == kNoVassal || house < 1 || house > housesInPlay(game)) return 0;
    const VassalTable& t = game.vassals;
    return firstVassal(game, house,
                       [&](int v) { return t.row[v] == cell.row && t.col[v] == cell.col; });
}

bool siegeBeside(const GameState& game, int house, MapCell cell) {
    // The whole code is compared, so owner and kind are tested at once.
    const int16_t siege = static_cast<int16_t>(occupantCode(house, kSiege));
    return findInSquare(game, cell, 1, [&](MapCell w) {
        return (w.row != cell.row || w.col != cell.col) && game.occupantAt(w.row, w.col) == siege;
    });
}

void moveVassalTo(Year& year, int s, MapCell to) {
    GameState& game = year.game;
    VassalTable& t = game.vassals;
    const int house = t.house[s];
    game.occupantAt(t.row[s], t.col[s]) = static_cast<int16_t>(occupantCode(house, kNoVassal));
    game.occupantAt(to.row, to.col) = static_cast<int16_t>(occupantCode(house, t.kind[s]));
    // The list is kept in order of position, so the record comes out before its row and column
    // change.
    unlinkVassal(game, s);
    t.row[s] = static_cast<int16_t>(to.row);
    t.col[s] = static_cast<int16_t>(to.col);
    QuietListReports reports;
    (void)linkInPositionOrder(game, house, s, reports);
}

void captureVassal(Year& year, int s, int by) {
    GameState& game = year.game;
    VassalTable& t = game.vassals;
    const int house = t.house[s];
    // The kind has to be read before it is wiped below.
    if (lordKind(t.kind[s]) && house >= 0 && house < kHouseSlots) {
        year.work.lordTakenBy[house] = static_cast<int16_t>(by);
    }
    game.occupantAt(t.row[s], t.col[s]) = static_cast<int16_t>(occupantCode(house, kNoVassal));
    unlinkVassal(game, s);
    t.kind[s] = kNoVassal;
    t.orderRow[s] = -1;
    t.orderCol[s] = -1;
    year.work.stopped[s] = 1;
    year.work.points[s] = 0;
    // The stack has room for every record; a state that carries a smaller
    // stack gets the room it needs.
    if (game.freeSlotCount + 1 >= game.freeSlotsLength &&
        game.freeSlotsLength < kFreeSlotsCapacity) {
        ++game.freeSlotsLength;
    }
    // The count is raised first, so it is the index of the last record pushed. With count 4,
    // length 5 and capacity to spare, the length has just grown to 6 and s goes into freeSlots[5].
    // With no room left, s is not pushed.
    if (game.freeSlotCount + 1 < game.freeSlotsLength) {
        ++game.freeSlotCount;
        game.freeSlots[game.freeSlotCount] = static_cast<int16_t>(s);
    }
}

}  // namespace seneschal
