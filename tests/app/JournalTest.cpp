#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "app/Journal.h"

namespace seneschal {
namespace {

namespace fs = std::filesystem;

class JournalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the X's in place, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/seneschal-journal-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        state_ = (dir_ / "game.state").string();
        write(state_, "a state");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next line of a test reads it.
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The answer "resume" to what startJournal asks on finding a matching journal; no() below
    // declines.
    static bool yes(size_t, const void*) { return true; }
    // A run cut off after one key, as a crash leaves it.
    void leaveJournal(uint8_t seed, uint8_t key) {
        Journal first;
        ASSERT_TRUE(startJournal(first, state_, seed, yes, nullptr).ok);
        first.append(key);
    }
    static bool no(size_t, const void*) { return false; }

    fs::path dir_;
    std::string state_;
};

TEST_F(JournalTest, KeysAreAppendedAndACleanEndRemovesTheJournal) {
    Journal journal;
    const JournalStart start = startJournal(journal, state_, 17, yes, nullptr);
    ASSERT_TRUE(start.ok) << start.message;
    EXPECT_EQ(start.seed, 17);
    EXPECT_TRUE(start.replay.empty());
    journal.append('0');
    journal.append('8');
    // The journal is still open here, so this passes only if append hands each key to the file at
    // once.
    const JournalScan scan = scanJournal(journalPathFor(state_), *fileCrc(state_));
    EXPECT_EQ(scan.found, JournalFound::matching);
    EXPECT_EQ(scan.seed, 17);
    EXPECT_EQ(scan.keys, (std::vector<uint8_t>{'0', '8'}));
    journal.finish();
    EXPECT_FALSE(fs::exists(journalPathFor(state_)));
}

// Each key is in the file as soon as it is appended; the disk is at most one
// key behind, and every key has reached it once the journal is closed.
TEST_F(JournalTest, TheDiskIsAtMostOneKeyBehind) {
    std::vector<uint8_t> typed;
    {
        Journal journal;
        ASSERT_TRUE(startJournal(journal, state_, 1, yes, nullptr).ok);
        for (const uint8_t key : {'6', '6', '2', '0', '8', '3'}) {
            journal.append(key);
            typed.push_back(key);
            EXPECT_EQ(scanJournal(journalPathFor(state_), *fileCrc(state_)).keys, typed);
            // With three keys typed, durableKeys() may be 2 or 3, but not 1.
            EXPECT_GE(journal.durableKeys() + 1, typed.size());
        }
    }
    Journal again;
    const JournalStart start = startJournal(again, state_, 2, yes, nullptr);
    EXPECT_EQ(start.replay, typed);
    again.append('Q');
    EXPECT_TRUE(again.sync());
    // The six replayed keys are not counted: only the Q appended in this run is.
    EXPECT_EQ(again.durableKeys(), 1U);
}

// When the game asks for the next key, the last key's screen is shown first,
// then that key is made durable, and only then is the next key read: the
// player never waits for the disk, and the disk never lags two keys.
TEST_F(JournalTest, TheLastKeysScreenIsShownBeforeItsKeyIsMadeDurable) {
    Journal journal;
    ASSERT_TRUE(startJournal(journal, state_, 1, yes, nullptr).ok);
    std::vector<std::string> events;
    const auto note = [&](const char* what) {
        // The count is taken at the moment of the event: "read 1" means that one key was durable
        // when the next read began.
        events.push_back(std::string(what) + " " + std::to_string(journal.durableKeys()));
    };
    // A local class cannot capture the test's variables, so the callback is handed in afterwards;
    // Screen does the same.
    struct Live final : Keyboard {
        std::function<void()> read;
        uint8_t readKey() override {
            read();
            return '6';
        }
        std::optional<uint8_t> pollKey() override { return std::nullopt; }
    } live;
    live.read = [&] { note("read"); };
    struct Screen final : Presenter {
        std::function<void()> shown;
        void present() override { shown(); }
    } screen;
    screen.shown = [&] { note("shown"); };
    JournalKeyboard keyboard(live, journal, {}, nullptr, &screen);
    keyboard.readKey();
    // On a file system in memory there is nothing to wait for, nor to show first.
    const bool onDisk = journal.syncPending();
    keyboard.readKey();
    keyboard.readKey();
    const std::vector<std::string> expected =
        onDisk ? std::vector<std::string>{"read 0", "shown 0", "read 1", "shown 1", "read 2"}
               : std::vector<std::string>{"read 0", "read 1", "read 2"};
    // The first read has no earlier key, so nothing is shown before it. On disk, the second call
    // shows the screen while the count is still 0, syncs the first key, and reads at 1; the third
    // repeats this one key later.
    EXPECT_EQ(events, expected);
}

// Leaving the game keeps the journal without the keys that left, so that a
// resume stands where the player was; with nothing else in it, it goes.
TEST_F(JournalTest, LeavingKeepsTheKeysBeforeTheLeavingOnes) {
    struct Case {
        std::string typed;
        bool resumedFirst;  // a resumed journal counts the keys it already held
        std::string kept;   // empty: removed
    };
    // keepForLater(2) drops the last two keys: four typed keys leave "68". A single escape is
    // fewer than two and leaves nothing, so the journal goes. In the last case the N from the
    // earlier run counts as content and stays in front of the 6.
    const Case cases[] = {
        {"68\x1b\x1b", false, "68"},
        {"\x1b\x1b", false, ""},
        {"\x1b", false, ""},
        {"6\x1b\x1b", true, "N6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without this, yes would resume the journal kept by the case before, and its keys would
        // come first.
        fs::remove(journalPathFor(state_));
        if (c.resumedFirst) leaveJournal(3, 'N');
        Journal journal;
        const JournalStart start = startJournal(journal, state_, 9, yes, nullptr);
        ASSERT_TRUE(start.ok) << start.message;
        for (const char k : c.typed) journal.append(static_cast<uint8_t>(k));
        EXPECT_EQ(journal.keepForLater(2), !c.kept.empty());
        if (c.kept.empty()) {
            EXPECT_FALSE(fs::exists(journalPathFor(state_)));
            continue;
        }
        const JournalScan scan = scanJournal(journalPathFor(state_), *fileCrc(state_));
        EXPECT_EQ(scan.found, JournalFound::matching);
        EXPECT_EQ(std::string(scan.keys.begin(), scan.keys.end()), c.kept);
    }
}

TEST_F(JournalTest, AMatchingJournalIsResumedWithItsSeedAndGoesOn) {
    leaveJournal(42, 'N');
    Journal second;
    const JournalStart start = startJournal(second, state_, 3, yes, nullptr);
    ASSERT_TRUE(start.ok);
    // The journal's own seed wins over the 3 passed in; when resuming is declined, as in the next
    // test, the passed seed is used.
    EXPECT_EQ(start.seed, 42);
    EXPECT_EQ(start.replay, (std::vector<uint8_t>{'N'}));
    EXPECT_NE(start.message.find("1 keys replayed"), std::string::npos);
    second.append('Q');
    EXPECT_EQ(scanJournal(journalPathFor(state_), *fileCrc(state_)).keys,
              (std::vector<uint8_t>{'N', 'Q'}));
}

TEST_F(JournalTest, DecliningKeepsTheOldJournalAside) {
    leaveJournal(42, 'N');
    Journal second;
    const JournalStart start = startJournal(second, state_, 5, no, nullptr);
    ASSERT_TRUE(start.ok);
    EXPECT_EQ(start.seed, 5);
    EXPECT_TRUE(start.replay.empty());
    EXPECT_TRUE(fs::exists(journalPathFor(state_) + ".old"));
    EXPECT_EQ(scanJournal(journalPathFor(state_), *fileCrc(state_)).keys.size(), 0U);
}

TEST_F(JournalTest, AJournalOfAnotherStateOrADamagedOneIsNeverReplayed) {
    struct Case {
        std::string bytes;
        JournalFound found;
        const char* says;
    };
    // Well formed but tied to other state contents, hence mismatched and not damaged. The explicit
    // lengths here and below keep zero bytes, which would otherwise end the string.
    const std::string otherState =
        std::string("SNSJ\x01\x07", 6) + std::string("\x01\x02\x03\x04", 4) + "NNN";
    for (const Case& c :
         {Case{otherState, JournalFound::mismatched, "belongs to another state"},
          Case{"SNSJ", JournalFound::damaged, "is damaged"},
          Case{std::string("XXXX\x01\x07\0\0\0\0", 10), JournalFound::damaged, "is damaged"},
          Case{std::string("SNSJ\x01\x63\0\0\0\0", 10), JournalFound::damaged, "is damaged"}}) {
        write(journalPathFor(state_), c.bytes);
        EXPECT_EQ(scanJournal(journalPathFor(state_), *fileCrc(state_)).found, c.found);
        Journal journal;
        bool asked = false;
        // The assignment both records that the question was asked and answers yes, so an empty
        // replay below cannot come from a refusal.
        const JournalStart start = startJournal(
            journal, state_, 9,
            [](size_t, const void* a) { return *static_cast<bool*>(const_cast<void*>(a)) = true; },
            &asked);
        EXPECT_TRUE(start.ok);
        EXPECT_FALSE(asked);
        EXPECT_TRUE(start.replay.empty());
        EXPECT_NE(start.message.find(c.says), std::string::npos) << start.message;
        // The file set aside by the case before still has this name, so a plain file there must be
        // replaced by the newer one.
        EXPECT_EQ(read(journalPathFor(state_) + ".rejected"), c.bytes);
    }
}

// A journal is made longer than its keys ahead of need, so that a key is
// written in place. Cut off after any of its keys (a crash, or a power cut
// once the key was made durable), it gives back exactly the keys written, and
// going on from there adds to them and nothing else, past the room it was
// first given too.
TEST_F(JournalTest, CutOffAtAnyKeyItGivesBackTheKeysWritten) {
    std::vector<uint8_t> every(2100);  // more than the room a journal is first given
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint8_t>(i * 7 + 3);
    every[5] = 0;  // the bytes of the room not yet written, as a key
    every[6] = 0xFF;
    const std::string path = journalPathFor(state_);
    {
        Journal journal;
        ASSERT_TRUE(startJournal(journal, state_, 4, yes, nullptr).ok);
        // On a disk the file is made longer ahead of need; in memory (a tmpfs
        // temporary directory) a sync costs nothing and no room is made.
        struct statfs where {};
        ASSERT_EQ(::statfs(path.c_str(), &where), 0);
        const bool inMemory = where.f_type == TMPFS_MAGIC || where.f_type == RAMFS_MAGIC;
        if (inMemory) {
            EXPECT_EQ(fs::file_size(path), 10U) << "no room made in memory";
        } else {
            EXPECT_GT(fs::file_size(path), 10U + 2U) << "room made ahead of the keys";
        }
        for (size_t i = 0; i < every.size(); ++i) {
            ASSERT_TRUE(journal.append(every[i]));
            const std::vector<uint8_t> expected(every.begin(), every.begin() + i + 1);
            if (i < 20 || i % 97 == 0 || i + 1 == every.size()) {
                ASSERT_EQ(scanJournal(path, *fileCrc(state_)).keys, expected) << i;
            }
        }
    }
    // Cut off at every length, as the disk may hold it, each goes on where it stopped.
    const std::string whole = read(path);
    for (const size_t cut :
         {size_t{0}, size_t{1}, size_t{6}, size_t{7}, size_t{2043}, size_t{2044}, every.size()}) {
        SCOPED_TRACE(cut);
        std::string bytes = whole;
        // The keys after the cut never reached the disk: the room is zeros there.
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(10 + 2 * cut), bytes.end(), '\0');
        write(path, bytes);
        Journal journal;
        const JournalStart start = startJournal(journal, state_, 9, yes, nullptr);
        ASSERT_TRUE(start.ok) << start.message;
        EXPECT_EQ(start.seed, 4);
        ASSERT_EQ(start.replay, std::vector<uint8_t>(every.begin(), every.begin() + cut));
        ASSERT_TRUE(journal.append('Q'));
        std::vector<uint8_t> expected = start.replay;
        expected.push_back('Q');
        EXPECT_EQ(scanJournal(path, *fileCrc(state_)).keys, expected);
    }
}

// A key cut off half-way (its second byte never written), or what a disk left
// after the keys, is no key; a run that goes on writes over it.
TEST_F(JournalTest, WhatFollowsTheKeysIsNeverReadAsAKey) {
    const std::string path = journalPathFor(state_);
    leaveJournal(8, '6');
    const std::string kept = read(path).substr(0, 12);
    // Half a key; two bytes that are no key; a key and its complement after them.
    for (const std::string& tail :
         {std::string("\x01"), std::string("\x01\x02"), std::string("\x01\x02\x33\xCC")}) {
        write(path, kept + tail);
        const JournalScan scan = scanJournal(path, *fileCrc(state_));
        EXPECT_EQ(scan.found, JournalFound::matching);
        EXPECT_EQ(scan.keys, (std::vector<uint8_t>{'6'}));
        Journal journal;
        ASSERT_TRUE(startJournal(journal, state_, 1, yes, nullptr).ok);
        ASSERT_TRUE(journal.append('8'));
        journal.keepForLater(0);
        EXPECT_EQ(scanJournal(path, *fileCrc(state_)).keys, (std::vector<uint8_t>{'6', '8'}));
    }
}

// A journal that an older program left, one byte a key appended after the
// header, still resumes, and goes on as it was written.
TEST_F(JournalTest, AnOldJournalOfOneByteAKeyStillResumes) {
    const uint32_t crc = *fileCrc(state_);
    std::string old = "SNSJ";
    old += '\x01';  // the first version
    old += '\x2a';  // seed 42
    for (int shift = 0; shift < 32; shift += 8) old += static_cast<char>((crc >> shift) & 0xFF);
    old += "x6N0";
    write(journalPathFor(state_), old);
    {
        Journal journal;
        const JournalStart start = startJournal(journal, state_, 3, yes, nullptr);
        ASSERT_TRUE(start.ok) << start.message;
        EXPECT_EQ(start.seed, 42);
        EXPECT_EQ(start.replay, (std::vector<uint8_t>{'x', '6', 'N', '0'}));
        ASSERT_TRUE(journal.append('8'));
        ASSERT_TRUE(journal.append('\x1b'));
        EXPECT_TRUE(journal.keepForLater(1));
    }
    EXPECT_EQ(read(journalPathFor(state_)), old + "8");
    Journal again;
    const JournalStart start = startJournal(again, state_, 3, yes, nullptr);
    EXPECT_EQ(start.replay, (std::vector<uint8_t>{'x', '6', 'N', '0', '8'}));
}

TEST(JournalStart, AJournalThatCannotBeWrittenIsSaid) {
    // /proc takes no new files, not even from root.
    Journal journal;
    // No question can arise without an earlier journal, so no callback is given.
    const JournalStart start = startJournal(journal, "/proc/version", 3, nullptr, nullptr);
    EXPECT_FALSE(start.ok);
    EXPECT_NE(start.message.find("cannot write the journal /proc/version.journal"),
              std::string::npos)
        << start.message;
    EXPECT_FALSE(journal.active());
}

TEST_F(JournalTest, TheKeyboardReplaysFirstAndMutesTheReplay) {
    // Fixed answers that differ from the replayed '1' and '2' show which source a key came from.
    struct Live final : Keyboard {
        uint8_t readKey() override { return 'L'; }
        std::optional<uint8_t> pollKey() override { return 'p'; }
    } live;
    struct Counting final : Speaker {
        int tones = 0;
        void tone(int, double) override { ++tones; }
        void tune(std::string_view) override { ++tones; }
    } speaker;
    Journal journal;
    ASSERT_TRUE(startJournal(journal, state_, 1, no, nullptr).ok);
    const std::vector<uint8_t> replay{'1', '2'};
    JournalKeyboard keyboard(live, journal, replay);
    ReplaySpeaker quiet(speaker, keyboard);
    EXPECT_FALSE(keyboard.pollKey().has_value());
    EXPECT_EQ(keyboard.readKey(), '1');
    quiet.tone(600, 2);
    EXPECT_EQ(keyboard.readKey(), '2');
    // The last replayed key has been handed out, but its sounds still belong to the replay; muting
    // ends only once a live key is read.
    quiet.tune("o3 c");
    EXPECT_EQ(speaker.tones, 0);
    EXPECT_EQ(keyboard.readKey(), 'L');
    quiet.tone(600, 2);
    EXPECT_EQ(speaker.tones, 1);
    // A polled key comes from the live keyboard but is not recorded: the journal checked below has
    // no 'p'.
    EXPECT_EQ(keyboard.pollKey(), std::optional<uint8_t>('p'));
    // Only the live key went into the journal.
    EXPECT_EQ(scanJournal(journalPathFor(state_), *fileCrc(state_)).keys,
              (std::vector<uint8_t>{'L'}));
}

}  // namespace
}  // namespace seneschal
