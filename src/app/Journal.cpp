#include "app/Journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/FileIo.h"
#include "state/StateFile.h"

namespace seneschal {

namespace {

// Header: "SNSJ", the version, the seed, the state's CRC (little-endian).
// Version 2, which every new journal is: then two bytes a key, the key and its
// complement, in a file made longer than its keys ahead of need (its room is
// zeros), so that a key is written in place and its sync has no new length or
// block of the file to record, only the key; the first two bytes that are not
// a key and its complement end the keys (a pair never straddles a sector of
// the disk, so a key cut off by a power cut is whole or not there at all).
// Version 1, as older programs wrote it and a journal left by one still
// resumes: then one byte a key, appended.
constexpr std::array<uint8_t, 4> kMagic{'S', 'N', 'S', 'J'};
constexpr uint8_t kAppendedVersion = 1;
constexpr uint8_t kInPlaceVersion = 2;
constexpr size_t kHeaderSize = 10;
constexpr size_t kPairBytes = 2;

// The room a journal is given at a time: a block of the disk, about two
// thousand keys (a turn or two) before the file next grows.
constexpr uint64_t kRoomBytes = 4096;

// A journal longer than this is no journal of a phase.
constexpr size_t kMaxKeyBytes = kPairBytes * kMaxJournalKeys;
constexpr size_t kMaxJournalBytes = kHeaderSize + kMaxKeyBytes + kRoomBytes;

constexpr uint8_t complementOf(uint8_t key) {
    return static_cast<uint8_t>(~key);
}

// Whether fd is a file of a file system in memory (tmpfs), which a power cut
// takes whole: there is nothing to sync it to.
bool inMemory(int fd) {
    struct statfs info {};
    constexpr long kTmpfs = 0x01021994;
    constexpr long kRamfs = static_cast<long>(0x858458f6);
    return ::fstatfs(fd, &info) == 0 && (info.f_type == kTmpfs || info.f_type == kRamfs);
}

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

namespace {

// What is wrong with a file that could not be opened as a journal.
std::string problemOf(const FileFault& fault) {
    switch (fault.kind) {
        case FileFault::Kind::link:
            return "is a symbolic link";
        case FileFault::Kind::notRegular:
            return std::string("is not a regular file but ") + fileTypeName(fault.type);
        default:
            return fault.text();
    }
}

JournalScan damaged(std::string problem) {
    JournalScan scan;
    scan.found = JournalFound::damaged;
    scan.problem = std::move(problem);
    return scan;
}

}  // namespace

JournalScan scanJournal(const std::string& journalPath, uint32_t stateCrc) {
    FileFault fault;
    // Never through a link: in a shared directory the name may have been
    // taken by someone else first, pointing at a file of the player's.
    const FileHandle fd = openRegularFile(journalPath.c_str(), O_RDONLY, Links::refuse, fault);
    if (fault.kind == FileFault::Kind::missing) return {};
    if (!fd.open()) return damaged(problemOf(fault));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        return damaged(std::string("cannot be read (") + std::strerror(errno) + ")");
    if (st.st_uid != ::geteuid()) return damaged("belongs to another user");
    if (static_cast<uint64_t>(st.st_size) > kMaxJournalBytes) {
        return damaged("is longer than any phase can be");
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!readToEnd(fd.get(), kMaxJournalBytes, bytes, error)) {
        return damaged(error.starts_with("too large") ? "is longer than any phase can be" : error);
    }
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
        (bytes[4] != kAppendedVersion && bytes[4] != kInPlaceVersion) || bytes[5] > 59) {
        return damaged("is damaged");
    }
    JournalScan scan;
    scan.version = bytes[4];
    if (scan.version == kAppendedVersion) {
        if (bytes.size() > kHeaderSize + kMaxJournalKeys)
            return damaged("is longer than any phase can be");
        scan.keys.assign(bytes.begin() + kHeaderSize, bytes.end());
    } else {
        size_t at = kHeaderSize;
        for (; at + kPairBytes <= bytes.size() && bytes[at + 1] == complementOf(bytes[at]);
             at += kPairBytes) {
            scan.keys.push_back(bytes[at]);
        }
        // What follows is room not yet written, or a key cut off half-way:
        // never a key. Going on, the journal writes over it (reopen).
        if (scan.keys.size() > kMaxJournalKeys) return damaged("is longer than any phase can be");
    }
    const uint32_t crc =
        bytes[6] | (bytes[7] << 8U) | (bytes[8] << 16U) | (static_cast<uint32_t>(bytes[9]) << 24U);
    scan.found = crc == stateCrc ? JournalFound::matching : JournalFound::mismatched;
    scan.seed = bytes[5];
    scan.device = st.st_dev;
    scan.inode = st.st_ino;
    return scan;
}

std::string setJournalAside(const std::string& journalPath, const char* suffix, std::string& why) {
    why.clear();
    for (int n = 1; n <= 9; ++n) {
        std::string aside = journalPath + suffix;
        if (n > 1) aside += '.' + std::to_string(n);
        // The first name may hold an older journal of this user's, which gives
        // way; the others are only ever taken when free.
        int moved = n == 1 ? ::rename(journalPath.c_str(), aside.c_str())
                           : ::renameat2(AT_FDCWD, journalPath.c_str(), AT_FDCWD, aside.c_str(),
                                         RENAME_NOREPLACE);
        if (moved != 0 && n > 1 && errno == EINVAL) {
            // A file system that cannot rename without replacing: the name is
            // looked at first instead.
            struct stat st {};
            if (::lstat(aside.c_str(), &st) == 0) {
                errno = EEXIST;
            } else {
                moved = ::rename(journalPath.c_str(), aside.c_str());
            }
        }
        if (moved == 0) return aside;
        if (why.empty()) why = std::strerror(errno);
        // A missing journal or a directory that takes no change will not do
        // better under another name.
        if (errno == ENOENT || errno == EROFS) break;
    }
    return {};
}

Journal::~Journal() {
    close(true);
}

bool Journal::create(const std::string& path, uint32_t stateCrc, uint8_t seed, std::string& error) {
    path_ = path;
    earlierKeys_ = 0;
    lossReason_.clear();
    FileFault fault;
    fd_ = createNewFile(path.c_str(), 0644, fault).release();
    if (fd_ < 0) errno = fault.error;
    const std::array<uint8_t, kHeaderSize> header{kMagic[0],
                                                  kMagic[1],
                                                  kMagic[2],
                                                  kMagic[3],
                                                  kInPlaceVersion,
                                                  seed,
                                                  static_cast<uint8_t>(stateCrc),
                                                  static_cast<uint8_t>(stateCrc >> 8U),
                                                  static_cast<uint8_t>(stateCrc >> 16U),
                                                  static_cast<uint8_t>(stateCrc >> 24U)};
    // Not flushed here: until a key is typed there is nothing to lose, and the
    // first key's sync takes the header to the disk with it.
    if (fd_ < 0 || !writeAll(fd_, header)) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        return false;
    }
    written_ = durable_ = 0;
    inMemory_ = inMemory(fd_);
    version_ = kInPlaceVersion;
    next_ = kHeaderSize;
    room_ = kHeaderSize;
    growing_ = true;
    makeRoom();
    return true;
}

bool Journal::reopen(const std::string& path, const JournalScan& scan, std::string& error) {
    path_ = path;
    earlierKeys_ = scan.keys.size();
    lossReason_.clear();
    FileFault fault;
    // An old journal goes on as it was written, appended to; a new one in place.
    const bool appended = scan.version == kAppendedVersion;
    FileHandle fd = openRegularFile(path.c_str(), appended ? O_WRONLY | O_APPEND : O_WRONLY,
                                    Links::refuse, fault);
    struct stat st {};
    if (!fd.open() || ::fstat(fd.get(), &st) != 0) {
        error = "cannot write the journal " + path + ": " + problemOf(fault);
        return false;
    }
    // The file read is the file that goes on: not one put in its place meanwhile.
    if (st.st_dev != scan.device || st.st_ino != scan.inode) {
        error = "the journal " + path + " was replaced while it was read; nothing was started";
        return false;
    }
    fd_ = fd.release();
    written_ = durable_ = 0;
    inMemory_ = inMemory(fd_);
    version_ = scan.version;
    next_ = kHeaderSize + (appended ? 1 : kPairBytes) * static_cast<uint64_t>(scan.keys.size());
    room_ = next_;
    growing_ = !appended;
    // Whatever followed the keys goes, so that nothing of it can ever be read
    // as a key after the ones to come; the room is made anew.
    if (!appended && ::ftruncate(fd_, static_cast<off_t>(next_)) != 0) {
        error = "cannot write the journal " + path + ": " + std::strerror(errno);
        close(false);
        return false;
    }
    makeRoom();
    return true;
}

void Journal::makeRoom() {
    if (!growing_ || inMemory_) return;
    const uint64_t most = kHeaderSize + kMaxKeyBytes;
    const uint64_t wanted =
        std::min(most, (next_ + kPairBytes + kRoomBytes - 1) / kRoomBytes * kRoomBytes);
    if (wanted <= room_) return;
    // Not flushed here: the next key's sync takes the new length with it,
    // once. Where the file cannot be made longer (a file size limit), each
    // key lengthens it as it is written, as long as it can.
    if (::ftruncate(fd_, static_cast<off_t>(wanted)) == 0) {
        room_ = wanted;
    } else {
        growing_ = false;
    }
}

void Journal::close(bool syncFirst) {
    if (fd_ < 0) return;
    if (syncFirst && durable_ < written_ && ::fdatasync(fd_) == 0) durable_ = written_;
    ::close(fd_);
    fd_ = -1;
}

bool Journal::sync() {
    if (fd_ < 0) return false;
    // A file in memory is as durable as it will ever be.
    if (durable_ == written_ || inMemory_) {
        durable_ = written_;
        return true;
    }
    if (::fdatasync(fd_) != 0) {
        lose(errno);
        return false;
    }
    durable_ = written_;
    return true;
}

bool Journal::append(uint8_t key) {
    // The disk is at most one key behind, whoever calls.
    if (!sync()) return false;
    if (earlierKeys_ + written_ >= kMaxJournalKeys) {
        lose(EFBIG);
        return false;
    }
    // Written before the key is acted on: an order typed is an order kept.
    if (!writeKey(key)) {
        // A journal that cannot be written no longer protects the player's
        // orders, but the game itself goes on.
        lose(errno);
        return false;
    }
    ++written_;
    return true;
}

bool Journal::writeKey(uint8_t key) {
    if (version_ == kAppendedVersion) {
        if (!writeAll(fd_, std::span<const uint8_t>(&key, 1))) return false;
        ++next_;
        return true;
    }
    if (next_ + kPairBytes > room_) makeRoom();
    const std::array<uint8_t, kPairBytes> pair{key, complementOf(key)};
    const ssize_t n = ::pwrite(fd_, pair.data(), pair.size(), static_cast<off_t>(next_));
    if (n != static_cast<ssize_t>(pair.size())) {
        // Half a pair is no key: a scan ends before it.
        if (n >= 0) errno = n > 0 ? EFBIG : EIO;
        return false;
    }
    next_ += kPairBytes;
    room_ = std::max(room_, next_);
    return true;
}

void Journal::lose(int error) {
    close(false);
    keptKeys_ = earlierKeys_ + static_cast<size_t>(durable_);
    lossReason_ = std::strerror(error);
}

void Journal::finish() {
    close(false);
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool Journal::keepForLater(size_t leaveKeys) {
    if (fd_ < 0) return false;  // never written, or no longer trustworthy: left as it is
    const size_t keys = earlierKeys_ + static_cast<size_t>(written_);
    const size_t kept = keys > leaveKeys ? keys - leaveKeys : 0;
    if (kept == 0) {
        finish();
        return false;
    }
    // Replayed with the keys that left, the next start would leave again at
    // once. Should the file not shorten, it is still kept whole: the orders in
    // it are worth more.
    const uint64_t keyBytes = version_ == kAppendedVersion ? 1 : kPairBytes;
    if (::ftruncate(fd_, static_cast<off_t>(kHeaderSize + keyBytes * kept)) == 0) ::fsync(fd_);
    close(true);
    return true;
}

JournalStart startJournal(Journal& journal, const std::string& statePath, uint8_t freshSeed,
                          bool (*ask)(size_t keyCount, const void* context), const void* context,
                          int house) {
    JournalStart start;
    const std::string path = journalPathFor(statePath, house);
    const std::optional<uint32_t> crc = fileCrc(statePath);
    if (!crc) {
        start.message = "cannot read " + statePath + " to tie a journal to it";
        return start;
    }
    JournalScan scan = scanJournal(path, *crc);
    if (scan.found == JournalFound::matching && ask(scan.keys.size(), context)) {
        start.seed = scan.seed;
        start.message = "Resuming the unfinished orders phase of " + statePath + " (" +
                        std::to_string(scan.keys.size()) + " keys replayed).";
        start.ok = journal.reopen(path, scan, start.message);
        start.replay = std::move(scan.keys);
        return start;
    }
    if (scan.found != JournalFound::none) {
        // Never replayed, never overwritten: moved aside, or nothing starts.
        const bool declined = scan.found == JournalFound::matching;
        std::string why;
        const std::string aside = setJournalAside(path, declined ? ".old" : ".rejected", why);
        if (aside.empty()) {
            start.message = "The journal " + path + " cannot be set aside (" + why +
                            "), so it is left as it is and nothing was started. Move it away to "
                            "start afresh.";
            return start;
        }
        if (declined) {
            start.message = "Starting afresh; the unfinished journal is kept as " + aside + ".";
        } else {
            start.message =
                "The journal " + path + " " +
                (scan.found == JournalFound::damaged ? scan.problem : "belongs to another state") +
                "; it was not replayed and is kept as " + aside + ".";
        }
    }
    start.seed = freshSeed;
    std::string error;
    start.ok = journal.create(path, *crc, freshSeed, error);
    if (!start.ok) start.message = error;
    return start;
}

std::string journalLossReport(const Journal& journal) {
    return "the journal " + journal.path() + " could not keep the orders (" + journal.lossReason() +
           "): it holds the first " + std::to_string(journal.keptKeys()) +
           " keys of this phase; the keys typed after them are lost";
}

uint8_t JournalKeyboard::readKey() {
    if (next_ < replay_.size()) return replay_[next_++];
    replaying_ = false;
    // The last key's screen goes out before its key goes to the disk: the
    // player never waits for the disk. (No pause comes between them: the
    // terminal has the screen already, and a pause would cost the processor
    // more than the disk's own work takes from the terminal.)
    if (screen_ != nullptr && journal_.syncPending()) screen_->present();
    keep(journal_.sync());
    const uint8_t key = live_.readKey();
    keep(journal_.append(key));
    return key;
}

void JournalKeyboard::keep(bool kept) {
    if (!kept && journal_.lost() && !told_ && watcher_ != nullptr) watcher_->journalLost(journal_);
    if (!kept && journal_.lost()) told_ = true;
}

std::optional<uint8_t> JournalKeyboard::pollKey() {
    // Keys waiting before a turn's greeting are discarded by the game; a
    // replay has none.
    if (next_ < replay_.size()) return std::nullopt;
    return live_.pollKey();
}

}  // namespace seneschal
