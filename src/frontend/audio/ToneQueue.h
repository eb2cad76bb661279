// The sound as samples: a fixed ring of tones waiting to be played, rendered as a
// square wave into a buffer of 16-bit samples. Free of any audio device, so the
// device's callback and the tests render the same way.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace seneschal {

// The speaker sounds 37 Hz to 20 kHz; anything outside (the 32000 Hz of the silent
// waits, the few hertz of a fire's crackle) is silence of the same length. A tone
// the sample rate cannot carry (at or above half of it) is silent too.
inline constexpr double kLowestAudibleHz = 37;
inline constexpr double kHighestAudibleHz = 20000;
[[nodiscard]] bool isAudible(double hz, int sampleRate);

// No single sound lasts longer than this (a little over the 65535 ticks a tone may ask).
inline constexpr double kLongestSoundSeconds = 3700;

class ToneQueue {
  public:
    static constexpr int kCapacity = 64;
    static constexpr int16_t kAmplitude =
        6000;  // about a fifth of full scale: a square wave is loud

    explicit ToneQueue(int sampleRate = 48000);

    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] int size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }

    // Appends a sound of hz (silent when not audible) right after the ones queued,
    // cut to the longest sound. False, and nothing queued, when the ring is full.
    bool push(double hz, double seconds);
    // Fills out with the queued sounds, one after another, and silence once they
    // are all played; what is rendered leaves the queue.
    void render(std::span<int16_t> out);
    // Forgets every queued sound.
    void clear();

  private:
    struct QueuedTone {
        double cyclesPerSample = 0;  // 0: silence
        int64_t samples = 0;
    };

    int sampleRate_;
    std::array<QueuedTone, kCapacity> ring_{};
    int head_ = 0;
    int count_ = 0;
    double phase_ = 0;  // of the tone at the head, in cycles: the first half is high
    // Every length pushed so far, so that rounding to whole samples never adds up.
    double pushedSeconds_ = 0;
    int64_t pushedSamples_ = 0;
};

}  // namespace seneschal
