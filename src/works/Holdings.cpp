#include "works/Holdings.h"

#include <cmath>

#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "works/WorksCheck.h"

namespace seneschal {

namespace {

// urbanHoldings counts chateaux x 10000 + towns x 100 + villages.
constexpr int kChateauUnit = 10000;
constexpr int kTownUnit = 100;
constexpr int kVillageUnit = 1;
// The 3 x 3 block around the chateau holds at most this many of each.
constexpr int kBlockLimit = 5;

bool hasChateau(const Phase& phase) {
    return phase.game.urbanHoldings[phase.turn.currentHouse] / kChateauUnit >= 1;
}

void addHoldings(Phase& phase, int units) {
    int16_t& holdings = phase.game.urbanHoldings[phase.turn.currentHouse];
    holdings = sat16(holdings + units);
}

void refuse(Phase& phase, std::initializer_list<MessagePart> message) {
    writeMessage(phase, kMessageRow, message);
    errorBuzz(phase);
}

// Half-width of the square around a new chateau that must hold no castle: it
// grows with the map, 5 on a 20 x 20 map and 10 on the largest.
int chateauSpacing(const GameState& game) {
    const int area = game.mapRows * game.mapCols - 400;
    return static_cast<int>(std::floor(static_cast<float>(area) / 400.0f + 5.0f + 0.5f));
}

bool castleWithin(const Phase& phase, int spacing) {
    const GameState& game = phase.game;
    const TurnState& t = phase.turn;
    for (int r = t.cursorMapRow - spacing; r <= t.cursorMapRow + spacing; ++r) {
        for (int c = t.cursorMapCol - spacing; c <= t.cursorMapCol + spacing; ++c) {
            const MapCell w = wrapCell(game, r, c);
            if (game.terrainAt(w.row, w.col) == kCastle) return true;
        }
    }
    return false;
}

bool buildableForChateau(int terrain) {
    return terrain == kClear || terrain == kStumps || terrain >= kVillage;
}

void foundChateau(Phase& phase) {
    GameState& game = phase.game;
    TurnState& t = phase.turn;
    const int row = t.cursorMapRow;
    const int col = t.cursorMapCol;
    if (ownerOf(game.occupantAt(row, col)) != t.currentHouse) {
        refuse(phase, {row, col, "not in thy control"});
        return;
    }
    if (!buildableForChateau(t.cellTerrain)) {
        refuse(phase, {"Can't build on ", terrainNameOf(t.cellTerrain)});
        return;
    }
    if (hasChateau(phase)) {
        refuse(phase, {"Already have a chateau"});
        return;
    }
    const int spacing = chateauSpacing(game);
    if (castleWithin(phase, spacing)) {
        refuse(phase, {"Another chateau w/in", spacing});
        return;
    }
    t.cellTerrain = kCastle;
    applyWorkAtCursor(phase);
    // In the colours of the new castle, which the redraw leaves in force.
    writeMessage(phase, kMessageRow, {terrainName[kCastle], " built at", row, col});
    addHoldings(phase, kChateauUnit);
}

// The house's chateau: its first castle in row-major order.
bool findChateau(const Phase& phase, MapCell& chateau) {
    const GameState& game = phase.game;
    for (int r = 0; r < game.mapRows; ++r) {
        for (int c = 0; c < game.mapCols; ++c) {
            if (game.terrainAt(r, c) == kCastle &&
                ownerOf(game.occupantAt(r, c)) == phase.turn.currentHouse) {
                chateau = {r, c};
                return true;
            }
        }
    }
    return false;
}

// What the next urban work builds: a village until the 3 x 3 block around the
// chateau holds five, then a town until it holds five, then nothing (kClear).
// Every house's villages and towns count, and a small map may count a cell twice.
int nextUrbanTerrain(const GameState& game, MapCell chateau) {
    int villages = 0;
    int towns = 0;
    for (int r = chateau.row - 1; r <= chateau.row + 1; ++r) {
        for (int c = chateau.col - 1; c <= chateau.col + 1; ++c) {
            const MapCell w = wrapCell(game, r, c);
            const int terrain = game.terrainAt(w.row, w.col);
            if (terrain == kVillage) ++villages;
            if (terrain == kTown) ++towns;
        }
    }
    if (villages < kBlockLimit) return kVillage;
    if (towns < kBlockLimit) return kTown;
    return kClear;
}

bool fitsUrban(const Phase& phase, MapCell cell, int building) {
    const GameState& game = phase.game;
    if (ownerOf(game.occupantAt(cell.row, cell.col)) != phase.turn.currentHouse) return false;
    const int terrain = game.terrainAt(cell.row, cell.col);
    if (building == kTown) return terrain == kVillage;
    return terrain == kClear || terrain == kStumps;
}

// The first fitting cell of the house around the chateau: the 3 x 3 block
// first, then the whole 5 x 5 square, inner cells again included.
bool findUrbanPlace(const Phase& phase, MapCell chateau, int building, MapCell& place) {
    for (int radius = 1; radius <= 2; ++radius) {
        for (int r = chateau.row - radius; r <= chateau.row + radius; ++r) {
            for (int c = chateau.col - radius; c <= chateau.col + radius; ++c) {
                const MapCell w = wrapCell(phase.game, r, c);
                if (!fitsUrban(phase, w, building)) continue;
                place = w;
                return true;
            }
        }
    }
    return false;
}

void growUrbanArea(Phase& phase) {
    GameState& game = phase.game;
    MapCell chateau{};
    if (!hasChateau(phase) || !findChateau(phase, chateau)) {
        refuse(phase, {"Need chateau"});
        return;
    }
    const int building = nextUrbanTerrain(game, chateau);
    if (building == kClear) {
        refuse(phase, {"Urban areas at maximum"});
        return;
    }
    MapCell place{};
    if (!findUrbanPlace(phase, chateau, building, place)) {
        refuse(phase, {"No room to build"});
        return;
    }
    // Not redrawn: the map view shows it from its next redraw on.
    game.terrainAt(place.row, place.col) = static_cast<int16_t>(building);
    // A village costs the village price, a town the town price, whichever key asked.
    int16_t& ducats = game.ducats[phase.turn.currentHouse];
    ducats = sat16(ducats - workPrice(building - 5));
    writeMessage(phase, kMessageRow, {terrainName[building], " built at", place.row, place.col});
    addHoldings(phase, building == kTown ? kTownUnit : kVillageUnit);
}

}  // namespace

void buildHolding(Phase& phase) {
    checkWork(phase);
    if (phase.turn.workAllowed) {
        if (phase.turn.workCode == kWorkChateau) {
            foundChateau(phase);
        } else {
            growUrbanArea(phase);
        }
    }
    cursorToMap(phase);
}

}  // namespace seneschal
