// Reading a state file whole, and writing one so that a crash, a full disk or
// a failed write at any moment leaves either the old file or the new one, and
// the previous one beside it as <state>.bak.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "state/StateFile.h"

namespace seneschal {

namespace {

// Far beyond any state this game makes; a larger file is not a state file.
constexpr off_t kMaxStateFileSize = 64L * 1024 * 1024;

std::string because(const char* what) {
    return std::string(what) + " (" + std::strerror(errno) + ")";
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    // Closes now, so that a late write error is seen; false on one.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        error = because("cannot be opened");
        return false;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = because("cannot be read");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (st.st_size > kMaxStateFileSize) {
        error = "too large to be a state file (" + std::to_string(st.st_size) + " bytes)";
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (true) {
        if (done == bytes.size()) bytes.resize(done + 4096);  // the file may have grown
        const ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = because("cannot be read");
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
        if (done > static_cast<size_t>(kMaxStateFileSize)) {
            error = "too large to be a state file";
            return false;
        }
    }
    bytes.resize(done);
    return true;
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// The directory part of a path ("." for none) and the name in it.
std::pair<std::string, std::string> splitPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// A new file gets the permissions the user's umask gives; a replaced one keeps its own.
mode_t modeFor(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The previous file stays as path.bak: a second name for the same bytes, so
// that the target itself is never missing, or a copy where links are not had.
bool keepBackup(const std::string& path, std::string& error) {
    const std::string backup = path + ".bak";
    if (::access(path.c_str(), F_OK) != 0) return true;  // nothing to keep yet
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
        error = because(("cannot replace the backup " + backup).c_str());
        return false;
    }
    if (::link(path.c_str(), backup.c_str()) == 0) return true;
    std::vector<uint8_t> old;
    std::string ignored;
    if (!readWhole(path, old, ignored)) {
        error = "cannot keep the previous file as " + backup + ": " + ignored;
        return false;
    }
    FileDescriptor fd(
        ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, modeFor(path)));
    if (fd.get() < 0 || !writeAll(fd.get(), old) || ::fsync(fd.get()) != 0 || !fd.close()) {
        error = because(("cannot keep the previous file as " + backup).c_str());
        ::unlink(backup.c_str());
        return false;
    }
    return true;
}

void syncDirectory(const std::string& directory) {
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a directory; the rename has been made all the same.
    if (fd.get() >= 0) (void)::fsync(fd.get());
}

}  // namespace

bool readStateFile(const std::string& path, GameState& game, StateFileLayout& layout,
                   std::string& error) {
    std::vector<uint8_t> bytes;
    return readWhole(path, bytes, error) && decodeState(bytes, game, layout, error);
}

bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& error) {
    const auto [directory, name] = splitPath(path);
    std::string temp = directory + "/." + name + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        error = because(("cannot create a temporary file in " + directory).c_str());
        return false;
    }
    const bool written = writeAll(fd.get(), bytes) && ::fchmod(fd.get(), modeFor(path)) == 0 &&
                         ::fsync(fd.get()) == 0;
    if (!written || !fd.close()) {
        error = because("cannot be written");
        ::unlink(temp.c_str());
        return false;
    }
    if (!keepBackup(path, error)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = because("cannot be replaced");
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(directory);
    return true;
}

bool writeStateFile(const std::string& path, const GameState& game, const StateFileLayout& layout,
                    std::string& error) {
    return writeFileAtomically(path, encodeState(game, layout), error);
}

}  // namespace seneschal
