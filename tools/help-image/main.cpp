// The help image builder: reads the help page source and writes the help file
// "helpc.bld" (a 7-byte header and the 2000 bytes of the page) and a C++ file
// that gives the program the same bytes as its built-in copy.
//
//   seneschal-help-image SOURCE HELPC.BLD BUILTIN.CPP
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "HelpSource.h"

namespace {

using seneschal::helpimage::kPageBytes;
using seneschal::helpimage::PageBytes;

// Where the block sat in display memory when saved (display page 1); the game
// ignores both words, only the length counts.
constexpr unsigned kSavedSegment = 0xB800;
constexpr unsigned kSavedOffset = 0x0800;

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

// Writes through a temporary file renamed into place, so that a failed build
// never leaves half a file that looks up to date.
bool writeWhole(const std::string& path, const char* data, size_t size) {
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data, static_cast<std::streamsize>(size));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: seneschal-help-image SOURCE HELPC.BLD BUILTIN.CPP\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "seneschal-help-image: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PageBytes page{};
    std::string error;
    if (!seneschal::helpimage::parseHelpSource(source, page, error)) {
        std::fprintf(stderr, "%s:%s\n", argv[1], error.c_str());
        return 1;
    }
    const std::vector<uint8_t> file = helpFile(page);
    const std::string code = builtInSource(file);
    if (!writeWhole(argv[2], reinterpret_cast<const char*>(file.data()), file.size()) ||
        !writeWhole(argv[3], code.data(), code.size())) {
        std::fprintf(stderr, "seneschal-help-image: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    return 0;
}
