/*
 * Decides whether the game is over after a year, who has won, and how the result reads as text.
 * judgeGame picks the outcome, and winnerOf and finalStandings take that outcome as given without
 * testing it again. The final text ranks the houses once and uses that order for both the heading
 * and the table.
 */
#include "year/GameEnd.h"

#include <algorithm>
#include <cstdio>

#include "year/Vassals.h"

namespace seneschal {

namespace {

std::string nameOf(const GameState& game, int house) {
    return std::string(game.houseName[house].view());
}

// The houses still in the game, in the order of their standing.
int rankedHouses(const GameState& game, std::array<int, kHouseSlots>& ranked) {
    // Going place by place sorts without a sort: houses with equal standing come in number order,
    // and the entries from n on are left as they were.
    int n = 0;
    for (int place = 1; place <= kMaxHouses; ++place) {
        for (int h = 1; h <= housesInPlay(game); ++h) {
            if (inGame(game, h) && game.standing[h] == place) ranked[n++] = h;
        }
    }
    return n;
}

std::string winnerLine(const GameState& game, const std::array<int, kHouseSlots>& ranked, int n,
                       Outcome outcome) {
    switch (outcome) {
        case Outcome::oneHouse:
            return nameOf(game, ranked[0]) + " alone is left, and wins the game.";
        case Outcome::oneAlliance: {
            std::string names;
            for (int i = 0; i < n; ++i) {
                names += nameOf(game, ranked[i]);
                // Three names come out as "A, B and C": a comma after the first, "and" after the
                // second, nothing after the last.
                names += i + 2 < n ? ", " : (i + 2 == n ? " and " : "");
            }
            return names + ", allied, are left and share the victory.";
        }
        case Outcome::dominion:
            return nameOf(game, winnerOf(game, outcome)) +
                   " holds two thirds of the land, and wins the game.";
        case Outcome::lastYear:
            return n > 0 ? "The last year is played: " + nameOf(game, ranked[0]) +
                               " stands first and wins the game."
                         : "The last year is played.";
        case Outcome::nobodyLeft:
            return "No house is left: the game ends without a winner.";
        case Outcome::goesOn:
            break;
    }
    return {};
}

}  // namespace

// Outcomes without a single winner fall to the default and leave 0.
int winnerOf(const GameState& game, Outcome outcome) {
    int winner = 0;
    for (int h = 1; h <= housesInPlay(game); ++h) {
        if (!inGame(game, h)) continue;
        switch (outcome) {
            case Outcome::oneHouse:
                winner = h;
                break;
            case Outcome::dominion:
                // Only a strictly larger fief replaces the winner so far, so of equals the lower
                // number stays.
                if (winner == 0 || game.fief[h] > game.fief[winner]) winner = h;
                break;
            case Outcome::lastYear:
                if (game.standing[h] == 1) winner = h;
                break;
            default:
                break;
        }
    }
    return winner;
}

// The order of the tests matters: with no house or one left there is no pair to disprove
// allAllied, so both cases must be answered before it is. Dominion comes before the year limit, so
// a house that reaches it in the last year wins by it.
Outcome judgeGame(const GameState& game, const YearRecord& year) {
    int left = 0;
    bool allAllied = true;
    long land = 0;
    int largest = 0;
    for (int h = 1; h <= housesInPlay(game); ++h) {
        if (!inGame(game, h)) continue;
        ++left;
        // A negative fief counts as no land, so it cannot shrink the total the largest house is
        // measured against.
        land += std::max<int>(game.fief[h], 0);
        largest = std::max<int>(largest, game.fief[h]);
        for (int j = h + 1; j <= housesInPlay(game); ++j) {
            if (inGame(game, j) && !allied(game, h, j)) allAllied = false;
        }
    }
    if (left == 0) return Outcome::nobodyLeft;
    if (left == 1) return Outcome::oneHouse;
    if (allAllied) return Outcome::oneAlliance;
    const long cells = static_cast<long>(game.mapRows) * game.mapCols;
    // Multiplied out instead of divided, so no rounding creeps in and holding exactly the share is
    // enough. The second test measures the largest fief against the whole map, water and unclaimed
    // cells included, so a big share of little land does not end the game.
    if (land > 0 && kDominionThirds * land <= 3L * largest &&
        kDominionMapShare * largest >= cells) {
        return Outcome::dominion;
    }
    // A limit of 0 or less means the game has no last year.
    if (year.yearLimit > 0 && year.gameYear >= year.yearLimit) return Outcome::lastYear;
    return Outcome::goesOn;
}

std::string finalStandings(const GameState& game, const YearRecord& year, Outcome outcome) {
    std::array<int, kHouseSlots> ranked{};
    const int n = rankedHouses(game, ranked);
    std::string text = "The game has ended in year " + std::to_string(year.gameYear) + ". " +
                       winnerLine(game, ranked, n, outcome) + "\n\n";
    char line[160];
    std::snprintf(line, sizeof line, "  %-2s %-12s %7s %8s %6s %7s %9s\n", "", "house", "total",
                  "strength", "fief", "ducats", "holdings");
    text += line;
    for (int i = 0; i < n; ++i) {
        const int h = ranked[i];
        const int u = game.urbanHoldings[h];
        char holdings[32];
        // Three counts are packed in one number, two decimal digits each for the lower two: 10203
        // prints as 1/2/3.
        std::snprintf(holdings, sizeof holdings, "%d/%d/%d", u / 10000, u / 100 % 100, u % 100);
        // The widths repeat those of the heading above and must change with them; a name is cut at
        // 12 bytes to keep the columns in line.
        std::snprintf(line, sizeof line, "  %-2d %-12.12s %7d %8d %6d %7d %9s\n", game.standing[h],
                      nameOf(game, h).c_str(), game.houseTotal[h], game.houseStrength[h],
                      game.fief[h], game.ducats[h], holdings);
        text += line;
    }
    text += "\n  (holdings: chateaux/towns/villages)\n";
    return text;
}

}  // namespace seneschal
