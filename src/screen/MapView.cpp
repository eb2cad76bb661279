/*
 * Draws the window of the wrapping map and moves the cursor over it. Each cell is chosen from the
 * game state and the visibility layer in the turn state, which computeVisibility must have filled
 * for the current house. moveCursor shifts the view origin at an edge, redraws what that brings
 * in, and finally updates the cursor's map position.
 */
#include "screen/MapView.h"

#include "rules/SightRules.h"
#include "screen/Text.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"

namespace seneschal {

void cursorToMap(Phase& phase) {
    TurnState& t = phase.turn;
    // Screen rows count from 1 and map rows from 0, hence the - 1. With viewRow 18 on a map of 30
    // rows, cursor row 5 is map row 22; on a map of 20 rows it wraps to 2.
    t.cursorMapRow =
        static_cast<int16_t>(wrapIndex(t.cursorRow + t.viewRow - 1, phase.game.mapRows));
    t.cursorMapCol =
        static_cast<int16_t>(wrapIndex(t.cursorCol + t.viewCol - 1, phase.game.mapCols));
}

namespace {

struct Glyph {
    uint8_t ch;
    uint8_t attr;
};

uint8_t initialOf(const GameState& game, int house) {
    return static_cast<uint8_t>(house >= 1 && house < kHouseSlots ? game.houseName[house].initial()
                                                                  : ' ');
}

Glyph landGlyph(const Phase& phase, int terrain, int owner) {
    // The owner's number serves as the background colour, so owned land keeps its house's colour
    // whether the initial or the terrain sign is drawn.
    if (owner > 0 && phase.turn.showInitials) {
        return {initialOf(phase.game, owner), attribute(kBrightWhite, owner)};
    }
    // A stray terrain code draws as a blank rather than reading past a table.
    if (!knownTerrain(terrain)) return {0, attribute(kDarkGrey, owner)};
    return {terrainGlyph[terrain], attribute(terrainBrightColour(terrain), owner)};
}

Glyph cellGlyph(const Phase& phase, int mr, int mc) {
    const GameState& game = phase.game;
    const int level = phase.turn.visibilityAt(mr, mc);
    // Unseen cells leave before the game state is read, so nothing about them can reach the
    // screen.
    if (level == kUnseen) return {' ', 0};
    const int code = game.occupantAt(mr, mc);
    const int owner = ownerOf(code);
    const int kind = kindOf(code);
    const int terrain = game.terrainAt(mr, mc);
    const int h = phase.turn.currentHouse;
    if (kind == 0) return landGlyph(phase, terrain, owner);
    // The house's own vassals reverse the land's scheme: the house colour is in front, on black.
    if (owner == h) return {kindGlyphOf(kind), attribute(brightColour(h), kBlack)};
    // Another house's vassal: hidden in forest unless seen close up, and known
    // only by its house's initial from afar.
    if (terrain == kForest && level == kSeen) return landGlyph(phase, terrain, owner);
    // An owner outside the houses in play has no initial to show, so its vassal appears by kind
    // even from afar.
    const bool initial = level == kSeen && owner >= 1 && owner <= game.houseCount;
    return {initial ? initialOf(game, owner) : kindGlyphOf(kind), attribute(kDarkGrey, owner)};
}

}  // namespace

void computeVisibility(Phase& phase) {
    // The layer is indexed by map cell, not screen cell, so scrolling needs no new call; a change
    // in vassals or house does.
    fillHouseSight(phase.game, phase.turn.currentHouse, phase.turn.visibility);
}

void drawMapRow(Phase& phase, int sr) {
    drawMapRowOn(phase, 0, sr);
}

void drawMapRowOn(Phase& phase, int page, int sr) {
    const GameState& game = phase.game;
    const int mr = wrapIndex(sr + phase.turn.viewRow - 1, game.mapRows);
    for (int sc = 1; sc <= kMapViewCols; ++sc) {
        const int mc = wrapIndex(sc + phase.turn.viewCol - 1, game.mapCols);
        const Glyph g = cellGlyph(phase, mr, mc);
        phase.io.display.putCell(page, sr, sc, g.ch, g.attr);
    }
}

void drawMap(Phase& phase) {
    for (int sr = 1; sr <= kMapViewRows; ++sr) drawMapRow(phase, sr);
}

void scrollMapWindow(Phase& phase, ScrollDirection direction) {
    TextDisplay& d = phase.io.display;
    const int p = d.shownPage();
    const uint8_t blank = attribute(kLightGrey, kBlack);
    if (direction == ScrollDirection::up) {
        // The last argument is the top row the block moves to: rows 2 to 20 land on 1 to 19,
        // leaving row 20 for the new one. viewRow must already be shifted, since drawMapRow reads
        // it.
        d.moveRows(p, Rect::rows(2, kMapViewRows), 1);
        d.fill(p, Rect::rows(kMapViewRows, kMapViewRows), ' ', blank);
        drawMapRow(phase, kMapViewRows);
    } else {
        d.moveRows(p, Rect::rows(1, kMapViewRows - 1), 2);
        d.fill(p, Rect::rows(1, 1), ' ', blank);
        drawMapRow(phase, 1);
    }
}

void moveCursor(Phase& phase, int digit) {
    // The digit indexes the step tables, so others are dropped before any lookup.
    if (digit < 1 || digit > 9) return;
    TurnState& t = phase.turn;
    const GameState& game = phase.game;
    t.cursorRow = static_cast<int16_t>(t.cursorRow + dirRowStep[digit]);
    t.cursorCol = static_cast<int16_t>(t.cursorCol + dirColStep[digit]);
    // The vertical edge first: a diagonal step across a corner draws the new row
    // with the old view column, then redraws everything with the new one.
    if (t.cursorRow <= 0) {
        t.cursorRow = 1;
        t.viewRow = static_cast<int16_t>(wrapIndex(t.viewRow - 1, game.mapRows));
        scrollMapWindow(phase, ScrollDirection::down);
    } else if (t.cursorRow > kMapViewRows) {
        // The cursor stays on the edge while the map moves beneath it: a step down from row 20
        // gives 21, which goes back to 20 as viewRow rises by one.
        t.cursorRow = kMapViewRows;
        t.viewRow = static_cast<int16_t>(wrapIndex(t.viewRow + 1, game.mapRows));
        scrollMapWindow(phase, ScrollDirection::up);
    }
    bool redraw = false;
    if (t.cursorCol <= 0) {
        t.cursorCol = 1;
        t.viewCol = static_cast<int16_t>(wrapIndex(t.viewCol - 1, game.mapCols));
        redraw = true;
    } else if (t.cursorCol > kMapViewCols) {
        t.cursorCol = kMapViewCols;
        t.viewCol = static_cast<int16_t>(wrapIndex(t.viewCol + 1, game.mapCols));
        redraw = true;
    }
    // Sideways moves have no block shift, so all 20 rows are drawn again.
    if (redraw) drawMap(phase);
    cursorToMap(phase);
}

}  // namespace seneschal
