// The record of the years, a file of our own beside the state
// (game.state.years, docs/state-format.md): each house's totals year by year,
// the last year played (the map before it and its events, for its view on
// the map after a restart too) and the chronicle, every year's events in
// words as each house may know them. The year writes it after the state; a
// damaged or missing one costs the game nothing but what it held.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "state/GameState.h"
#include "year/YearEvents.h"

namespace seneschal {

// What a house held at the end of a year. Villages do not count the towns.
struct HouseYear {
    int total = 0;
    int fief = 0;
    int ducats = 0;
    int strength = 0;
    int villages = 0;
    int towns = 0;
    int castles = 0;
    [[nodiscard]] int holdings() const { return villages + towns + castles; }
};

struct YearTotals {
    int gameYear = 0;
    std::array<HouseYear, kHouseSlots> houses{};  // 1..houseCount
};

// One line of a house's chronicle.
struct ChronicleLine {
    int gameYear = 0;
    int house = 0;
    std::string text;
};

struct YearBook {
    int houseCount = 0;
    std::vector<YearTotals> totals;  // oldest first, one per year
    // The last year played: 0 for none yet.
    int lastYear = 0;
    int mapRows = 0;
    int mapCols = 0;
    MapLayer terrainBefore{};
    MapLayer occupantBefore{};
    std::unique_ptr<YearEvents> events = std::make_unique<YearEvents>();
    std::vector<ChronicleLine> chronicle;  // by year, then by house
};

// The bounds of the file: the years whose totals are kept, a house's lines of
// one year, and the chronicle's lines in all (the oldest years go first).
inline constexpr int kYearsKept = 1000;
inline constexpr int kLinesPerHouseYear = 200;
inline constexpr int kChronicleLines = 60000;
inline constexpr size_t kMaxYearBookBytes = 16 * 1024 * 1024;

[[nodiscard]] inline std::string yearBookPathFor(const std::string& gameState) {
    return gameState + ".years";
}

// The file's text, and back. parseYearBook says what is wrong ("line 12:
// event: kind 40, beyond 1..12") and leaves book empty on failure.
[[nodiscard]] std::string formatYearBook(const YearBook& book);
bool parseYearBook(std::string_view text, YearBook& book, std::string& error);

// Reads the book beside the state file gameState (its links followed
// already); a missing file gives an empty book. False, with the reason in
// error ("game.state.years: line 3: ..."), for a file that cannot be read or
// does not read as one; book is empty then.
bool readYearBook(const std::string& gameState, YearBook& book, std::string& error);
// Replaces the book atomically, never through a link at its name; the one it
// replaces stays as game.state.years.bak.
bool writeYearBook(const std::string& gameState, const YearBook& book, std::string& error);

// The year gameYear put in the book: the houses' totals after it (replacing
// those of that year and any later, should a year be played again), the map
// before it and its events. The chronicle's lines are added by the caller.
void recordYear(YearBook& book, int gameYear, const GameState& before, const GameState& after,
                const YearEvents& events);

// Keeps the book within its bounds, dropping the oldest years first.
void trimYearBook(YearBook& book);

// The chronicle's lines of one house, oldest first.
[[nodiscard]] std::vector<const ChronicleLine*> chronicleOf(const YearBook& book, int house);

}  // namespace seneschal
