#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace seneschal {

const char* const kUsage =
    "usage: seneschal [STATE]                 play the orders phase on STATE (default game.state)\n"
    "       seneschal --demo                  play a demo game in a fresh game directory\n"
    "       seneschal --headless --keys FILE [--screens LOG] [--out FILE] [--seed S]\n"
    "                            [--journal] [--resume | --fresh] [STATE]\n"
    "       seneschal --help | --version\n"
    "options: --quiet     no sound\n"
    "         --resume    replay the journal of an unfinished phase without asking\n"
    "         --fresh     start afresh, keeping an unfinished journal as .journal.old\n"
    "         --keys -    headless keys from standard input, read as they come\n";

std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error) {
    Options o;
    bool statePathGiven = false;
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
        } else if (a == "--headless") {
            o.mode = Mode::headless;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--journal") {
            o.journal = true;
        } else if (a == "--resume") {
            o.resume = Options::Resume::yes;
        } else if (a == "--fresh") {
            o.resume = Options::Resume::no;
        } else if (a == "--keys") {
            if (!value(i, o.keysPath)) return std::nullopt;
        } else if (a == "--screens") {
            if (!value(i, o.screensPath)) return std::nullopt;
        } else if (a == "--out") {
            if (!value(i, o.outPath)) return std::nullopt;
        } else if (a == "--seed") {
            std::string s;
            if (!value(i, s)) return std::nullopt;
            int seed = -1;
            const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), seed);
            if (ec != std::errc{} || end != s.data() + s.size() || seed < 0 || seed > 59) {
                error = "--seed takes the seconds of a minute, 0..59";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + std::string(a);
            return std::nullopt;
        } else if (!statePathGiven) {
            o.statePath = std::string(a);
            statePathGiven = true;
        } else {
            error = "only one state file may be given";
            return std::nullopt;
        }
    }
    if (o.mode == Mode::headless && o.keysPath.empty()) {
        error = "--headless needs --keys FILE";
        return std::nullopt;
    }
    if (o.mode != Mode::headless &&
        (!o.keysPath.empty() || !o.screensPath.empty() || !o.outPath.empty())) {
        error = "--keys, --screens and --out belong to --headless";
        return std::nullopt;
    }
    if (o.outPath.empty()) o.outPath = o.statePath;
    return o;
}

}  // namespace seneschal
