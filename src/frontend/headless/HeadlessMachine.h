// The machine of a phase that nobody watches: keys from a script, a speaker
// that logs what it plays, and the screen log of every wait. The headless mode,
// the tests, benchmarks and fuzz targets run the game on it.
#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "frontend/headless/ScreenLog.h"
#include "platform/Machine.h"

namespace seneschal {

struct HeadlessMachine : Machine {
    // The keys must outlive the machine; the log may be null for none.
    explicit HeadlessMachine(std::span<const uint8_t> keys, std::FILE* logFile = nullptr,
                             int seconds = 0, std::string_view gameDirectory = {})
        : Machine(seconds, gameDirectory), log(logFile), keyboard(keys, display, log) {}

    ScreenLog log;
    HeadlessKeyboard keyboard;
    HeadlessSpeaker speaker{log};
    Platform io = with(keyboard, speaker);
};

}  // namespace seneschal
