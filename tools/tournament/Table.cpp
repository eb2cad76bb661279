/*
 * Folds the finished games into one summary and prints it as text. The summary first gets one row
 * per player kind; the games then fill in the seats and wins of each row, and from those rates
 * come the wins each house number should have had, which the chi-squared test sets against the
 * wins it got. The formatter only reads the finished summary.
 */
#include "tournament/Table.h"

#include <algorithm>
#include <cstdio>

namespace seneschal::tournament {

namespace {

// Keeps the first place of each kind, so the table's rows follow the order given even when a kind
// is listed twice.
std::vector<PlayerKind> distinct(const std::vector<PlayerKind>& players) {
    std::vector<PlayerKind> kinds;
    for (const PlayerKind k : players) {
        if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) kinds.push_back(k);
    }
    return kinds;
}

// The pointer goes into s.players and stays good only while that vector does not grow; null means
// the kind has no row.
PlayerScore* scoreOf(Summary& s, PlayerKind kind) {
    for (PlayerScore& p : s.players) {
        if (p.kind == kind) return &p;
    }
    return nullptr;
}

void scorePlayers(const std::vector<GameResult>& games, Summary& s) {
    for (const GameResult& g : games) {
        // A kind may lead several houses in one game: with two kinds and four houses each gets 2
        // seats but 1 game, so the win rate is per game and not per seat.
        std::array<bool, kPlayerKinds> present{};
        for (int h = 1; h <= g.setup.houses; ++h) {
            PlayerScore* p = scoreOf(s, g.setup.seats[h]);
            if (p == nullptr) continue;
            ++p->seats;
            present[static_cast<int>(p->kind)] = true;
            // Two of three winners led by the same kind give it 2/3 of a win.
            if (g.winner[h]) p->wins += 1.0 / g.winners;
        }
        for (PlayerScore& p : s.players) p.games += present[static_cast<int>(p.kind)] ? 1 : 0;
    }
    for (PlayerScore& p : s.players) p.interval = wilsonInterval(p.wins, p.games);
}

// Wins by house number against what the seats give: in each game with a
// winner, each house expects the player's wins per seat over the sum of them
// among the game's houses (an equal share when nobody has won yet).
void scoreHouses(const std::vector<GameResult>& games, Summary& s) {
    // Needs the wins and seats already counted by scorePlayers; a kind that held no seat gets rate
    // 0 instead of a division by zero.
    std::array<double, kPlayerKinds> perSeat{};
    for (const PlayerScore& p : s.players) {
        perSeat[static_cast<int>(p.kind)] = p.seats > 0 ? p.wins / p.seats : 0;
    }
    for (const GameResult& g : games) {
        const int n = g.setup.houses;
        double sum = 0;
        for (int h = 1; h <= n; ++h) sum += perSeat[static_cast<int>(g.setup.seats[h])];
        for (int h = 1; h <= n; ++h) {
            HouseScore& house = s.houses[h];
            ++house.games;
            // A game without a winner counts as played but adds neither wins nor expectation,
            // which keeps the two totals comparable.
            if (g.winners == 0) continue;
            if (g.winner[h]) house.wins += 1.0 / g.winners;
            const double rate = perSeat[static_cast<int>(g.setup.seats[h])];
            // Two houses whose players have rates 0.6 and 0.2 expect 0.75 and 0.25 of the win, one
            // win in total per game.
            house.expected += sum > 0 ? rate / sum : 1.0 / n;
        }
    }
    int cells = 0;
    for (int h = 1; h <= kMaxHouses; ++h) {
        const HouseScore& house = s.houses[h];
        // A house number that expects nothing would divide by zero, so it does not count as a
        // cell.
        if (house.expected <= 0) continue;
        ++cells;
        const double d = house.wins - house.expected;
        s.chiSquared += d * d / house.expected;
    }
    // Wins and expected wins have the same total, which takes one degree away; with one cell or
    // none the p-value is 1.
    s.degrees = std::max(0, cells - 1);
    s.pValue = chiSquaredPValue(s.chiSquared, s.degrees);
}

}  // namespace

Summary summarize(const std::vector<GameResult>& games, const std::vector<PlayerKind>& players) {
    Summary s;
    s.games = static_cast<int>(games.size());
    for (const PlayerKind k : distinct(players)) s.players.push_back({k, 0, 0, 0, {}});
    scorePlayers(games, s);
    scoreHouses(games, s);
    std::vector<int> lengths;
    std::vector<int> stretches;
    for (const GameResult& g : games) {
        ++s.ends[static_cast<int>(g.end)];
        lengths.push_back(g.years);
        stretches.push_back(g.longestStretch);
        if (g.longestStretch >= kLongStretch) ++s.longStretchGames;
        if (g.end == GameEnd::lastYear) {
            ++s.limitGames;
            // Houses count from 1, so a richest of 0 is no house; a shared victory counts in full
            // here.
            if (g.richest > 0 && g.winner[g.richest]) ++s.richestWon;
        }
    }
    s.meanLength = mean(lengths);
    s.medianLength = percentile(lengths, 0.5);
    s.p95Length = percentile(lengths, 0.95);
    s.maxLength = percentile(lengths, 1.0);
    s.meanStretch = mean(stretches);
    s.maxStretch = percentile(stretches, 1.0);
    return s;
}

namespace {

void line(std::string& out, const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    out += text;
}

double percent(double part, double whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

}  // namespace

std::string formatTable(const Summary& s) {
    std::string out;
    line(out, "%d games\n\n", s.games);
    line(out, "%-9s %6s %6s %8s %9s  %s\n", "player", "games", "seats", "wins", "win rate",
         "95% interval");
    for (const PlayerScore& p : s.players) {
        line(out, "%-9s %6d %6d %8.1f %8.1f%%  %5.1f%% .. %5.1f%%\n",
             std::string(playerName(p.kind)).c_str(), p.games, p.seats, p.wins,
             percent(p.wins, p.games), 100 * p.interval.low, 100 * p.interval.high);
    }
    out += "\nhow games end\n";
    for (int e = 0; e < kGameEnds; ++e) {
        // The unsound row appears only when there is such a game; the other ends are printed even
        // at 0.
        if (s.ends[e] == 0 && static_cast<GameEnd>(e) == GameEnd::unsound) continue;
        line(out, "  %-13s %6d %6.1f%%\n", std::string(kGameEndNames[e]).c_str(), s.ends[e],
             percent(s.ends[e], s.games));
    }
    line(out, "\nlength in years: mean %.1f, median %.0f, 95th percentile %.0f, max %.0f\n",
         s.meanLength, s.medianLength, s.p95Length, s.maxLength);
    line(out,
         "longest stretch without change, in years: mean %.1f, max %.0f, games with %d or "
         "more: %d\n",
         s.meanStretch, s.maxStretch, kLongStretch, s.longStretchGames);
    out += "\nwins by house number\n";
    line(out, "  %-6s %6s %8s %9s\n", "house", "games", "wins", "expected");
    for (int h = 1; h <= kMaxHouses; ++h) {
        const HouseScore& house = s.houses[h];
        if (house.games == 0) continue;
        line(out, "  %-6d %6d %8.1f %9.1f\n", h, house.games, house.wins, house.expected);
    }
    line(out, "  chi-squared %.2f, %d degree%s of freedom, p = %.3f\n", s.chiSquared, s.degrees,
         s.degrees == 1 ? "" : "s", s.pValue);
    if (s.limitGames > 0) {
        line(out, "\nthe richest house won %d of the %d games ended by the year limit (%.1f%%)\n",
             s.richestWon, s.limitGames, percent(s.richestWon, s.limitGames));
    } else {
        out += "\nno game ended by the year limit: no richest house to count\n";
    }
    return out;
}

}  // namespace seneschal::tournament
