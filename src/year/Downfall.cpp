/*
 * Takes each house without a lord out of the game, in house order, once the lords of the year are
 * settled. The heir comes from lordTakenBy, then the vassals go, the land passes, and standing and
 * pacts are cleared. The outcome is left both as a fall event and in year.work.fallen.
 */
#include "year/Downfall.h"

#include "year/Alliances.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

bool hasLord(const GameState& game, int house) {
    const VassalTable& t = game.vassals;
    return firstVassal(game, house, [&](int v) { return lordKind(t.kind[v]); }) != 0;
}

void disband(Year& year, int house) {
    const VassalTable& t = year.game.vassals;
    // The list shrinks as its vassals go: always take the first.
    for (int steps = 0; steps < kRecords; ++steps) {
        // The head of the house's list; the step limit ends the loop even if the list does not
        // shrink.
        const int v = t.next[house];
        if (v <= 0 || v >= kRecords) break;
        captureVassal(year, v, 0);
    }
}

void handOverLand(GameState& game, int house, int heir) {
    const int16_t land = static_cast<int16_t>(occupantCode(house, kNoVassal));
    const int16_t heirs = static_cast<int16_t>(occupantCode(heir, kNoVassal));
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            // Only cells with no vassal on them match, so the disbanding has to come first.
            if (game.occupantAt(r, c) == land) game.occupantAt(r, c) = heirs;
        }
    }
}

}  // namespace

void bringDownHouses(Year& year) {
    GameState& game = year.game;
    year.work.fallen.fill(0);
    for (int h = 1; h <= housesInPlay(game); ++h) {
        if (!inGame(game, h) || hasLord(game, h)) continue;
        const int taker = year.work.lordTakenBy[h];
        // The taker must still have a lord, so land never passes to a house about to fall itself;
        // 0 means nobody.
        const int heir = taker != h && inGame(game, taker) && hasLord(game, taker) ? taker : 0;
        disband(year, h);
        handOverLand(game, h, heir);
        game.standing[h] = 0;
        for (int j = 1; j < kHouseSlots; ++j) setPact(game, h, j, false);
        YearEvent fell;
        fell.kind = YearEventKind::fall;
        fell.house = static_cast<int8_t>(h);
        fell.other = static_cast<int8_t>(heir);
        year.work.events.add(fell);
        // 0 stays for a house that did not fall, -1 marks a fall without an heir.
        year.work.fallen[h] = static_cast<int16_t>(heir == 0 ? -1 : heir);
    }
}

}  // namespace seneschal
