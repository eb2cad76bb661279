/*
 * Checks that sound can be missing without harm and that, where there is a device, the samples
 * reaching it match the tones asked for. The tests that need SDL are built only with
 * SENESCHAL_HAVE_SDL2. They choose its driver through environment variables, which are removed
 * again so that later tests in the process do not inherit them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "SoundCheck.h"
#include "frontend/audio/AudioSpeaker.h"

namespace seneschal::test {
namespace {

TEST(AudioDevice, QuietOpensNoDevice) {
    EXPECT_EQ(openToneSink(true), nullptr);
    auto speaker = makeAudioSpeaker(true, nullptr);
    ASSERT_NE(speaker, nullptr);
    speaker->tone(600, 0);  // no length: no real waiting
}

#if SENESCHAL_HAVE_SDL2

TEST(AudioDevice, NoDeviceMeansASilentSpeakerNeverAFailure) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EQ(openToneSink(false), nullptr);
    auto speaker = makeAudioSpeaker(false, nullptr);
    ASSERT_NE(speaker, nullptr);
    speaker->tone(600, 0);
    speaker->tune("");
    unsetenv("SDL_AUDIODRIVER");
}

// Reads whole samples only, so a last one that is half written is left out; this matters because
// the file is read while the driver still adds to it. A file that cannot be opened gives no
// samples.
std::vector<int16_t> readSamples(const std::string& path) {
    std::vector<int16_t> samples;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        int16_t chunk[4096];
        size_t n = 0;
        while ((n = std::fread(chunk, sizeof(int16_t), std::size(chunk), f)) > 0) {
            samples.insert(samples.end(), chunk, chunk + n);
        }
        std::fclose(f);
    }
    return samples;
}

// Through SDL's driver that writes the device's samples to a file as it plays.
TEST(AudioDevice, SoundsThroughSdlAudio) {
    // mkstemp writes the final name into this array, so it cannot be a constant. Only the name is
    // needed, and the descriptor is closed.
    char path[] = "/tmp/seneschal-audio-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path, 1);
    std::unique_ptr<ToneSink> sink = openToneSink(false);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    if (sink == nullptr) {
        std::remove(path);
        GTEST_SKIP() << "this SDL2 has no disk audio driver";
    }
    sink->play(600, ticks(2));
    sink->play(200, ticks(1));

    // The driver writes at the pace of playing; wait until the buzz and some
    // silence after it are in the file (or give up long after).
    const int rate = 48000;
    const long buzz = samplesOf(ticks(3), rate);
    std::vector<int16_t> s;
    long start = -1;
    for (int tries = 0; tries < 500; ++tries) {
        s = readSamples(path);
        const auto runs = soundRuns(s);
        start = runs.empty() ? -1 : runs[0].start;
        // Stops once 2400 samples, a twentieth of a second, follow the expected end, so that a
        // sound running on too long would be seen.
        if (start >= 0 && static_cast<long>(s.size()) > start + buzz + rate / 20) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    sink.reset();
    std::remove(path);
    ASSERT_GE(start, 0);
    ASSERT_GT(static_cast<long>(s.size()), start + buzz);
    const auto runs = soundRuns(std::span<const int16_t>(s).subspan(static_cast<size_t>(start)));
    // A single run means that there is no gap between the two tones, and its end is exact to the
    // sample.
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].end, buzz);
    const std::span<const int16_t> sound =
        std::span<const int16_t>(s).subspan(static_cast<size_t>(start), static_cast<size_t>(buzz));
    const long second = samplesOf(ticks(2), rate);
    // The pitch may be off by one part in a hundred in either tone.
    EXPECT_NEAR(pitchHz(sound.subspan(0, static_cast<size_t>(second)), rate), 600, 6);
    EXPECT_NEAR(pitchHz(sound.subspan(static_cast<size_t>(second)), rate), 200, 2);
}

#endif

}  // namespace
}  // namespace seneschal::test
