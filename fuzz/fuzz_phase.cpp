// A whole phase on a new random world with any keys: after every command (each
// time the game waits for a key) the state must still be sound, and a treasury
// may have moved only by a price of the rules. The first five input bytes pick
// the world: seed, houses, rows, columns, difficulty; the rest are the keys.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

#include "phase/Driver.h"
#include "state/NewWorld.h"
#include "support/FuzzPhase.h"
#include "support/Invariants.h"

namespace {

using namespace seneschal;

// Checks the state whenever the game asks for a key, then hands the key on.
class CheckingKeyboard final : public Keyboard {
  public:
    CheckingKeyboard(Keyboard& inner, const GameState& game)
        : inner_(inner), game_(game), watch_(game) {}
    uint8_t readKey() override {
        fail(fuzz::checkInvariants(game_));
        fail(watch_.check(game_));
        return inner_.readKey();
    }
    std::optional<uint8_t> pollKey() override { return inner_.pollKey(); }

    static void checkNow(const GameState& game) { fail(fuzz::checkInvariants(game)); }

  private:
    static void fail(const std::string& failure) {
        if (failure.empty()) return;
        std::fprintf(stderr, "broken invariant: %s\n", failure.c_str());
        std::abort();
    }
    Keyboard& inner_;
    const GameState& game_;
    fuzz::TreasuryWatch watch_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    NewWorldOptions options;
    options.seed = data[0];
    options.houses = 1 + data[1] % 6;
    options.rows = 1 + data[2] % kMaxMapRows;
    options.cols = 1 + data[3] % kMaxMapCols;
    options.difficulty = 1 + data[4] % 4;
    static GameState world;
    world = GameState{};
    makeNewWorld(options, world);
    if (const std::string failure = fuzz::checkInvariants(world); !failure.empty()) {
        std::fprintf(stderr, "new world unsound: %s\n", failure.c_str());
        std::abort();
    }
    fuzz::FuzzPhase p(world, std::span(data + 5, size - 5));
    CheckingKeyboard keyboard(p.machine.keyboard, *p.game);
    Platform io = p.machine.with(keyboard, p.machine.speaker);
    Phase phase{*p.game, *p.turn, io};
    try {
        (void)runOrdersPhase(phase);
        CheckingKeyboard::checkNow(*p.game);
    } catch (const KeysExhausted&) {
    }
    return 0;
}
