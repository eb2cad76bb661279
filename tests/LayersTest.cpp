// The folders of src/ keep the direction the file map gives them: every
// include line is read and checked against the list of layers in
// docs/hacking.md, and terminal and audio headers stay in the front ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace seneschal {
namespace {

namespace fs = std::filesystem;

// Each layer and the other layers it may include.
using LayerOrder = std::map<std::string, std::set<std::string>>;

// The "## Layers" list of the file map: lines "- `layer`: `other`, `other` (note)".
LayerOrder readLayerOrder(std::istream& in) {
    LayerOrder order;
    // A layer must stand on one line. The first pattern splits it into the layer and the rest; the
    // second picks the backquoted names out of the rest, so plain words such as "nothing" or a
    // note add no layer.
    const std::regex item(R"(^- `([a-z]+)`: (.*)$)");
    const std::regex name("`([a-z]+)`");
    bool inSection = false;
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("## ")) {
            // Any other "## " heading closes the section. A "### " heading does not, as its third
            // character is not a space.
            inSection = line == "## Layers";
            continue;
        }
        std::smatch m;
        if (!inSection || !std::regex_match(line, m, item)) continue;
        // The lookup creates the entry even when no names follow, so a layer that may include
        // nothing is still known as a layer.
        std::set<std::string>& allowed = order[m[1]];
        // The iterator below keeps positions inside this string, so it needs a named copy that
        // outlives the loop.
        const std::string rest = m[2];
        for (std::sregex_iterator it(rest.begin(), rest.end(), name), end; it != end; ++it) {
            allowed.insert((*it)[1]);
        }
    }
    return order;
}

// What is wrong with one include line of a file in layer from, if anything.
std::optional<std::string> includeFault(const LayerOrder& order, const std::string& from,
                                        const std::string& line) {
    // The patterns are static because this runs for every source line, and building a regex is
    // slow. The "re" delimiter is needed here: the pattern itself contains a bracket followed by a
    // quote, which would end a plain raw string.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex system(R"(^\s*#\s*include\s*<([^>]+)>)");
    static const std::regex device(
        R"(^(n?curses(w?/.*)?\.h|ncursesw/.*|term\.h|SDL2?/.*|SDL.*\.h)$)");
    std::smatch m;
    // Angle-bracket includes are settled here and never reach the layer rules; only the device
    // headers are refused, and only outside frontend.
    if (std::regex_search(line, m, system)) {
        if (from != "frontend" && std::regex_match(m[1].str(), device)) {
            return "a terminal or audio header outside the front ends";
        }
        return std::nullopt;
    }
    // The pattern is anchored at the line's start, so an include behind a comment sign is passed
    // over, while spaces around the # are accepted.
    if (!std::regex_search(line, m, quoted)) return std::nullopt;
    const std::string target = m[1];
    const size_t slash = target.find('/');
    if (slash == std::string::npos) return "an include without its layer's folder";
    const std::string to = target.substr(0, slash);
    // A layer may include itself without being listed under its own name.
    if (to == from) return std::nullopt;
    // This comes before the permission test so that an unknown folder gets its own message, not
    // one about order.
    if (!order.contains(to)) return "a folder that is not a layer";
    const auto layer = order.find(from);
    // From state, "screen/Text.h" gives the folder "screen"; if the set for state lacks it, the
    // answer is "state/ may not include screen/".
    if (layer == order.end() || !layer->second.contains(to)) {
        return from + "/ may not include " + to + "/";
    }
    return std::nullopt;
}

LayerOrder projectOrder() {
    std::ifstream in(fs::path(SENESCHAL_SOURCE_DIR) / "docs" / "hacking.md");
    // A file that cannot be opened yields an empty order, which the first test reports by name.
    return readLayerOrder(in);
}

TEST(Layers, TheFileMapListsEveryFolderOfTheSources) {
    const LayerOrder order = projectOrder();
    // The test stops here on an empty order, since otherwise each folder would fail for the same
    // reason.
    ASSERT_FALSE(order.empty()) << "docs/hacking.md has no list under \"## Layers\"";
    for (const fs::directory_entry& e :
         fs::directory_iterator(fs::path(SENESCHAL_SOURCE_DIR) / "src")) {
        if (!e.is_directory()) continue;
        const std::string folder = e.path().filename().string();
        EXPECT_TRUE(order.contains(folder)) << "src/" << folder << " is not in the layer list";
    }
    // A misspelled name in the list would permit nothing and go unnoticed, so the allowed names
    // must be layers too.
    for (const auto& [layer, allowed] : order) {
        for (const std::string& other : allowed) {
            EXPECT_TRUE(order.contains(other)) << layer << " names " << other << ", not a layer";
        }
    }
}

TEST(Layers, EveryIncludeKeepsTheOrder) {
    const LayerOrder order = projectOrder();
    const fs::path src = fs::path(SENESCHAL_SOURCE_DIR) / "src";
    // Faults are gathered and compared once at the end, so one run shows them all.
    std::ostringstream faults;
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        ++files;
        const fs::path relative = fs::relative(e.path(), src);
        // The first part of the path is the layer, however deep the file lies. For a file directly
        // in src it is the file's own name, which is no layer, so its includes from layer folders
        // are faults.
        const std::string from = relative.begin()->string();
        std::ifstream in(e.path());
        std::string line;
        // Lines are read one by one without preprocessing, so an include inside an inactive #if
        // block is checked as well.
        for (int n = 1; std::getline(in, line); ++n) {
            if (const auto fault = includeFault(order, from, line)) {
                faults << "src/" << relative.string() << ":" << n << ": " << line << ": " << *fault
                       << "\n";
            }
        }
    }
    // Without this, a walk that met no source files would find no faults and pass.
    EXPECT_GT(files, 50);
    EXPECT_EQ(faults.str(), "");
}

// The checker itself, on an order of three layers.
TEST(Layers, IncludesAgainstTheOrderAreFound) {
    // The lists outside "## Layers" would allow screen to include phase and state to include
    // phase. Both are expected as faults below, so reading either list by mistake fails the test.
    std::istringstream doc(
        "## Files\n- `screen`: `phase`\n"  // another section's list is not read
        "## Layers\n"
        "- `phase`: `screen`, `state` (the note names no layer)\n"
        "- `screen`: `state`\n"
        "- `state`: nothing\n"
        "## After\n- `state`: `phase`\n");
    const LayerOrder order = readLayerOrder(doc);
    ASSERT_EQ(order.size(), 3U);
    struct Case {
        const char* from;
        const char* line;
        const char* fault;  // null when the include is allowed
    };
    const Case cases[] = {
        {"phase", "#include \"screen/Text.h\"", nullptr},
        {"phase", "#include \"state/GameState.h\"", nullptr},
        {"screen", "#include \"screen/MapView.h\"", nullptr},
        {"state", "  #  include \"state/Phase.h\"  // a comment", nullptr},
        {"state", "#include <vector>", nullptr},
        {"screen", "#include \"phase/Driver.h\"", "screen/ may not include phase/"},
        {"state", "#include \"screen/Text.h\"", "state/ may not include screen/"},
        {"state", "# include \"phase/Phase.h\"", "state/ may not include phase/"},
        {"phase", "#include \"tools/Tool.h\"", "a folder that is not a layer"},
        {"phase", "#include \"Driver.h\"", "an include without its layer's folder"},
        {"screen", "#include <curses.h>", "a terminal or audio header outside the front ends"},
        {"state", "#include <SDL.h>", "a terminal or audio header outside the front ends"},
        {"phase", "#include <ncursesw/curses.h>",
         "a terminal or audio header outside the front ends"},
        {"frontend", "#include <term.h>", nullptr},
        {"screen", "// #include \"phase/Driver.h\" once", nullptr},
    };
    for (const Case& c : cases) {
        const auto fault = includeFault(order, c.from, c.line);
        if (c.fault == nullptr) {
            EXPECT_FALSE(fault) << c.from << ": " << c.line << ": " << fault.value_or("");
        } else {
            // An include wrongly let through shows up as "allowed" in the failure message.
            EXPECT_EQ(fault.value_or("allowed"), c.fault) << c.from << ": " << c.line;
        }
    }
}

}  // namespace
}  // namespace seneschal
