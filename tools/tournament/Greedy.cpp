// The greedy reference player, a good scripted player that sees only what its
// house sees and gives only the orders keys give: it founds its chateau and
// builds villages and towns (keys C and V), recruits archers where enemies
// come near its nobles, siege engines where enemy walls are in sight, knights
// and yeomen (key A), and sends each vassal (key 0, a direction and a
// distance) along the way worth most to it: free and enemy land, enemy
// holdings, enemy vassals it can beat; its archers within shot of the enemy's
// dearest vassals.
#include "tournament/Greedy.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "state/RuleTables.h"
#include "state/YearTables.h"
#include "tournament/Desk.h"
#include "tournament/Players.h"

namespace seneschal::tournament {

namespace {

using namespace greedy;

constexpr int kHold = 5;
constexpr int kFarthest = 9;

bool noble(int kind) {
    return kind >= kDuke && kind <= kKnight;
}

// The chance that an attack of worth a beats a defence of d, each multiplied by
// a factor drawn evenly from 0.5 to 1.5 (docs/year.md).
double winChance(double a, double d) {
    constexpr int kSteps = 24;
    int wins = 0;
    for (int i = 0; i < kSteps; ++i) {
        for (int j = 0; j < kSteps; ++j) {
            const double u = 0.5 + (i + 0.5) / kSteps;
            const double v = 0.5 + (j + 0.5) / kSteps;
            if (a * u > d * v) ++wins;
        }
    }
    return static_cast<double>(wins) / (kSteps * kSteps);
}

struct Sighting {
    MapCell at;
    int house;
    int kind;  // 0 when seen from afar
};

// What the house's map shows: its own vassals, the enemy vassals in sight and
// the enemy walls in sight.
struct Survey {
    std::vector<OwnVassal> own;
    std::vector<Sighting> enemies;
    std::vector<MapCell> walls;
    int nobles = 0, knights = 0, archers = 0, sieges = 0;
    const GreedyMemory* memory = nullptr;
};

// The owners of the cells in sight, over what was seen before.
void remember(const HouseView& view, GreedyMemory& memory) {
    if (!memory.begun) {
        memory.owner.fill(-1);
        memory.begun = true;
    }
    for (int c = 0; c < view.cols(); ++c) {
        for (int r = 0; r < view.rows(); ++r) {
            const SeenCell& cell = view.at({r, c});
            if (cell.level != kUnseen)
                memory.owner[cellIndex(r, c)] = static_cast<int8_t>(cell.owner);
        }
    }
}

Survey survey(const Desk& desk, const GreedyMemory& memory) {
    Survey s;
    s.memory = &memory;
    s.own = desk.vassals();
    const HouseView& view = desk.view();
    for (int c = 0; c < view.cols(); ++c) {
        for (int r = 0; r < view.rows(); ++r) {
            const SeenCell& cell = view.at({r, c});
            if (cell.level == kUnseen) continue;
            if (cell.vassalHouse != 0 && cell.vassalHouse != desk.house()) {
                s.enemies.push_back({{r, c}, cell.vassalHouse, cell.vassalKind});
            }
            if (walledTerrain(cell.terrain) && cell.owner != 0 && cell.owner != desk.house()) {
                s.walls.push_back({r, c});
            }
        }
    }
    for (const OwnVassal& v : s.own) {
        s.nobles += noble(v.kind) ? 1 : 0;
        s.knights += v.kind == kKnight ? 1 : 0;
        s.archers += v.kind == kArcher ? 1 : 0;
        s.sieges += v.kind == kSiege ? 1 : 0;
    }
    return s;
}

bool anyWithin(const HouseView& view, const std::vector<MapCell>& cells, MapCell at, int range) {
    return std::any_of(cells.begin(), cells.end(),
                       [&](MapCell c) { return view.distance(c, at) <= range; });
}

bool enemyWithin(const HouseView& view, const Survey& s, MapCell at, int range) {
    return std::any_of(s.enemies.begin(), s.enemies.end(),
                       [&](const Sighting& e) { return view.distance(e.at, at) <= range; });
}

void build(Desk& desk, const Survey& s) {
    if (desk.difficulty() <= 1) return;
    if (!desk.hasChateau()) {
        // On the duke's cell or beside it, the duke's own first.
        for (const OwnVassal& v : s.own) {
            if (v.kind != kDuke && v.kind != kBaron) continue;
            for (int k = 0; k < 9; ++k) {
                const int digit = k == 0 ? kHold : (k <= 4 ? k : k + 1);
                const MapCell cell =
                    desk.view().wrap(v.at.row + dirRowStep[digit], v.at.col + dirColStep[digit]);
                if (desk.foundChateau(cell)) return;
            }
        }
        return;
    }
    // Villages and towns while they leave the reserve.
    for (int built = 0; built < 2 && desk.ducats() >= workCost[kWorkTown] + kVillageReserve;
         ++built) {
        if (!desk.growUrbanArea()) return;
    }
}

// The kind to recruit beside a noble at the cell.
int kindWanted(const Desk& desk, const Survey& s, MapCell noblePlace, int archers, int sieges,
               int knights, int vassals) {
    const HouseView& view = desk.view();
    if (archers < kArchersPerNoble * s.nobles && enemyWithin(view, s, noblePlace, kThreatRange))
        return kArcher;
    if (desk.difficulty() > 1 && sieges < kMostSieges &&
        (anyWithin(view, s.walls, noblePlace, kWallsRange) ||
         (!s.walls.empty() && s.enemies.empty())))
        return kSiege;
    if (desk.nobleCommandsLeft() > 0 && knights * kVassalsPerKnight < vassals) return kKnight;
    return kYeoman;
}

// The cells the house does not hold, as it remembers the map (never seen ones included).
int cellsToTake(const Desk& desk, const GreedyMemory& memory) {
    int n = 0;
    for (int c = 0; c < desk.view().cols(); ++c) {
        for (int r = 0; r < desk.view().rows(); ++r) {
            n += memory.owner[cellIndex(r, c)] != desk.house() ? 1 : 0;
        }
    }
    return n;
}

int enemyCellsRemembered(const Desk& desk, const GreedyMemory& memory) {
    int n = 0;
    for (int c = 0; c < desk.view().cols(); ++c) {
        for (int r = 0; r < desk.view().rows(); ++r) {
            const int owner = memory.owner[cellIndex(r, c)];
            n += owner > 0 && owner != desk.house() ? 1 : 0;
        }
    }
    return n;
}

void recruit(Desk& desk, const Survey& s) {
    int archers = s.archers;
    int sieges = s.sieges;
    int knights = s.knights;
    int vassals = static_cast<int>(s.own.size());
    int yeomen = 0;
    for (const OwnVassal& v : s.own) yeomen += v.kind == kYeoman ? 1 : 0;
    const int toTake = cellsToTake(desk, *s.memory);
    // Walls in sight and no siege engine to storm them: one is bought before anything else.
    // So do the last few cells of an enemy, which are walls when nothing takes them.
    const bool wantSiege =
        desk.difficulty() > 1 && sieges == 0 &&
        (!s.walls.empty() || enemyCellsRemembered(desk, *s.memory) <= kLastCells);
    const int reserve = kRecruitReserve + (wantSiege ? desk.recruitCost(kSiege) : 0);
    for (const OwnVassal& v : s.own) {
        if (!noble(v.kind)) continue;
        for (int digit = 1; digit <= 9; ++digit) {
            if (digit == kHold) continue;
            const MapCell cell =
                desk.view().wrap(v.at.row + dirRowStep[digit], v.at.col + dirColStep[digit]);
            const SeenCell& seen = desk.view().at(cell);
            if (seen.owner != desk.house() || seen.vassalHouse != 0) continue;
            int kind = wantSiege && sieges == 0
                           ? static_cast<int>(kSiege)
                           : kindWanted(desk, s, v.at, archers, sieges, knights, vassals);
            if (kind != kSiege && desk.ducats() - desk.recruitCost(kind) < reserve) kind = kYeoman;
            // Yeomen take land: no more of them than the land left wants.
            if (kind == kYeoman && yeomen * kCellsPerYeoman >= toTake) return;
            if (desk.ducats() - desk.recruitCost(kind) <
                (kind == kSiege ? kRecruitReserve : reserve))
                return;
            if (vassals >= kMostVassals) return;
            if (!desk.recruit(cell, kind)) continue;
            ++vassals;
            yeomen += kind == kYeoman ? 1 : 0;
            archers += kind == kArcher ? 1 : 0;
            sieges += kind == kSiege ? 1 : 0;
            knights += kind == kKnight ? 1 : 0;
        }
    }
}

// The house's plans for the year: the cells its vassals go over.
struct Plans {
    std::array<uint8_t, kMapCells> taken{};
    std::array<uint8_t, kMapCells> occupiedNext{};  // where a vassal of the house means to stop
};

// The worth of ending the year on the cell for a vassal of the kind: the
// enemies that could take it there, and for an archer the shots it would have.
double endWorth(const Desk& desk, const Survey& s, int kind, int worth, MapCell at) {
    const HouseView& view = desk.view();
    double value = 0;
    double bestShot = 0;
    for (const Sighting& e : s.enemies) {
        const int d = view.distance(e.at, at);
        if (kind == kArcher && d <= kArcherRange && d >= 1) {
            const int enemyWorth =
                e.kind != 0 ? desk.recruitCost(e.kind) : static_cast<int>(kUnknownWorth);
            const int terrain = view.at(e.at).terrain;
            const double hit = shotChance[terrain] / 100.0;
            bestShot = std::max(bestShot, hit * enemyWorth);
        }
        if (d <= kDangerRange) {
            const int enemyWorth =
                e.kind != 0 ? desk.recruitCost(e.kind) : desk.recruitCost(kKnight);
            if (enemyWorth > worth)
                value -= kDangerShare * worth * (kDangerRange + 1 - d) / kDangerRange;
        }
    }
    return value + bestShot;
}

// The worth of a fight against the enemy seen on the cell, for a vassal of the worth.
double fightWorth(const Desk& desk, const Sighting& e, int worth, int terrain) {
    if (e.kind == 0) {
        if (terrain == kCastle) return -worth;  // most likely the duke at home
        return kUnknownWinChance * (kUnknownWorth * kFightGain + kCaptureBonus) -
               (1 - kUnknownWinChance) * worth * kFightLoss;
    }
    const int enemy = desk.recruitCost(e.kind);
    const double defence = enemy * (walledTerrain(terrain) ? 100 : groundDefence[terrain]) / 100.0;
    const double p = winChance(worth, defence);
    return p * (enemy * kFightGain + kEnemyLand + kCaptureBonus) - (1 - p) * worth * kFightLoss;
}

struct Choice {
    int direction = kHold;
    int distance = 0;
    double worth = 0;
};

// The best way for the vassal: each of the eight directions walked cell by
// cell as far as its points are expected to take it, the worth of the cells
// it claims on the way, and where it had best stop.
Choice chooseWay(const Desk& desk, const Survey& s, const Plans& plans, const OwnVassal& v) {
    const HouseView& view = desk.view();
    const int house = desk.house();
    const int worth = std::max(1, desk.recruitCost(v.kind));
    Choice best;
    best.worth = plans.occupiedNext[cellIndex(v.at.row, v.at.col)]
                     ? -1000
                     : endWorth(desk, s, v.kind, worth, v.at);
    for (int direction = 1; direction <= 9; ++direction) {
        if (direction == kHold) continue;
        MapCell cell = v.at;
        double points = moveAllowance[v.kind];
        double gained = 0;
        for (int step = 1; step <= kFarthest; ++step) {
            cell = view.wrap(cell.row + dirRowStep[direction], cell.col + dirColStep[direction]);
            const SeenCell& seen = view.at(cell);
            const int terrain = seen.level == kUnseen ? static_cast<int>(kClear) : seen.terrain;
            if (terrainMoveChance[terrain] <= 0) break;
            if (seen.vassalHouse == house) break;
            const bool enemyWalls =
                walledTerrain(terrain) && seen.owner != 0 && seen.owner != house;
            if (enemyWalls && v.kind != kSiege) break;
            // A step costs its points, and a failed one is tried again.
            points -= terrainMoveCost[terrain] * 100.0 / terrainMoveChance[terrain];
            if (points < 0) break;
            const double share = plans.taken[cellIndex(cell.row, cell.col)] ? kTakenShare : 1.0;
            if (seen.vassalHouse != 0) {
                // A fight: only where it is worth it, and the way ends there.
                if (v.kind == kArcher || v.kind == kSiege) break;
                const Sighting e{cell, seen.vassalHouse, seen.vassalKind};
                const double fight = fightWorth(desk, e, worth, terrain);
                if (fight > 0 && gained + fight > best.worth) {
                    best = {direction, step, gained + fight};
                }
                break;
            }
            double value = 0;
            if (seen.level == kUnseen) {
                value = kUnseenLand;
            } else if (seen.owner == 0) {
                value = kFreeLand;
            } else if (seen.owner != house) {
                value = terrain == kVillage ? kEnemyVillage : enemyWalls ? kEnemyWalls : kEnemyLand;
            }
            if (v.kind == kArcher) value *= 0.3;  // archers guard rather than take
            gained += value * share;
            if (plans.occupiedNext[cellIndex(cell.row, cell.col)]) continue;
            const double total = gained + endWorth(desk, s, v.kind, worth, cell);
            if (total > best.worth) best = {direction, step, total};
        }
    }
    return best;
}

// The shortest signed way from a to b along a wrapping axis of the size.
int towards(int from, int to, int size) {
    int d = wrapIndex(to - from, size);
    if (2 * d > size) d -= size;
    return d;
}

int sign(int v) {
    return (v > 0) - (v < 0);
}

// A vassal with nothing worth doing in reach marches on the nearest enemy land
// its house remembers (a siege engine on the nearest enemy walls), as far as
// key 0 sends it; with none known, it stays.
Choice towardEnemy(const Desk& desk, const Survey& s, const OwnVassal& v, Choice idle) {
    const HouseView& view = desk.view();
    int nearest = view.rows() + view.cols();
    MapCell goal{-1, -1};
    auto consider = [&](MapCell cell) {
        const int d = view.distance(v.at, cell);
        if (d > 0 && d < nearest) {
            nearest = d;
            goal = cell;
        }
    };
    if (v.kind == kSiege) {
        for (const MapCell w : s.walls) consider(w);
    }
    if (goal.row < 0) {
        for (int c = 0; c < view.cols(); ++c) {
            for (int r = 0; r < view.rows(); ++r) {
                const int owner = s.memory->owner[cellIndex(r, c)];
                if (owner > 0 && owner != desk.house()) consider({r, c});
            }
        }
    }
    if (goal.row < 0) return idle;
    const int dr = sign(towards(v.at.row, goal.row, view.rows()));
    const int dc = sign(towards(v.at.col, goal.col, view.cols()));
    for (int digit = 1; digit <= 9; ++digit) {
        if (digit != kHold && dirRowStep[digit] == dr && dirColStep[digit] == dc) {
            return {digit, std::min(nearest, kFarthest), idle.worth};
        }
    }
    return idle;
}

void markWay(const Desk& desk, Plans& plans, const OwnVassal& v, const Choice& c) {
    MapCell cell = v.at;
    for (int step = 1; step <= c.distance; ++step) {
        cell = desk.view().wrap(cell.row + dirRowStep[c.direction],
                                cell.col + dirColStep[c.direction]);
        plans.taken[cellIndex(cell.row, cell.col)] = 1;
    }
    plans.occupiedNext[cellIndex(cell.row, cell.col)] = 1;
}

void order(Desk& desk, const Survey& s) {
    auto plans = std::make_unique<Plans>();
    // Fighters first, so that the takers of land go where the fighters do not.
    std::vector<OwnVassal> vassals = s.own;
    std::stable_sort(vassals.begin(), vassals.end(), [](const OwnVassal& a, const OwnVassal& b) {
        auto rank = [](int kind) {
            return kind == kKnight ? 0 : kind == kSiege ? 1 : kind == kArcher ? 2 : 3;
        };
        return rank(a.kind) < rank(b.kind);
    });
    for (const OwnVassal& v : vassals) {
        if (v.kind == kWizard) {
            (void)desk.order(v.at, kHold, 0);  // a wizard takes its own move
            continue;
        }
        if (v.kind == kDuke || v.kind == kCaravan) {
            plans->occupiedNext[cellIndex(v.at.row, v.at.col)] = 1;
            (void)desk.order(v.at, kHold, 0);
            continue;
        }
        Choice c = chooseWay(desk, s, *plans, v);
        if (c.worth < kIdleWorth) c = towardEnemy(desk, s, v, c);
        markWay(desk, *plans, v, c);
        (void)desk.order(v.at, c.direction, c.direction == kHold ? 0 : c.distance);
    }
}

}  // namespace

void playGreedy(Desk& desk, GreedyMemory& memory) {
    remember(desk.view(), memory);
    Survey s = survey(desk, memory);
    if (s.own.empty()) return;
    build(desk, s);
    recruit(desk, s);
    s.own = desk.vassals();  // the recruits take their orders too
    order(desk, s);
}

}  // namespace seneschal::tournament
