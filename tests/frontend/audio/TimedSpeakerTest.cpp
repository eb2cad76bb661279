/*
 * Drives a TimedSpeaker on a clock that moves only when told to, so waits of any length are
 * checked exactly and take no real time. A tone returns once it starts, and its end is what the
 * next sound waits for; a tune returns only when its last note is over. The clock tells when the
 * caller goes on, the sink's list tells what was played, and the samples rendered from its queue
 * tell how that sounds. The later tests send the game's own buzz and pause routines through the
 * same speaker.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SoundCheck.h"
#include "frontend/audio/TimedSpeaker.h"
#include "frontend/headless/HeadlessKeyboard.h"
#include "frontend/headless/ScreenLog.h"
#include "platform/Machine.h"
#include "screen/Text.h"
#include "state/Phase.h"

namespace seneschal::test {
namespace {

// At 120 quarter notes a minute an eighth lasts 0.25 s and a sixteenth 0.125 s, so the eight notes
// take 0.25 + 7 x 0.125 = 1.125 s. The tests below rely on that sum.
constexpr const char* kFanfare = "o3 l16 f8gfag ba o4c";

// What the program does, and the moment (in seconds) it goes on afterwards.
struct Step {
    enum class Kind { tone, tune, work } kind;
    int hz = 0;
    double ticks = 0;  // of a tone, or of the program's own work
    // Counted from the start of the case, not from the step before, so an error in one wait shows
    // in the later steps too.
    double goesOnAt = 0;
};

Step tone(int hz, double t, double goesOnAt) {
    return {Step::Kind::tone, hz, t, goesOnAt};
}
Step tune(double goesOnAt) {
    return {Step::Kind::tune, 0, 0, goesOnAt};
}
Step work(double t, double goesOnAt) {
    return {Step::Kind::work, 0, t, goesOnAt};
}

// Each case is a script of calls with the clock reading expected after each. In the case with
// work, a 4-tick tone starts at 0 and 3 ticks of work follow, so the next tone waits just 1 tick
// more and goes on at 4. A tone with a bad length must leave no trace: the valid tone after three
// of them still starts at 0.
TEST(TimedSpeaker, GoesOnWhenAToneStartsAndWaitsForThePreviousToEnd) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    const double fanfare = 1.125;
    const std::vector<Case> cases = {
        {"a first tone starts at once", {tone(600, 2, 0)}},
        {"error buzz: on when the second tone starts", {tone(600, 2, 0), tone(200, 1, ticks(2))}},
        {"pause: on after 18 ticks, the last tick still playing",
         {tone(32000, 18, 0), tone(32000, 1, ticks(18)), tone(600, 1, ticks(19))}},
        {"work done meanwhile shortens the wait",
         {tone(600, 4, 0), work(3, ticks(3)), tone(200, 1, ticks(4))}},
        {"a tone after the last has ended starts at once",
         {tone(600, 2, 0), work(5, ticks(5)), tone(200, 1, ticks(5)), tone(200, 1, ticks(6))}},
        {"a run of ten half-tick tones",
         {tone(100, 0.5, 0), tone(150, 0.5, ticks(0.5)), tone(3, 0.5, ticks(1)),
          tone(4, 0.5, ticks(1.5)), tone(190, 0.5, ticks(2)), tone(3100, 0.5, ticks(2.5)),
          tone(31, 0.5, ticks(3)), tone(900, 0.5, ticks(3.5)), tone(120, 0.5, ticks(4)),
          tone(101, 0.5, ticks(4.5)), tone(600, 1, ticks(5))}},
        {"the fanfare waits for the tone playing and is played to its end",
         {tone(600, 2, 0), tune(ticks(2) + fanfare), tone(200, 1, ticks(2) + fanfare),
          tune(ticks(3) + 2 * fanfare)}},
        {"no length, or a bad one, is no tone",
         {tone(600, 0, 0), tone(600, -5, 0), tone(600, std::nan(""), 0), tone(600, 1, 0),
          tone(600, 1, ticks(1))}},
        {"a tone asks for an hour at most",
         {tone(600, 1e12, 0), tone(600, 1, ticks(65535)), tone(600, 1, ticks(65536))}},
        {"frequencies out of every range are timed like the rest",
         {tone(-7, 1, 0), tone(0, 1, ticks(1)), tone(99999, 1, ticks(2)), tone(1, 1, ticks(3))}},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        QueueSink sink;
        // A new clock, sink and speaker for each case: an end time left over from the case before
        // would delay its first tone.
        TimedSpeaker speaker(clock, &sink, nullptr);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            if (s.kind == Step::Kind::tone) speaker.tone(s.hz, s.ticks);
            if (s.kind == Step::Kind::tune) speaker.tune(kFanfare);
            // Work moves the clock directly, without a sleep, as time spent outside the speaker
            // does.
            if (s.kind == Step::Kind::work) clock.t += ticks(s.ticks);
            EXPECT_NEAR(clock.t, s.goesOnAt, 1e-9) << c.what << ", step " << i + 1;
        }
        // Nothing is rendered here, so the queue never drains and must hold a whole case. The
        // fanfare case is the largest: two tones, and two tunes of eight notes with a silence
        // after each, make 34 sounds.
        EXPECT_FALSE(sink.overflowed) << c.what;
    }
}

TEST(TimedSpeaker, WithoutASinkKeepsTheSameTiming) {
    FakeClock clock;
    TimedSpeaker speaker(clock, nullptr, nullptr);
    speaker.tone(600, 2);
    speaker.tone(200, 1);
    EXPECT_NEAR(clock.t, ticks(2), 1e-9);
    speaker.tune(kFanfare);
    // The 200 Hz tone starts at tick 2 and ends at tick 3; the tune starts there and is waited
    // out.
    EXPECT_NEAR(clock.t, ticks(3) + 1.125, 1e-9);
}

TEST(TimedSpeaker, GivesTheSinkEachSoundWithItsLength) {
    FakeClock clock;
    QueueSink sink;
    TimedSpeaker speaker(clock, &sink, nullptr);
    speaker.tone(600, 2);
    speaker.tone(32000, 0.5);
    speaker.tone(600, 0);  // nothing to play
    ASSERT_EQ(sink.played.size(), 2U);
    EXPECT_EQ(sink.played[0].first, 600);
    EXPECT_NEAR(sink.played[0].second, ticks(2), 1e-12);
    EXPECT_EQ(sink.played[1].first, 32000);
    EXPECT_NEAR(sink.played[1].second, ticks(0.5), 1e-12);

    sink.played.clear();
    speaker.tune("o3 l8 a p8 ms b");
    // A note reaches the sink as two sounds, its sounding part and a silence of frequency 0. The
    // eighth note of 0.25 s gives 7/8 = 0.21875 s and 0.03125 s; after "ms" the share is 3/4, so
    // 0.1875 s and 0.0625 s. A rest is a single silence.
    const std::vector<std::pair<double, double>> expected = {
        {440, 0.21875}, {0, 0.03125}, {0, 0.25}, {493.88, 0.1875}, {0, 0.0625}};
    ASSERT_EQ(sink.played.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(sink.played[i].first, expected[i].first, 0.01) << i;
        EXPECT_NEAR(sink.played[i].second, expected[i].second, 1e-12) << i;
    }
}

// Writes down when the screen was shown and when the speaker slept.
struct Events final : SpeakerClock, Presenter {
    void present() override { log += 'P'; }
    double now() override { return t; }
    void sleepUntil(double seconds) override {
        // A moment already reached leaves no mark, which is why the first tone logs a P alone.
        if (seconds > t) {
            t = seconds;
            log += 'S';
        }
    }
    double t = 0;
    // Screen and clock write to the same string, so the order between showing and sleeping can be
    // checked.
    std::string log;
};

TEST(TimedSpeaker, ShowsTheScreenBeforeEachSoundAndEveryWait) {
    Events events;
    TimedSpeaker speaker(events, nullptr, &events);
    speaker.tone(600, 2);
    EXPECT_EQ(events.log, "P");
    speaker.tone(200, 1);
    EXPECT_EQ(events.log, "PPS");
    speaker.tune(kFanfare);
    // The tune waits for the 200 Hz tone, then for each of its notes and rests.
    EXPECT_EQ(events.log, "PPSP" + std::string(17, 'S'));
}

// The game's own screen routines, on a phase whose speaker is the timed one.
struct PhaseOnTimedSpeaker {
    // Members are built in the order they are declared, so each must stay below those it is given:
    // the speaker after clock and sink, the keyboard after script, machine and log, the phase
    // last.
    PhaseOnTimedSpeaker() = default;
    FakeClock clock;
    QueueSink sink;
    TimedSpeaker speaker{clock, &sink, nullptr};
    GameState game;
    TurnState turn;
    Machine machine{0};
    std::vector<uint8_t> script;
    ScreenLog log{nullptr};
    HeadlessKeyboard keyboard{script, machine.display, log};
    Platform io = machine.with(keyboard, speaker);
    Phase phase{game, turn, io};
};

TEST(TimedSpeaker, ErrorBuzzSounds600HzForTwoTicksThen200HzForOne) {
    auto p = std::make_unique<PhaseOnTimedSpeaker>();
    errorBuzz(p->phase);
    // The routine is back when the second tone starts, though the sound goes on for another tick.
    EXPECT_NEAR(p->clock.t, ticks(2), 1e-9);
    const int rate = QueueSink::kRate;
    // One tick more than the buzz lasts, so that its end falls inside the buffer.
    const std::vector<int16_t> out = p->sink.render(ticks(4));
    const std::span<const int16_t> s(out);
    const long second = samplesOf(ticks(2), rate);
    const long end = samplesOf(ticks(3), rate);
    EXPECT_NEAR(pitchHz(s.subspan(0, second), rate), 600, 6);
    EXPECT_NEAR(pitchHz(s.subspan(second, end - second), rate), 200, 2);
    const auto runs = soundRuns(s);
    // One run means no silent sample between the two tones: the wave is above or below zero, never
    // at it, while a tone sounds.
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].start, 0);
    EXPECT_EQ(runs[0].end, end);
}

TEST(TimedSpeaker, PausesAreSilentAndLastTheirTicks) {
    struct Case {
        void (*routine)(Phase&);
        double goesOnAfter;
        double lasts;
    };
    // Each pause lasts one tick longer than the caller waits: its last tone, of 1 tick, has only
    // started when the routine returns.
    for (const Case& c : {Case{pause, 18, 19}, Case{shortPause, 10, 11}}) {
        auto p = std::make_unique<PhaseOnTimedSpeaker>();
        c.routine(p->phase);
        EXPECT_NEAR(p->clock.t, ticks(c.goesOnAfter), 1e-9);
        EXPECT_NEAR(p->sink.pushedSeconds, ticks(c.lasts), 1e-9);
        EXPECT_TRUE(allSilent(p->sink.render(ticks(c.lasts))));
        // Rendering exactly the pause's length must use up the queue; silence takes up time there
        // just as sound does.
        EXPECT_TRUE(p->sink.queue.empty());
    }
}

TEST(TimedSpeaker, TheFanfareSoundsItsEightNotesWithTheirLengths) {
    FakeClock clock;
    QueueSink sink;
    TimedSpeaker speaker(clock, &sink, nullptr);
    speaker.tune(kFanfare);
    EXPECT_NEAR(clock.t, 1.125, 1e-9);
    const int rate = QueueSink::kRate;
    // An eighth of a second longer than the tune, to show that nothing follows it.
    const std::vector<int16_t> out = sink.render(1.25);
    const auto runs = soundRuns(out);
    struct Row {
        double hz;
        double seconds;
    };
    const Row table[] = {{349.23, 0.25},  {392.00, 0.125}, {349.23, 0.125}, {440.00, 0.125},
                         {392.00, 0.125}, {493.88, 0.125}, {440.00, 0.125}, {523.25, 0.125}};
    ASSERT_EQ(runs.size(), std::size(table));
    double start = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const SoundRun& r = runs[i];
        const double hz =
            pitchHz(std::span<const int16_t>(out).subspan(static_cast<size_t>(r.start),
                                                          static_cast<size_t>(r.end - r.start)),
                    rate);
        EXPECT_NEAR(hz, table[i].hz, table[i].hz * 0.01) << "note " << i + 1;
        // Each note sounds for 7/8 of its length, then 1/8 of silence.
        EXPECT_EQ(r.start, samplesOf(start, rate)) << "note " << i + 1;
        // The first note sounds for 0.25 x 7/8 = 0.21875 s, which is samples 0 to 10500 at 48000
        // Hz; the second starts at 12000.
        EXPECT_EQ(r.end, samplesOf(start + table[i].seconds * 7 / 8, rate)) << "note " << i + 1;
        start += table[i].seconds;
    }
    EXPECT_NEAR(start, 1.125, 1e-12);
    EXPECT_TRUE(allSilent(std::span<const int16_t>(out).subspan(
        static_cast<size_t>(samplesOf(1.125 - 0.125 / 8, rate)))));
}

}  // namespace
}  // namespace seneschal::test
