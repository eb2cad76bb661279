// The machine the phase runs on, put together in one place for every way of
// playing: the display, the clock fixed at the second that seeds the game, the
// random generator seeded from it, and the game files. The keyboard and the
// speaker are the parts that differ (a terminal, a window, a key script or a
// journal's replay; a sound device or a log): they are made once the display
// exists, since a keyboard shows it when it waits, and joined to it by with().
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Clock.h"
#include "platform/GameFiles.h"
#include "platform/Keyboard.h"
#include "platform/Platform.h"
#include "platform/Random.h"
#include "platform/Speaker.h"
#include "platform/TextDisplay.h"

namespace seneschal {

struct Machine {
    // The game files are read from gameDirectory, the current directory when empty.
    explicit Machine(int seconds, std::string_view gameDirectory = {})
        : clock(seconds), files(gameDirectory) {
        random.seed(static_cast<uint32_t>(seconds));
    }

    // The whole machine with this keyboard and speaker, which must outlive what is returned.
    [[nodiscard]] Platform with(Keyboard& keyboard, Speaker& speaker) {
        return Platform{display, keyboard, speaker, clock, random, files};
    }

    TextDisplay display;
    FixedClock clock;
    Random random;
    GameFiles files;
};

}  // namespace seneschal
