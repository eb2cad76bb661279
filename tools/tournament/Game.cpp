/*
 * Plays one tournament game from a GameSetup to a GameResult, repeatable from the setup's seed.
 * playGame makes the world and seats the houses, then repeats a round: the reference players give
 * orders, the state is checked, runYear plays the year, and a line of accounts joins the series.
 * The round ends on an outcome, at the year cap or on an unsound state. The totals and the longest
 * quiet stretch are then worked out from the series, which must still be whole at that point.
 */
#include "tournament/Game.h"

#include <cstdlib>
#include <memory>

#include "state/NewWorld.h"
#include "state/YearFields.h"
#include "year/Soundness.h"
#include "year/Vassals.h"
#include "year/YearRun.h"

namespace seneschal::tournament {

namespace {

// The parts of a game that draw numbers of their own.
constexpr uint32_t kPlayersPart = 0x9e3779b9U;

// Control 0 leaves a house to the year's own computer play, at the level put in the record.
// Control 1 marks a house whose orders come from giveOrders in playGame. Houses count from 1, so
// seat 0 is not read.
void seatHouses(const GameSetup& setup, GameState& game, YearRecord& record) {
    for (int h = 1; h <= setup.houses; ++h) {
        const PlayerKind kind = setup.seats[h];
        if (playedByTheYear(kind)) {
            game.houseControl[h] = 0;
            record.houseLevel[h] = static_cast<int16_t>(levelOfPlayer(kind));
        } else {
            game.houseControl[h] = 1;
        }
    }
}

int holdingsOf(const GameState& game, int house) {
    int n = 0;
    for (int c = 0; c < game.mapCols; ++c) {
        for (int r = 0; r < game.mapRows; ++r) {
            const int terrain = game.terrainAt(r, c);
            if ((terrain == kVillage || terrain == kTown || terrain == kCastle) &&
                ownerOf(game.occupantAt(r, c)) == house)
                ++n;
        }
    }
    return n;
}

YearLine lineOf(const GameState& game, const News* news) {
    YearLine line;
    for (int h = 1; h <= housesInPlay(game); ++h) {
        HouseYear& y = line.house[h];
        y.inGame = inGame(game, h);
        y.total = game.houseTotal[h];
        y.fief = game.fief[h];
        y.ducats = game.ducats[h];
        y.strength = game.houseStrength[h];
        y.holdings = static_cast<int16_t>(holdingsOf(game, h));
    }
    // The new world has no news yet, so its line keeps zero captures and holdings taken.
    if (news == nullptr) return line;
    for (int i = 0; i < news->count; ++i) {
        const int kind = news->items[i].dispatchKind;
        if (kind == kDispatchCapture || kind == kDispatchShot) ++line.captures;
        if (kind == kDispatchHolding) ++line.taken;
    }
    return line;
}

// Who won, by how the game ended: the house left, the allies left, or the
// house that stands first at the year limit.
void findWinners(const GameState& game, Outcome outcome, GameResult& result) {
    for (int h = 1; h <= housesInPlay(game); ++h) {
        bool won = false;
        switch (outcome) {
            case Outcome::oneHouse:
            case Outcome::oneAlliance:
                // After an alliance's win each house still in the game is a winner, so winners can
                // exceed one.
                won = inGame(game, h);
                break;
            case Outcome::dominion:
                won = h == winnerOf(game, outcome);
                break;
            case Outcome::nobodyLeft:
            case Outcome::goesOn:
                break;
            default:
                won = inGame(game, h) && game.standing[h] == 1;
                break;
        }
        result.winner[h] = won;
        result.winners += won ? 1 : 0;
    }
}

// The default also covers goesOn, but playGame calls this only once the game has ended.
GameEnd endOf(Outcome outcome) {
    switch (outcome) {
        case Outcome::oneHouse:
            return GameEnd::oneHouse;
        case Outcome::oneAlliance:
            return GameEnd::oneAlliance;
        case Outcome::dominion:
            return GameEnd::dominion;
        case Outcome::nobodyLeft:
            return GameEnd::nobodyLeft;
        default:
            return GameEnd::lastYear;
    }
}

int richestHouse(const GameState& game) {
    int richest = 0;
    for (int h = 1; h <= housesInPlay(game); ++h) {
        if (!inGame(game, h)) continue;
        // The test for 0 comes first so that the first house still in the game is taken whatever
        // it owns, even nothing. The strict comparison then keeps the lower-numbered house among
        // equals. With no house left the answer stays 0.
        if (richest == 0 || game.ducats[h] > game.ducats[richest]) richest = h;
    }
    return richest;
}

}  // namespace

uint32_t mixSeed(uint32_t seed, uint32_t part) {
    // splitmix64's finaliser over the two numbers: nearby seeds give unrelated games.
    uint64_t z = (uint64_t{seed} << 32 | part) + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z ^ (z >> 32));
}

// Fiefs are compared with the base year, not the year before, so slow drift adds up. With fiefs of
// 100, 101 and 102, year 1 is quiet (100 is less than 200), but year 2 has moved 2 from the base
// and 200 reaches 200, so it breaks the stretch and the longest is 1.
int longestStretch(const std::vector<YearLine>& series, int houses) {
    int longest = 0;
    int stretch = 0;
    size_t base = 0;  // the year whose fiefs the stretch is measured from
    for (size_t y = 1; y < series.size(); ++y) {
        const YearLine& line = series[y];
        bool changed = line.captures > 0 || line.taken > 0;
        for (int h = 1; h <= houses && !changed; ++h) {
            const int was = series[base].house[h].fief;
            const int moved = std::abs(line.house[h].fief - was);
            // Without moved > 0 a house with a fief of 0 at the base would count as changed each
            // year, since 0 >= 0 holds.
            changed = moved > 0 && 100 * moved >= kStretchPercent * was;
        }
        if (changed) {
            // The year of change belongs to no stretch; it becomes the base that later years are
            // measured from.
            stretch = 0;
            base = y;
        } else {
            ++stretch;
            longest = std::max(longest, stretch);
        }
    }
    return longest;
}

GameResult playGame(const GameSetup& setup) {
    GameResult result;
    result.setup = setup;
    auto machine = std::make_unique<YearMachine>();
    GameState& game = *machine->game;
    NewWorldOptions world;
    world.seed = setup.seed;
    world.houses = setup.houses;
    world.rows = setup.rows;
    world.cols = setup.cols;
    world.difficulty = setup.difficulty;
    world.players = 0;
    makeNewWorld(world, game);
    YearRecord record{true, PhaseDue::orders, 1, static_cast<int16_t>(setup.yearLimit), {}};
    seatHouses(setup, game, record);
    for (int h = 1; h <= setup.houses; ++h) result.names[h] = std::string(game.houseName[h].view());
    result.series.push_back(lineOf(game, nullptr));

    // One memory for each house slot, kept for the whole game, so what a player stores in one year
    // is there in the next.
    auto memory = std::make_unique<std::array<PlayerMemory, kHouseSlots>>();
    Random players;
    // The years below use the parts 1, 2, 3 and on, far from this constant, so the players' seed
    // is mixed from a different part. All reference players draw from this one stream in house
    // order, so an extra draw by one shifts the numbers of those after it.
    players.seed(mixSeed(setup.seed, kPlayersPart));
    for (int year = 1;; ++year) {
        // The cap is tested before the year is played: with a cap of 500 the loop stops at year
        // 501 and result.years stays 500.
        if (year > setup.yearCap) {
            result.end = GameEnd::unfinished;
            break;
        }
        // The orders phase: each reference player's house in turn, its sight
        // taken at its turn, as the houses that played before it left the map.
        for (int h = 1; h <= setup.houses; ++h) {
            if (playedByTheYear(setup.seats[h]) || !inGame(game, h)) continue;
            if (game.vassals.next[h] == 0) continue;  // no vassal: the turn ends at the greeting
            giveOrders(setup.seats[h], game, h, (*memory)[h], players);
        }
        // Checking before the year as well as after it keeps runYear from working on a state the
        // orders have spoiled.
        std::string problem = unsoundness(game);
        if (problem.empty()) {
            record.phaseDue = PhaseDue::year;
            // The year's seed depends only on the game's seed and the year number, so the count of
            // numbers the players drew does not alter it.
            const Outcome outcome = runYear(*machine, record, mixSeed(setup.seed, year));
            result.years = year;
            result.series.push_back(lineOf(game, machine->news.get()));
            problem = unsoundness(game);
            // An outcome reached in an unsound year is ignored, so such a game names no winner.
            if (problem.empty() && outcome != Outcome::goesOn) {
                result.end = endOf(outcome);
                findWinners(game, outcome, result);
                break;
            }
        }
        // If the orders caused the fault, the year was not run: the problem names this year, while
        // result.years still holds the one before.
        if (!problem.empty()) {
            result.end = GameEnd::unsound;
            result.problem = "year " + std::to_string(year) + ": " + problem;
            break;
        }
    }
    result.richest = richestHouse(game);
    result.longestStretch = longestStretch(result.series, setup.houses);
    for (const YearLine& line : result.series) {
        result.captures += line.captures;
        result.taken += line.taken;
    }
    // The series holds at least the new world's line, so end() - 1 is valid. The cut comes last
    // because the stretch and the sums above need all the years.
    if (!setup.keepSeries) result.series.erase(result.series.begin(), result.series.end() - 1);
    return result;
}

}  // namespace seneschal::tournament
