// The whole headless machine of a phase that nobody watches: display, script
// keyboard, logging speaker, a fixed clock, the random generator and the game
// files. The headless mode's tests, benchmarks and fuzz targets run the game on it.
#pragma once

#include <cstdio>
#include <memory>
#include <span>
#include <string_view>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "frontend/headless/ScreenLog.h"
#include "platform/Platform.h"

namespace seneschal {

struct HeadlessMachine {
    // The keys must outlive the machine; the log may be null for none.
    explicit HeadlessMachine(std::span<const uint8_t> keys, std::FILE* logFile = nullptr,
                             int seconds = 0, std::string_view gameDirectory = {})
        : log(logFile), keyboard(keys, *display, log), clock(seconds), files(gameDirectory) {
        random.seed(static_cast<uint32_t>(seconds));
    }

    std::unique_ptr<TextDisplay> display = std::make_unique<TextDisplay>();
    ScreenLog log;
    HeadlessKeyboard keyboard;
    HeadlessSpeaker speaker{log};
    FixedClock clock;
    Random random;
    GameFiles files;
    Platform io{*display, keyboard, speaker, clock, random, files};
};

}  // namespace seneschal
