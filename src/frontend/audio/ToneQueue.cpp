/*
 * Turns tones given in hertz and seconds into whole-sample entries of a ring, and drains them as a
 * square wave. Nothing here locks: a caller that pushes and renders on different threads must keep
 * the two apart.
 */
#include "frontend/audio/ToneQueue.h"

#include <algorithm>
#include <cmath>

namespace seneschal {

bool isAudible(double hz, int sampleRate) {
    // At 22050 samples a second the limit is 11025 Hz, so 12000 Hz is silent there though it lies
    // within the audible range.
    return hz >= kLowestAudibleHz && hz <= kHighestAudibleHz && hz < sampleRate / 2.0;
}

ToneQueue::ToneQueue(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

bool ToneQueue::push(double hz, double seconds) {
    if (!(seconds > 0)) return true;  // nothing to hear, nothing to wait for
    if (count_ == kCapacity) return false;
    seconds = std::min(seconds, kLongestSoundSeconds);
    const double endSeconds = pushedSeconds_ + seconds;
    // The running end is rounded, not the single length: at 10 samples a second two sounds of 0.25
    // s end at samples 3 and 5, so they take 3 and 2 samples, not 3 each.
    const auto endSamples = static_cast<int64_t>(std::llround(endSeconds * sampleRate_));
    QueuedTone& t = ring_[static_cast<size_t>((head_ + count_) % kCapacity)];
    t.cyclesPerSample = isAudible(hz, sampleRate_) ? hz / sampleRate_ : 0;
    t.samples = endSamples - pushedSamples_;
    pushedSeconds_ = endSeconds;
    pushedSamples_ = endSamples;
    if (t.samples > 0) ++count_;  // shorter than half a sample: only its time is counted
    return true;
}

void ToneQueue::render(std::span<int16_t> out) {
    size_t i = 0;
    while (i < out.size() && count_ > 0) {
        QueuedTone& t = ring_[static_cast<size_t>(head_)];
        const auto n =
            static_cast<size_t>(std::min<int64_t>(t.samples, static_cast<int64_t>(out.size() - i)));
        if (t.cyclesPerSample == 0) {
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(i), n, int16_t{0});
        } else {
            for (size_t k = 0; k < n; ++k) {
                out[i + k] = phase_ < 0.5 ? kAmplitude : static_cast<int16_t>(-kAmplitude);
                phase_ += t.cyclesPerSample;
                // One subtraction is enough, as an audible tone advances less than half a cycle
                // per sample.
                if (phase_ >= 1) phase_ -= 1;
            }
        }
        i += n;
        t.samples -= static_cast<int64_t>(n);
        if (t.samples == 0) {
            head_ = (head_ + 1) % kCapacity;
            --count_;
            phase_ = 0;  // every tone starts on the rising edge of its wave
        }
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), int16_t{0});
}

// The pushed totals stay as they are: the next length is the difference between them and its own
// end, so they may only change together.
void ToneQueue::clear() {
    head_ = 0;
    count_ = 0;
    phase_ = 0;
}

}  // namespace seneschal
