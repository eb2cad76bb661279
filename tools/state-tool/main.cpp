// seneschal-state: the state file tool. Builds a state from its text form,
// dumps a state as that text, checks a state as the game loads it, makes a
// new random world, and hands a house to the computer.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/ChronicleHtml.h"
#include "app/StateLock.h"
#include "app/YearBook.h"
#include "platform/Cp437.h"
#include "platform/FileIo.h"
#include "state/NewWorld.h"
#include "state/StateFile.h"
#include "state/StateText.h"
#include "state/TurnFields.h"
#include "state/YearFields.h"

namespace {

using namespace seneschal;

// Makes, reads and changes state files, one command a run. main() takes the command from the first
// argument, sorts the rest by that command's own lists of options, and returns what the command's
// function returns as the exit code: 0 for done, 1 for a file or state refused, 2 for a wrong
// command line. A state is held in two parts that are read and written together: the GameState,
// and the StateFileLayout that carries the year and turn records. The commands that write a state
// do so as their last step that can fail, so a refusal before it leaves the file at that path as
// it was.
constexpr int kOk = 0;
constexpr int kBadFile = 1;
constexpr int kUsage = 2;

// The ranges and defaults here are plain text, apart from the constants and calls that enforce
// them; a new limit or option has to be changed here, in the command's function and in main()'s
// list for it.
constexpr const char* kUsageText =
    "Usage: seneschal-state build TEXT -o STATE [--unchecked]\n"
    "  or:  seneschal-state dump STATE [-o TEXT]\n"
    "  or:  seneschal-state check STATE\n"
    "  or:  seneschal-state new [OPTION]... -o STATE\n"
    "  or:  seneschal-state hand STATE --house N [--level 1..4]\n"
    "  or:  seneschal-state chronicle STATE --house N | --all [--html FILE]\n"
    "Make, read and check the state files that the phase programs of a game of\n"
    "feudal houses hand on to each other.\n"
    "\n"
    "Commands:\n"
    "  build TEXT -o STATE   a state from its text form (TEXT - for standard input)\n"
    "  dump STATE [-o TEXT]  the text form of a state (to standard output by default)\n"
    "  check STATE           whether the game would load the state\n"
    "  new -o STATE          a new random world; the same seed gives the same world\n"
    "  hand STATE --house N  hand house N to the computer, as when its player leaves\n"
    "                        the game: from its next turn the year plays it\n"
    "  chronicle STATE --house N\n"
    "                        house N's chronicle, every year's events as it may know\n"
    "                        them; --all every house's, once the game has ended;\n"
    "                        --html FILE: as a web page, with the chart of the years\n"
    "\n"
    "Options:\n"
    "  --seed N              the world's seed (default: the clock)\n"
    "  --houses 1..6         how many houses play (new)\n"
    "  --players 0..6        how many of them players lead; the others are computer\n"
    "                        houses (new; default: all)\n"
    "  --rows 1..40          the map's rows (new)\n"
    "  --cols 1..60          the map's columns (new)\n"
    "  --difficulty 1..4     which commands are open (new)\n"
    "  --years N             the game's last year, 0 for none (new; default 50)\n"
    "  --level 1..4          how well the computer houses play: 1 timid, 2 steady,\n"
    "                        3 cunning, 4 ruthless (new, hand; default 3)\n"
    "  --by-house            the players take their turns house by house\n"
    "                        (seneschal --house N), each at their own hour (new)\n"
    "  --turn-hours H        a turn by house not taken within H hours (1..8784)\n"
    "                        passes: played by the computer or skipped (new)\n"
    "  --late computer|skip  what becomes of such a turn (new; default computer,\n"
    "                        at the house's level)\n"
    "  --unchecked           write a state even when the game would refuse it, for\n"
    "                        tests (build)\n"
    "  --help                show this text and stop\n"
    "  --version             show the version and stop\n"
    "\n"
    "The text form is described in docs/state-format.md.\n";

// Returns the exit code so that a caller can end with "return usage(...)". The text goes to
// standard error, which keeps it out of a dump sent to standard output.
int usage(const std::string& problem) {
    std::fprintf(stderr, "seneschal-state: %s\n%s", problem.c_str(), kUsageText);
    return kUsage;
}

// The path is the file at fault, which may be the source, the output or the year book; dump also
// passes "standard output" here.
int refuse(const std::string& path, const std::string& problem) {
    std::fprintf(stderr, "seneschal-state: %s: %s\n", path.c_str(), problem.c_str());
    return kBadFile;
}

// The arguments after the command: -o PATH, --name VALUE, --flag, and plain ones.
struct Arguments {
    // In the order given, without the command itself. Each command checks the count, since
    // splitArguments() takes any number.
    std::vector<std::string> plain;
    // Names keep their dashes ("--rows"), and a repeated option stays in the list once for each
    // time it was given.
    std::vector<std::pair<std::string, std::string>> options;
    std::vector<std::string> flags;
};

// Starts at 2, after the program's name and the command. The two lists belong to one command, so
// another command's option is unknown here: "check --seed 5" fails. Stops at the first fault with
// problem set; out then holds what came before it.
bool splitArguments(int argc, char** argv, std::initializer_list<std::string_view> valued,
                    std::initializer_list<std::string_view> flags, Arguments& out,
                    std::string& problem) {
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (std::find(valued.begin(), valued.end(), a) != valued.end()) {
            // The next argument is the value whatever it looks like, so "--rows -5" passes "-5" on
            // to the range checks instead of failing as an unknown option.
            if (i + 1 >= argc) {
                problem = std::string(a) + " needs a value";
                return false;
            }
            // The increment steps over the value, which would otherwise be sorted again as an
            // argument of its own.
            out.options.emplace_back(std::string(a), argv[++i]);
        } else if (std::find(flags.begin(), flags.end(), a) != flags.end()) {
            out.flags.emplace_back(a);
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" has size 1 and so goes to the plain arguments, where build reads it as
            // standard input.
            problem = "unknown option " + std::string(a);
            return false;
        } else {
            out.plain.emplace_back(a);
        }
    }
    return true;
}

// An option that is absent and one given an empty value both come back as "", so a caller that
// must tell them apart has to look through args.options itself, as chronicle() does for --html.
std::string optionValue(const Arguments& args, std::string_view name) {
    std::string value;
    for (const auto& [n, v] : args.options) {
        // No early exit, so the last one given wins: "--rows 5 --rows 8" gives "8".
        if (n == name) value = v;
    }
    return value;
}

bool hasFlag(const Arguments& args, std::string_view name) {
    return std::find(args.flags.begin(), args.flags.end(), name) != args.flags.end();
}

// Far beyond the text of any state.
constexpr size_t kMaxTextBytes = size_t{256} << 20;

// Both ways of reading share one limit, 268,435,456 bytes.
bool readText(const std::string& path, std::string& text, std::string& error) {
    std::vector<uint8_t> bytes;
    const bool read = path == "-" ? readToEnd(STDIN_FILENO, kMaxTextBytes, bytes, error)
                                  : readWholeFile(path, kMaxTextBytes, Links::follow, bytes, error);
    // Done whether or not the read succeeded, so a caller must look at the result before it uses
    // the text.
    text.assign(bytes.begin(), bytes.end());
    return read;
}

// Text is parsed to a state, encoded to bytes in memory, checked, and then written.
int build(const Arguments& args) {
    const std::string out = optionValue(args, "-o");
    if (args.plain.size() != 1 || out.empty()) return usage("build takes a TEXT file and -o STATE");
    const std::string& source = args.plain[0];
    std::string text;
    std::string error;
    if (!readText(source, text, error)) return refuse(source, error);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!parseStateText(text, *game, layout, error)) return refuse(source, error);
    const std::vector<uint8_t> bytes = encodeState(*game, layout);
    if (!hasFlag(args, "--unchecked")) {
        // The very bytes to be written are decoded again into a second state, so the check judges
        // what the file will hold and not what the parser left in memory.
        auto check = std::make_unique<GameState>();
        StateFileLayout checkLayout;
        // yearFieldsProblem() is asked only after decoding has succeeded, as it needs a filled
        // layout. Its answer replaces error, and an empty one means no problem.
        if (!decodeState(bytes, *check, checkLayout, error) ||
            !(error = yearFieldsProblem(checkLayout)).empty()) {
            // Names the text and not the output, because the text is what has to be mended.
            return refuse(source, "the game would refuse this state: " + error);
        }
    }
    if (!writeFileAtomically(out, bytes, error)) return refuse(out, error);
    return kOk;
}

// Unlike check, this does not ask yearFieldsProblem(), so a state that readStateFile() accepts can
// be dumped and looked at even when its year fields are at fault.
int dump(const Arguments& args) {
    if (args.plain.size() != 1) return usage("dump takes one STATE file");
    const std::string& path = args.plain[0];
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (!readStateFile(path, *game, layout, error)) return refuse(path, error);
    const std::string text = printStateText(*game, layout);
    const std::string out = optionValue(args, "-o");
    if (out.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? kOk : refuse("standard output", "cannot be written");
    }
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    if (!writeFileAtomically(out, std::span(data, text.size()), error)) return refuse(out, error);
    return kOk;
}

// Puts a file to the same year field test that build puts its own bytes to, after reading it
// whole.
int check(const Arguments& args) {
    if (args.plain.size() != 1) return usage("check takes one STATE file");
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (!readStateFile(args.plain[0], *game, layout, error) ||
        !(error = yearFieldsProblem(layout)).empty()) {
        return refuse(args.plain[0], error);
    }
    std::printf("%s: a sound state of %d houses on %d x %d\n", args.plain[0].c_str(),
                game->houseCount, game->mapRows, game->mapCols);
    return kOk;
}

// Leaves out untouched unless a number in range was given, so the caller sets the default in out
// beforehand. True therefore means "nothing wrong", not "the option was there"; a required option
// needs its own test, as --house has in hand().
bool number(const Arguments& args, std::string_view name, long long low, long long high,
            long long& out, std::string& problem) {
    const std::string value = optionValue(args, name);
    if (value.empty()) return true;  // the default stands
    long long v = 0;
    // from_chars stops at the first character that is no digit and reports overflow in ec.
    // Comparing end with the end of the value refuses "12x", which would otherwise pass as 12.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc{} || end != value.data() + value.size() || v < low || v > high) {
        // For example: --years takes a number 0..32767, not "-1".
        problem = std::string(name) + " takes a number " + std::to_string(low) + ".." +
                  std::to_string(high) + ", not \"" + value + "\"";
        return false;
    }
    out = v;
    return true;
}

int newWorld(const Arguments& args) {
    const std::string out = optionValue(args, "-o");
    if (!args.plain.empty() || out.empty()) return usage("new takes its options and -o STATE");
    NewWorldOptions o;
    // Two runs within the same second still differ, as their process ids do. Unsigned arithmetic
    // wraps at 32 bits, so the default lies in the range that --seed accepts.
    long long seed =
        static_cast<long long>((static_cast<uint32_t>(std::time(nullptr)) * 2654435761U) ^
                               static_cast<uint32_t>(::getpid()));
    long long houses = o.houses, rows = o.rows, cols = o.cols, difficulty = o.difficulty;
    // -1 stands for --players not given and becomes the number of houses below. A turnHours of 0
    // likewise means not given, since the option itself starts at 1.
    long long players = -1, years = kUsualYearLimit, level = kUsualLevel, turnHours = 0;
    std::string problem;
    // Wide limits here, so that a number out of range gets the world's own message.
    if (!number(args, "--seed", 0, 4294967295LL, seed, problem) ||
        !number(args, "--houses", -99999, 99999, houses, problem) ||
        !number(args, "--rows", -99999, 99999, rows, problem) ||
        !number(args, "--cols", -99999, 99999, cols, problem) ||
        !number(args, "--difficulty", -99999, 99999, difficulty, problem) ||
        !number(args, "--players", -99999, 99999, players, problem) ||
        !number(args, "--years", 0, 32767, years, problem) ||
        !number(args, "--level", kWeakestLevel, kStrongestLevel, level, problem) ||
        !number(args, "--turn-hours", 1, kLongestTurnHours, turnHours, problem)) {
        return usage(problem);
    }
    const std::string late = optionValue(args, "--late");
    // Empty means not given, which is allowed and later becomes the computer.
    if (!late.empty() && late != "computer" && late != "skip") {
        return usage("--late takes computer or skip, not \"" + late + "\"");
    }
    const bool byHouse =
        std::find(args.flags.begin(), args.flags.end(), "--by-house") != args.flags.end();
    if ((turnHours > 0 || !late.empty()) && !byHouse) {
        // Both settings are kept in the turn record, which is written only for a game by house;
        // without this refusal they would be dropped without a word.
        return usage("--turn-hours and --late are for a game played --by-house");
    }
    // number() has already bounded each value, so these casts from long long lose nothing.
    o.seed = static_cast<uint32_t>(seed);
    o.houses = static_cast<int>(houses);
    o.rows = static_cast<int>(rows);
    o.cols = static_cast<int>(cols);
    o.difficulty = static_cast<int>(difficulty);
    o.players = players < 0 ? o.houses : static_cast<int>(players);
    // Has to come before makeNewWorld(): the wide limits above let through sizes such as 99999
    // rows, and this is where they are refused.
    if (!validNewWorldOptions(o, problem)) return usage(problem);
    auto game = std::make_unique<GameState>();
    makeNewWorld(o, *game);
    // The game starts with the first year's orders.
    StateFileLayout layout;
    // The cast holds because --years stops at 32767, the largest int16_t.
    YearRecord record{true, PhaseDue::orders, 1, static_cast<int16_t>(years), {}};
    for (int h = 1; h <= o.houses; ++h) {
        // Houses count from 1. Control 0 marks a house led by the computer, the same value that
        // hand() sets; a player's house gets no level here.
        if (game->houseControl[h] == 0) record.houseLevel[h] = static_cast<int16_t>(level);
    }
    // The record reaches the file through the layout, so this must come before writeStateFile().
    writeYearRecord(layout, record);
    if (byHouse) {
        // The first player house's turn runs from now.
        TurnRecord turns{.byHouse = true, .turnHours = static_cast<int16_t>(turnHours)};
        turns.lateTurn = late == "skip" ? LateTurn::skipped : LateTurn::computer;
        turns.turnSince = static_cast<int64_t>(std::time(nullptr));
        // The search begins from 0, the place before house 1, so that house 1 itself can be found.
        turns.houseDue = static_cast<int16_t>(nextOrdersHouse(*game, 0));
        writeTurnRecord(layout, turns);
    }
    std::string error;
    if (!writeStateFile(out, *game, layout, error)) return refuse(out, error);
    // The smaller of the two keeps the count from going below zero. With 6 houses and 2 players it
    // is 4.
    const int computers = o.houses - std::min(o.players, o.houses);
    const std::string led = computers > 0
                                ? " (" + std::to_string(computers) + " led by the computer, " +
                                      std::string(levelName(static_cast<int>(level))) + ")"
                                : "";
    // The seed is printed even when it came from the clock, so that the same world can be made
    // again with the same options.
    std::printf("%s: a new world of %d x %d for %d houses%s, seed %u\n", out.c_str(), o.rows,
                o.cols, o.houses, led.c_str(), o.seed);
    return kOk;
}

// Hands a player's house to the computer: the house's control becomes the
// computer's and its level the one asked for. The game's lock is taken, so
// that no orders phase or year running on the state loses the change.
int hand(const Arguments& args) {
    if (args.plain.size() != 1) return usage("hand takes one STATE file and --house N");
    const std::string& path = args.plain[0];
    long long house = 0, level = kUsualLevel;
    std::string problem;
    // number() would accept a missing --house and leave the house at 0, so its presence is tested
    // first.
    if (optionValue(args, "--house").empty()) return usage("hand needs --house N");
    if (!number(args, "--house", 1, kMaxHouses, house, problem) ||
        !number(args, "--level", kWeakestLevel, kStrongestLevel, level, problem)) {
        return usage(problem);
    }
    std::string error;
    // Taken before the state is read and kept in this variable until the function returns, so that
    // the reading, the change and the writing all fall under one lock.
    std::optional<StateLock> lock = StateLock::take(path, error);
    if (!lock) return refuse(path, error);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    if (!readStateFile(path, *game, layout, error) ||
        !(error = yearFieldsProblem(layout)).empty()) {
        return refuse(path, error);
    }
    const int h = static_cast<int>(house);
    // number() bounds the house only by kMaxHouses; this game may have fewer, and the check must
    // come before the house's entries are read.
    if (h > game->houseCount) {
        return refuse(path, "the game has " + std::to_string(game->houseCount) +
                                " houses, no house " + std::to_string(h));
    }
    // A standing of zero or less means that the house has left play.
    if (game->standing[h] <= 0) {
        return refuse(path, "house " + std::to_string(h) + " is out of the game");
    }
    YearRecord record = readYearRecord(layout);
    if (record.phaseDue == PhaseDue::ended) return refuse(path, "the game has ended");
    // Who leads the house is in the GameState and how well it plays is in the year record. Both
    // change before the single write, so the file does not hold one without the other. A house
    // that the computer leads already simply gets the new level.
    game->houseControl[h] = 0;
    record.houseLevel[h] = static_cast<int16_t>(level);
    writeYearRecord(layout, record);
    if (!writeStateFile(path, *game, layout, error)) return refuse(path, error);
    std::printf("%s: house %d, %s, is led by the computer (%s) from its next turn\n", path.c_str(),
                h, std::string(game->houseName[h].view()).c_str(),
                std::string(levelName(static_cast<int>(level))).c_str());
    return kOk;
}

// A house's chronicle as text, from the record of the years beside the
// state; every house's only once the game has ended, so that no player of a
// game still going reads what another's vassals saw.
int chronicle(const Arguments& args) {
    if (args.plain.size() != 1)
        return usage("chronicle takes one STATE file and --house N or --all");
    const std::string& path = args.plain[0];
    const bool all = std::find(args.flags.begin(), args.flags.end(), "--all") != args.flags.end();
    long long house = 0;
    std::string problem;
    // Exactly one of the two must be given. With both, all is true and so is the right side; with
    // neither, both sides are false; either way they are equal and the command is refused.
    if (all == !optionValue(args, "--house").empty())
        return usage("chronicle needs --house N or --all");
    if (!all && !number(args, "--house", 1, kMaxHouses, house, problem)) return usage(problem);
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (!readStateFile(path, *game, layout, error)) return refuse(path, error);
    // With --all the house is still 0 and passes.
    if (house > game->houseCount) {
        return refuse(path, "the game has " + std::to_string(game->houseCount) +
                                " houses, no house " + std::to_string(house));
    }
    // Looks for the option's name, because optionValue() gives "" both for no --html and for an
    // empty one. The second would otherwise print the text form instead of reporting the missing
    // file name.
    const bool htmlGiven = std::any_of(args.options.begin(), args.options.end(),
                                       [](const auto& o) { return o.first == "--html"; });
    if (htmlGiven && optionValue(args, "--html").empty()) return usage("--html needs a FILE");
    const bool ended = readYearRecord(layout).phaseDue == PhaseDue::ended;
    if (all && !ended) {
        return refuse(path,
                      "every house's chronicle is told once the game has ended; "
                      "until then --house N tells house N's");
    }
    // The year book lies beside the state itself, so links are followed first; a link to the state
    // from another directory then still leads to the right book.
    const std::string gameState = resolveLinks(path, error);
    if (gameState.empty()) return refuse(path, error);
    YearBook book;
    if (!readYearBook(gameState, book, error)) return refuse(yearBookPathFor(gameState), error);
    if (const std::string html = optionValue(args, "--html"); !html.empty()) {
        // A page of its own, replaced whole, never written through a link at its name.
        // Every house's land is charted once the game has ended, the house's own until then.
        const int h = all ? 0 : static_cast<int>(house);
        // House 0 asks for every house, in the page and in the chart's sight alike. For --house 2
        // the page is house 2's in both cases, but the sight is 2 while the game goes on and 0
        // once it has ended.
        const std::string page = chronicleHtml(*game, book, h, ChartSight{ended ? 0 : h});
        const auto* data = reinterpret_cast<const uint8_t*>(page.data());
        if (!writeFileAtomically(html, std::span(data, page.size()), error, Backup::none,
                                 Links::refuse)) {
            return refuse(html, error);
        }
        return kOk;
    }
    std::string out;
    // With --all this runs from 1 to the last house; with --house 3 it starts and ends at 3 and so
    // runs once.
    for (int h = all ? 1 : static_cast<int>(house); h <= (all ? game->houseCount : house); ++h) {
        const std::vector<const ChronicleLine*> lines = chronicleOf(book, h);
        if (all) {
            // A blank line goes between two chronicles, not before the first.
            out += out.empty() ? "" : "\n";
            out += "The chronicle of " + std::string(game->houseName[h].view()) + "\n";
        }
        if (lines.empty()) out += "Nothing is told yet: the first year played tells it.\n";
        for (const ChronicleLine* line : lines) {
            // A line that reads just "Year 3" in year 3 is that year's heading and stays at the
            // margin; the other lines are indented by two spaces under it.
            const bool heading = line->text == "Year " + std::to_string(line->gameYear);
            out += heading ? "" : "  ";
            out += line->text;
            out += '\n';
        }
    }
    // The names are code page 437; the terminal reads UTF-8.
    std::string text;
    char bytes[4];
    for (const char c : out) {
        // char may be signed, so a byte from 128 up could be a negative index into the table
        // without this cast.
        const auto b = static_cast<unsigned char>(c);
        // Bytes below 128 are copied as they are and not looked up, which keeps the line breaks
        // added above.
        if (b < 128) {
            text += c;
            continue;
        }
        // encodeUtf8() returns how many bytes it wrote, and only that many are appended, so bytes
        // needs no closing zero.
        const int n = encodeUtf8(cp437ToUnicode[b], bytes);
        text.append(bytes, static_cast<size_t>(n));
    }
    std::fputs(text.c_str(), stdout);
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // A file grown past the shell's limit (ulimit -f) is a write that fails,
    // said as such with no temporary file left, not a signal that kills the tool.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return usage("a command is needed");
    const std::string_view command = argv[1];
    // --help answers after any command too ("seneschal-state new --help").
    for (int i = 1; i < argc; ++i) {
        // This scan runs before any option is sorted, so --help wins even where it would have been
        // another option's value, as in "new -o --help".
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(kUsageText, stdout);
            return kOk;
        }
    }
    // Known only in the command's place; after another command it is an unknown option.
    if (command == "--version") {
        std::printf("seneschal-state %s\n", SENESCHAL_VERSION);
        return kOk;
    }
    Arguments args;
    std::string problem;
    bool ok = false;
    if (command == "build") {
        // Each list must hold every name that the command's function asks for: one missing here is
        // refused as unknown, and one misspelt in the function reads as not given.
        ok = splitArguments(argc, argv, {"-o"}, {"--unchecked"}, args, problem);
        if (ok) return build(args);
    } else if (command == "dump") {
        ok = splitArguments(argc, argv, {"-o"}, {}, args, problem);
        if (ok) return dump(args);
    } else if (command == "check") {
        ok = splitArguments(argc, argv, {}, {}, args, problem);
        if (ok) return check(args);
    } else if (command == "new") {
        ok = splitArguments(argc, argv,
                            {"-o", "--seed", "--houses", "--players", "--rows", "--cols",
                             "--difficulty", "--years", "--level", "--turn-hours", "--late"},
                            {"--by-house"}, args, problem);
        if (ok) return newWorld(args);
    } else if (command == "hand") {
        ok = splitArguments(argc, argv, {"--house", "--level"}, {}, args, problem);
        if (ok) return hand(args);
    } else if (command == "chronicle") {
        ok = splitArguments(argc, argv, {"--house", "--html"}, {"--all"}, args, problem);
        if (ok) return chronicle(args);
    } else {
        problem = "unknown command " + std::string(command);
    }
    // Reached when the sorting failed or the command is unknown; in both cases problem has been
    // set. A command that ran has already returned its own code.
    return usage(problem);
}
