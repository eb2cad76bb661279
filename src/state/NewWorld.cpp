// New worlds. The land is grown feature by feature with random walks from seed
// cells (mountain ridges, streams that wander across the map, marshes along
// the streams, forests on the clear land left), then each house's noble is set
// down as far from the others as the map allows, with its land around it and
// a few vassals beside it.
#include "state/NewWorld.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/Random.h"
#include "state/ListUpkeep.h"
#include "state/Numbers.h"
#include "state/RuleTables.h"
#include "state/YearTables.h"

namespace seneschal {

namespace {

struct Cell {
    int row = 0;
    int col = 0;
};

// How one kind of land is grown: clusters per 1000 cells, their size, and how
// often a walk goes back to its seed (often: a round patch; never: a line).
struct Feature {
    Terrain terrain;
    float clustersPer1000;
    int smallest;
    int largest;
    float returnChance;
};

// clang-format off
//                           terrain    per 1000  size    back to seed
constexpr Feature kMountains{kMountain, 3.0F,     5, 16,  0.05F};
constexpr Feature kMarshes{  kMarsh,    3.0F,     4, 12,  0.35F};
constexpr Feature kForests{  kForest,   12.0F,    8, 40,  0.2F};
// clang-format on
constexpr float kStreamsPer1000 = 2.0F;
// The keypad digits clockwise from north, so that a stream bends by one step of the compass.
constexpr std::array<int, 8> kCompass{8, 9, 6, 3, 2, 1, 4, 7};

// Names with different initials, since the initial marks a house's land on the map.
constexpr std::array<std::string_view, 13> kNobleNames{
    "Aldric",  "Baldwin", "Cedric", "Duncan", "Edmund",  "Godfrey", "Harold",
    "Leofric", "Malcolm", "Osric",  "Roland", "Tancred", "Wulfstan"};

// A house's first vassals beside its duke.
constexpr std::array<VassalKind, 4> kRetinue{kKnight, kYeoman, kYeoman, kArcher};
constexpr int kLandRadius = 2;

int below(Random& random, int n) {
    return n <= 1 ? 0 : static_cast<int>(random.next32() % static_cast<uint32_t>(n));
}

Cell randomCell(Random& random, const GameState& g) {
    return {below(random, g.mapRows), below(random, g.mapCols)};
}

Cell step(const GameState& g, Cell c, int digit) {
    return {wrapIndex(c.row + dirRowStep[digit], g.mapRows),
            wrapIndex(c.col + dirColStep[digit], g.mapCols)};
}

// A keypad digit other than 5, the null step.
int randomDirection(Random& random) {
    const int d = 1 + below(random, 8);
    return d >= 5 ? d + 1 : d;
}

// A number of clusters for the map's size; a fraction counts as a chance, so
// that small maps still get some.
int clusterCount(Random& random, const GameState& g, float per1000) {
    const float expected = per1000 * static_cast<float>(g.mapRows * g.mapCols) / 1000.0F;
    return static_cast<int>(expected + random.draw());
}

void growFeature(Random& random, GameState& g, const Feature& f, const std::vector<Cell>& seeds) {
    const int clusters = clusterCount(random, g, f.clustersPer1000);
    for (int i = 0; i < clusters; ++i) {
        const Cell seed = seeds.empty() ? randomCell(random, g)
                                        : seeds[below(random, static_cast<int>(seeds.size()))];
        const int size = f.smallest + below(random, f.largest - f.smallest + 1);
        // A ridge keeps to one heading; a patch wanders every way.
        const int heading = randomDirection(random);
        Cell c = seed;
        for (int n = 0; n < size; ++n) {
            int16_t& t = g.terrainAt(c.row, c.col);
            if (t == kClear) t = f.terrain;
            if (random.draw() < f.returnChance) c = seed;
            c = step(g, c, random.draw() < 0.5F ? heading : randomDirection(random));
        }
    }
}

// Streams run mostly one way, bending now and then, and go round mountains.
std::vector<Cell> growStreams(Random& random, GameState& g) {
    std::vector<Cell> banks;
    const int streams = clusterCount(random, g, kStreamsPer1000);
    for (int i = 0; i < streams; ++i) {
        Cell c = randomCell(random, g);
        int heading = below(random, 8);
        const int span = std::max(g.mapRows, g.mapCols);
        const int length = span / 2 + below(random, span);
        for (int n = 0; n < length; ++n) {
            int16_t& t = g.terrainAt(c.row, c.col);
            if (t != kMountain) {
                t = kStream;
                banks.push_back(c);
            }
            if (random.draw() < 0.2F) heading = (heading + (random.draw() < 0.5F ? 7 : 1)) % 8;
            c = step(g, c, kCompass[heading]);
        }
    }
    return banks;
}

void growLand(Random& random, GameState& g) {
    growFeature(random, g, kMountains, {});
    const std::vector<Cell> banks = growStreams(random, g);
    growFeature(random, g, kMarshes, banks);
    growFeature(random, g, kForests, {});
}

// The distance between two cells on the wrapping map, in king's moves.
int distance(const GameState& g, Cell a, Cell b) {
    const int dr = std::abs(a.row - b.row);
    const int dc = std::abs(a.col - b.col);
    return std::max(std::min(dr, g.mapRows - dr), std::min(dc, g.mapCols - dc));
}

bool holdsVassal(const GameState& g, Cell c) {
    return kindOf(g.occupantAt(c.row, c.col)) != 0;
}

// The free cell farthest from every noble already placed, ties broken at random.
bool findNobleCell(Random& random, const GameState& g, const std::vector<Cell>& nobles, Cell& out) {
    int best = -1;
    for (int r = 0; r < g.mapRows; ++r) {
        for (int c = 0; c < g.mapCols; ++c) {
            const Cell cell{r, c};
            if (holdsVassal(g, cell)) continue;
            int nearest = 1000;
            for (const Cell& n : nobles) nearest = std::min(nearest, distance(g, cell, n));
            if (nearest == 0) continue;  // a seat found already
            const int score = nearest * 1024 + below(random, 1024);
            if (score > best) {
                best = score;
                out = cell;
            }
        }
    }
    return best >= 0;
}

void claimLand(GameState& g, int house, Cell noble) {
    for (int dr = -kLandRadius; dr <= kLandRadius; ++dr) {
        for (int dc = -kLandRadius; dc <= kLandRadius; ++dc) {
            const int r = wrapIndex(noble.row + dr, g.mapRows);
            const int c = wrapIndex(noble.col + dc, g.mapCols);
            if (g.occupantAt(r, c) == 0)
                g.occupantAt(r, c) = static_cast<int16_t>(occupantCode(house, 0));
        }
    }
}

// The retinue on free cells of the house's own land, nearest the duke first.
void placeRetinue(Random& random, GameState& g, int house, Cell noble) {
    std::vector<Cell> free;
    for (int ring = 1; ring <= kLandRadius && free.size() < kRetinue.size(); ++ring) {
        std::vector<Cell> ringCells;
        for (int r = 0; r < g.mapRows; ++r) {
            for (int c = 0; c < g.mapCols; ++c) {
                const Cell cell{r, c};
                if (distance(g, cell, noble) != ring || holdsVassal(g, cell)) continue;
                if (ownerOf(g.occupantAt(r, c)) == house) ringCells.push_back(cell);
            }
        }
        for (size_t i = ringCells.size(); i > 1; --i) {
            std::swap(ringCells[i - 1], ringCells[below(random, static_cast<int>(i))]);
        }
        free.insert(free.end(), ringCells.begin(), ringCells.end());
    }
    for (size_t i = 0; i < kRetinue.size() && i < free.size(); ++i) {
        // Vassals stand on open ground at the start.
        g.terrainAt(free[i].row, free[i].col) = kClear;
        (void)placeVassal(g, house, kRetinue[i], free[i].row, free[i].col);
    }
}

void placeHouses(Random& random, GameState& g) {
    std::vector<Cell> nobles;
    for (int h = 1; h <= g.houseCount; ++h) {
        Cell cell;
        if (!findNobleCell(random, g, nobles, cell)) break;  // the map is full
        nobles.push_back(cell);
    }
    // The seats are dealt to the houses at random: each seat found is the
    // farthest from those before it, so the later ones are nearer their
    // neighbours, and no house number should always get them.
    for (size_t i = nobles.size(); i > 1; --i) {
        std::swap(nobles[i - 1], nobles[below(random, static_cast<int>(i))]);
    }
    for (size_t i = 0; i < nobles.size(); ++i) {
        const Cell cell = nobles[i];
        g.terrainAt(cell.row, cell.col) = kClear;
        (void)placeVassal(g, static_cast<int>(i) + 1, kDuke, cell.row, cell.col);
    }
    for (size_t i = 0; i < nobles.size(); ++i) claimLand(g, static_cast<int>(i) + 1, nobles[i]);
    for (size_t i = 0; i < nobles.size(); ++i)
        placeRetinue(random, g, static_cast<int>(i) + 1, nobles[i]);
}

void nameHouses(Random& random, GameState& g) {
    std::array<std::string_view, kNobleNames.size()> names = kNobleNames;
    for (size_t i = names.size(); i > 1; --i)
        std::swap(names[i - 1], names[below(random, static_cast<int>(i))]);
    for (int h = 1; h <= g.houseCount; ++h) g.houseName[h].assign(names[h - 1]);
}

// Strength, fief and total as a house begins: the worth of its vassals, its
// land, and its total as the year counts it; who leads it.
void settleAccounts(GameState& g, int players) {
    std::array<int, kHouseSlots> worth{}, land{};
    const VassalTable& t = g.vassals;
    for (int s = g.houseCount + 1; s < g.nextUnusedSlot; ++s)
        worth[t.house[s]] += g.recruitCost[t.kind[s]];
    for (int r = 0; r < g.mapRows; ++r) {
        for (int c = 0; c < g.mapCols; ++c) ++land[ownerOf(g.occupantAt(r, c))];
    }
    for (int h = 1; h <= g.houseCount; ++h) {
        g.houseControl[h] = h <= players ? 1 : 0;
        g.standing[h] = static_cast<int16_t>(h);
        g.ducats[h] = kStartingDucats;
        g.houseStrength[h] = sat16(worth[h]);
        g.fief[h] = sat16(land[h]);
        g.houseTotal[h] = sat16(houseTotalOf(worth[h], g.ducats[h], land[h], 0, 0, 0));
    }
}

}  // namespace

bool validNewWorldOptions(const NewWorldOptions& o, std::string& error) {
    auto check = [&](const char* name, int value, int low, int high) {
        if (value >= low && value <= high) return true;
        error = std::string(name) + " takes " + std::to_string(low) + ".." + std::to_string(high) +
                ", not " + std::to_string(value);
        return false;
    };
    return check("--houses", o.houses, 1, kMaxHouses) && check("--rows", o.rows, 1, kMaxMapRows) &&
           check("--cols", o.cols, 1, kMaxMapCols) && check("--difficulty", o.difficulty, 1, 4) &&
           check("--players", o.players, 0, kMaxHouses);
}

void linkListsInPositionOrder(GameState& g) {
    VassalTable& t = g.vassals;
    std::vector<int> members;
    for (int h = 1; h <= g.houseCount; ++h) {
        members.clear();
        for (int s = g.houseCount + 1; s < kRecords; ++s) {
            if (t.kind[s] != kNoVassal && t.house[s] == h) members.push_back(s);
        }
        std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
            return t.row[a] != t.row[b] ? t.row[a] < t.row[b] : t.col[a] < t.col[b];
        });
        int previous = h;
        for (const int s : members) {
            t.next[previous] = static_cast<int16_t>(s);
            t.prev[s] = static_cast<int16_t>(previous);
            previous = s;
        }
        t.next[previous] = 0;
    }
}

GameState emptyWorld(int rows, int cols, std::span<const std::string_view> names, int ducats,
                     int difficulty) {
    GameState g;
    g.mapRows = static_cast<int16_t>(rows);
    g.mapCols = static_cast<int16_t>(cols);
    g.difficulty = static_cast<int16_t>(difficulty);
    g.recruitCost = kUsualRecruitCost;
    g.freeSlotsLength = kUsualFreeSlotsLength;
    g.vassals.orderRow.fill(-1);
    g.vassals.orderCol.fill(-1);
    int h = 0;
    for (const std::string_view name : names.first(std::min<size_t>(names.size(), kMaxHouses))) {
        ++h;
        g.houseName[h].assign(name);
        g.houseControl[h] = 1;
        g.standing[h] = static_cast<int16_t>(h);
        g.ducats[h] = static_cast<int16_t>(ducats);
        g.vassals.house[h] = static_cast<int16_t>(h);
    }
    g.houseCount = static_cast<int16_t>(h);
    g.nextUnusedSlot = static_cast<int16_t>(h + 1);
    return g;
}

int placeVassal(GameState& g, int house, int kind, int row, int col) {
    const int s = g.nextUnusedSlot;
    if (s <= g.houseCount || s >= kRecords) return 0;
    g.nextUnusedSlot = static_cast<int16_t>(s + 1);
    fillVassalRecord(g, s, house, kind, row, col);
    g.occupantAt(row, col) = static_cast<int16_t>(occupantCode(house, kind));
    // A world being built has sound lists; there is nothing to report.
    struct : ListReports {
    } quiet;
    (void)linkInPositionOrder(g, house, s, quiet);
    return s;
}

void makeNewWorld(const NewWorldOptions& o, GameState& g) {
    // The houses are named once the land is made, from the same generator.
    static constexpr std::array<std::string_view, kMaxHouses> unnamed{};
    g = emptyWorld(o.rows, o.cols, std::span(unnamed).first(static_cast<size_t>(o.houses)),
                   kStartingDucats, o.difficulty);
    Random random;
    random.seed(o.seed);
    growLand(random, g);
    placeHouses(random, g);
    nameHouses(random, g);
    settleAccounts(g, o.players);
}

}  // namespace seneschal
