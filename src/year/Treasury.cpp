/*
 * Closes the year's accounts house by house, then ranks the houses against each other. For each
 * house in the game, settleTreasuries takes one fresh count of the map and the vassal list, and
 * works out income, pay, upkeep, strength and total from it. Ducats change before the total is
 * taken from them, and the ranking waits until each house has its total or has left the game.
 */
#include "year/Treasury.h"

#include <array>

#include "rules/HoldingRules.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "year/Vassals.h"

namespace seneschal {

namespace {

// Every town was once a village, and the orders phase counts it as one still.
int16_t urbanHoldingsOf(const HouseCount& n) {
    return sat16(n.castles * kChateauUnit + n.towns * kTownUnit +
                 (n.villages + n.towns) * kVillageUnit);
}

}  // namespace

int incomeOf(const HouseCount& n) {
    return n.fief / kFiefPerDucat + n.villages * holdingIncome[kVillage] +
           n.towns * holdingIncome[kTown] + n.castles * holdingIncome[kCastle] +
           n.caravans * kCaravanIncome;
}

namespace {

// The shortfall is paid for but adds no cells to the count: a house that needs 12 cells and holds
// 9 pays 3 times kShortFiefPrice, even if that takes its treasury below zero.
void payUpkeep(Year& year, int house, const HouseCount& n) {
    const int lacking = fiefNeeded(n) - n.fief;
    if (lacking <= 0) return;
    const int cost = lacking * kShortFiefPrice;
    int16_t& ducats = year.game.ducats[house];
    ducats = sat16(ducats - cost);
    year.news.add({kDispatchUpkeep, static_cast<int16_t>(house), sat16(cost),
                   static_cast<int16_t>(house), sat16(lacking), 0, 0});
    YearEvent bought;
    bought.kind = YearEventKind::upkeep;
    bought.house = static_cast<int8_t>(house);
    bought.value = sat16(lacking);
    year.work.events.add(bought);
}

// Both directions of each pact are cleared, because allied() accepts an entry from either side.
// inGame and rankHouses read a standing of 0 as out.
void leaveGame(GameState& game, int house) {
    game.standing[house] = 0;
    for (int j = 0; j < kHouseSlots; ++j) {
        game.allianceOf(house, j) = 0;
        game.allianceOf(j, house) = 0;
    }
}

// The houses in the game ranked by total, the greatest first, ties to the
// lower number. The totals are counted in full, so that two houses whose
// stored totals are both at the limit still stand as they should.
void rankHouses(GameState& game, const std::array<int, kHouseSlots>& total) {
    const int houses = housesInPlay(game);
    for (int h = 1; h <= houses; ++h) {
        if (game.standing[h] < 1) continue;
        // Totals of 50, 70 and 50 for houses 1 to 3 give places 2, 1 and 3.
        int place = 1;
        for (int j = 1; j <= houses; ++j) {
            if (j == h || game.standing[j] < 1) continue;
            if (total[j] > total[h] || (total[j] == total[h] && j < h)) ++place;
        }
        // A place is at least 1, so writing it here does not upset the standing test for houses
        // still to come.
        game.standing[h] = static_cast<int16_t>(place);
    }
}

}  // namespace

HouseCount countHouse(const GameState& game, int house) {
    HouseCount n;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            if (ownerOf(game.occupantAt(r, c)) != house) continue;
            ++n.fief;
            const int terrain = game.terrainAt(r, c);
            if (terrain == kVillage) ++n.villages;
            if (terrain == kTown) ++n.towns;
            if (terrain == kCastle) ++n.castles;
        }
    }
    const VassalTable& t = game.vassals;
    forEachVassal(game, house, [&](int v) {
        ++n.vassals;
        if (t.kind[v] == kCaravan) ++n.caravans;
        if (t.kind[v] >= kDuke && t.kind[v] <= kWizard) {
            n.strength += game.recruitCost[t.kind[v]];
            // Each vassal's pay is rounded down by itself, so the sum can be less than strength /
            // kPayDivisor.
            if (game.recruitCost[t.kind[v]] > 0) n.pay += game.recruitCost[t.kind[v]] / kPayDivisor;
        }
    });
    return n;
}

int totalOf(const HouseCount& n, int ducats) {
    return houseTotalOf(n.strength, ducats, n.fief, n.villages, n.towns, n.castles);
}

int fiefNeeded(const HouseCount& n) {
    return n.villages * holdingUpkeep[kVillage] + n.towns * holdingUpkeep[kTown] +
           n.castles * holdingUpkeep[kCastle];
}

void settleTreasuries(Year& year) {
    GameState& game = year.game;
    const int houses = housesInPlay(game);
    std::array<int, kHouseSlots> total{};
    for (int h = 1; h <= houses; ++h) {
        if (!inGame(game, h)) continue;
        const HouseCount n = countHouse(game, h);
        game.fief[h] = sat16(n.fief);
        game.urbanHoldings[h] = urbanHoldingsOf(n);
        game.ducats[h] = sat16(game.ducats[h] + incomeOf(n) - n.pay);
        payUpkeep(year, h, n);
        game.houseStrength[h] = sat16(n.strength);
        total[h] = totalOf(n, game.ducats[h]);
        game.houseTotal[h] = sat16(total[h]);
        // A house with only land or only vassals stays in. Leaving comes before rankHouses, which
        // then gives the house no place.
        if (n.vassals == 0 && n.fief == 0) leaveGame(game, h);
    }
    rankHouses(game, total);
}

}  // namespace seneschal
