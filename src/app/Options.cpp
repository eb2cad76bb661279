/*
 * Turns the words of the command line into one Options value, or refuses them with the reason in
 * error. parseOptions walks argv once and stores each option as it meets it, with wholeNumber
 * reading the numbers and takeStateWord taking whatever is no known option. Which options may
 * stand together is checked mainly after the last word, so those rules hold in whatever order the
 * words came. The first rule broken ends the parse, so a caller gets a single message and no
 * half-filled Options.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>

#include "state/GameState.h"

namespace seneschal {

// The extern declaration in Options.h gives this constant its linkage: a const at namespace scope
// would otherwise be visible in this file alone. The exit statuses at the end of the text repeat
// the kExit constants of that header, and the option list repeats the chain in parseOptions, so a
// change to either has to be made here too.
const char* const kUsage =
    "Usage: seneschal [OPTION]... [STATE]\n"
    "  or:  seneschal --demo [OPTION]...\n"
    "  or:  seneschal --headless --keys FILE [OPTION]... [STATE]\n"
    "Play the orders phase of a hot-seat game of feudal houses on the state file\n"
    "STATE (game.state unless named), in this terminal or, with --window, in a\n"
    "window of its own. The game directory is the one that holds STATE: the\n"
    "dispatches (msg.dat), the help page (helpc.bld) and the F12 pictures are there.\n"
    "\n"
    "Options:\n"
    "  --demo          play a demo game in a fresh game directory\n"
    "  --level 1..4    how well the demo's computer houses play: 1 timid, 2 steady,\n"
    "                  3 cunning (the default), 4 ruthless\n"
    "  --window        play in a window of its own (SDL2) instead of the terminal:\n"
    "                  F11 or Alt-Enter for full screen, F12 saves a PNG picture\n"
    "  --quiet         no sound\n"
    "  --served        play in a web page, through the socket that seneschal serve\n"
    "                  gives the game it starts (see seneschal serve --help)\n"
    "  --wide          draw each cell of the page two columns wide, the shape of a\n"
    "                  40-column screen (the default where the terminal has 80\n"
    "                  columns, 84 with the frame)\n"
    "  --narrow        draw each cell one column wide (the default in narrower\n"
    "                  terminals)\n"
    "  --house N       play house N's turn alone, when it is due (turns by house):\n"
    "                  the state then waits for the next house, and the last\n"
    "                  house's orders start the year\n"
    "  --wait          with --house N: when it is not house N's turn, say whose it\n"
    "                  is and wait; play house N's turns as they come, in this\n"
    "                  terminal or window, until the game ends (Ctrl-C stops)\n"
    "  --whose-turn    say whose turn it is; a turn past its deadline is played by\n"
    "                  the computer or skipped first, and in a game played by\n"
    "                  house a year whose orders are all given is played\n"
    "  --resume        replay the journal of an unfinished phase without asking\n"
    "  --fresh         start afresh without asking, keeping the journal of an\n"
    "                  unfinished phase as .journal.old\n"
    "  --help          show this text and stop\n"
    "  --version       show the version and stop\n"
    "\n"
    "Headless options, for scripts and tests:\n"
    "  --headless      play on an in-memory display, with the keys of --keys\n"
    "  --keys FILE     the keys, one byte each (27 is ESC); - reads them from\n"
    "                  standard input as they come\n"
    "  --screens LOG   append every screen the game waits on to LOG\n"
    "  --out FILE      where the handed-over state is written (default: STATE)\n"
    "  --seed S        the random seed, 0..59 (default: the clock's seconds)\n"
    "  --journal       keep an orders journal, as live play does; with no one to\n"
    "                  ask, an unfinished one is kept aside unless --resume is given\n"
    "\n"
    "Exit status: 0 handed over or left, 1 bad input file, 2 bad command line,\n"
    "3 next program not started, 4 keys exhausted, 5 not this house's turn.\n";

// Reads with std::from_chars, which skips no blanks and takes no plus sign, and which does not
// depend on the locale. With the range 1..4, "4" and "04" both give 4, while "5", "4 " and an
// empty text give nothing.
std::optional<long long> wholeNumber(std::string_view text, long long low, long long high) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Each test catches something else: ec an empty text, a word without digits or a number too
    // large for long long; the end pointer a number with something after it, as in "3x", where
    // reading stops at the x with 3 already in value.
    if (ec != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

// The caller owns given and starts it as false. It is needed because statePath holds its default
// name from the start, so the path itself cannot tell whether a word has set it.
bool takeStateWord(std::string_view word, std::string& statePath, bool& given, std::string& error) {
    // A lone "-" is only one character long, so it is not refused as an option but taken as the
    // name of the state file.
    if (word.size() > 1 && word[0] == '-') {
        error = "unknown option " + std::string(word);
        return false;
    }
    if (given) {
        error = "only one state file may be given";
        return false;
    }
    statePath = std::string(word);
    given = true;
    return true;
}

// When several words choose a mode the last one counts: --demo --headless is headless. --help and
// --version do not end the parse either, so a bad word after them is still refused.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool statePathGiven = false;
    // These two remember that each word was seen. o.resume keeps only the later of them, so the
    // clash could not be found from it afterwards.
    bool resumeGiven = false;
    bool freshGiven = false;
    // Takes the word after option i and moves i onto it, so that the loop does not read it again
    // as an option. The value is taken as it stands, even with a dash in front: "--keys -" stores
    // "-", and "--keys --out" stores "--out" as the file name.
    auto value = [&](int& i, std::string& out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + " needs a value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            o.mode = Mode::help;
        } else if (a == "--version") {
            o.mode = Mode::version;
        } else if (a == "--demo") {
            o.mode = Mode::demo;
        } else if (a == "--whose-turn") {
            o.mode = Mode::whoseTurn;
        } else if (a == "--headless") {
            o.mode = Mode::headless;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--served") {
            o.served = true;
        } else if (a == "--wait") {
            o.wait = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--wide" || a == "--narrow") {
            const CellWidth cells = a == "--wide" ? CellWidth::wide : CellWidth::narrow;
            // Tested before the new width is stored, while the earlier one is still known. The
            // same word given twice passes; only the opposite one is refused.
            if (o.cells != CellWidth::automatic && o.cells != cells) {
                error = "--wide and --narrow ask for opposite things; give one of them";
                return std::nullopt;
            }
            o.cells = cells;
        } else if (a == "--journal") {
            o.journal = true;
        } else if (a == "--resume") {
            o.resume = Options::Resume::yes;
            resumeGiven = true;
        } else if (a == "--fresh") {
            o.resume = Options::Resume::no;
            freshGiven = true;
        } else if (a == "--keys") {
            if (!value(i, o.keysPath)) return std::nullopt;
        } else if (a == "--screens") {
            if (!value(i, o.screensPath)) return std::nullopt;
        } else if (a == "--out") {
            if (!value(i, o.outPath)) return std::nullopt;
        } else if (a == "--level") {
            std::string s;
            if (!value(i, s)) return std::nullopt;
            // The lower bound of 1 matters beyond the message: 0 in o.level means that no level
            // was given, and the check after the loop relies on it.
            const std::optional<long long> level = wholeNumber(s, 1, 4);
            if (!level) {
                error = "--level takes 1..4: timid, steady, cunning or ruthless";
                return std::nullopt;
            }
            o.level = static_cast<int>(*level);
        } else if (a == "--house") {
            std::string s;
            if (!value(i, s)) return std::nullopt;
            // The range comes from kMaxHouses but the message spells out 1..6, so the two have to
            // be changed together.
            const std::optional<long long> house = wholeNumber(s, 1, kMaxHouses);
            if (!house) {
                error = "--house takes a house number, 1..6";
                return std::nullopt;
            }
            o.house = static_cast<int>(*house);
        } else if (a == "--seed") {
            std::string s;
            if (!value(i, s)) return std::nullopt;
            const std::optional<long long> seed = wholeNumber(s, 0, 59);
            if (!seed) {
                error = "--seed takes the seconds of a minute, 0..59";
                return std::nullopt;
            }
            o.seed = static_cast<int>(*seed);
        } else if (!takeStateWord(a, o.statePath, statePathGiven, error)) {
            return std::nullopt;
        }
    }
    // An empty path counts as none given, so --keys with an empty word ends here too.
    if (o.mode == Mode::headless && o.keysPath.empty()) {
        error = "--headless needs --keys FILE";
        return std::nullopt;
    }
    // This has to come before outPath gets its default at the end, or every live game would seem
    // to have been given --out.
    if (o.mode != Mode::headless &&
        (!o.keysPath.empty() || !o.screensPath.empty() || !o.outPath.empty())) {
        error = "--keys, --screens and --out belong to --headless";
        return std::nullopt;
    }
    if (o.level != 0 && o.mode != Mode::demo) {
        error = "--level belongs to --demo (seneschal-state new --level for a new game)";
        return std::nullopt;
    }
    // Comes before the rules on o.resume below, so that giving both words is reported as the
    // contradiction it is, in any mode.
    if (resumeGiven && freshGiven) {
        error = "--resume and --fresh ask for opposite things; give one of them";
        return std::nullopt;
    }
    if (o.resume != Options::Resume::ask) {
        // A demo's game directory is new, and a headless run without --journal
        // reads none: there is no journal to go on with or to set aside.
        if (o.mode == Mode::demo) {
            error = "--resume and --fresh have no journal to act on in a new demo game";
            return std::nullopt;
        }
        if (o.mode == Mode::headless && !o.journal) {
            error = "--resume and --fresh go with --journal in headless play";
            return std::nullopt;
        }
    }
    // house and seed are optionals and are tested for being present, not for their value, so
    // --seed 0 is refused here as well. --served and --wait are missing from the list because
    // their own rules below demand Mode::play.
    if (o.mode == Mode::whoseTurn &&
        (o.house || o.window || o.seed || o.journal || o.resume != Options::Resume::ask)) {
        error = "--whose-turn takes the state alone";
        return std::nullopt;
    }
    if (o.mode == Mode::demo && o.house) {
        error = "--house is for a game of the players' own; the demo is played at one sitting";
        return std::nullopt;
    }
    if (o.mode == Mode::headless && o.window) {
        error = "--window is for live play, not --headless";
        return std::nullopt;
    }
    // All three conditions must hold together: no window, the plain play mode and a house. With
    // --served and no --house the message is this one, even if --wait was given too.
    if (o.served && (o.window || o.mode != Mode::play || !o.house)) {
        error = "--served plays one house's turn (--house N) of a game of seneschal serve";
        return std::nullopt;
    }
    if (o.wait && (!o.house || o.mode != Mode::play || o.served)) {
        error = "--wait goes with --house N, for a player's own terminal or window";
        return std::nullopt;
    }
    // The window's cells are always wide; the headless page has no terminal columns.
    if (o.cells != CellWidth::automatic && (o.window || o.served || o.mode == Mode::headless)) {
        error = "--wide and --narrow are for play in the terminal";
        return std::nullopt;
    }
    // Done last, when the state file is known wherever it stood among the words. "--headless
    // --keys k my.state" thus writes its result back to my.state.
    if (o.outPath.empty()) o.outPath = o.statePath;
    return o;
}

}  // namespace seneschal
