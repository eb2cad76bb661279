// The one way the game opens, reads and writes its files: what it refuses to
// open, how far it reads, and what it creates and replaces.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/FileIo.h"
#include "support/TempDir.h"

namespace seneschal::test {
namespace {

std::vector<uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// What a test puts where a file is looked for.
struct Thing {
    // Shown when a check fails, and also compared with "nothing" in the creation test, so that
    // entry must keep its exact wording.
    const char* name;
    std::function<void(const TempDir&, const std::string&)> make;
    FileFault::Kind followed;  // opened for reading through links
    FileFault::Kind refused;   // opened where links are not followed
    const char* text;          // the fault in words, when followed
};

// Both tests that loop over this table pick up a new entry by themselves: the opening test under
// each Links mode, the creation test once.
const std::vector<Thing>& things() {
    static const std::vector<Thing> all{
        {"a regular file", [](const TempDir&, const std::string& p) { writeText(p, "abc"); },
         FileFault::Kind::none, FileFault::Kind::none, ""},
        {"nothing", [](const TempDir&, const std::string&) {}, FileFault::Kind::missing,
         FileFault::Kind::missing, "cannot be opened (No such file or directory)"},
        {"a FIFO", [](const TempDir&, const std::string& p) { ::mkfifo(p.c_str(), 0600); },
         FileFault::Kind::notRegular, FileFault::Kind::notRegular, "not a regular file (a FIFO)"},
        {"a directory", [](const TempDir&, const std::string& p) { ::mkdir(p.c_str(), 0700); },
         FileFault::Kind::notRegular, FileFault::Kind::notRegular,
         "not a regular file (a directory)"},
        {"a link to a device",
         [](const TempDir&, const std::string& p) { (void)::symlink("/dev/zero", p.c_str()); },
         FileFault::Kind::notRegular, FileFault::Kind::link, "not a regular file (a device)"},
        {"a link to a file",
         [](const TempDir& d, const std::string& p) {
             // The link's target is a bare name, which resolves against the link's own directory,
             // so the file has to be made in the same TempDir.
             writeText(d.file("elsewhere"), "abc");
             (void)::symlink("elsewhere", p.c_str());
         },
         FileFault::Kind::none, FileFault::Kind::link, ""},
        {"a dangling link",
         [](const TempDir&, const std::string& p) { (void)::symlink("nowhere", p.c_str()); },
         FileFault::Kind::missing, FileFault::Kind::link,
         "cannot be opened (No such file or directory)"},
    };
    return all;
}

TEST(FileIo, OnlyRegularFilesAreOpenedAndLinksOnlyWhereAllowed) {
    for (const Thing& t : things()) {
        for (const Links links : {Links::follow, Links::refuse}) {
            // Each combination needs a directory of its own: mkfifo, mkdir and symlink all fail on
            // a path that already exists, so a second round would test leftovers.
            TempDir dir;
            const std::string path = dir.file("f");
            t.make(dir, path);
            FileFault fault;
            // The FIFO has no writer, so a plain blocking open for reading would hang the test
            // here instead of failing.
            FileHandle fd = openRegularFile(path.c_str(), O_RDONLY, links, fault);
            const FileFault::Kind expected = links == Links::follow ? t.followed : t.refused;
            EXPECT_EQ(fault.kind, expected) << t.name;
            // The handle and the fault must agree: the handle is open exactly when the kind is
            // none.
            EXPECT_EQ(fd.open(), expected == FileFault::Kind::none) << t.name;
            if (links == Links::follow) {
                // The table holds only the wording for followed links. Where the open succeeds,
                // the text must be empty.
                EXPECT_EQ(fault.text(), t.text) << t.name;
            }
            if (fd.open()) {
                // Opened without blocking, then read as any file.
                EXPECT_EQ(::fcntl(fd.get(), F_GETFL) & O_NONBLOCK, 0) << t.name;
                char c = 0;
                // The entries that open all lead to "abc", so one byte is there to be read.
                EXPECT_EQ(::read(fd.get(), &c, 1), 1) << t.name;
            }
        }
    }
}

TEST(FileIo, ANewFileIsNeverAnExistingOneNorMadeThroughALink) {
    for (const Thing& t : things()) {
        TempDir dir;
        const std::string path = dir.file("f");
        t.make(dir, path);
        // Taken after make, so it already holds the entry itself and, for the link to a file, its
        // target. Any name added by the refused creation would show as a difference.
        const std::vector<std::string> before = dir.entries();
        FileFault fault;
        FileHandle fd = createNewFile(path.c_str(), 0600, fault);
        // Only a free path can be created, so this entry succeeds and skips the checks of a
        // refusal.
        if (std::string(t.name) == "nothing") {
            EXPECT_TRUE(fd.open());
            continue;
        }
        EXPECT_FALSE(fd.open()) << t.name;
        // Links give EEXIST too, even the dangling one: the name is taken, whatever it points to.
        EXPECT_EQ(fault.error, EEXIST) << t.name;
        // A dangling link's target is not made, a linked file is untouched.
        EXPECT_EQ(dir.entries(), before) << t.name;
        // Only the link to a file makes this target. Its content shows that nothing was truncated
        // or written through the link.
        if (exists(dir.file("elsewhere"))) {
            EXPECT_EQ(readBytes(dir.file("elsewhere")), bytesOf("abc"));
        }
    }
}

TEST(FileIo, ReadsAreBounded) {
    TempDir dir;
    const std::string path = dir.file("f");
    ASSERT_TRUE(writeText(path, "0123456789"));
    std::vector<uint8_t> bytes;
    std::string error;
    // The bound is inclusive: ten bytes pass with a limit of 10 and fail with a limit of 9.
    EXPECT_TRUE(readWholeFile(path, 10, Links::follow, bytes, error)) << error;
    EXPECT_EQ(bytes, bytesOf("0123456789"));
    // The vector still holds the ten bytes of the call before, so finding it empty afterwards
    // shows that a failed read clears its output.
    EXPECT_FALSE(readWholeFile(path, 9, Links::follow, bytes, error));
    EXPECT_EQ(error, "too large (10 bytes)");
    EXPECT_TRUE(bytes.empty());

    // A stream has no size to look at: it is cut off at the bound.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Ten bytes fit in the pipe's buffer, so this write does not wait for a reader. Closing the
    // write end then gives the stream an end.
    ASSERT_EQ(::write(pipeEnds[1], "0123456789", 10), 10);
    ::close(pipeEnds[1]);
    EXPECT_FALSE(readToEnd(pipeEnds[0], 9, bytes, error));
    EXPECT_EQ(error, "too large (more than 9 bytes)");
    ::close(pipeEnds[0]);
    // This device never runs out of zeros, so the call can return only by stopping at its bound,
    // here 1 << 20 or 1048576 bytes.
    const FileHandle zero(::open("/dev/zero", O_RDONLY));
    EXPECT_FALSE(readToEnd(zero.get(), 1 << 20, bytes, error));
}

TEST(FileIo, AnAtomicWriteReplacesTheFileAndKeepsTheLastOneWhenAsked) {
    TempDir dir;
    const std::string path = dir.file("game.state");
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("one"), error)) << error;
    // The first write had nothing to keep. This one finds "one" in place and moves it to the .bak
    // name before "two" takes over.
    ASSERT_TRUE(writeFileAtomically(path, bytesOf("two"), error)) << error;
    EXPECT_EQ(readBytes(path), bytesOf("two"));
    EXPECT_EQ(readBytes(path + ".bak"), bytesOf("one"));
    ASSERT_TRUE(writeFileAtomically(dir.file("plain"), bytesOf("a"), error, Backup::none));
    ASSERT_TRUE(writeFileAtomically(dir.file("plain"), bytesOf("b"), error, Backup::none));
    // The exact list shows two things at once: Backup::none left no plain.bak, and no temporary
    // outlived its write.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"game.state", "game.state.bak", "plain"}));
    // What is not a regular file is not replaced.
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(writeFileAtomically(dir.file("fifo"), bytesOf("x"), error));
    EXPECT_EQ(error, "not a regular file (a FIFO)");
}

TEST(FileIo, AFileThatIsALinkIsReplacedWhereItPointsAndStaysALink) {
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("shared").c_str(), 0755), 0);
    ASSERT_TRUE(writeText(dir.file("shared/game.state"), "old"));
    ASSERT_EQ(::mkdir(dir.file("mine").c_str(), 0755), 0);
    // A relative link through a second one.
    ASSERT_EQ(::symlink("../shared/game.state", dir.file("mine/first").c_str()), 0);
    ASSERT_EQ(::symlink("first", dir.file("mine/game.state").c_str()), 0);
    std::string error;
    // Each relative target is joined to the directory of the link that holds it: mine/game.state
    // gives mine/first, which gives mine/../shared/game.state. The ".." is kept, not folded away.
    EXPECT_EQ(resolveLinks(dir.file("mine/game.state"), error),
              dir.file("mine/../shared/game.state"));
    ASSERT_TRUE(writeFileAtomically(dir.file("mine/game.state"), bytesOf("new"), error)) << error;
    EXPECT_EQ(readBytes(dir.file("shared/game.state")), bytesOf("new"));
    // The backup belongs beside the real file, not beside the link.
    EXPECT_EQ(readBytes(dir.file("shared/game.state.bak")), bytesOf("old"));
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report the regular file behind it.
    ASSERT_EQ(::lstat(dir.file("mine/game.state").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(TempDir::namesIn(dir.file("mine")),
              (std::vector<std::string>{"first", "game.state"}));
    EXPECT_EQ(TempDir::namesIn(dir.file("shared")),
              (std::vector<std::string>{"game.state", "game.state.bak"}));

    // A loop of links is said, and nothing is written.
    ASSERT_EQ(::symlink("b", dir.file("a").c_str()), 0);
    ASSERT_EQ(::symlink("a", dir.file("b").c_str()), 0);
    EXPECT_FALSE(writeFileAtomically(dir.file("a"), bytesOf("x"), error));
    EXPECT_EQ(error, "a loop of symbolic links");
}

TEST(FileIo, NewFilesAreMadeExclusively) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(writeNewFile(dir.file("new"), bytesOf("abc"), 0640, error)) << error;
    EXPECT_EQ(readBytes(dir.file("new")), bytesOf("abc"));
    EXPECT_FALSE(writeNewFile(dir.file("new"), bytesOf("xyz"), 0640, error));
    EXPECT_EQ(error, "cannot be created (File exists)");
    EXPECT_EQ(readBytes(dir.file("new")), bytesOf("abc"));

    // The same prefix and suffix are used twice, so the part between them must differ. An empty
    // result means failure, with the reason in error.
    const std::string a = writeFreshFile(dir.path(), "saved-", ".state", bytesOf("1"), error);
    const std::string b = writeFreshFile(dir.path(), "saved-", ".state", bytesOf("2"), error);
    ASSERT_FALSE(a.empty()) << error;
    ASSERT_FALSE(b.empty()) << error;
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.starts_with(dir.file("saved-")) && a.ends_with(".state")) << a;
    EXPECT_EQ(readBytes(b), bytesOf("2"));
}

TEST(FileIo, LeftoverTemporariesOfOurOwnNamingAreRemovedAndNothingElse) {
    TempDir dir;
    const std::string state = dir.file("game.state");
    ASSERT_TRUE(writeText(state, "s"));
    // A temporary has no permissions until its rename, which tells it from a
    // player's own file of the same naming.
    for (const char* name : {".game.state.AbC123", ".game.state.zzzzzz", ".game.state.abc",
                             ".game.state.abcdefg", ".other.state.AbC123", "game.state.AbC123"}) {
        ASSERT_TRUE(writeText(dir.file(name), "t"));
        ASSERT_EQ(::chmod(dir.file(name).c_str(), 0), 0);
    }
    ASSERT_TRUE(writeText(dir.file(".game.state.Mine12"), "the player's"));
    // This name and the link's have a six-character ending like a real temporary, so the name
    // alone does not spare them.
    ASSERT_EQ(::mkdir(dir.file(".game.state.dir123").c_str(), 0700), 0);
    ASSERT_EQ(::symlink("game.state", dir.file(".game.state.lnk123").c_str()), 0);
    // Giving a file to another user takes root, so the case of a foreign owner is set up only
    // then. That file stays, and the count below is the same either way.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_TRUE(writeText(dir.file(".game.state.other1"), "t"));
        ASSERT_EQ(::chmod(dir.file(".game.state.other1").c_str(), 0), 0);
        ASSERT_EQ(::chown(dir.file(".game.state.other1").c_str(), 65534, 65534), 0);
    }
    // The two removed are AbC123 and zzzzzz. The others miss on the name: three or seven
    // characters at the end, another base name, or no leading dot.
    EXPECT_EQ(removeLeftoverTemporaries(state), 2);
    std::vector<std::string> left{".game.state.Mine12", ".game.state.abc",    ".game.state.abcdefg",
                                  ".game.state.dir123", ".game.state.lnk123", ".other.state.AbC123",
                                  "game.state",         "game.state.AbC123"};
    // Index 5 keeps the list sorted: after .game.state.lnk123 and before .other.state.AbC123.
    if (root) left.insert(left.begin() + 5, ".game.state.other1");
    EXPECT_EQ(dir.entries(), left);
}

TEST(FileIo, TheTemporaryDirectoryIsTmpdirOrTmp) {
    const char* old = std::getenv("TMPDIR");
    // Copied before the first setenv, which may invalidate the pointer getenv returned.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("TMPDIR", "/somewhere", 1);
    EXPECT_EQ(temporaryDirectory(), "/somewhere");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(temporaryDirectory(), "/tmp");
    // The environment is shared by the whole process, so it is put back for later tests. An unset
    // variable is unset again, not left empty.
    if (old != nullptr) {
        ::setenv("TMPDIR", saved.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
}  // namespace seneschal::test
