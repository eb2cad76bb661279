#include "app/Journal.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "platform/FileIo.h"
#include "state/StateFile.h"

namespace seneschal {

namespace {

// Header: "SNSJ", version 1, the seed, the state's CRC (little-endian); then one
// byte a key.
constexpr std::array<uint8_t, 4> kMagic{'S', 'N', 'S', 'J'};
constexpr uint8_t kVersion = 1;
constexpr size_t kHeaderSize = 10;

// A journal longer than this is no journal of a phase.
constexpr size_t kMaxJournalBytes = kHeaderSize + kMaxJournalKeys;

}  // namespace

std::optional<uint32_t> fileCrc(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readStateFileBytes(path, bytes, error)) return std::nullopt;
    // A state file ends in the CRC of what comes before it, and that is its
    // identity. (The CRC of a whole such file would be the same for every state.)
    const size_t covered = bytes.size() >= 4 ? bytes.size() - 4 : bytes.size();
    return stateCrc(std::span<const uint8_t>(bytes).first(covered));
}

JournalScan scanJournal(const std::string& journalPath, uint32_t stateCrc) {
    JournalScan scan;
    std::vector<uint8_t> bytes;
    if (::access(journalPath.c_str(), F_OK) != 0) return scan;
    std::string error;
    if (!readWholeFile(journalPath, kMaxJournalBytes, Links::refuse, bytes, error) ||
        bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
        bytes[4] != kVersion || bytes[5] > 59) {
        scan.found = JournalFound::damaged;
        return scan;
    }
    const uint32_t crc =
        bytes[6] | (bytes[7] << 8U) | (bytes[8] << 16U) | (static_cast<uint32_t>(bytes[9]) << 24U);
    scan.found = crc == stateCrc ? JournalFound::matching : JournalFound::mismatched;
    scan.seed = bytes[5];
    scan.keys.assign(bytes.begin() + kHeaderSize, bytes.end());
    return scan;
}

std::string setJournalAside(const std::string& journalPath, const char* suffix) {
    const std::string aside = journalPath + suffix;
    return std::rename(journalPath.c_str(), aside.c_str()) == 0 ? aside : std::string{};
}

Journal::~Journal() {
    close();
}

bool Journal::create(const std::string& path, uint32_t stateCrc, uint8_t seed, std::string& error) {
    path_ = path;
    earlierKeys_ = 0;
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const std::array<uint8_t, kHeaderSize> header{kMagic[0],
                                                  kMagic[1],
                                                  kMagic[2],
                                                  kMagic[3],
                                                  kVersion,
                                                  seed,
                                                  static_cast<uint8_t>(stateCrc),
                                                  static_cast<uint8_t>(stateCrc >> 8U),
                                                  static_cast<uint8_t>(stateCrc >> 16U),
                                                  static_cast<uint8_t>(stateCrc >> 24U)};
    if (fd_ < 0 || !writeAll(fd_, header) || ::fsync(fd_) != 0) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    startSyncing();
    return true;
}

bool Journal::reopen(const std::string& path, size_t keyCount, std::string& error) {
    path_ = path;
    earlierKeys_ = keyCount;
    fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd_ < 0) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        return false;
    }
    startSyncing();
    return true;
}

void Journal::startSyncing() {
    written_ = durable_ = 0;
    stopping_ = failed_ = false;
    // The signals that stop the game are the game's to handle, never the
    // background's: it starts with every signal blocked.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    ::pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        syncer_ = std::thread(&Journal::syncKeys, this);
    } catch (const std::system_error&) {
        // No thread to be had: each key is then made durable as it is written.
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

void Journal::syncKeys() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return durable_ < written_ || stopping_; });
        if (durable_ == written_ || failed_) return;
        const uint64_t target = written_;
        lock.unlock();
        const bool synced = ::fdatasync(fd_) == 0;
        lock.lock();
        if (synced) {
            durable_ = target;
        } else {
            failed_ = true;
        }
        changed_.notify_all();
    }
}

void Journal::stopSyncing() {
    if (!syncer_.joinable()) return;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    syncer_.join();
}

void Journal::close() {
    stopSyncing();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void Journal::append(uint8_t key) {
    if (fd_ < 0) return;
    bool failed = false;
    if (syncer_.joinable()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return durable_ == written_ || failed_; });
        failed = failed_;
    }
    // Written before the key is acted on: an order typed is an order kept.
    if (!failed && writeAll(fd_, std::span<const uint8_t>(&key, 1))) {
        if (syncer_.joinable()) {
            {
                const std::lock_guard lock(mutex_);
                ++written_;
            }
            changed_.notify_all();
            return;
        }
        if (::fdatasync(fd_) == 0) {
            ++written_;
            durable_ = written_;
            return;
        }
    }
    // A journal that cannot be written no longer protects the player's
    // orders, but the game itself goes on.
    close();
}

uint64_t Journal::durableKeys() {
    const std::lock_guard lock(mutex_);
    return durable_;
}

void Journal::finish() {
    close();
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool Journal::keepForLater(size_t leaveKeys) {
    if (fd_ < 0) return false;  // never written, or no longer trustworthy: left as it is
    stopSyncing();
    const size_t keys = earlierKeys_ + static_cast<size_t>(written_);
    const size_t kept = keys > leaveKeys ? keys - leaveKeys : 0;
    if (kept == 0) {
        finish();
        return false;
    }
    // Replayed with the keys that left, the next start would leave again at
    // once. Should the file not shorten, it is still kept whole: the orders in
    // it are worth more.
    if (::ftruncate(fd_, static_cast<off_t>(kHeaderSize + kept)) == 0) ::fsync(fd_);
    close();
    return true;
}

JournalStart startJournal(Journal& journal, const std::string& statePath, uint8_t freshSeed,
                          bool (*ask)(size_t keyCount, const void* context), const void* context) {
    JournalStart start;
    const std::string path = journalPathFor(statePath);
    const std::optional<uint32_t> crc = fileCrc(statePath);
    if (!crc) {
        start.message = "cannot read " + statePath + " to tie a journal to it";
        return start;
    }
    JournalScan scan = scanJournal(path, *crc);
    switch (scan.found) {
        case JournalFound::none:
            break;
        case JournalFound::matching:
            if (ask(scan.keys.size(), context)) {
                start.seed = scan.seed;
                start.replay = std::move(scan.keys);
                start.message = "Resuming the unfinished orders phase of " + statePath + " (" +
                                std::to_string(start.replay.size()) + " keys replayed).";
                start.ok = journal.reopen(path, start.replay.size(), start.message);
                return start;
            } else {
                const std::string aside = setJournalAside(path, ".old");
                start.message = "Starting afresh; the unfinished journal is kept as " +
                                (aside.empty() ? path : aside) + ".";
            }
            break;
        case JournalFound::mismatched:
        case JournalFound::damaged: {
            const std::string aside = setJournalAside(path, ".rejected");
            start.message = std::string("The journal ") + path +
                            (scan.found == JournalFound::damaged ? " is damaged"
                                                                 : " belongs to another state") +
                            "; it was not replayed and is kept as " +
                            (aside.empty() ? path : aside) + ".";
            break;
        }
    }
    start.seed = freshSeed;
    std::string error;
    start.ok = journal.create(path, *crc, freshSeed, error);
    if (!start.ok) start.message = error;
    return start;
}

uint8_t JournalKeyboard::readKey() {
    if (next_ < replay_.size()) return replay_[next_++];
    replaying_ = false;
    const uint8_t key = live_.readKey();
    journal_.append(key);
    return key;
}

std::optional<uint8_t> JournalKeyboard::pollKey() {
    // Keys waiting before a turn's greeting are discarded by the game; a
    // replay has none.
    if (next_ < replay_.size()) return std::nullopt;
    return live_.pollKey();
}

}  // namespace seneschal
