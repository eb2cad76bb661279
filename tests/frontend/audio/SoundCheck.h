// Measures rendered sound in the tests: the pitch of a square wave, the stretches
// that sound, and a test sink that keeps what the speaker plays.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "frontend/audio/SpeakerClock.h"
#include "frontend/audio/ToneQueue.h"
#include "frontend/audio/ToneSink.h"
#include "platform/Speaker.h"

namespace seneschal::test {

inline double ticks(double n) {
    return n / kTicksPerSecond;
}

// Rising edges counted from the first to the last: exact to a sample over the span.
// The first sample counts as an edge when it is high. 0 when under two edges.
inline double pitchHz(std::span<const int16_t> s, int sampleRate) {
    long first = -1;
    long last = -1;
    long edges = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] > 0 && (i == 0 || s[i - 1] <= 0)) {
            if (first < 0) first = static_cast<long>(i);
            last = static_cast<long>(i);
            ++edges;
        }
    }
    if (edges < 2) return 0;
    return sampleRate * static_cast<double>(edges - 1) / static_cast<double>(last - first);
}

struct SoundRun {
    long start;
    long end;  // one past the last sounding sample
};

// The stretches of sound between silences.
inline std::vector<SoundRun> soundRuns(std::span<const int16_t> s) {
    std::vector<SoundRun> runs;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == 0) continue;
        if (runs.empty() || runs.back().end != static_cast<long>(i)) {
            runs.push_back({static_cast<long>(i), static_cast<long>(i)});
        }
        runs.back().end = static_cast<long>(i) + 1;
    }
    return runs;
}

inline bool allSilent(std::span<const int16_t> s) {
    for (int16_t v : s) {
        if (v != 0) return false;
    }
    return true;
}

inline long samplesOf(double seconds, int sampleRate) {
    return static_cast<long>(seconds * sampleRate + 0.5);
}

// Keeps what the speaker plays, and renders it as the device would.
class QueueSink final : public ToneSink {
  public:
    static constexpr int kRate = 48000;
    void play(double hz, double seconds) override {
        played.emplace_back(hz, seconds);
        pushedSeconds += seconds;
        overflowed = overflowed || !queue.push(hz, seconds);
    }
    std::vector<int16_t> render(double seconds) {
        std::vector<int16_t> out(static_cast<size_t>(samplesOf(seconds, kRate)));
        queue.render(out);
        return out;
    }

    ToneQueue queue{kRate};
    std::vector<std::pair<double, double>> played;
    double pushedSeconds = 0;
    bool overflowed = false;
};

// Moves only when the speaker sleeps or the test says the program worked.
class FakeClock final : public SpeakerClock {
  public:
    double now() override { return t; }
    void sleepUntil(double seconds) override {
        if (seconds > t) {
            t = seconds;
            ++sleeps;
        }
    }
    double t = 0;
    int sleeps = 0;
};

}  // namespace seneschal::test
