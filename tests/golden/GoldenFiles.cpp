#include "golden/GoldenFiles.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace seneschal::test {

namespace fs = std::filesystem;

// Whether the expected files of the scenario are to be recorded afresh:
// SENESCHAL_GOLDEN_REFRESH holds "all" or the names of the scenarios.
bool refreshing(const std::string& name) {
    const char* v = std::getenv("SENESCHAL_GOLDEN_REFRESH");
    if (v == nullptr) return false;
    std::istringstream names(v);
    for (std::string n; names >> n;) {
        if (n == "all" || n == name) return true;
    }
    return false;
}

std::vector<std::string> folderNames(const fs::path& parent) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(parent, ignored)) {
        if (entry.is_directory() && fs::exists(entry.path() / "state.txt")) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// Runs program with args in directory (no shell); the exit status, or 128 +
// the signal that ended it. Its standard error is kept in *errors; it goes to
// a file beside the directory, so that the game directory holds game files only.
int run(const fs::path& directory, const std::vector<std::string>& args, std::string* errors,
        const fs::path& output) {
    const fs::path errPath = directory.parent_path() / "stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(directory.c_str()) != 0) ::_exit(126);
        std::FILE* err = std::freopen(errPath.c_str(), "w", stderr);
        std::FILE* in = std::freopen("/dev/null", "r", stdin);
        if (err == nullptr || in == nullptr) ::_exit(126);
        if (!output.empty() && std::freopen(output.c_str(), "w", stdout) == nullptr) ::_exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (errors != nullptr) *errors = readWhole(errPath).value_or("");
    std::error_code ignored;
    fs::remove(errPath, ignored);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Empty when the texts agree; otherwise the first line that differs, with its number.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    if (expected == actual) return {};
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int number = 1;; ++number) {
        const bool moreE = static_cast<bool>(std::getline(e, el));
        const bool moreA = static_cast<bool>(std::getline(a, al));
        if (!moreE && !moreA) return "the texts differ only in their last line end";
        if (!moreE || !moreA || el != al) {
            return "line " + std::to_string(number) +
                   "\n  expected: " + (moreE ? el : "(end of file)") +
                   "\n  actual:   " + (moreA ? al : "(end of file)");
        }
    }
}

}  // namespace seneschal::test
