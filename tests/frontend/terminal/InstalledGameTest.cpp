// The game as a player meets it once installed: the layout of the install, a
// world made with the installed state tool in a directory of its own, played
// from another directory by the state's path, in a real terminal under tmux.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TerminalSupport.h"

namespace seneschal::test {
namespace {

namespace fs = std::filesystem;

// A command from its pieces, put end to end.
std::string joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (const std::string_view p : pieces) out.append(p);
    return out;
}

class InstalledGame : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        prefix_ = dir_.path() + "/prefix";
        const CommandResult install =
            runCommand(joined({"'", SENESCHAL_CMAKE, "' --install '", SENESCHAL_BINARY_DIR,
                               "' --prefix '", prefix_, "'"}));
        ASSERT_EQ(install.status, 0) << install.output;
    }
    // A world made by the installed state tool (new, with these arguments) in a
    // directory of its own, then played in tmux from another directory by its
    // path; null, with a failure noted, when either cannot be had.
    std::unique_ptr<TmuxSession> playFromElsewhere(const std::string& tmux,
                                                   const std::string& arguments) {
        fs::create_directory(game_);
        const CommandResult made =
            runCommand(joined({"cd '", game_, "' && '", prefix_, "/bin/seneschal-state' new ",
                               arguments, " -o world.state"}));
        EXPECT_EQ(made.status, 0) << made.output;
        if (made.status != 0) return nullptr;
        fs::create_directory(dir_.path() + "/elsewhere");
        auto session = std::make_unique<TmuxSession>(
            tmux, dir_.path(),
            joined({"cd ", dir_.path(), "/elsewhere && TERM=xterm-256color LANG=C.UTF-8 ", prefix_,
                    "/bin/seneschal --quiet --narrow \"", game_,
                    "/world.state\"; echo SENESCHAL-EXIT=$?; sleep 60"}),
            90, 30);
        EXPECT_TRUE(session->started());
        return session->started() ? std::move(session) : nullptr;
    }
    TempDirectory dir_;
    std::string prefix_;
    std::string game_ = dir_.path() + "/my game";
};

TEST_F(InstalledGame, ProgramsDataAndPagesGoWhereDebianPutsThem) {
    for (const char* file :
         {"bin/seneschal", "bin/seneschal-state", "bin/seneschal-year", "bin/yup", "bin/yeval",
          "bin/seneschal-tournament", "share/seneschal/helpc.bld", "share/doc/seneschal/playing.md",
          "share/doc/seneschal/year.md", "share/doc/seneschal/tournament.md"}) {
        EXPECT_TRUE(fs::exists(prefix_ + "/" + file)) << file;
    }
    EXPECT_FALSE(fs::exists(prefix_ + "/bin/helpc.bld")) << "data is not a program";
    if (SENESCHAL_MAN_PAGES) {
        for (const char* page :
             {"seneschal.6", "seneschal-state.6", "seneschal-year.6", "seneschal-tournament.6"}) {
            const std::string path = prefix_ + "/share/man/man6/" + page;
            std::ifstream in(path);
            const std::string text{std::istreambuf_iterator<char>(in), {}};
            EXPECT_NE(text.find(".SH SYNOPSIS"), std::string::npos) << page;
        }
    }
    const CommandResult version =
        runCommand(joined({"'", prefix_, "/bin/seneschal-state' --version"}));
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, "seneschal-state " SENESCHAL_VERSION_TEXT "\n");
}

// Played from elsewhere by its path, the game's directory is the state's:
// its dispatches are read there and its pictures saved there, and the help
// page is the installed one, shown without complaint.
TEST_F(InstalledGame, AWorldOfItsOwnPlaysFromAnotherDirectory) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed: the game is not tried in a terminal";
    const std::unique_ptr<TmuxSession> played = playFromElsewhere(tmux, "--seed 4");
    ASSERT_TRUE(played);
    TmuxSession& session = *played;
    const std::string& game = game_;
    ASSERT_TRUE(session.waitFor("thy seneschal awaits orders")) << session.capture();
    session.send("Right");
    ASSERT_TRUE(session.waitFor("Ducats:")) << session.capture();
    session.send("H");
    session.send("x");
    ASSERT_TRUE(session.waitFor("unseen: the cursor waited there")) << session.capture();
    EXPECT_EQ(session.capture().find("helpc.bld"), std::string::npos) << session.capture();
    session.send("F12");
    ASSERT_TRUE(session.waitFor("Screenshot saved")) << session.capture();
    EXPECT_TRUE(fs::exists(game + "/screenshot-001.html"));
    EXPECT_FALSE(fs::exists(dir_.path() + "/elsewhere/screenshot-001.html"));
    session.send("x");
    session.send("Escape");
    session.send("Escape");
    ASSERT_TRUE(session.waitFor("SENESCHAL-EXIT=0")) << session.capture();
    std::string said = session.capture();
    std::erase(said, '\n');  // long paths wrap
    // With the options it was played with: they last the whole game.
    EXPECT_NE(said.find("/bin/seneschal --quiet --narrow '" + game + "/world.state'"),
              std::string::npos)
        << said;
}

// The installed orders phase hands over to the installed year, which starts the
// next year's orders: a game goes on from one year to the next by itself.
TEST_F(InstalledGame, AGameGoesOnToItsNextYear) {
    const std::string tmux = findTmux();
    if (tmux.empty()) GTEST_SKIP() << "tmux is not installed: the game is not tried in a terminal";
    const std::unique_ptr<TmuxSession> played =
        playFromElsewhere(tmux, "--seed 4 --houses 2 --players 1 --rows 14 --cols 20");
    ASSERT_TRUE(played);
    TmuxSession& session = *played;
    const std::string& game = game_;
    ASSERT_TRUE(session.waitFor("thy seneschal awaits orders")) << session.capture();
    EXPECT_NE(session.capture().find("Year 1"), std::string::npos) << session.capture();
    session.send("Q");
    ASSERT_TRUE(session.waitFor("Year 2")) << session.capture();
    EXPECT_TRUE(fs::exists(game + "/msg.dat")) << "the news goes into the game directory";
    EXPECT_FALSE(fs::exists(dir_.path() + "/elsewhere/msg.dat"));
    session.send("Escape");
    session.send("Escape");
    session.send("Escape");
    session.send("Escape");
    ASSERT_TRUE(session.waitFor("SENESCHAL-EXIT=0")) << session.capture();
}

}  // namespace
}  // namespace seneschal::test
