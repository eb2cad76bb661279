// The orders journal: every key the game reads is written to <state>.journal
// before it is acted on, with the random seed and the identity (CRC) of the
// state the phase started from. A dropped connection, a closed window or a
// crash of the program loses no order: the next start offers to replay it.
// Each key is made durable on the disk once its screen has been shown and
// before the next key is read, off the way from a key to its screen; a power
// cut loses at most the last key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Presenter.h"
#include "platform/Speaker.h"

namespace seneschal {

// The most keys a journal holds: far more than any player types in a phase
// (a key a second for three months), so that a longer file is damaged.
inline constexpr size_t kMaxJournalKeys = size_t{8} << 20;

// The identity a journal is tied to: the CRC-32 that a state file carries at its
// end (computed over the bytes before it); none when the file is unreadable.
std::optional<uint32_t> fileCrc(const std::string& path);

// The journal of the phase at one sitting, or of house `house`'s turn alone
// (turns by house): each house's turn keeps a journal of its own, so that
// one is never replayed into another's.
[[nodiscard]] inline std::string journalPathFor(const std::string& statePath, int house = 0) {
    return house == 0 ? statePath + ".journal"
                      : statePath + ".house" + std::to_string(house) + ".journal";
}

enum class JournalFound { none, matching, mismatched, damaged };

struct JournalScan {
    JournalFound found = JournalFound::none;
    uint8_t seed = 0;
    std::vector<uint8_t> keys;
    // For a damaged one, what is wrong, to follow its name: "is damaged", "is
    // a symbolic link", "belongs to another user".
    std::string problem;
    // The file that was read, so that a resumed journal is known again.
    uint64_t device = 0;
    uint64_t inode = 0;
    // How its keys are written: 2 in place (a new journal), 1 appended (one
    // left by an older program, which goes on so).
    uint8_t version = 2;
};

// Looks at an existing journal and whether it belongs to the state with
// stateCrc. Only a regular file of this user, reached without a link and no
// longer than a journal can be, is read; anything else at its name is damaged.
JournalScan scanJournal(const std::string& journalPath, uint32_t stateCrc);

// Moves a journal aside as journalPath + suffix (replacing an older one of
// this user there), or, when that name is taken by what cannot be replaced (a
// directory, another user's file), as the first free of suffix.2 to suffix.9.
// The new path, or empty with the reason in why: the journal is then where it was.
std::string setJournalAside(const std::string& journalPath, const char* suffix, std::string& why);

class Journal {
  public:
    Journal() = default;
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // A fresh journal, created where nothing is (never an existing file,
    // never through a link): the header written and flushed.
    bool create(const std::string& path, uint32_t stateCrc, uint8_t seed, std::string& error);
    // Goes on with the journal that scan found and that was resumed.
    bool reopen(const std::string& path, const JournalScan& scan, std::string& error);
    // Appends one key: written at once, so that a crash of the program loses
    // nothing. The key before it is made durable first, if sync() has not
    // done so, so that the disk is never more than one key behind. False when
    // the journal can no longer keep keys (the disk is full or failing, or the
    // journal has reached its length): from then on it keeps none.
    bool append(uint8_t key);
    // Makes the keys written so far durable against a power cut; false, as
    // append, when the journal can no longer keep keys.
    bool sync();
    // Whether keys written wait for sync() (never on a file system in memory).
    [[nodiscard]] bool syncPending() const { return fd_ >= 0 && !inMemory_ && durable_ < written_; }
    // Whether a key of this run could not be kept, how many keys the journal
    // holds for certain (the resumed ones included), and why.
    [[nodiscard]] bool lost() const { return !lossReason_.empty(); }
    [[nodiscard]] size_t keptKeys() const { return keptKeys_; }
    [[nodiscard]] const std::string& lossReason() const { return lossReason_; }
    [[nodiscard]] const std::string& path() const { return path_; }
    // The phase has run to its end and handed over: the journal is removed.
    void finish();
    // The player has left the game with the last `leaveKeys` keys: the journal
    // is kept without them, so that the next start can go on from there; one
    // that holds no other key is removed. True when it was kept.
    bool keepForLater(size_t leaveKeys);
    [[nodiscard]] bool active() const { return fd_ >= 0; }
    // How many keys of this run have reached the disk.
    [[nodiscard]] uint64_t durableKeys() const { return durable_; }

  private:
    // Closes the file; the keys written are made durable first when syncFirst.
    void close(bool syncFirst);
    // Writes one key where the next goes; false with errno set.
    bool writeKey(uint8_t key);
    // Makes the file longer ahead of the keys to come, where it can.
    void makeRoom();

    void lose(int error);

    std::string path_;
    int fd_ = -1;
    size_t earlierKeys_ = 0;  // the keys a resumed journal held before this run
    size_t keptKeys_ = 0;     // set when a key is lost
    std::string lossReason_;  // empty while every key is kept
    uint64_t written_ = 0;    // keys of this run written, and made durable
    uint64_t durable_ = 0;
    bool inMemory_ = false;  // on a file system in memory, which a power cut takes whole
    uint8_t version_ = 0;    // how the keys are written (the scan's version)
    uint64_t next_ = 0;      // where the next key goes
    uint64_t room_ = 0;      // how long the file is
    bool growing_ = false;   // whether it is made longer ahead of need
};

// How a phase starts with its journal: afresh, or replaying a journal left by
// an unfinished run of the same state.
struct JournalStart {
    bool ok = false;              // false: the journal cannot be written (message says why)
    uint8_t seed = 0;             // the seed to play with
    std::vector<uint8_t> replay;  // the keys to replay first
    std::string message;          // what the player should be told before anything else
};

// Looks for <state>.journal (or house's, for a turn alone) and sets up `journal` for this run. A
// matching one is resumed when ask(keyCount) says so, else kept as .journal.old; one that does not
// match the state or is damaged is never replayed and is kept as .journal.rejected. A journal that
// cannot be set aside is left as it is and nothing starts (ok false, the message says why): it is
// never overwritten.
JournalStart startJournal(Journal& journal, const std::string& statePath, uint8_t freshSeed,
                          bool (*ask)(size_t keyCount, const void* context), const void* context,
                          int house = 0);

// Told, once, as soon as the journal can no longer keep the player's orders.
class JournalWatcher {
  public:
    virtual void journalLost(const Journal& journal) = 0;

  protected:
    ~JournalWatcher() = default;
};

// What to tell the player when the journal lost keys, to follow "seneschal: "
// or to stand on its own: how many keys it still holds, and why the rest are not.
[[nodiscard]] std::string journalLossReport(const Journal& journal);

// The keyboard of a journalled phase: first the keys of a resumed journal, then
// the live keys, each written to the journal before the game acts on it. When
// the game asks for the next key, what the last one did is shown first (by
// screen, where there is one to show) and the last key then made durable.
class JournalKeyboard final : public Keyboard {
  public:
    JournalKeyboard(Keyboard& live, Journal& journal, std::span<const uint8_t> replay,
                    JournalWatcher* watcher = nullptr, Presenter* screen = nullptr)
        : live_(live), journal_(journal), replay_(replay), watcher_(watcher), screen_(screen) {}
    uint8_t readKey() override;
    std::optional<uint8_t> pollKey() override;
    // True until the game asks for its first live key: what it does meanwhile
    // has been seen and heard before.
    [[nodiscard]] bool replaying() const { return replaying_; }

  private:
    Keyboard& live_;
    Journal& journal_;
    std::span<const uint8_t> replay_;
    void keep(bool kept);

    JournalWatcher* watcher_;
    Presenter* screen_;
    size_t next_ = 0;
    bool replaying_ = true;
    bool told_ = false;  // the watcher knows the journal lost keys
};

// Silent while the journal is being replayed.
class ReplaySpeaker final : public Speaker {
  public:
    ReplaySpeaker(Speaker& live, const JournalKeyboard& keyboard)
        : live_(live), keyboard_(keyboard) {}
    void tone(int hz, double ticks) override {
        if (!keyboard_.replaying()) live_.tone(hz, ticks);
    }
    void tune(std::string_view text) override {
        if (!keyboard_.replaying()) live_.tune(text);
    }

  private:
    Speaker& live_;
    const JournalKeyboard& keyboard_;
};

}  // namespace seneschal
