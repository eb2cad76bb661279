/*
 * Turns the arguments of a tournament run into a CommandLine, or into one line saying what is
 * wrong with them. parseCommandLine walks the arguments once from left to right: an option stores
 * its value in the result, and a word without a leading dash goes through playerNamed and joins
 * the players in the order typed. The small readers before it check a whole value, form and range
 * together, and report failure by returning false. Rules that tie several options together wait
 * until the walk is over, because options may come in any order.
 */
#include "tournament/CommandLine.h"

#include <charconv>

namespace seneschal::tournament {

const char* const kUsageText =
    "Usage: seneschal-tournament [OPTION]... PLAYER [PLAYER]...\n"
    "Play seeded games of Seneschal to their end with no screen, in parallel, and\n"
    "print what they say of each player.\n"
    "\n"
    "Players (one for each house, seated in turn and rotated game by game):\n"
    "  level1 .. level4      the year's computer houses at that level\n"
    "  passive               a player who gives no order (only Q)\n"
    "  outward               recruits what it can and sends every vassal away from\n"
    "                        its duke\n"
    "  greedy                a scripted player that builds, recruits and picks\n"
    "                        targets it can beat, seeing only what its house sees\n"
    "  classic               the computer house as it stood when the tournament\n"
    "                        began, kept frozen\n"
    "\n"
    "Options:\n"
    "  --games N             how many games (default 100)\n"
    "  --houses N | A-B      houses in each game, or a range drawn for each round of\n"
    "                        seats (default: one for each player, at least 2)\n"
    "  --size SIZE[,SIZE]    the world: full (40 x 60), small (20 x 30) or RxC; several\n"
    "                        are taken in turn, round by round (default full)\n"
    "  --difficulty 1..4     which commands are open (default 4)\n"
    "  --years N             the games' last year, 0 for none (default 0)\n"
    "  --cap N               a game still going after N years is unfinished\n"
    "                        (default 500)\n"
    "  --seed S              the tournament's seed (default 1): the same seed gives\n"
    "                        the same games, whatever the number of jobs\n"
    "  --jobs N              games played at once (default: one for each core)\n"
    "  --csv FILE            write the games, one row each, as CSV\n"
    "  --json FILE           write the games with their years' series as JSON\n"
    "  --chart N --svg FILE  draw game N's totals, fiefs and ducats as an SVG picture\n"
    "  --quiet               no progress bar\n"
    "  --help                show this text and stop\n"
    "  --version             show the version and stop\n"
    "\n"
    "The table and every column are explained in tournament.md, installed with the\n"
    "game's documentation (docs/ in a checkout).\n"
    "Exit status: 0 played, 1 a file could not be written or a game left its state\n"
    "unsound, 2 a bad command line.\n";

namespace {

// The test ptr == end refuses text left over after the digits, so "12x" fails though 12 was read.
// from_chars accepts neither leading spaces nor a plus sign. It leaves value alone when there are
// no digits or the number overflows, so callers set it to 0 first; a number that is merely out of
// range is still written, with false returned.
bool wholeNumber(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && value >= low && value <= high;
}

// A size given as "20x30" splits at the first x into 20 rows and 30 columns. "20x30x5" fails
// because "30x5" is not a whole number, and a missing side fails as empty text. size is written on
// success alone.
bool readSize(const std::string& text, WorldSize& size) {
    if (text == "full") {
        size = {kMaxMapRows, kMaxMapCols};
        return true;
    }
    if (text == "small") {
        size = {20, 30};
        return true;
    }
    const size_t x = text.find('x');
    long long rows = 0;
    long long cols = 0;
    // The npos test has to come first: without an x, x + 1 wraps round to 0 and the whole text
    // would be read as both sides.
    if (x == std::string::npos || !wholeNumber(text.substr(0, x), 1, kMaxMapRows, rows) ||
        !wholeNumber(text.substr(x + 1), 1, kMaxMapCols, cols))
        return false;
    size = {static_cast<int>(rows), static_cast<int>(cols)};
    return true;
}

bool readSizes(const std::string& text, std::vector<WorldSize>& sizes) {
    // A second --size replaces the sizes of the first instead of adding to them.
    sizes.clear();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        WorldSize size;
        // For "full,20x30" the first pass takes 4 characters from 0 and the second starts at 5.
        // With no further comma the count comes out huge, and substr cuts it at the end of the
        // text. A trailing comma leaves an empty last piece, which readSize refuses.
        if (!readSize(text.substr(start, comma - start), size)) return false;
        sizes.push_back(size);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// "4" sets both ends to 4 and "2-5" sets 2 and 5. The low end just read serves as the lower bound
// of the high end, so "5-2" is refused; this relies on || evaluating its left side first. The plan
// changes only once both ends are good.
bool readHouses(const std::string& text, TournamentPlan& plan) {
    const size_t dash = text.find('-');
    long long low = 0;
    long long high = 0;
    if (dash == std::string::npos) {
        if (!wholeNumber(text, 1, kMaxHouses, low)) return false;
        high = low;
    } else if (!wholeNumber(text.substr(0, dash), 1, kMaxHouses, low) ||
               !wholeNumber(text.substr(dash + 1), low, kMaxHouses, high)) {
        return false;
    }
    plan.fewestHouses = static_cast<int>(low);
    plan.mostHouses = static_cast<int>(high);
    return true;
}

}  // namespace

// An option given twice keeps its last value, while players add up, so naming one twice seats it
// twice. problem is written only on the paths that return nullopt.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& problem) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The three options without a value must be matched before the general dash branch, which
        // would otherwise swallow the next argument as theirs.
        if (a == "--help") {
            c.help = true;
            continue;
        }
        if (a == "--version") {
            c.version = true;
            continue;
        }
        if (a == "--quiet") {
            c.quiet = true;
            continue;
        }
        if (a.starts_with("-")) {
            if (i + 1 >= args.size()) {
                problem = a + " needs a value";
                return std::nullopt;
            }
            // Advancing i here steps over the value, so the loop does not go on to read it as a
            // player.
            const std::string& v = args[++i];
            long long n = 0;
            bool good = true;
            if (a == "--games") {
                // The number is stored before good is looked at, here and in the branches below.
                // That does no harm, since a bad value returns nullopt and c is dropped with it.
                good = wholeNumber(v, 1, 1000000, n);
                c.plan.games = static_cast<int>(n);
            } else if (a == "--houses") {
                good = readHouses(v, c.plan);
            } else if (a == "--size") {
                good = readSizes(v, c.plan.sizes);
            } else if (a == "--difficulty") {
                good = wholeNumber(v, 1, 4, n);
                c.plan.difficulty = static_cast<int>(n);
            } else if (a == "--years") {
                // The limit of 32766 keeps the year within int16_t, the type playGame narrows it
                // to for the year's record.
                good = wholeNumber(v, 0, 32766, n);
                c.plan.yearLimit = static_cast<int>(n);
            } else if (a == "--cap") {
                good = wholeNumber(v, 1, 32766, n);
                c.plan.yearCap = static_cast<int>(n);
            } else if (a == "--seed") {
                // 4294967295 is the largest uint32_t, so the cast keeps every accepted seed as
                // typed.
                good = wholeNumber(v, 0, 4294967295LL, n);
                c.plan.seed = static_cast<uint32_t>(n);
            } else if (a == "--jobs") {
                good = wholeNumber(v, 1, 1024, n);
                c.jobs = static_cast<int>(n);
            } else if (a == "--chart") {
                good = wholeNumber(v, 1, 1000000, n);
                c.chart = static_cast<int>(n);
            } else if (a == "--csv" || a == "--json" || a == "--svg") {
                // An empty name is refused because an empty string in the result means that no
                // such file was asked for.
                good = !v.empty();
                (a == "--csv" ? c.csv : a == "--json" ? c.json : c.svg) = v;
            } else {
                problem = "unknown option " + a;
                return std::nullopt;
            }
            if (!good) {
                problem = "bad value for " + a + ": " + v;
                return std::nullopt;
            }
            continue;
        }
        const std::optional<PlayerKind> kind = playerNamed(a);
        if (!kind) {
            problem = "unknown player " + a;
            return std::nullopt;
        }
        c.plan.players.push_back(*kind);
    }
    // Returning before the checks below lets --help or --version stand without a player. A bad
    // argument anywhere on the line is still reported, as the loop has already read them all.
    if (c.help || c.version) return c;
    if (c.plan.players.empty()) {
        problem = "no player named";
        return std::nullopt;
    }
    // A chart number that was given is at least 1, so 0 means none was asked for. The two sides
    // differ exactly when one of the pair is present without the other.
    if ((c.chart > 0) != !c.svg.empty()) {
        problem = "--chart and --svg go together";
        return std::nullopt;
    }
    // Charts count from 1, so with 100 games chart 100 passes and 101 is refused. The check waits
    // until here because --games may follow --chart.
    if (c.chart > c.plan.games) {
        problem = "--chart " + std::to_string(c.chart) + ": there are only " +
                  std::to_string(c.plan.games) + " games";
        return std::nullopt;
    }
    return c;
}

}  // namespace seneschal::tournament
