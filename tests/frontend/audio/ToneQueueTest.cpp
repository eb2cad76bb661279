/*
 * Checks the queue that turns tones into samples: which frequencies sound, where each tone begins
 * and ends, and what happens when the queue is full. Tones are pushed with a length in seconds and
 * come out of render in the same order, with silence once they run out. The tests find the
 * boundaries by looking for zero samples, which works because a sounding tone never has one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SoundCheck.h"
#include "frontend/audio/ToneQueue.h"

namespace seneschal::test {
namespace {

// Both ends of the range count as audible, but half the sample rate does not: at 22050 Hz that is
// 11025, so 11024 sounds and 11025 is silent. NaN is inaudible too.
TEST(Audible, From37HzTo20kHzAndBelowHalfTheSampleRate) {
    struct Case {
        double hz;
        int rate;
        bool audible;
    };
    for (const Case& c :
         {Case{37, 48000, true}, Case{36.9, 48000, false}, Case{3, 48000, false},
          Case{0, 48000, false}, Case{-600, 48000, false}, Case{20000, 48000, true},
          Case{20001, 48000, false}, Case{32000, 48000, false}, Case{32767, 48000, false},
          Case{11025, 22050, false}, Case{11024, 22050, true}, Case{std::nan(""), 48000, false}}) {
        EXPECT_EQ(isAudible(c.hz, c.rate), c.audible) << c.hz << " Hz at " << c.rate;
    }
}

TEST(ToneQueue, RendersTonesOneAfterAnotherThenSilence) {
    ToneQueue q(48000);
    q.push(600, ticks(2));
    q.push(200, ticks(1));
    std::vector<int16_t> out(static_cast<size_t>(samplesOf(ticks(5), 48000)));
    q.render(out);
    const std::span<const int16_t> s(out);
    const long second = samplesOf(ticks(2), 48000);
    const long end = samplesOf(ticks(3), 48000);
    EXPECT_NEAR(pitchHz(s.subspan(0, second), 48000), 600, 6);
    EXPECT_NEAR(pitchHz(s.subspan(second, end - second), 48000), 200, 2);
    const auto runs = soundRuns(s);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].end, end);
    EXPECT_TRUE(q.empty());
    // A square wave has two levels only, so every sample of a tone is at plus or minus the
    // amplitude.
    for (int16_t v : s.subspan(0, end)) EXPECT_EQ(std::abs(v), ToneQueue::kAmplitude);
}

TEST(ToneQueue, InaudibleTonesAreSilenceOfTheirLength) {
    ToneQueue q(48000);
    q.push(32000, ticks(1));
    q.push(3, ticks(1));
    q.push(440, ticks(1));
    std::vector<int16_t> out(static_cast<size_t>(samplesOf(ticks(4), 48000)));
    q.render(out);
    const auto runs = soundRuns(out);
    ASSERT_EQ(runs.size(), 1U);
    // The 32000 Hz and 3 Hz tones give no sound but still take their tick each, so the 440 Hz tone
    // starts at tick 2 and not at 0.
    EXPECT_EQ(runs[0].start, samplesOf(ticks(2), 48000));
    EXPECT_EQ(runs[0].end, samplesOf(ticks(3), 48000));
}

TEST(ToneQueue, RenderingInSmallPiecesGivesTheSameSound) {
    ToneQueue whole(44100);
    ToneQueue pieces(44100);
    for (ToneQueue* q : {&whole, &pieces}) {
        q->push(600, ticks(2));
        q->push(32000, ticks(0.5));
        q->push(349.23, 0.21875);
    }
    std::vector<int16_t> a(20000);
    std::vector<int16_t> b(20000);
    whole.render(a);
    // Seven samples do not fit the tone boundaries, so a piece can hold the end of one tone and
    // the start of the next. The last piece is a single sample, as 20000 = 2857 x 7 + 1. Position
    // in the wave and in the tone must therefore survive from one call to the next.
    for (size_t i = 0; i < b.size(); i += 7) {
        pieces.render(std::span<int16_t>(b).subspan(i, std::min<size_t>(7, b.size() - i)));
    }
    EXPECT_EQ(a, b);
}

TEST(ToneQueue, LengthsAddUpWithoutRoundingDrift) {
    // A half tick is 1211.54 samples at 44100 Hz: ten of them are 12115, not 10 x 1212.
    ToneQueue q(44100);
    // Both frequencies are audible, so the ten tones form a single run whose end shows the summed
    // length. Rounding each one up would end it at 12120.
    for (int i = 0; i < 10; ++i) q.push(i % 2 == 0 ? 600 : 1000, ticks(0.5));
    std::vector<int16_t> out(13000);
    q.render(out);
    const auto runs = soundRuns(out);
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].end, 12115);
}

TEST(ToneQueue, AFullRingRefusesASoundAndPlaysTheRest) {
    ToneQueue q(8000);
    for (int i = 0; i < ToneQueue::kCapacity; ++i) EXPECT_TRUE(q.push(440, 0.01));
    EXPECT_FALSE(q.push(440, 0.01));
    EXPECT_EQ(q.size(), ToneQueue::kCapacity);
    // Each sound is 0.01 s x 8000 = 80 samples; the 100 extra samples would show the refused sound
    // if it had been kept.
    std::vector<int16_t> out(static_cast<size_t>(ToneQueue::kCapacity * 80 + 100));
    q.render(out);
    const auto runs = soundRuns(out);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().end, ToneQueue::kCapacity * 80);
    EXPECT_TRUE(q.empty());
    EXPECT_TRUE(q.push(440, 0.01));
}

TEST(ToneQueue, NothingToPlayForNoLengthAndLongSoundsAreCut) {
    ToneQueue q(8000);
    // True means only that the queue did not refuse: these lengths come to no sample at all, so
    // nothing is stored.
    for (double seconds : {0.0, -1.0, std::nan(""), 1e-9}) EXPECT_TRUE(q.push(440, seconds));
    EXPECT_TRUE(q.empty());
    q.push(440, INFINITY);
    ASSERT_EQ(q.size(), 1);
    std::vector<int16_t> out(8000);
    q.render(out);  // an hour of it would still be playing
    EXPECT_EQ(q.size(), 1);
    q.clear();
    // The buffer still holds the tone from the call before, so render has to write zeros over it
    // even with nothing queued.
    q.render(out);
    EXPECT_TRUE(allSilent(out));
}

}  // namespace
}  // namespace seneschal::test
