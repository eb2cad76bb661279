#include "app/GameSession.h"

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "app/ChroniclePage.h"
#include "app/DemoGame.h"
#include "app/EndScreen.h"
#include "app/FrameHints.h"
#include "app/Handover.h"
#include "app/HouseTurns.h"
#include "app/Installation.h"
#include "app/Journal.h"
#include "app/LateTurns.h"
#include "app/LostNews.h"
#include "app/Notify.h"
#include "app/PactAnswers.h"
#include "app/StateLock.h"
#include "app/YearChart.h"
#include "app/YearGate.h"
#include "app/YearPlay.h"
#include "app/YearReplay.h"
#include "frontend/served/ServedFrontEnd.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#if SENESCHAL_HAVE_WINDOW
#include "frontend/window/WindowFrontEnd.h"
#endif
#include "phase/Driver.h"
#include "platform/FileIo.h"
#include "platform/Machine.h"
#include "state/StateFile.h"
#include "state/YearFields.h"
#include "year/GameEnd.h"

namespace seneschal {

namespace {

// More than msg.dat can hold: 512 dispatches of seven numbers.
constexpr size_t kMostNewsBytes = 1024 * 1024;
// The keys that leave the game: ESC, and ESC again.
constexpr size_t kLeaveKeys = 2;

void say(const std::string& text) {
    if (!text.empty()) std::fprintf(stderr, "%s\n", text.c_str());
}

// Ends the process as the signal that stopped the game would have, now that
// the terminal is restored.
int endBySignal(int signo) {
    std::fflush(nullptr);
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return 128 + signo;  // only if the signal is blocked or ignored
}

// A player is told how to make a game where there is none; a script, plainly
// that the file cannot be opened.
bool readState(const std::string& path, GameState& game, StateFileLayout& layout, bool watched) {
    struct stat info {};
    if (watched && ::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
        say("seneschal: there is no game state at " + path + ".\nMake a new game with\n    " +
            commandFor("seneschal-state") + " new -o " + shellWord(path) +
            "\nor try the demo game with\n    " + commandFor("seneschal") + " --demo");
        return false;
    }
    std::string error;
    if (!readStateFile(path, game, layout, error) || !(error = yearFieldsProblem(layout)).empty()) {
        say("seneschal: " + path + ": " + error);
        return false;
    }
    return true;
}

// Made ready before the phase, so that saving takes no memory; should that
// fail (a loop of links), the save at the end says why.
void prepareSave(const std::string& path, const GameState& game, const StateFileLayout& layout,
                 StateSave& save) {
    std::string error;
    if (!prepareStateSave(path, game, layout, save, error)) save.where.target.clear();
}

// The year's orders go back into the state file; should that fail, into a
// file of their own in the temporary directory, so that they are not lost
// (unless rescue is false: a script that named its file is told why alone).
// On failure report says where they are.
bool saveState(const std::string& path, StateSave& save, const GameState& game,
               const StateFileLayout& layout, bool rescue, std::string& report) {
    std::string error;
    const bool prepared = !save.where.target.empty();
    if (prepared ? writeStateFile(save, game, layout, error)
                 : writeStateFile(path, game, layout, error))
        return true;
    if (!rescue) {
        report = "seneschal: " + path + ": " + error;
        return false;
    }
    // A fresh name, made exclusively: the temporary directory is everyone's.
    const std::string directory = temporaryDirectory();
    std::string rescueError;
    const std::string rescued = writeFreshFile(directory, "seneschal-saved-", ".state",
                                               encodeState(game, layout), rescueError);
    if (!rescued.empty()) {
        report = "seneschal: the game could not be saved in " + path + " (" + error +
                 "); it is saved in " + rescued + " instead.";
    } else {
        report = "seneschal: the game could not be saved in " + path + " (" + error + ") nor in " +
                 directory + " (" + rescueError + ").";
    }
    return false;
}

// The same file, by whatever names.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Whether the year program the hand-over would start is our own, which the
// session plays in place: the yup or yeval found is seneschal-year itself.
bool ourOwnYear(const PreparedHandover& next) {
    const std::string own = ownDirectory();
    return !next.path.empty() && !own.empty() && sameFile(next.path, own + "/seneschal-year");
}

// Says on the frame (or in the window's title), at once, that the orders are no longer kept.
class JournalLossOnFrame final : public JournalWatcher {
  public:
    explicit JournalLossOnFrame(LiveFrontEnd& screen) : screen_(screen) {}
    void journalLost(const Journal&) override {
        screen_.setWarning("The journal can no longer keep the orders");
    }

  private:
    LiveFrontEnd& screen_;
};

// Says at once, where nobody watches a frame, that the orders are no longer kept.
class JournalLossOnStderr final : public JournalWatcher {
  public:
    void journalLost(const Journal& journal) override {
        say("seneschal: " + journalLossReport(journal) + ".");
    }
};

// The views of the function keys the game never reads, while a phase waits
// for a key: F5 the last year on the map, F6 the chronicle, F9 the pacts
// offered to the house whose turn it is taken.
class SessionViews final : public ViewHandler {
  public:
    SessionViews(YearReplay& replay, const ChroniclePage& chronicle, PactAnswers& pacts,
                 FrameHintsKeyboard& hints, LiveFrontEnd& screen, const Phase& phase)
        : replay_(replay),
          chronicle_(chronicle),
          pacts_(pacts),
          hints_(hints),
          screen_(screen),
          phase_(phase) {}

    void showView(ViewKey key) override {
        switch (key) {
            case ViewKey::lastYear:
                replay_.showView();
                return;
            case ViewKey::chronicle:
                chronicle_.show(phase_, screen_);
                return;
            case ViewKey::pact: {
                const int house = phase_.turn.currentHouse;
                if (house < 1) return;  // no house's turn yet
                screen_.setHint(pacts_.take(house));
                hints_.setHouseNote(house, pacts_.offerNote(house));
                hints_.refresh();
                return;
            }
        }
    }

  private:
    YearReplay& replay_;
    const ChroniclePage& chronicle_;
    PactAnswers& pacts_;
    FrameHintsKeyboard& hints_;
    LiveFrontEnd& screen_;
    const Phase& phase_;
};

// What the frame says of a house beyond its turn and the year: the pacts
// offered to it, and the news that scrolled off its dispatch screen.
std::string houseNote(const PactAnswers& pacts, std::span<const uint8_t> news,
                      const GameState& game, int house) {
    std::string note = pacts.offerNote(house);
    const std::string lost = lostNewsNote(newsRowsLost(news, game, house));
    if (!note.empty() && !lost.empty()) note += "  -  ";
    return note + lost;
}

// One game, from the state the player named to its end or to the moment it
// stopped. Every step returns an exit status when the session ends there.
class Session {
  public:
    Session(const Options& options, Seat& seat, const SessionPlace& place, std::string gameState,
            StateLock* lock)
        : options_(options),
          seat_(seat),
          ways_(seat.ways()),
          place_(place),
          savePath_(place.savePath.empty() ? place.statePath : place.savePath),
          gameState_(std::move(gameState)),
          lock_(lock),
          machine_(std::make_unique<Machine>(0, splitPath(gameState_).directory)) {}

    int run();
    // Loaded by the caller before the session takes the lock.
    YearMachine year;
    StateFileLayout layout;

  private:
    std::optional<int> orders();
    std::optional<int> playYear();
    std::optional<int> stopAsked();
    int ended(const std::string& standings);
    void showEnd(const std::string& standings);
    int phaseStopped(const PhaseResult& result, Journal& journal);
    // Closes the seat, gives up the lock, and says where the demo stays.
    void closeDown();
    void keepTheOrders(Journal& journal, size_t leaveKeys);
    void sayWhereTheDemoIs() const;
    // The picture of the years an ended game left beside its state, if it is there.
    void sayWhereTheChartIs() const;
    [[nodiscard]] std::string goOnCommand() const {
        const std::string alone = options_.house ? " --house " + std::to_string(*options_.house) +
                                                       (options_.wait ? " --wait" : "")
                                                 : "";
        return commandFor("seneschal") + optionWords(options_) + alone + " " +
               shellWord(place_.statePath);
    }
    // The state now waits for another house's turn (turns by house): it is
    // told, and the session ends.
    int turnComes(int house);
    GameState& game() { return *year.game; }
    // The year program the hand-over would start, and whether it is our own:
    // looked up before the phase, so that the hand-over takes no memory.
    void prepareYear() {
        next_ = prepareHandover(nextPhaseProgram(game()));
        ourYear_ = ourOwnYear(next_);
        yearPrepared_ = true;
    }

    const Options& options_;
    Seat& seat_;
    const SeatWays ways_;
    const SessionPlace& place_;
    const std::string savePath_;  // where the orders are saved
    const std::string
        gameState_;    // the file the state is: its journal and game files are beside it
    StateLock* lock_;  // none when no journal is kept
    std::unique_ptr<Machine> machine_;
    PreparedHandover next_;
    // The record of the years, and its last year for the view on the map (F5).
    std::unique_ptr<YearBook> book_ = std::make_unique<YearBook>();
    YearSeen seen_;
    ChroniclePage chronicle_;
    PactAnswers pacts_;
    std::string bookProblem_;  // why the record of the years could not be read
    bool ourYear_ = false;
    bool yearPrepared_ = false;
};

void Session::closeDown() {
    seat_.close();
    if (lock_ != nullptr) lock_->release();
}

void Session::sayWhereTheDemoIs() const {
    if (keepDemoDirectory(place_.demoDirectory)) {
        std::printf("The demo game is in %s.\n", place_.demoDirectory.c_str());
    }
}

// The game stopped before its end: the journal is kept when it holds a key
// (without the last leaveKeys, the keys that left), and the player told how
// to go on.
void Session::keepTheOrders(Journal& journal, size_t leaveKeys) {
    if (!ways_.watched) {
        // A script is not told how to go on: its next run finds the journal.
        (void)journal.keepForLater(leaveKeys);
        return;
    }
    if (journal.lost()) {
        // Only what the journal holds for certain is claimed.
        say("seneschal: " + journalLossReport(journal) + ".");
        if (journal.keptKeys() == 0) return;
        std::printf("To go on from the first %zu keys, run\n    %s\n", journal.keptKeys(),
                    goOnCommand().c_str());
        return;
    }
    if (!journal.keepForLater(leaveKeys)) return;
    std::printf("The orders so far are kept in %s.\nTo go on where they stopped, run\n    %s\n",
                journal.path().c_str(), goOnCommand().c_str());
}

bool askSeat(size_t keyCount, const void* context) {
    return static_cast<Seat*>(const_cast<void*>(context))->askToResume(keyCount);
}

// One orders phase on the open seat; nothing when the year comes next.
std::optional<int> Session::orders() {
    const auto freshSeed =
        static_cast<uint8_t>(options_.seed.value_or(SystemClock{}.secondsOfMinute()));
    std::string error;
    const std::optional<TurnPlan> plan =
        planTurns(game(), layout, options_.house, place_.statePath, error);
    if (!plan) {
        closeDown();
        say("seneschal: " + error);
        return kExitNotThisTurn;
    }
    if (!seat_.available(error)) {
        closeDown();
        say("seneschal: " + error);
        return kExitUsage;
    }
    prepareTurnFields(layout, *plan);
    Journal journal;
    JournalStart start;
    start.ok = true;
    start.seed = freshSeed;
    try {
        if (ways_.journal) {
            start = startJournal(journal, gameState_, freshSeed, askSeat, &seat_, plan->house);
        }
    } catch (const NotNow& notNow) {
        closeDown();
        std::printf("Nothing was started; the journal stays for the next start.\n");
        return notNow.status;
#if SENESCHAL_HAVE_WINDOW
    } catch (const WindowClosed&) {
        closeDown();
        std::printf("Nothing was started; the journal stays for the next start.\n");
        return kExitWindowClosed;
#endif
    }
    if (!start.message.empty()) {
        if (!ways_.watched) {
            say("seneschal: " + start.message);
        } else if (seat_.isOpen()) {
            seat_.screen().setHint(start.message);
        } else {
            std::printf("%s\n", start.message.c_str());
            std::fflush(stdout);  // said now, whoever reads it: the game goes on in its screen
        }
    }
    if (!start.ok) {
        const bool toldOnScreen = ways_.watched && seat_.isOpen();
        closeDown();
        if (toldOnScreen) say("seneschal: " + start.message);
        return kExitBadFile;
    }
    if (!seat_.open(machine_->display, error)) {
        say("seneschal: " + error);
        // Nothing was played: a fresh journal goes, a resumed one stays for next time.
        if (start.replay.empty()) journal.finish();
        closeDown();
        return kExitUsage;
    }
    // Each phase with the seed its journal keeps.
    machine_->clock = FixedClock(start.seed);
    machine_->random.seed(start.seed);
    if (ways_.watched) machine_->files.setHelpFallback(installedDataDirectory());
    LiveFrontEnd& screen = seat_.screen();
    if (!bookProblem_.empty()) {
        screen.setHint(bookProblem_ + "; the last year cannot be shown");
        bookProblem_.clear();
    }

    StateSave save;
    prepareSave(savePath_, game(), layout, save);
    if (ways_.playsYear) prepareYear();
    auto turn = std::make_unique<TurnState>();
    JournalLossOnFrame lossOnFrame(screen);
    JournalLossOnStderr lossOnStderr;
    JournalKeyboard journalKeys(
        screen, journal, start.replay,
        ways_.watched ? static_cast<JournalWatcher*>(&lossOnFrame) : &lossOnStderr, &screen);
    ReplaySpeaker replaySpeaker(seat_.speaker(), journalKeys);
    // Without a journal the keys and the sounds are the seat's own.
    Keyboard& keyboard = ways_.journal ? static_cast<Keyboard&>(journalKeys) : screen;
    Speaker& speaker = ways_.journal ? static_cast<Speaker&>(replaySpeaker) : seat_.speaker();
    const YearRecord yearRecord = readYearRecord(layout);
    std::string heading = yearLabel(yearRecord);
    if (seen_.events != nullptr) {
        heading += "  -  F5: year " + std::to_string(seen_.gameYear) + " on the map";
    }
    if (!book_->chronicle.empty()) heading += ", F6: chronicle";
    FrameHintsKeyboard hints(keyboard, screen, game(), *turn, heading);
    chronicle_.prepare(*book_, game());
    pacts_.begin(game(), yearRecord);
    {
        std::vector<uint8_t> news;
        std::string ignored;  // unreadable news is the dispatch screen's to tell
        if (game().dispatchCount > 0) {
            (void)readWholeFile(splitPath(gameState_).directory + "/msg.dat", kMostNewsBytes,
                                Links::follow, news, ignored);
        }
        for (int h = 1; h <= game().houseCount; ++h) {
            hints.setHouseNote(h, houseNote(pacts_, news, game(), h));
        }
    }
    Platform io = machine_->with(hints, speaker);
    Phase phase{game(), *turn, io};
    // The views of F5, F6 and F9 while the phase waits for a key, until the phase ends.
    YearReplay replay(seen_, phase, screen);
    SessionViews views(replay, chronicle_, pacts_, hints, screen, phase);
    struct ViewsShown {
        LiveFrontEnd& screen;
        ~ViewsShown() { screen.setViewHandler(nullptr); }
    } viewsShown{screen};
    screen.setViewHandler(&views);
    PhaseResult result{};
    try {
        result = runOrdersPhase(phase, plan->houses);
    } catch (const TerminalStop& stop) {
        closeDown();
        keepTheOrders(journal, 0);
        sayWhereTheDemoIs();
        return endBySignal(stop.signal);
    } catch (const ServedStop& stop) {
        // The page closed or the server went: the next start resumes the turn.
        closeDown();
        keepTheOrders(journal, 0);
        return endBySignal(stop.signal);
#if SENESCHAL_HAVE_WINDOW
    } catch (const WindowClosed&) {
        closeDown();
        keepTheOrders(journal, 0);
        sayWhereTheDemoIs();
        return kExitWindowClosed;
#endif
    } catch (const KeysExhausted&) {
        // Like a dropped connection: the journal stays for the next start.
        seat_.ended("keys exhausted");
        closeDown();
        return kExitKeysExhausted;
    } catch (const std::exception& x) {
        closeDown();
        say(std::string("seneschal: the game stopped on an unexpected error: ") + x.what());
        keepTheOrders(journal, 0);
        sayWhereTheDemoIs();
        return kExitBadFile;
    }
    if (result.end == PhaseEnd::left) {
        closeDown();
        keepTheOrders(journal, kLeaveKeys);
        seat_.ended("left");
        sayWhereTheDemoIs();
        return kExitOk;
    }
    // Saved while the screen still shows the game, said once it is given back;
    // the pacts taken go with the orders, for the year to make.
    if (pacts_.changed()) writePactAnswers(layout, pacts_.answers());
    const int nextHouse = markTurnsGiven(game(), layout, *plan, timeNow());
    std::string report;
    if (!saveState(savePath_, save, game(), layout, ways_.watched, report)) {
        closeDown();
        say(report);  // the journal stays, with every order it could keep
        if (journal.lost()) say("seneschal: " + journalLossReport(journal) + ".");
        sayWhereTheDemoIs();
        return kExitBadFile;
    }
    journal.finish();
    // A turn alone that was not the year's last: the state waits for the next house.
    if (nextHouse != 0) return turnComes(nextHouse);
    return std::nullopt;
}

int Session::turnComes(int house) {
    closeDown();
    seat_.ended("next house " + std::to_string(house));
    if (ways_.watched)
        std::printf("%s\n", turnComesMessage(game(), house, place_.statePath).c_str());
    // The house whose turn came is told when its turn is in the state itself.
    std::string error;
    if (savePath_ == place_.statePath && !notifyTurn(gameState_, house, error)) {
        say("seneschal: " + error);
    }
    sayWhereTheDemoIs();
    return kExitOk;
}

// The orders are saved: our own year is played here, a year program of
// another's is started by name in place of this one.
std::optional<int> Session::playYear() {
    if (!ways_.playsYear) {
        closeDown();
        seat_.ended("handover " + std::string(nextPhaseProgram(game())));
        return kExitOk;
    }
    if (!yearPrepared_) prepareYear();
    yearPrepared_ = false;
    if (!ourYear_) {
        closeDown();
        sayWhereTheDemoIs();
        std::string message;
        std::fflush(nullptr);  // the next program takes over this process
        handOver(next_, place_.statePath, message);
        say("seneschal: " + message);
        return kExitNoNextProgram;
    }
    const auto seed = static_cast<uint32_t>(std::time(nullptr));
    YearPlayed played;
    std::string error;
    if (!playYearOnState(year, layout, place_.statePath, gameState_, seed, played, error)) {
        closeDown();
        say("seneschal: " + error);
        sayWhereTheDemoIs();
        return kExitBadFile;
    }
    book_ = std::move(played.book);
    (void)seeYearIn(*book_, game(), seen_);
    if (played.ended) return ended(played.report);
    // Played by house, the state waits for the first player house of the next
    // year: unless that is the house playing here, the session ends.
    const bool goesOnHere = played.houseDue == 0 || options_.house == played.houseDue;
    if (seat_.isOpen() && goesOnHere) {
        seat_.screen().setHint(played.report);
    } else {
        closeDown();
        std::printf("%s\n", played.report.c_str());
        std::fflush(stdout);
    }
    if (!goesOnHere) return turnComes(played.houseDue);
    return std::nullopt;
}

// Whether a player leads a house of the game, who would read its end.
bool aPlayersGame(const GameState& game) {
    for (int h = 1; h <= game.houseCount; ++h) {
        if (game.houseControl[h] != 0) return true;
    }
    return false;
}

// The end on a screen of our own, in the front end the game was played in,
// until a key: the game is saved already, so a hang-up or a closed window
// only ends it sooner. A game of computer houses alone waits for nobody.
void Session::showEnd(const std::string& standings) {
    if (!seat_.isOpen()) return;
    TextDisplay& d = machine_->display;
    drawEndScreen(d, game(), *book_, verdictOf(standings));
    d.setShownPage(kEndPage);
    d.showCursor(false);
    LiveFrontEnd& screen = seat_.screen();
    screen.setHeading("The end of the game");
    // Showing it may meet a stop asked for meanwhile, as a wait for a key does.
    try {
        if (!aPlayersGame(game())) {
            screen.present();
            return;
        }
        seat_.speaker().tune(kEndFanfare);
        (void)screen.readKey();
    } catch (const TerminalStop&) {
    } catch (const ServedStop&) {  // the page closed on the end: the game is saved
#if SENESCHAL_HAVE_WINDOW
    } catch (const WindowClosed&) {
#endif
    }
}

void Session::sayWhereTheChartIs() const {
    const std::string chart = yearChartPathFor(gameState_);
    struct stat info {};
    if (ways_.watched && ::lstat(chart.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::printf("The chart of the years is in %s.\n", chart.c_str());
    }
}

int Session::ended(const std::string& standings) {
    showEnd(standings);
    closeDown();
    std::printf("%s\n", standings.c_str());
    sayWhereTheChartIs();
    sayWhereTheDemoIs();
    return kExitOk;
}

int Session::run() {
    // The last year played, for F5 after a restart too; without its record
    // the game goes on, and the player is told why there is nothing to see.
    if (!ways_.watched) {
        // Nobody to show it to.
    } else if (std::string error; !readYearBook(gameState_, *book_, error)) {
        bookProblem_ = error;
        std::printf("seneschal: %s; the last year cannot be shown.\n", error.c_str());
        std::fflush(stdout);
    } else {
        (void)seeYearIn(*book_, game(), seen_);
    }
    // A state whose orders are given goes to its year first; an ended game
    // shows its standings.
    bool yearNext = false;
    switch (gateOf(layout)) {
        case Gate::orders:
            break;
        case Gate::yearDue:
            if (!ways_.playsYear) {
                // No second set of orders for a year.
                closeDown();
                say("seneschal: the orders of " + place_.statePath +
                    " are given and its year is not played out yet; run " +
                    commandFor("seneschal-year") + " " + shellWord(place_.statePath) + " first");
                return kExitBadFile;
            }
            std::printf("%s\n", yearDueMessage(place_.statePath, layout).c_str());
            std::fflush(stdout);
            yearNext = true;
            break;
        case Gate::ended: {
            if (lock_ != nullptr) lock_->release();
            // Shown again where the game is played, then said in the shell.
            std::string error;
            if (ways_.watched && seat_.available(error) && seat_.open(machine_->display, error)) {
                const YearRecord record = readYearRecord(layout);
                showEnd(finalStandings(game(), record, judgeGame(game(), record)));
                seat_.close();
            }
            std::printf("%s\n", endedMessage(place_.statePath, game(), layout).c_str());
            sayWhereTheChartIs();
            return kExitOk;
        }
    }
    for (;;) {
        if (!yearNext) {
            if (const std::optional<int> status = orders()) return *status;
            if (const std::optional<int> status = stopAsked()) return *status;
        }
        yearNext = false;
        if (const std::optional<int> status = playYear()) return *status;
        if (const std::optional<int> status = stopAsked()) return *status;
    }
}

// A hang-up or SIGTERM since the last whole state: nothing more is played,
// and the process ends as the signal would have ended it.
std::optional<int> Session::stopAsked() {
    if (!seat_.isOpen()) return std::nullopt;
    try {
        seat_.screen().checkStop();
    } catch (const TerminalStop& stop) {
        closeDown();
        say("seneschal: stopped (" + std::string(::strsignal(stop.signal)) +
            ") with the game saved in " + place_.statePath + "; nothing more was played.");
        sayWhereTheDemoIs();
        return endBySignal(stop.signal);
    } catch (const ServedStop& stop) {
        closeDown();
        say("seneschal: the page went with the game saved in " + place_.statePath +
            "; nothing more was played.");
        return endBySignal(stop.signal);
#if SENESCHAL_HAVE_WINDOW
    } catch (const WindowClosed&) {
        closeDown();
        sayWhereTheDemoIs();
        return kExitWindowClosed;
#endif
    }
    return std::nullopt;
}

}  // namespace

std::string optionWords(const Options& options) {
    std::string words;
    if (options.window) words += " --window";
    if (options.quiet) words += " --quiet";
    if (options.cells == CellWidth::narrow) words += " --narrow";
    if (options.cells == CellWidth::wide) words += " --wide";
    return words;
}

int playSession(const Options& options, Seat& seat, const SessionPlace& place) {
    // A turn alone first lets every turn whose deadline has passed go by.
    if (std::string late; options.house && !settleDeadlinesOf(place.statePath, late)) {
        say("seneschal: " + late);
        return kExitBadFile;
    }
    auto year = std::make_unique<YearMachine>();
    StateFileLayout layout;
    if (!readState(place.statePath, *year->game, layout, seat.ways().watched)) return kExitBadFile;
    std::string error;
    // Read already, so that only a link swapped in since can fail here.
    const std::string gameState = resolveLinks(place.statePath, error);
    if (gameState.empty()) {
        say("seneschal: " + place.statePath + ": " + error);
        return kExitBadFile;
    }
    // A journal is kept by one player at a time, or not at all.
    const bool journal = seat.ways().journal;
    std::optional<StateLock> lock = journal ? StateLock::take(gameState, error) : std::nullopt;
    if (journal && !lock) {
        say("seneschal: " + error);
        return kExitBadFile;
    }
    Session session(options, seat, place, gameState, lock ? &*lock : nullptr);
    session.year.game = std::move(year->game);
    session.layout = std::move(layout);
    return session.run();
}

}  // namespace seneschal
