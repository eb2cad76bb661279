// A fresh directory for one test, made with mkdtemp and removed with all it
// holds when the test ends.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileIo.h"

namespace seneschal::test {

// Owns the directory from construction to destruction. Copying is deleted, since two owners would
// both remove the same tree.
class TempDir {
  public:
    TempDir() {
        std::string pattern = temporaryDirectory() + "/seneschal-test-XXXXXX";
        // On failure path_ stays empty, which tells the destructor that there is nothing to
        // remove.
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        if (!path_.empty()) removeTree(path_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

    // The names in the directory, sorted.
    [[nodiscard]] std::vector<std::string> entries() const { return namesIn(path_); }

    // The names in any directory, sorted.
    static std::vector<std::string> namesIn(const std::string& dir) {
        std::vector<std::string> names;
        // A directory that cannot be opened gives an empty list, just like an empty one.
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                // removeTree recurses over these names, so "." and ".." would lead it back into
                // the same directory or up into the parent.
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(d);
        }
        // readdir promises no order, and sorting lets tests compare the lists directly.
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    static void removeTree(const std::string& path) {
        struct stat st {};
        // lstat does not follow links, so a link to a directory is itself unlinked and its target
        // left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            // Contents go first because rmdir removes only empty directories. namesIn has read and
            // closed the listing before anything is deleted.
            for (const std::string& name : namesIn(path)) removeTree(path + "/" + name);
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }

    std::string path_;
};

// The bytes of a file; none when it cannot be read.
inline std::vector<uint8_t> readBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Drops whatever was read before a failure, so callers cannot tell an unreadable file from an
    // empty one.
    if (!readWholeFile(path, size_t{1} << 30, Links::follow, bytes, error)) bytes.clear();
    return bytes;
}

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Existing content is replaced, and binary mode writes the bytes without newline translation.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

inline bool writeText(const std::string& path, const std::string& text) {
    return writeBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

inline bool exists(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link whose target is missing counts as not existing.
    return ::stat(path.c_str(), &st) == 0;
}

}  // namespace seneschal::test
