// The command line.
#pragma once

#include <csignal>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/terminal/FrameLayout.h"

namespace seneschal {

enum class Mode { play, demo, headless, whoseTurn, help, version };

struct Options {
    Mode mode = Mode::play;
    std::string statePath = "game.state";
    std::string keysPath;     // --keys
    std::string screensPath;  // --screens
    std::string outPath;      // --out (default: the state itself)
    std::optional<int> seed;  // --seed 0..59: the clock's seconds, for replays
    // --house N: only house N's turn, when it is due (turns by house).
    std::optional<int> house;
    // --wait (with --house): wait for the house's turn, play it when it
    // comes, and wait for the next, until the game ends.
    bool wait = false;
    bool quiet = false;   // --quiet: no sound
    bool window = false;  // --window: a window of its own, not the terminal
    // --served: in a web page, through the socket seneschal serve gave the
    // process (its turns resumed from the journal without asking).
    bool served = false;
    int level = 0;  // --level 1..4: how well the demo's computer houses play
    // --wide, --narrow: the page's cells two terminal columns wide, or one
    // (else as wide as the terminal allows).
    CellWidth cells = CellWidth::automatic;
    // Headless: keep an orders journal beside the state (live play always does).
    bool journal = false;
    // How to answer when the journal of an unfinished phase of the state is
    // found: ask the player (headless play, with no one to ask, starts afresh),
    // go on with it (--resume), or start afresh (--fresh).
    enum class Resume { ask, yes, no } resume = Resume::ask;
};

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadFile = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoNextProgram = 3;
inline constexpr int kExitKeysExhausted = 4;
inline constexpr int kExitNotThisTurn = 5;  // --house N when another house is due
// A closed window ends the game as a hang-up does, without the signal: the
// player closed it on purpose.
inline constexpr int kExitWindowClosed = 128 + SIGHUP;

// The whole of text as a decimal number within low..high, or nothing.
[[nodiscard]] std::optional<long long> wholeNumber(std::string_view text, long long low,
                                                   long long high);
// What a command line does with a word that is no option of its own: an
// unknown option is refused, the first other word is the state file, a
// second one is refused. False with error set on a refusal.
bool takeStateWord(std::string_view word, std::string& statePath, bool& given, std::string& error);

// Parses argv; on a bad command line returns nothing and sets error.
std::optional<Options> parseOptions(int argc, const char* const* argv, std::string& error);

extern const char* const kUsage;

}  // namespace seneschal
