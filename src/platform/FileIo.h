// Opening, reading and writing the game's files, in one place, so that no file
// in a game directory can block, flood or redirect the game, whoever put it
// there:
//
// - nothing is opened that is not a regular file: a FIFO, a device, a socket
//   or a directory is refused before it is opened, and a file is opened
//   without blocking, so that one swapped in meanwhile cannot hang the game;
// - every read is bounded: a file larger than its kind can be is refused;
// - a file the game creates is created exclusively (never an existing file,
//   never through a symbolic link, dangling or not), and a file it writes to
//   or takes over is opened without following links;
// - a file that others read (the state, msg.dat) is replaced atomically: a
//   temporary file in the same directory, flushed, then renamed over it.
//
// Files that the game only reads may be reached through a symbolic link (a
// game kept in a shared folder, linked from the player's directory); a state
// file that is a link is replaced where the link points, and the link stays.
// In a shared directory (sticky, writable by others) a link is followed only
// when it is the player's own, root's or the directory owner's, as the
// kernel's protected_symlinks rule has it: another user's link there is
// refused, so that no one can aim the game's writes at a file of the player's.
//
// The opening functions take plain C strings and allocate nothing, so that the
// phase can use them while it runs (msg.dat, helpc.bld); the whole-file
// functions are for before and after the phase.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace seneschal {

// Whether the last part of a path may be a symbolic link.
enum class Links : uint8_t {
    follow,  // a file the game only reads, named by the player
    refuse,  // a file the game writes to, appends to or takes over
};

// Why a file could not be opened or read; none when it could.
struct FileFault {
    enum class Kind : uint8_t {
        none,
        missing,     // nothing there (a dangling link counts as nothing)
        notRegular,  // a FIFO, a device, a socket or a directory
        link,        // a symbolic link where none is followed
        tooLarge,    // more bytes than such a file can hold
        system,      // any other error of the system, in `error`
    };
    Kind kind = Kind::none;
    int error = 0;      // errno, for missing and system
    mode_t type = 0;    // the file type found, for notRegular
    uint64_t size = 0;  // the size found, for tooLarge

    [[nodiscard]] bool ok() const { return kind == Kind::none; }
    // In words, to follow the file's name: "not a regular file (a FIFO)".
    [[nodiscard]] std::string text() const;
};

// What kind of file a type of st_mode is, in words: "a FIFO", "a directory".
[[nodiscard]] const char* fileTypeName(mode_t type);

// A file descriptor that is closed when it goes.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() { reset(); }
    FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool open() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();
    // Closes now, so that a late write error is seen: false on one.
    bool close();

  private:
    int fd_ = -1;
};

// Opens an existing regular file. `flags` is O_RDONLY, O_WRONLY or O_RDWR, with
// O_APPEND where wanted; the file is never created or truncated here. Anything
// that is not a regular file is refused before it is opened, and the file is
// opened without blocking and checked again once open. Allocates nothing.
FileHandle openRegularFile(const char* path, int flags, Links links, FileFault& fault);

// Creates a new, empty regular file for writing, exclusively: it fails (with
// EEXIST) when anything at all is at path, a symbolic link included.
FileHandle createNewFile(const char* path, mode_t mode, FileFault& fault);

// Reads a whole regular file of at most maxBytes. On failure error is one line
// to follow the file's name ("not a regular file (a FIFO)").
bool readWholeFile(const std::string& path, size_t maxBytes, Links links,
                   std::vector<uint8_t>& bytes, std::string& error);
// Reads an open file, pipe or terminal to its end, at most maxBytes.
bool readToEnd(int fd, size_t maxBytes, std::vector<uint8_t>& bytes, std::string& error);

// Writes all of bytes, through short writes and interruptions; false, with
// errno set, when the system refuses.
bool writeAll(int fd, std::span<const uint8_t> bytes);

// Whether an atomic write keeps the file it replaces as path + ".bak".
enum class Backup : uint8_t { keep, none };

// Replaces the file at path (or, when path is a symbolic link that may be
// followed and links is follow, the file it leads to, in its own directory)
// with bytes: a temporary file ".NAME.XXXXXX" beside it, flushed, then renamed
// over it, so that a crash, a full disk or a failed write at any moment leaves
// either the old file or the new one. With links refuse the name itself is
// replaced, a link there included, and nothing is written where it points. A
// replaced file keeps its permissions, a new one gets those of the umask; the
// temporary file has none until the moment before its rename. On failure the
// target is as it was, no temporary file is left, and error says why.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error, Backup backup = Backup::keep,
                         Links links = Links::follow);

// The names an atomic write of one file uses, worked out in advance (the
// links followed), so that the write itself takes no memory.
struct AtomicWrite {
    std::string target;     // the file replaced
    std::string directory;  // and its directory
    std::string pattern;    // the temporary file's name before mkostemp: DIR/.NAME.XXXXXX
    std::string temporary;  // and after
    std::string backup;     // target + ".bak"
};
bool prepareAtomicWrite(const std::string& path, AtomicWrite& write, std::string& error,
                        Links links = Links::follow);
// writeFileAtomically to the prepared names.
bool writeFileAtomically(AtomicWrite& write, std::span<const uint8_t> bytes, std::string& error,
                         Backup backup = Backup::keep);

// Whether a new file is flushed to the disk before it is done with: always,
// but for the files of a directory made a moment ago (the demo's), which a
// power cut could only take with the directory itself, and which nothing
// would be lost with.
enum class Flush : uint8_t { toDisk, none };

// Writes bytes into a new file at path, created exclusively and flushed (as
// flush says); on failure nothing is left at path (unless something was there
// before).
bool writeNewFile(const std::string& path, std::span<const uint8_t> bytes, mode_t mode,
                  std::string& error, Flush flush = Flush::toDisk);

// Writes bytes into a new file of a fresh name in directory, made of prefix,
// six random characters and suffix ("seneschal-saved-", ".state"); its path,
// or empty with error set.
std::string writeFreshFile(const std::string& directory, const std::string& prefix,
                           const std::string& suffix, std::span<const uint8_t> bytes,
                           std::string& error);

// Writes bytes into the first free file of directory (empty: the current
// directory) named prefix, a number 001..999 and suffix ("screenshot-",
// ".png"), created exclusively, never over a file that is there. The name
// (without the directory), or empty with error set.
std::string writeNumberedFile(const std::string& directory, const char* prefix, const char* suffix,
                              std::span<const uint8_t> bytes, std::string& error);

// The file that path finally names once its symbolic links are followed (path
// itself when it is none), relative links taken from the link's directory; a
// dangling link gives the file it would create. Empty, with error set, for a
// loop of links and for another user's link in a shared directory (see the top
// of this file). The game directory is the directory of what this gives for
// the state file.
std::string resolveLinks(const std::string& path, std::string& error);

// The directory part of a path ("." for none) and the name in it.
struct PathParts {
    std::string directory;
    std::string name;
};
[[nodiscard]] PathParts splitPath(const std::string& path);

// Removes the temporary files that an atomic write of path left when it was
// killed before its rename: regular files of this user named ".NAME.XXXXXX"
// that still have no permissions at all (as a temporary has until its rename;
// a player's own file of such a name is never touched), beside the file path
// leads to (links follow) or beside path itself (refuse). Only for a caller
// that holds the game's lock, so that no write in progress loses its file.
// The count removed.
int removeLeftoverTemporaries(const std::string& path, Links links = Links::follow);

// The directory for temporary files: $TMPDIR when it is set, else /tmp.
[[nodiscard]] std::string temporaryDirectory();

}  // namespace seneschal
