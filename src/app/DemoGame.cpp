#include "app/DemoGame.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "platform/FileIo.h"
#include "reports/HelpImage.h"
#include "state/NewWorld.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/StateFile.h"
#include "state/YearFields.h"
#include "state/YearTables.h"
#include "year/Treasury.h"

namespace seneschal {

namespace {

constexpr int kRows = 40;
constexpr int kCols = 60;
constexpr int kHouses = 4;

// An ellipse of one terrain, measured across the map's edges.
struct Patch {
    int row, col, rowRadius, colRadius;
    Terrain terrain;
};

// clang-format off
constexpr Patch kPatches[] = {
    // forests
    {3, 28, 3, 5, kForest}, {16, 6, 2, 6, kForest}, {15, 52, 3, 4, kForest},
    {25, 3, 3, 4, kForest}, {36, 30, 3, 6, kForest}, {24, 50, 2, 5, kForest},
    {5, 40, 2, 3, kForest}, {33, 8, 2, 3, kForest},
    // mountains
    {13, 36, 1, 3, kMountain}, {27, 22, 2, 2, kMountain}, {1, 8, 1, 4, kMountain},
    {37, 50, 1, 4, kMountain}, {34, 20, 1, 1, kMountain},
    // marshes by the rivers
    {22, 33, 1, 3, kMarsh}, {18, 16, 1, 2, kMarsh},
};
// clang-format on

// The rivers wind by this pattern; they can be forded where it is 9.
constexpr std::array<int, 16> kWinding{0, 0, 1, 1, 2, 2, 1, 9, 0, 0, -1, -1, -2, -2, -1, -1};

struct House {
    std::string_view name;
    int row, col;  // where the duke stands; the house's land lies around it
    int16_t ducats;
    int16_t control;
};
// Arden and Dunmore are led by players, alike (each sees what its vassals
// see); Belmont and Corwin by the computer, which plays them in the year.
constexpr std::array<House, kHouses + 1> kHouseTable{{
    {"", 0, 0, 0, 0},
    {"Arden", 9, 13, 480, 1},
    {"Belmont", 9, 45, 620, 0},
    {"Corwin", 30, 14, 350, 0},
    {"Dunmore", 30, 45, 540, 1},
}};
// The demo game's last year.
constexpr int16_t kDemoYears = 30;
constexpr int kLandRows = 6;  // the land reaches this far from the duke
constexpr int kLandCols = 9;

struct Placement {
    int dr, dc;
    VassalKind kind;
};
// Every house's vassals, from its duke. The wizard stands highest and so comes
// first in the list: the view opens on the house's land.
// clang-format off
constexpr Placement kRetinue[] = {
    {0, 0, kDuke},    {-3, 4, kBaron},   {3, 5, kBaron},    {2, -4, kKnight},
    {-4, -2, kKnight}, {1, 2, kYeoman},  {3, 2, kYeoman},   {-1, -6, kYeoman},
    {4, 0, kArcher},  {-2, 6, kArcher},  {5, -3, kSiege},   {0, -7, kCaravan},
    {-5, -6, kWizard},
};
// clang-format on

int wrappedDistance(int a, int b, int size) {
    const int d = std::abs(a - b) % size;
    return std::min(d, size - d);
}

bool inPatch(const Patch& p, int r, int c) {
    const int dr = wrappedDistance(r, p.row, kRows);
    const int dc = wrappedDistance(c, p.col, kCols);
    const int rr = p.rowRadius * p.rowRadius;
    const int cc = p.colRadius * p.colRadius;
    return dr * dr * cc + dc * dc * rr <= rr * cc;
}

void drawLandscape(GameState& g) {
    for (int c = 0; c < kCols; ++c) {
        for (int r = 0; r < kRows; ++r) {
            Terrain t = kClear;
            for (const Patch& p : kPatches) {
                if (inPatch(p, r, c)) t = p.terrain;
            }
            // Clearings where last year's woodcutters were.
            if (t == kForest && (r * 7 + c * 13) % 11 == 0) t = kStumps;
            g.terrainAt(r, c) = t;
        }
    }
    // One river from north to south, one from west to east.
    for (int r = 0; r < kRows; ++r) {
        const int bend = kWinding[r % kWinding.size()];
        if (bend != 9) g.terrainAt(r, 30 + bend) = kStream;
    }
    for (int c = 0; c < kCols; ++c) {
        const int bend = kWinding[(c + 5) % kWinding.size()];
        if (bend != 9) g.terrainAt(20 + bend / 2, c) = kStream;
    }
    g.terrainAt(21, 41) = kFire;  // a fire still burning from last year
    g.terrainAt(21, 42) = kFire;
}

void giveLand(GameState& g) {
    for (int h = 1; h <= kHouses; ++h) {
        const House& house = kHouseTable[h];
        for (int dr = -kLandRows; dr <= kLandRows; ++dr) {
            for (int dc = -kLandCols; dc <= kLandCols; ++dc) {
                // The corners are cut, so that the land is not a box.
                if (std::abs(dr) + std::abs(dc) > kLandRows + kLandCols - 3) continue;
                g.occupantAt(house.row + dr, house.col + dc) =
                    static_cast<int16_t>(occupantCode(h, 0));
                // Open ground around the duke to found a chateau on.
                if (std::abs(dr) <= 2 && std::abs(dc) <= 2) {
                    g.terrainAt(house.row + dr, house.col + dc) = kClear;
                }
            }
        }
    }
}

void buildHoldings(GameState& g) {
    // Arden has a chateau with two villages and a town; Corwin one village.
    g.terrainAt(11, 16) = kCastle;
    g.terrainAt(10, 16) = kVillage;
    g.terrainAt(12, 15) = kVillage;
    g.terrainAt(11, 17) = kTown;
    for (int c = 14; c <= 18; ++c) g.terrainAt(13, c) = kRamparts;
    g.urbanHoldings[1] = 10000 + 100 + 3;  // the town was a village first
    g.terrainAt(32, 18) = kCastle;
    g.terrainAt(31, 18) = kVillage;
    g.urbanHoldings[3] = 10000 + 1;
}

struct Vassal {
    int house, row, col;
    VassalKind kind;
};

std::vector<Vassal> placeVassals() {
    std::vector<Vassal> all;
    for (int h = 1; h <= kHouses; ++h) {
        for (const Placement& p : kRetinue) {
            all.push_back({h, kHouseTable[h].row + p.dr, kHouseTable[h].col + p.dc, p.kind});
        }
    }
    // Scouts at the border of Arden and Belmont, on outposts of their own.
    all.push_back({1, 8, 24, kKnight});
    all.push_back({2, 10, 27, kArcher});
    // Corwin's archer watches from a mountain.
    all.push_back({3, 34, 20, kArcher});
    return all;
}

// Records for the vassals in position order, leaving out those that the
// free-slot stack holds (vassals lost last year), each placed and linked as
// every world places its vassals.
void enrol(GameState& g, std::vector<Vassal> vassals, std::span<const int16_t> released) {
    std::sort(vassals.begin(), vassals.end(), [](const Vassal& a, const Vassal& b) {
        return a.row != b.row ? a.row < b.row : a.col < b.col;
    });
    for (const Vassal& x : vassals) {
        while (std::find(released.begin(), released.end(), g.nextUnusedSlot) != released.end()) {
            ++g.nextUnusedSlot;
        }
        // A vassal stands on its own house's land, on ground it can stand on.
        if (g.terrainAt(x.row, x.col) == kStream) g.terrainAt(x.row, x.col) = kClear;
        (void)placeVassal(g, x.house, x.kind, x.row, x.col);
        g.houseStrength[x.house] = sat16(g.houseStrength[x.house] + g.recruitCost[x.kind]);
    }
    g.freeSlotCount = static_cast<int16_t>(released.size());
    for (size_t i = 0; i < released.size(); ++i) g.freeSlots[i + 1] = released[i];
}

// Standing by strength, the strongest first.
void rank(GameState& g) {
    std::array<int, kHouses> order{1, 2, 3, 4};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return g.houseStrength[a] > g.houseStrength[b]; });
    for (int i = 0; i < kHouses; ++i) g.standing[order[i]] = static_cast<int16_t>(i + 1);
    for (int h = 1; h <= kHouses; ++h) {
        const HouseCount n = countHouse(g, h);
        g.fief[h] = sat16(n.fief);
        g.houseTotal[h] = sat16(totalOf(n, g.ducats[h]));
    }
}

// A fresh file of the demo's fresh directory: not flushed to the disk, which
// would only make the player wait. A power cut now takes a demo no one has
// played yet; the journal makes the first key durable, as it does every key.
bool writeFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    if (writeNewFile(path, bytes, 0644, error, Flush::none)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace

GameState makeDemoGame() {
    std::array<std::string_view, kHouses> names{};
    for (int h = 1; h <= kHouses; ++h) names[h - 1] = kHouseTable[h].name;
    // At the usual prices, with every command open.
    GameState g = emptyWorld(kRows, kCols, names, 0, 4);
    for (int h = 1; h <= kHouses; ++h) {
        g.houseControl[h] = kHouseTable[h].control;
        g.ducats[h] = kHouseTable[h].ducats;
    }
    // Arden and Corwin are sworn allies, and so are Belmont and Dunmore: each
    // player has a computer house beside it and one against it.
    g.allianceOf(1, 3) = 1;
    g.allianceOf(3, 1) = 1;
    g.allianceOf(2, 4) = 1;
    g.allianceOf(4, 2) = 1;
    drawLandscape(g);
    giveLand(g);
    buildHoldings(g);
    // Land of the scouts' outposts.
    g.occupantAt(8, 24) = static_cast<int16_t>(occupantCode(1, 0));
    g.occupantAt(10, 27) = static_cast<int16_t>(occupantCode(2, 0));
    static constexpr std::array<int16_t, 2> released{33, 20};  // 20 is taken first
    enrol(g, placeVassals(), released);
    rank(g);
    g.dispatchCount = 5;
    return g;
}

std::string demoDispatchText() {
    // What the urban areas cost is the year's own price for each cell of fief they lack.
    const auto upkeep = [](int house, int lacking) {
        return "4," + std::to_string(house) + "," + std::to_string(lacking * kShortFiefPrice) +
               "," + std::to_string(house) + "," + std::to_string(lacking) + ",0,0\n";
    };
    // kind, first house, first value, second house, second value, row, column
    return "1,2,3,1,4,9,26\n"   // Belmont's knight took an Arden yeoman
           "2,3,4,4,0,28,30\n"  // a Dunmore archer shot a Corwin yeoman
           "3,4,3,3,9,26,33\n"  // Dunmore's knight took a Corwin village
           + upkeep(1, 2)       // Arden's towns and villages want fief
           + upkeep(3, 1);      // and Corwin's
}

// Removes the demo's directory when it holds only what the demo put there:
// no journal to go on with, no saved year, no picture. True when it stays.
bool keepDemoDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        if (name != "game.state" && name != "msg.dat" && name != "helpc.bld" &&
            name != "game.state.lock") {
            return true;
        }
    }
    std::filesystem::remove_all(directory, ec);
    return ec.value() != 0;
}

std::string createDemoDirectory(int level, std::string& error) {
    std::string pattern = temporaryDirectory() + "/seneschal-demo-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a game directory " + pattern + ": " + std::strerror(errno);
        return {};
    }
    const std::string dir = pattern;
    const std::string dispatches = demoDispatchText();
    if (!writeFile(dir + "/msg.dat",
                   {reinterpret_cast<const uint8_t*>(dispatches.data()), dispatches.size()},
                   error)) {
        return {};
    }
    if (!writeFile(dir + "/helpc.bld", builtInHelpImage(), error)) return {};
    const GameState game = makeDemoGame();
    // The first year's orders are due.
    StateFileLayout layout;
    YearRecord record{true, PhaseDue::orders, 1, kDemoYears, {}};
    for (int h = 1; h <= game.houseCount; ++h) {
        if (game.houseControl[h] == 0) record.houseLevel[h] = static_cast<int16_t>(level);
    }
    writeYearRecord(layout, record);
    // A new file, where nothing was: nothing to replace atomically, nor to back up.
    if (!writeFile(dir + "/game.state", encodeState(game, layout), error)) return {};
    return dir;
}

}  // namespace seneschal
