// A small game on the headless platform: build a state in a few lines, give a
// string of keys, run a routine or the whole phase, then read the screen cells
// and the state.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/ScreenLog.h"
#include "phase/Driver.h"
#include "platform/Machine.h"
#include "state/Phase.h"

namespace seneschal::test {

// A sound as the speaker was asked to make it.
struct Sound {
    bool isTune = false;
    int hz = 0;
    double ticks = 0;
    std::string tune;
};

class RecordingSpeaker final : public Speaker {
  public:
    void tone(int hz, double ticks) override { sounds.push_back({false, hz, ticks, {}}); }
    void tune(std::string_view text) override { sounds.push_back({true, 0, 0, std::string(text)}); }
    std::vector<Sound> sounds;
};

// An empty world: rows x cols of clear nobody's land, the given number of
// houses named "Alpha", "Bravo", ... each playing with standing = its number,
// recruit prices of a usual game, 500 ducats each, difficulty 2.
GameState makeGame(int rows = 40, int cols = 60, int houses = 2);

// Places a vassal of house on (row, col): the occupant code, a record from
// nextUnusedSlot, linked into the house's list in position order. The cell
// becomes the house's land. Returns the record index.
int addVassal(GameState& game, int house, int kind, int row, int col);

// Gives the cell to house (occupant house part) and sets its terrain.
void setLand(GameState& game, int row, int col, int house, int terrain);

// A message row as writeMessage leaves it: the text, then blanks to column 38.
std::string messageRow(std::string_view text);

// The machine's keyboard reads the script below, and its speaker records.
struct Harness : Machine {
    explicit Harness(GameState initial = makeGame(), std::string_view gameDir = {});

    // Replaces the key script; the keyboard then reads from its start.
    void keys(std::string_view script);
    // Runs the whole phase with the given keys; true when the keys ran out.
    bool runPhase(std::string_view script, PhaseResult* result = nullptr);
    // Calls fn(phase) with the given keys; true when the keys ran out.
    template <typename Fn>
    bool run(std::string_view keyScript, Fn&& fn) {
        keys(keyScript);
        try {
            fn(phase);
        } catch (const KeysExhausted&) {
            return true;
        }
        return false;
    }

    // Sets up a turn for house h as the driver does before the command loop:
    // visibility, the first vassal selected, colours black on the house colour.
    void beginTurn(int h);
    // Puts the cursor on map cell (row, col) at screen row 6, column 6, as the
    // vassal selection does (the view is not drawn).
    void pointAt(int row, int col);

    // Screen text of page p, row (1-based), columns first..last, as code page 437 bytes.
    [[nodiscard]] std::string text(int row, int first = 1, int last = 40, int p = 0) const;
    [[nodiscard]] uint8_t ch(int row, int col, int p = 0) const {
        return display.charAt(p, row, col);
    }
    [[nodiscard]] uint8_t attr(int row, int col, int p = 0) const {
        return display.attrAt(p, row, col);
    }
    // Tones only (no tunes), as (hz, ticks) pairs.
    [[nodiscard]] std::vector<std::pair<int, double>> tones() const;

    GameState game;
    TurnState turn;
    std::vector<uint8_t> script;
    ScreenLog log{nullptr};
    HeadlessKeyboard keyboard{script, display, log};
    RecordingSpeaker speaker;
    Platform io = with(keyboard, speaker);
    Phase phase{game, turn, io};
};

}  // namespace seneschal::test
