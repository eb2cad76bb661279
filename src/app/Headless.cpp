#include "app/Headless.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/HeadlessSpeaker.h"
#include "frontend/headless/ScreenLog.h"
#include "phase/Driver.h"
#include "state/StateFile.h"

namespace seneschal {

namespace {

bool readKeys(const std::string& path, std::vector<uint8_t>& keys) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    keys.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f != nullptr) std::fclose(f);
    }
};

}  // namespace

int runHeadless(const Options& options) {
    std::vector<uint8_t> keys;
    if (!readKeys(options.keysPath, keys)) {
        std::fprintf(stderr, "seneschal: cannot read the key script %s\n", options.keysPath.c_str());
        return kExitBadFile;
    }
    auto game = std::make_unique<GameState>();
    StateFileLayout layout;
    std::string error;
    if (!readStateFile(options.statePath, *game, layout, error)) {
        std::fprintf(stderr, "seneschal: %s: %s\n", options.statePath.c_str(), error.c_str());
        return kExitBadFile;
    }
    std::unique_ptr<std::FILE, FileCloser> logFile;
    if (!options.screensPath.empty()) {
        logFile.reset(std::fopen(options.screensPath.c_str(), "w"));
        if (!logFile) {
            std::fprintf(stderr, "seneschal: cannot write the screen log %s\n",
                         options.screensPath.c_str());
            return kExitUsage;
        }
    }

    auto display = std::make_unique<TextDisplay>();
    auto turn = std::make_unique<TurnState>();
    ScreenLog log(logFile.get());
    HeadlessKeyboard keyboard(keys, *display, log);
    HeadlessSpeaker speaker(log);
    SystemClock systemClock;
    FixedClock fixedClock(options.seed.value_or(0));
    Clock& clock = options.seed ? static_cast<Clock&>(fixedClock) : systemClock;
    Random random;
    GameFiles files;
    Platform io{*display, keyboard, speaker, clock, random, files};
    Phase phase{*game, *turn, io};

    PhaseResult result{};
    try {
        result = runOrdersPhase(phase);
    } catch (const KeysExhausted&) {
        log.end("keys exhausted");
        return kExitKeysExhausted;
    }
    if (result.end == PhaseEnd::left) {
        log.end("left");
        return kExitOk;
    }
    if (!writeStateFile(options.outPath, *game, layout, error)) {
        std::fprintf(stderr, "seneschal: %s: %s\n", options.outPath.c_str(), error.c_str());
        return kExitBadFile;
    }
    log.end(std::string("handover ") + std::string(result.nextProgram));
    return kExitOk;
}

}  // namespace seneschal
