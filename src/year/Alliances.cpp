#include "year/Alliances.h"

#include <algorithm>

#include "year/Vassals.h"

namespace seneschal {

namespace {

// The house with the greatest total, when it holds more than its share of all
// the houses' totals and enough houses are left to stand against it; else 0.
int overbearingLeader(const GameState& game) {
    const int houses = housesInPlay(game);
    int inPlay = 0;
    int leader = 0;
    long sum = 0;
    for (int h = 1; h <= houses; ++h) {
        if (!inGame(game, h)) continue;
        ++inPlay;
        if (game.houseTotal[h] > 0) sum += game.houseTotal[h];
        if (leader == 0 || game.houseTotal[h] > game.houseTotal[leader]) leader = h;
    }
    if (inPlay < kHousesForLeague || leader == 0) return 0;
    return 100L * game.houseTotal[leader] > kLeaderSharePercent * sum ? leader : 0;
}

}  // namespace

void setPact(GameState& game, int a, int b, bool allies) {
    const int16_t value = allies ? 1 : 0;
    game.allianceOf(a, b) = value;
    game.allianceOf(b, a) = value;
}

namespace {

// Makes or ends a pact, and records it when it changes.
void changePact(Year& year, int a, int b, bool allies) {
    if (allied(year.game, a, b) == allies) return;
    setPact(year.game, a, b, allies);
    YearEvent e;
    e.kind = allies ? YearEventKind::pactMade : YearEventKind::pactBroken;
    e.house = static_cast<int8_t>(a);
    e.other = static_cast<int8_t>(b);
    year.work.events.add(e);
}

}  // namespace

void honourAnswers(Year& year) {
    GameState& game = year.game;
    if (game.difficulty < 3) return;
    const int houses = housesInPlay(game);
    for (int h = 1; h <= houses; ++h) {
        for (int j = 1; j <= houses; ++j) {
            if (h == j || year.work.pactOffer[kHouseSlots * h + j] != 1) continue;
            if (year.work.pactAnswer[kHouseSlots * j + h] != 1) continue;
            if (inGame(game, h) && inGame(game, j)) changePact(year, h, j, true);
            year.work.pactOffer[kHouseSlots * h + j] = 0;
        }
    }
}

void weighAlliances(Year& year) {
    GameState& game = year.game;
    if (game.difficulty < 3) return;
    const int houses = housesInPlay(game);
    const int leader = overbearingLeader(game);
    year.work.pactOffer.fill(0);
    for (int h = 1; h <= houses; ++h) {
        if (!computerHouse(game, h) || h == leader) continue;
        for (int j = 1; j <= houses; ++j) {
            if (j == h || !inGame(game, j)) continue;
            if (leader != 0) {
                // A pact with a player's house is the player's to make: it is
                // offered, never made for them, though it may be broken.
                if (j != leader && !computerHouse(game, j)) {
                    if (!allied(game, h, j)) year.work.pactOffer[kHouseSlots * h + j] = 1;
                    continue;
                }
                changePact(year, h, j, j != leader);
            } else if (allied(game, h, j) &&
                       (computerHouse(game, j) ||
                        game.houseTotal[j] >
                            kAllyTooStrong * std::max<int>(game.houseTotal[h], 1))) {
                // Computer houses ally only against a house grown too strong:
                // with none left, their league ends.
                changePact(year, h, j, false);
            }
        }
    }
}

}  // namespace seneschal
