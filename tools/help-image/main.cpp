// The help image builder: reads the help page source and writes the help file
// "helpc.bld" (a 7-byte header and the 2000 bytes of the page) and a C++ file
// that gives the program the same bytes as its built-in copy.
//
//   seneschal-help-image SOURCE HELPC.BLD BUILTIN.CPP
#include <cstdint>
#include <cstdio>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "HelpSource.h"
#include "platform/FileIo.h"

namespace {

using seneschal::helpimage::kPageBytes;
using seneschal::helpimage::PageBytes;

// Where the block sat in display memory when saved (display page 1); the game
// ignores both words, only the length counts.
constexpr unsigned kSavedSegment = 0xB800;
constexpr unsigned kSavedOffset = 0x0800;
// Far beyond any help page source.
constexpr size_t kMaxSourceBytes = size_t{1} << 20;

std::vector<uint8_t> helpFile(const PageBytes& page) {
    std::vector<uint8_t> file{0xFD};
    for (unsigned word : {kSavedSegment, kSavedOffset, static_cast<unsigned>(kPageBytes)}) {
        file.push_back(static_cast<uint8_t>(word & 0xFF));
        file.push_back(static_cast<uint8_t>(word >> 8));
    }
    file.insert(file.end(), page.begin(), page.end());
    return file;
}

std::string builtInSource(const std::vector<uint8_t>& file) {
    std::ostringstream out;
    out << "// Made by the build from assets/help.txt (tools/help-image); do not edit.\n"
           "#include \"reports/HelpImage.h\"\n\n"
           "namespace seneschal {\n\n"
           "namespace {\n"
           "constexpr uint8_t kBuiltInHelp["
        << file.size() << "] = {";
    for (size_t i = 0; i < file.size(); ++i) {
        out << (i % 16 == 0 ? "\n    " : " ") << static_cast<unsigned>(file[i]) << ',';
    }
    out << "\n};\n"
           "}  // namespace\n\n"
           "std::span<const uint8_t> builtInHelpImage() { return kBuiltInHelp; }\n\n"
           "}  // namespace seneschal\n";
    return out.str();
}

// Written atomically, so that a failed build never leaves half a file that
// looks up to date.
bool writeWhole(const std::string& path, std::span<const uint8_t> bytes) {
    std::string error;
    return seneschal::writeFileAtomically(path, bytes, error, seneschal::Backup::none);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: seneschal-help-image SOURCE HELPC.BLD BUILTIN.CPP\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!seneschal::readWholeFile(argv[1], kMaxSourceBytes, seneschal::Links::follow, bytes,
                                  error)) {
        std::fprintf(stderr, "seneschal-help-image: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string source(bytes.begin(), bytes.end());
    PageBytes page{};
    if (!seneschal::helpimage::parseHelpSource(source, page, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> file = helpFile(page);
    const std::string code = builtInSource(file);
    if (!writeWhole(argv[2], file) ||
        !writeWhole(argv[3],
                    std::span(reinterpret_cast<const uint8_t*>(code.data()), code.size()))) {
        std::fprintf(stderr, "seneschal-help-image: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
