#include "platform/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace seneschal {

namespace {

// Links are followed at most this many times, as the system itself does.
constexpr int kMaxLinkHops = 40;
// Whatever is kept as a backup is copied whole when it cannot be linked.
constexpr size_t kMaxBackupBytes = size_t{1} << 30;

std::string withReason(const char* what, int error) {
    return std::string(what) + " (" + std::strerror(error) + ")";
}

// Only ENOENT counts as missing. The number is kept for both kinds, because text() prints it and
// writeNumberedFile looks for EEXIST in it.
FileFault systemFault(int error) {
    FileFault fault;
    fault.kind = error == ENOENT ? FileFault::Kind::missing : FileFault::Kind::system;
    fault.error = error;
    return fault;
}

// A new file gets the permissions the user's umask gives; a replaced one keeps
// its own (a link replaced by name is no file to keep them from).
mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Flushing the file does not flush its name: the rename is a change to the directory, which needs
// its own fsync to last through a crash.
void syncDirectory(const std::string& directory) {
    FileHandle fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory; the rename has been made all the same.
    if (fd.open()) (void)::fsync(fd.get());
}

// The previous file stays as path.bak: a second name for the same bytes, so
// that the target itself is never missing, or a copy where links are not had.
bool keepBackup(const std::string& path, const std::string& backup, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return true;  // nothing to keep yet
    // link() fails when the new name exists, so the old backup has to go first. ENOENT only means
    // that there was none.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        error = withReason(("cannot replace the backup " + backup).c_str(), errno);
        return false;
    }
    // Both names now lead to the same file. The caller's rename then moves only the target's name
    // to the new file, and the backup name goes on holding the old bytes.
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    std::vector<uint8_t> old;
    std::string why;
    // The copy can be created exclusively because the backup name was cleared above. Links are
    // refused since the caller passes a target already resolved.
    if (!readWholeFile(path, kMaxBackupBytes, Links::refuse, old, why) ||
        !writeNewFile(backup, old, modeFor(path), why)) {
        error = "cannot keep the previous file as " + backup + ": " + why;
        return false;
    }
    return true;
}

// A temporary file is born with no permissions at all and keeps none until
// the moment before its rename: that marks a leftover of a killed write as
// ours, apart from a player's own file that happens to have such a name.
constexpr mode_t kTemporaryMode = 0;

// The six letters and digits of a temporary file's name, as mkstemp draws them.
constexpr char kNameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Creates the temporary file named by pattern (its last six characters
// XXXXXX, drawn afresh at every try) exclusively, with kTemporaryMode; the
// name is left in name. Allocates nothing once name has room for pattern.
FileHandle createTemporary(const std::string& pattern, std::string& name) {
    constexpr int kTries = 100;
    constexpr size_t kDrawn = 6;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        name.assign(pattern);
        uint8_t draw[kDrawn] = {};
        if (::getrandom(draw, sizeof draw, 0) != static_cast<ssize_t>(sizeof draw)) {
            // Without the system's generator, the process and the clock.
            const auto mix = static_cast<uint64_t>(::getpid()) * 2654435761U ^
                             static_cast<uint64_t>(::time(nullptr)) ^
                             static_cast<uint64_t>(attempt) << 32U;
            for (size_t i = 0; i < kDrawn; ++i) draw[i] = static_cast<uint8_t>(mix >> (8 * i));
        }
        for (size_t i = 0; i < kDrawn; ++i) {
            name[name.size() - kDrawn + i] = kNameLetters[draw[i] % (sizeof kNameLetters - 1)];
        }
        FileHandle fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             kTemporaryMode));
        if (fd.open() || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return {};
}

// Whether the symbolic link at path (seen as link) may be followed: anywhere
// but in a shared directory, one with the sticky bit that others than its
// owner may write in, where another user could plant a link at a name the game
// writes and aim it at a file of the player's. There, as the kernel's
// protected_symlinks rule has it, only a link of the player's own, of root or
// of the directory's owner is followed.
bool mayFollow(const std::string& path, const struct stat& link, std::string& error) {
    const uid_t me = ::geteuid();
    if (link.st_uid == me || link.st_uid == 0) return true;
    const std::string directory = splitPath(path).directory;
    struct stat dir {};
    if (::stat(directory.c_str(), &dir) != 0) return true;  // the write that follows says why
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    if (!shared || link.st_uid == dir.st_uid) return true;
    error = "a symbolic link of another user (uid " + std::to_string(link.st_uid) +
            ") in the shared directory " + directory + ", which is not followed";
    return false;
}

// Six characters as mkstemp makes them.
bool temporarySuffix(const char* s) {
    // A short name ends the loop at its terminating zero, which is not alphanumeric, so nothing
    // past the end is read. "aB3xYz" passes; "aB3" and "aB3xYz1" do not.
    for (int i = 0; i < 6; ++i) {
        const char c = s[i];
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return s[6] == '\0';
}

}  // namespace

std::string FileFault::text() const {
    switch (kind) {
        case Kind::none:
            return {};
        case Kind::missing:
        case Kind::system:
            return withReason("cannot be opened", error);
        case Kind::notRegular:
            return std::string("not a regular file (") + fileTypeName(type) + ")";
        case Kind::link:
            return "a symbolic link, which is not followed for this file";
        case Kind::tooLarge:
            return "too large (" + std::to_string(size) + " bytes)";
    }
    return {};
}

const char* fileTypeName(mode_t type) {
    // The mask lets callers pass either a whole st_mode or just its type bits; both occur here.
    switch (type & S_IFMT) {
        case S_IFREG:
            return "a regular file";
        case S_IFDIR:
            return "a directory";
        case S_IFIFO:
            return "a FIFO";
        case S_IFCHR:
        case S_IFBLK:
            return "a device";
        case S_IFSOCK:
            return "a socket";
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "of an unknown kind";
    }
}

void FileHandle::reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool FileHandle::close() {
    // The descriptor is given up before closing, so the destructor cannot close the same number
    // again after a failure. A handle that holds nothing gives false.
    const int fd = release();
    return fd >= 0 && ::close(fd) == 0;
}

FileHandle openRegularFile(const char* path, int flags, Links links, FileFault& fault) {
    fault = {};
    // Looked at first, so that a device is never opened at all: opening one
    // can do things of its own (a tape rewinds, a terminal is taken).
    struct stat seen {};
    // stat reports what a link leads to, so the link test below can only succeed when links are
    // refused.
    const int looked = links == Links::follow ? ::stat(path, &seen) : ::lstat(path, &seen);
    if (looked != 0) {
        fault = systemFault(errno);
        return {};
    }
    if (S_ISLNK(seen.st_mode)) {
        fault.kind = FileFault::Kind::link;
        return {};
    }
    if (!S_ISREG(seen.st_mode)) {
        fault.kind = FileFault::Kind::notRegular;
        fault.type = seen.st_mode & S_IFMT;
        return {};
    }
    // Without blocking, should a FIFO have been swapped in since the look.
    const int extra = O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0);
    // The creating and truncating flags are stripped, so a file that vanished since the look gives
    // ENOENT instead of a new empty file.
    FileHandle fd(::open(path, (flags & ~(O_CREAT | O_TRUNC | O_EXCL)) | extra));
    if (!fd.open()) {
        // O_NOFOLLOW makes open fail with ELOOP on a link, so one put there after the look gets
        // the same fault as one seen by it.
        if (errno == ELOOP && links == Links::refuse) {
            fault.kind = FileFault::Kind::link;
        } else {
            fault = systemFault(errno);
        }
        return {};
    }
    struct stat opened {};
    // Asks about the file actually opened, whatever the path names by now.
    if (::fstat(fd.get(), &opened) != 0) {
        fault = systemFault(errno);
        return {};
    }
    if (!S_ISREG(opened.st_mode)) {
        fault.kind = FileFault::Kind::notRegular;
        fault.type = opened.st_mode & S_IFMT;
        return {};
    }
    const int status = ::fcntl(fd.get(), F_GETFL);
    // Non-blocking mode was wanted only for the open; later reads and writes get the ordinary
    // behaviour.
    if (status >= 0) (void)::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

FileHandle createNewFile(const char* path, mode_t mode, FileFault& fault) {
    fault = {};
    // O_EXCL fails on anything at path, a link even when it dangles.
    FileHandle fd(
        ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
    if (!fd.open()) fault = systemFault(errno);
    return fd;
}

bool readToEnd(int fd, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    constexpr size_t kPiece = 64 * 1024;
    size_t done = 0;
    for (;;) {
        // The buffer may reach one byte more than the limit, which tells a full file from an
        // oversized one. With maxBytes 100 it holds 101: a file of 100 leaves one byte unfilled
        // and ends at the zero read, while one of 101 fills it, cannot grow and is refused.
        if (done == bytes.size()) bytes.resize(std::min(done + kPiece, maxBytes + 1));
        if (done == bytes.size()) break;  // already over the limit
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A descriptor handed in by a caller may be non-blocking; waiting in poll avoids spinning
        // until data comes.
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLIN, 0};
            (void)::poll(&p, 1, -1);
            continue;
        }
        if (n < 0) {
            error = withReason("cannot be read", errno);
            bytes.clear();
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    if (done > maxBytes) {
        error = "too large (more than " + std::to_string(maxBytes) + " bytes)";
        bytes.clear();
        return false;
    }
    // Cuts off the zero-filled tail left from the last growth.
    bytes.resize(done);
    return true;
}

bool readWholeFile(const std::string& path, size_t maxBytes, Links links,
                   std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    FileFault fault;
    const FileHandle fd = openRegularFile(path.c_str(), O_RDONLY, links, fault);
    struct stat st {};
    if (fault.ok() && ::fstat(fd.get(), &st) != 0) fault = systemFault(errno);
    // Refuses an oversized file before reading anything. Each step runs only while there is no
    // fault, so fstat never gets a closed handle.
    if (fault.ok() && static_cast<uint64_t>(st.st_size) > maxBytes) {
        fault.kind = FileFault::Kind::tooLarge;
        fault.size = static_cast<uint64_t>(st.st_size);
    }
    if (!fault.ok()) {
        error = fault.text();
        return false;
    }
    // The size is only a first guess: the file may grow while it is read.
    bytes.reserve(static_cast<size_t>(st.st_size));
    return readToEnd(fd.get(), maxBytes, bytes, error);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write that takes nothing would repeat for ever, so it counts as a full disk, and errno
        // is set because callers build their message from it.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

PathParts splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "state" gives "." and "state", "game/state" gives "game" and "state". For "/state" the part
    // before the slash is empty, so the root is named explicitly.
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string resolveLinks(const std::string& path, std::string& error) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        // What is not there (or cannot be looked at) is the file itself; the
        // write that follows says what is wrong with it.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        if (!mayFollow(current, st, error)) return {};
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n < 0) return current;
        target.resize(static_cast<size_t>(n));
        if (target.empty()) return current;
        if (target[0] != '/' && current.find('/') != std::string::npos) {
            target = splitPath(current).directory + "/" + target;
        }
        current = std::move(target);
    }
    error = "a loop of symbolic links";
    return {};
}

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error, Backup backup, Links links) {
    AtomicWrite write;
    return prepareAtomicWrite(path, write, error, links) &&
           writeFileAtomically(write, bytes, error, backup);
}

bool prepareAtomicWrite(const std::string& path, AtomicWrite& write, std::string& error,
                        Links links) {
    write.target = links == Links::follow ? resolveLinks(path, error) : path;
    if (write.target.empty()) return false;
    const PathParts parts = splitPath(write.target);
    write.directory = parts.directory;
    write.pattern = parts.directory + "/." + parts.name + ".XXXXXX";
    write.temporary.reserve(write.pattern.size());
    write.backup = write.target + ".bak";
    return true;
}

bool writeFileAtomically(AtomicWrite& write, std::span<const uint8_t> bytes, std::string& error,
                         Backup backup) {
    const std::string& target = write.target;
    struct stat st {};
    // A name replaced as it stands may be a link (replaced, never followed);
    // anything else that is no regular file is left alone.
    if (::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
        error = std::string("not a regular file (") + fileTypeName(st.st_mode) + ")";
        return false;
    }
    if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = std::string("not a regular file (") + fileTypeName(st.st_mode) + ")";
        return false;
    }
    std::string& temp = write.temporary;
    FileHandle fd = createTemporary(write.pattern, temp);
    if (!fd.open()) {
        error = withReason(("cannot create a temporary file in " + write.directory).c_str(), errno);
        return false;
    }
    // Flushed while it is still marked as a temporary; given the target's
    // permissions only on its way to the rename.
    const bool written = writeAll(fd.get(), bytes) && ::fsync(fd.get()) == 0 &&
                         ::fchmod(fd.get(), modeFor(target)) == 0;
    if (!written || !fd.close()) {
        error = withReason("cannot be written", errno);
        ::unlink(temp.c_str());
        return false;
    }
    if (backup == Backup::keep && !keepBackup(target, write.backup, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        error = withReason("cannot be replaced", errno);
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(write.directory);
    return true;
}

bool writeNewFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode,
                  std::string& error, Flush flush) {
    FileFault fault;
    FileHandle fd = createNewFile(path.c_str(), mode, fault);
    if (!fd.open()) {
        error = withReason("cannot be created", fault.error);
        return false;
    }
    if (!writeAll(fd.get(), bytes) || (flush == Flush::toDisk && ::fsync(fd.get()) != 0) ||
        !fd.close()) {
        error = withReason("cannot be written", errno);
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

std::string writeFreshFile(const std::string& directory, const std::string& prefix,
                           const std::string& suffix, std::span<const uint8_t> bytes,
                           std::string& error) {
    std::string path = directory + "/" + prefix + "XXXXXX" + suffix;
    // The suffix length tells mkostemps where the X's end; for ".state" it is 6.
    FileHandle fd(::mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
    if (!fd.open()) {
        error = withReason(("cannot create a file in " + directory).c_str(), errno);
        return {};
    }
    if (!writeAll(fd.get(), bytes) || ::fsync(fd.get()) != 0 || !fd.close()) {
        error = withReason(("cannot write " + path).c_str(), errno);
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

std::string writeNumberedFile(const std::string& directory, const char* prefix, const char* suffix,
                              std::span<const uint8_t> bytes, std::string& error) {
    constexpr int kLastNumber = 999;
    for (int n = 1; n <= kLastNumber; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%03d%s", prefix, n, suffix);
        const std::string path = directory.empty() ? name : directory + "/" + name;
        FileFault fault;
        FileHandle fd = createNewFile(path.c_str(), 0644, fault);
        // Only a taken name moves on to the next number: with 001 and 002 there, 003 is made. Any
        // other error ends the search.
        if (!fd.open() && fault.error == EEXIST) continue;
        if (!fd.open()) {
            error = std::strerror(fault.error);
            return {};
        }
        const bool written = writeAll(fd.get(), bytes);
        // Closing may overwrite errno, so the reason for a failed write is saved first.
        const int savedErrno = errno;
        if (!fd.close() || !written) {
            error = std::strerror(written ? errno : savedErrno);
            ::unlink(path.c_str());
            return {};
        }
        return name;
    }
    char range[160];
    std::snprintf(range, sizeof range, "%s001%s to %s%03d%s all exist", prefix, suffix, prefix,
                  kLastNumber, suffix);
    error = range;
    return {};
}

int removeLeftoverTemporaries(const std::string& path, Links links) {
    std::string ignored;
    const std::string target = links == Links::follow ? resolveLinks(path, ignored) : path;
    if (target.empty()) return 0;
    const PathParts parts = splitPath(target);
    const std::string prefix = "." + parts.name + ".";
    DIR* dir = ::opendir(parts.directory.c_str());
    if (dir == nullptr) return 0;
    int removed = 0;
    const uid_t me = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0) continue;
        if (!temporarySuffix(name + prefix.size())) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        // Only a file still marked as a temporary of ours: never a player's own.
        if (!S_ISREG(st.st_mode) || st.st_uid != me || (st.st_mode & 07777) != kTemporaryMode)
            continue;
        if (::unlinkat(::dirfd(dir), name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

std::string temporaryDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; used as it is, it would turn "directory/name" into a path
    // at the root.
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace seneschal
