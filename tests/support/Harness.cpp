/*
 * Builds small game states and drives the orders phase on them from scripted keys. The free
 * functions prepare a GameState, which the Harness then takes over; its methods load keys, set up
 * the turn and read back the screen text and sounds.
 */
#include "support/Harness.h"

#include "orders/Selection.h"
#include "screen/MapView.h"
#include "screen/Text.h"
#include "state/NewWorld.h"
#include "state/RuleTables.h"

namespace seneschal::test {

// houses must be from 0 to 6, the number of names here, because first() may not reach past the
// span.
GameState makeGame(int rows, int cols, int houses) {
    static constexpr std::string_view names[] = {"Alpha", "Bravo", "Charlie",
                                                 "Delta", "Echo",  "Foxtrot"};
    return emptyWorld(rows, cols, std::span(names).first(static_cast<size_t>(houses)), 500, 2);
}

int addVassal(GameState& g, int house, int kind, int row, int col) {
    const int s = placeVassal(g, house, kind, row, col);
    // Adds the recruit's price, so the stored strength counts the new vassal.
    g.houseStrength[house] = static_cast<int16_t>(g.houseStrength[house] + g.recruitCost[kind]);
    return s;
}

void setLand(GameState& g, int row, int col, int house, int terrain) {
    g.terrainAt(row, col) = static_cast<int16_t>(terrain);
    // Only the house part changes; the kind of a vassal standing here is kept.
    g.occupantAt(row, col) =
        static_cast<int16_t>(occupantCode(house, kindOf(g.occupantAt(row, col))));
}

Harness::Harness(GameState initial, std::string_view gameDir)
    : Machine(7, gameDir), game(std::move(initial)) {}

void Harness::keys(std::string_view s) {
    // Copied into the member, so the caller's text need not outlive the call.
    script.assign(s.begin(), s.end());
    keyboard.setScript(script);
}

bool Harness::runPhase(std::string_view s, PhaseResult* result) {
    return run(s, [&](Phase& p) {
        // When the keys run out, KeysExhausted leaves here before the assignment, and *result
        // keeps its old value.
        const PhaseResult r = runOrdersPhase(p);
        if (result != nullptr) *result = r;
    });
}

void Harness::beginTurn(int h) {
    turn = TurnState{};
    // Set before the calls below, which reach the turn through phase.
    turn.currentHouse = static_cast<int16_t>(h);
    computeVisibility(phase);
    selectFirstVassal(phase);
    setColours(phase, kBlack, h);
}

void Harness::pointAt(int row, int col) {
    // The cursor sits at 6 on a screen counted from 1, so the view starts 5 cells earlier: row 20
    // gives origin 15.
    const MapCell origin = wrapCell(game, row - 5, col - 5);
    turn.viewRow = static_cast<int16_t>(origin.row);
    turn.viewCol = static_cast<int16_t>(origin.col);
    turn.cursorRow = 6;
    turn.cursorCol = 6;
    cursorToMap(phase);
}

std::string messageRow(std::string_view text) {
    std::string s(text);
    // Pads short text and also cuts text longer than kMessageEnd.
    s.resize(kMessageEnd, ' ');
    return s;
}

std::string Harness::text(int row, int first, int last, int p) const {
    std::string s;
    for (int c = first; c <= last; ++c) s.push_back(static_cast<char>(display.charAt(p, row, c)));
    return s;
}

std::vector<std::pair<int, double>> Harness::tones() const {
    std::vector<std::pair<int, double>> t;
    for (const Sound& s : speaker.sounds) {
        if (!s.isTune) t.emplace_back(s.hz, s.ticks);
    }
    return t;
}

}  // namespace seneschal::test
