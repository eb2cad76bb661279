/*
 * Reads and writes the file of link hashes in a game's directory, and lists the games that have
 * one. The reader accepts the lines the writer makes, along with blank lines and # comments, and
 * refuses the whole file at the first other line.
 */
#include "server/GameFolder.h"

#include <algorithm>
#include <filesystem>

#include "platform/FileIo.h"

namespace seneschal {

namespace {

// A written file has at most one 73-byte line per house after its heading, well below this limit.
constexpr size_t kLongestLinksFile = 4096;

bool hexDigits(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

}  // namespace

// With no dot or slash allowed, a good name is a single path component and can never be "..".
bool goodGameName(std::string_view name) {
    return !name.empty() && name.size() <= 40 && name[0] != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

bool readLinkHashes(const std::string& gameDirectory, LinkHashes& hashes, std::string& error) {
    // Cleared first, so a house without a line ends with an empty hash.
    hashes = {};
    std::vector<uint8_t> bytes;
    const std::string path = gameDirectory + "/" + kLinksFile;
    if (!readWholeFile(path, kLongestLinksFile, Links::refuse, bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    size_t at = 0;
    int line = 0;
    while (at < text.size()) {
        // A last line without a newline ends at the text's size; at then passes the size and the
        // loop stops.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view words = text.substr(at, end - at);
        at = end + 1;
        ++line;
        if (words.empty() || words[0] == '#') continue;
        // "house N HASH"
        if (words.size() != 6 + 1 + 1 + 64 || words.substr(0, 6) != "house " || words[7] != ' ' ||
            words[6] < '1' || words[6] > '0' + kMaxHouses || !hexDigits(words.substr(8))) {
            error = path + ": line " + std::to_string(line) + " is not \"house N HASH\"";
            return false;
        }
        // If a house has two lines, the later one wins.
        hashes[static_cast<size_t>(words[6] - '0')] = std::string(words.substr(8));
    }
    return true;
}

// Replaces the whole file, so hashes must hold every house's link to be kept: an empty entry drops
// that house's line.
bool writeLinkHashes(const std::string& gameDirectory, const LinkHashes& hashes,
                     std::string& error) {
    std::string text =
        "# The players' links of this game, as the SHA-256 hashes of their secrets.\n";
    for (int house = 1; house <= kMaxHouses; ++house) {
        const std::string& hash = hashes[static_cast<size_t>(house)];
        if (!hash.empty()) text += "house " + std::to_string(house) + " " + hash + "\n";
    }
    return writeFileAtomically(gameDirectory + "/" + kLinksFile,
                               {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, error,
                               Backup::none, Links::refuse);
}

std::vector<std::string> gameNames(const std::string& gamesDirectory) {
    std::vector<std::string> names;
    std::error_code ec;
    // A directory that cannot be opened sets ec and yields no entries, so the list is empty.
    for (const auto& entry : std::filesystem::directory_iterator(gamesDirectory, ec)) {
        const std::string name = entry.path().filename().string();
        // is_directory follows symbolic links, so a link to a directory needs its own test to be
        // skipped.
        if (!goodGameName(name) || !entry.is_directory(ec) || entry.is_symlink(ec)) continue;
        if (std::filesystem::is_regular_file(entry.path() / kLinksFile, ec)) names.push_back(name);
    }
    // Directory iteration has no set order; sorting makes the list the same on each call.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace seneschal
