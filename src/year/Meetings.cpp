/*
 * Settles what happens when a vassal steps onto a cell and when archers shoot. enterCell fights a
 * vassal standing there through winsFight and hands the loser to captureVassal; a mover that won,
 * or found the cell empty, goes on to claim, which reports the step and makes it. shootArrows
 * takes the houses in turn and gives each archer one try at the mark chooseMark picks. News and
 * events are written before the tables change, because they are filled from them.
 */
#include "year/Meetings.h"

#include "state/RuleTables.h"
#include "year/CellSquare.h"
#include "year/Movement.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

DispatchRecord capture(const GameState& game, int winner, int loser, MapCell cell) {
    const VassalTable& t = game.vassals;
    return {kDispatchCapture,
            t.house[winner],
            t.kind[winner],
            t.house[loser],
            t.kind[loser],
            static_cast<int16_t>(cell.row),
            static_cast<int16_t>(cell.col)};
}

// The defender's count: its worth on its ground, the walls counting for
// nothing against a siege.
float defenceOf(const GameState& game, int s, int d, MapCell cell) {
    const int terrain = game.terrainAt(cell.row, cell.col);
    // The product is taken in whole numbers and divided as a float, so fractions count: a worth of
    // 5 at 150 percent gives 7.5, and 5 when siege support cancels the walls.
    const int percent =
        walledTerrain(terrain) && siegeSupports(game, s, cell) ? 100 : groundDefence[terrain];
    return static_cast<float>(worthOf(game, game.vassals.kind[d]) * percent) / 100.0F;
}

// s claims the cell it has moved onto; a village, town or castle of another
// house changes hands with it.
void claim(Year& year, int s, MapCell cell) {
    GameState& game = year.game;
    // Read before the move, since the dispatch and events below name the house that held the land
    // until now.
    const int owner = ownerOf(game.occupantAt(cell.row, cell.col));
    const int terrain = game.terrainAt(cell.row, cell.col);
    const VassalTable& t = game.vassals;
    const int house = t.house[s];
    // A holding that is nobody's, or the house's own, is entered with the step event alone.
    if (holdingTerrain(terrain) && owner != 0 && owner != house) {
        year.news.add({kDispatchHolding, static_cast<int16_t>(house), t.kind[s],
                       static_cast<int16_t>(owner), static_cast<int16_t>(terrain),
                       static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col)});
        year.work.events.add({YearEventKind::holdingTaken, 0, static_cast<int8_t>(house),
                              static_cast<int8_t>(t.kind[s]), static_cast<int8_t>(owner), 0, 0,
                              static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col),
                              t.row[s], t.col[s], static_cast<int16_t>(terrain)});
    }
    year.work.events.add({YearEventKind::step, 0, static_cast<int8_t>(house),
                          static_cast<int8_t>(t.kind[s]), static_cast<int8_t>(owner), 0, 0,
                          static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col), t.row[s],
                          t.col[s], 0});
    // The move comes last: the events above take t.row[s] and t.col[s] as the cell s came from.
    moveVassalTo(year, s, cell);
}

// The enemy vassal archer a shoots at: the greatest worth within range, then
// the nearest, then the first in position order. 0 when there is none.
int chooseMark(const GameState& game, int a) {
    const VassalTable& t = game.vassals;
    const MapCell at{t.row[a], t.col[a]};
    // Index 0 stands for no mark yet, which is why a lookup giving 0 is skipped below.
    int best = 0;
    int bestWorth = 0;
    int bestDistance = 0;
    forEachInSquare(game, at, kArcherRange, [&](MapCell cell) {
        const int code = game.occupantAt(cell.row, cell.col);
        if (kindOf(code) == kNoVassal || !enemyOf(game, t.house[a], ownerOf(code))) return;
        const int v = vassalAt(game, cell);
        if (v == 0) return;
        const int worth = worthOf(game, t.kind[v]);
        const int distance = mapDistance(game, at, cell);
        // Of two marks worth 10 at distances 2 and 3 the nearer wins; at equal distance the lower
        // row, then the lower column. This makes the choice independent of the order in which the
        // square is visited.
        const bool better =
            best == 0 || worth > bestWorth ||
            (worth == bestWorth &&
             (distance < bestDistance ||
              (distance == bestDistance &&
               (t.row[v] < t.row[best] || (t.row[v] == t.row[best] && t.col[v] < t.col[best])))));
        if (!better) return;
        best = v;
        bestWorth = worth;
        bestDistance = distance;
    });
    return best;
}

void shoot(Year& year, int a) {
    GameState& game = year.game;
    const int mark = chooseMark(game, a);
    if (mark == 0) return;
    const VassalTable& t = game.vassals;
    const MapCell cell{t.row[mark], t.col[mark]};
    // The ground under the mark sets the chance, not the archer's own. A miss leaves neither news
    // nor an event.
    if (!chance(year, shotChance[game.terrainAt(cell.row, cell.col)])) return;
    year.news.add({kDispatchShot, t.house[mark], t.kind[mark], t.house[a], kArcher,
                   static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col)});
    year.work.events.add({YearEventKind::shot, 0, static_cast<int8_t>(t.house[a]), kArcher,
                          static_cast<int8_t>(t.house[mark]), static_cast<int8_t>(t.kind[mark]), 1,
                          static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col), t.row[a],
                          t.col[a], 0});
    captureVassal(year, mark, t.house[a]);
}

}  // namespace

bool siegeSupports(const GameState& game, int s, MapCell cell) {
    const VassalTable& t = game.vassals;
    // The terrain is not looked at here; defenceOf checks for walls itself before asking.
    return t.kind[s] == kSiege || siegeBeside(game, t.house[s], cell);
}

int attackOf(const GameState& game, int s, MapCell cell) {
    const VassalTable& t = game.vassals;
    const int house = t.house[s];
    // An attacker worth 10 with vassals of its house worth 6 and 4 beside the cell counts 20.
    // Allies add nothing.
    int attack = worthOf(game, t.kind[s]);
    // Every other vassal of the attacker's house beside the cell joins in.
    forEachInSquare(game, cell, 1, [&](MapCell w) {
        if (w.row == cell.row && w.col == cell.col) return;
        // The attacker's own worth is already in the sum.
        if (w.row == t.row[s] && w.col == t.col[s]) return;
        const int code = game.occupantAt(w.row, w.col);
        if (ownerOf(code) == house && kindOf(code) != kNoVassal)
            attack += worthOf(game, kindOf(code));
    });
    return attack;
}

bool winsFight(Year& year, int s, int d) {
    const GameState& game = year.game;
    const MapCell cell{game.vassals.row[d], game.vassals.col[d]};
    // The two draws stand in separate statements so that the attacker's comes first; swapping them
    // would change the outcome for the same random sequence. With factors from 0.5 to 1.5, an
    // attack of 20 drawing 0.1 makes 12 and loses to a defence of 10 drawing 0.9, which makes 14.
    const float attack =
        static_cast<float>(attackOf(game, s, cell)) * (kFightLuckLow + year.random.draw());
    const float defence = defenceOf(game, s, d, cell) * (kFightLuckLow + year.random.draw());
    // A tie goes to the defender.
    return attack > defence;
}

// Nothing is returned about whether s got in: takeStep finds out by comparing its position with
// the cell afterwards.
void enterCell(Year& year, int s, MapCell cell) {
    GameState& game = year.game;
    if (kindOf(game.occupantAt(cell.row, cell.col)) != kNoVassal) {
        const int d = vassalAt(game, cell);
        // A vassal on the map in no list: a sound state has none, and no one
        // may step onto it.
        if (d == 0) return;
        const bool won = winsFight(year, s, d);
        const int winner = won ? s : d;
        const int loser = won ? d : s;
        const VassalTable& t = game.vassals;
        year.work.events.add({YearEventKind::fight, 0, static_cast<int8_t>(t.house[s]),
                              static_cast<int8_t>(t.kind[s]), static_cast<int8_t>(t.house[d]),
                              static_cast<int8_t>(t.kind[d]), static_cast<int8_t>(won ? 1 : 0),
                              static_cast<int16_t>(cell.row), static_cast<int16_t>(cell.col),
                              t.row[s], t.col[s], 0});
        // The dispatch names the winner first, whichever side attacked, and is built while the
        // loser's house and kind are still in the table.
        year.news.add(capture(game, winner, loser, cell));
        captureVassal(year, loser, game.vassals.house[winner]);
        // A beaten attacker claims nothing.
        if (!won) return;
    }
    claim(year, s, cell);
}

void shootArrows(Year& year) {
    const GameState& game = year.game;
    const VassalTable& t = game.vassals;
    const int houses = housesInPlay(game);
    const int first = firstHouseOfRound(year, 0);
    for (int i = 0; i < houses; ++i) {
        // With 4 houses and first at 3 the order is 3, 4, 1, 2. With no houses the loop does not
        // run, so the remainder is never taken by zero.
        const int house = (first - 1 + i) % houses + 1;
        if (!inGame(game, house)) continue;
        // The archers in list order, taken before any shot changes the lists.
        const int n =
            takeVassals(game, house, year.work.movers, [&](int v) { return t.kind[v] == kArcher; });
        for (int k = 0; k < n; ++k) {
            const int a = year.work.movers[k];
            // The list holds record numbers, so each is checked again to be an archer of this
            // house when its turn comes.
            if (t.kind[a] == kArcher && t.house[a] == house) shoot(year, a);
        }
    }
}

}  // namespace seneschal
