/*
 * Reads the optional admin file beside a game state into a GameAdmin. readGameAdmin opens the
 * file, checks its owner and mode, and only then reads its bytes and hands them to parse, which
 * takes them line by line. The first line that does not fit ends the reading with an error.
 */
#include "app/GameAdmin.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileIo.h"

namespace seneschal {

namespace {

// Far more than the file of any game.
constexpr size_t kMaxAdminBytes = 64 * 1024;

// A user name as the system's tools make them: a letter or _, then letters,
// digits, _ and -, at most 32 in all.
bool userName(const std::string& name) {
    if (name.empty() || name.size() > 32) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        // A digit, a hyphen or a dot is accepted, but not as the first character, so a name cannot
        // look like an option.
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '-' || c == '.'))) return false;
    }
    return true;
}

// The words of a line, split at blanks; a # begins a comment.
std::vector<std::string> wordsOf(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == '#') break;
        // A carriage return counts as a blank, so lines ending in CR LF read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            if (!word.empty()) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is emptied before the next word.
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

bool parse(const std::vector<uint8_t>& bytes, GameAdmin& admin, std::string& error) {
    std::string line;
    int number = 0;
    const auto take = [&]() {
        // Blank and comment lines are counted too, so that the number in an error matches the
        // file.
        ++number;
        const std::vector<std::string> w = wordsOf(line);
        line.clear();
        if (w.empty()) return true;
        // Exactly two words are wanted, so a path with a blank in it is refused, as is one that is
        // not absolute. A later notify line replaces an earlier one.
        if (w[0] == "notify" && w.size() == 2 && w[1].starts_with('/')) {
            admin.notify = w[1];
            return true;
        }
        if (w[0] == "player" && w.size() == 3 && w[1].size() == 1 && w[1][0] >= '1' &&
            w[1][0] <= '6' && userName(w[2])) {
            // The digit is the index: "player 2 bob" fills players[2].
            admin.players[w[1][0] - '0'] = w[2];
            return true;
        }
        error = "line " + std::to_string(number) +
                " is neither \"notify /PATH\" nor \"player HOUSE USER\" (HOUSE 1..6)";
        return false;
    };
    for (const uint8_t b : bytes) {
        if (b == '\n') {
            if (!take()) return false;
        } else {
            line += static_cast<char>(b);
        }
    }
    // The last line may lack its line break; whatever is left over is taken as a line.
    return line.empty() || take();
}

}  // namespace

bool readGameAdmin(const std::string& gameState, GameAdmin& admin, std::string& error) {
    // Nothing from an earlier read survives. A failed parse can leave some fields filled, so
    // callers must go by the result and present.
    admin = GameAdmin{};
    const std::string path = adminPathFor(gameState);
    FileFault fault;
    const FileHandle fd = openRegularFile(path.c_str(), O_RDONLY, Links::refuse, fault);
    if (fault.kind == FileFault::Kind::missing) return true;
    if (!fd.open()) {
        error = path + ": " + fault.text();
        return false;
    }
    struct stat file {};
    struct stat directory {};
    const std::string dir = splitPath(gameState).directory;
    // The file is checked through its open descriptor, so the owner and mode belong to the very
    // file that is read below, even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &file) != 0 || ::stat(dir.c_str(), &directory) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    if (file.st_uid != 0 && file.st_uid != directory.st_uid) {
        error = path + ": belongs neither to root nor to the owner of the game directory";
        return false;
    }
    // Mode 0644 passes; 0664 is refused for its group write bit.
    if ((file.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = path + ": others than its owner may write it";
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!readToEnd(fd.get(), kMaxAdminBytes, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!parse(bytes, admin, error)) {
        error = path + ": " + error;
        return false;
    }
    // Set last, so that it is true only after every check and line has passed.
    admin.present = true;
    return true;
}

}  // namespace seneschal
