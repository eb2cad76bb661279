/*
 * Serves the game's page over HTTP and joins each page's WebSocket to the process that plays its
 * house's turn. A connection starts as an HttpSession; an upgrade on /play hands its socket to a
 * PlaySession, whose first packet must be a secret that Hub::join turns into a seat. Keys then go
 * through take and forward to the turn's socket, and screens come back through readTurn and the
 * outbox. Hub::refresh decides which process to start, after a join, a child's exit or a sweep.
 * All handlers share one thread, so rooms and sessions have no locks, and a handler that waits
 * holds up every game.
 */
#include "server/GameServer.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>

// Boost's headers need the standard ones above first.
#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "app/YearBook.h"
#include "frontend/served/ServedWire.h"
#include "server/Children.h"
#include "server/GameFolder.h"
#include "server/GameStatus.h"
#include "server/PageFiles.h"
#include "server/Secrets.h"
#include "state/GameState.h"

namespace seneschal {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// A page sends at most this many packets a second; one more closes it.
constexpr int kPacketsPerSecond = 50;
// A page that has not given its secret this long after it opened is closed.
constexpr auto kSecretWait = std::chrono::seconds(10);
// Messages waiting for a page that reads nothing: past this, it is closed.
constexpr size_t kLongestOutbox = 512;
// How often the states of the games are looked at for changes and deadlines.
constexpr auto kSweepEvery = std::chrono::seconds(1);
// A secret found in no game rescans the games directory at most this often.
constexpr auto kRescanEvery = std::chrono::seconds(1);

void log(const std::string& text) {
    std::fprintf(stderr, "seneschal serve: %s\n", text.c_str());
}

// House 0 means no seat: links are indexed for houses from 1, so a seat that was given never
// equals the 0 in Room::playing.
struct Seat {
    std::string game;
    int house = 0;
};

class Hub;

// One page's WebSocket: its secret first, then keys and clicks for its
// house's turn; screens and the game's status go back to it.
class PlaySession : public std::enable_shared_from_this<PlaySession> {
  public:
    PlaySession(tcp::socket&& socket, Hub& hub)
        : ws_(std::move(socket)), hub_(hub), secretTimer_(ws_.get_executor()) {}

    void start(http::request<http::string_body> request);
    void sendBinary(std::span<const uint8_t> bytes) {
        send(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()), true);
    }
    void sendText(std::string text) { send(std::move(text), false); }
    // Says why, then closes.
    void refuse(const std::string& json);
    void close();

    Seat seat;  // the house it plays, once its secret is known
    // True from a successful join until Hub::leave, which so does its work once although both
    // close and finish call it.
    bool seated = false;

  private:
    void send(std::string bytes, bool binary);
    void writeNext();
    void readNext();
    void take(std::span<const uint8_t> packet);
    void finish();

    // Must stay declared before secretTimer_, which takes its executor from it when the session is
    // built.
    websocket::stream<beast::tcp_stream> ws_;
    Hub& hub_;
    net::steady_timer secretTimer_;
    beast::flat_buffer buffer_;
    std::deque<std::pair<std::string, bool>> outbox_;
    bool writing_ = false;
    // closing_ stops new messages but lets the outbox drain; finished_ means the socket is closed.
    // A broken connection can go straight to the second.
    bool closing_ = false;
    bool finished_ = false;
    Clock::time_point windowStart_ = Clock::now();
    int inWindow_ = 0;
};

// A game as the server holds it in memory, all of it made again from the
// game's directory at need.
struct Room {
    std::string name;
    std::string statePath;
    // Weak, so that a room does not keep a page alive: a session lives by the handlers that hold
    // it.
    std::array<std::weak_ptr<PlaySession>, kHouseSlots> seats;
    pid_t pid = 0;    // the process that has the game now: a turn, or --whose-turn
    int playing = 0;  // the house whose turn that process plays; 0 for --whose-turn
    std::unique_ptr<net::posix::stream_descriptor> turn;  // its socket, while the turn lasts
    int turnCount = 0;                                    // which turn the socket's reads belong to
    // Kept in the room because the asynchronous read fills it after readTurn has returned.
    std::array<uint8_t, kLongestScreenPacket + 1> packet{};
    GameStatus status;
    timespec seen{};            // the state's time of change when status was read
    timespec bookSeen{};        // the record of the years', written after the state
    timespec settledAt{-1, 0};  // when --whose-turn last ran on it, to run it once a change
};

// When the record of the years beside the game's state last changed; zero
// while there is none.
timespec bookChange(const Room& r) {
    struct stat info {};
    if (::stat(yearBookPathFor(r.statePath).c_str(), &info) != 0) return timespec{};
    return info.st_mtim;
}

// Rooms are made on demand and not erased, and a std::map does not move its elements, so a handler
// may keep a Room& across an asynchronous wait.
class Hub {
  public:
    Hub(net::io_context& io, const ServeConfig& config)
        : io_(io), config_(config), children_(io, SIGCHLD), sweeper_(io) {}

    // The scan comes first because sweep walks the list of games it fills, and sweep may already
    // start the first processes.
    void start() {
        scan();
        waitForChildren();
        sweep();
    }
    [[nodiscard]] const ServeConfig& config() const { return config_; }

    // A page gave its secret: its seat, or a refusal.
    void join(const std::shared_ptr<PlaySession>& session, std::string_view secret);
    void leave(PlaySession& session);
    void forward(PlaySession& session, std::span<const uint8_t> packet);

  private:
    void scan();
    Room& room(const std::string& name);
    void refresh(Room& room, bool reread);
    void sendStatus(Room& room, PlaySession& session);
    void startTurn(Room& room, int house);
    void readTurn(Room& room);
    void endTurn(Room& room);
    void waitForChildren();
    void reap();
    void sweep();

    net::io_context& io_;
    const ServeConfig& config_;
    net::signal_set children_;
    net::steady_timer sweeper_;
    std::map<std::string, Seat> index_;  // the hash of a link's secret: its seat
    std::vector<std::string> games_;
    Clock::time_point lastScan_{};
    std::map<std::string, Room> rooms_;
};

// ---- the page's session

void PlaySession::start(http::request<http::string_body> request) {
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.set_option(websocket::stream_base::decorator(
        [](websocket::response_type& r) { r.set(http::field::server, "seneschal"); }));
    // The same bound sizes the array in readNext, so a message that passes the read is not cut
    // short by the copy.
    ws_.read_message_max(kLongestPagePacket);
    ws_.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return self->finish();
        self->secretTimer_.expires_after(kSecretWait);
        // Held weakly, so that the timer does not keep a page that has gone alive for the rest of
        // the wait. A cancelled wait arrives with an error and does nothing.
        self->secretTimer_.async_wait([weak = std::weak_ptr(self)](beast::error_code waited) {
            if (auto s = weak.lock(); s && !waited && !s->seated) s->close();
        });
        self->readNext();
    });
}

void PlaySession::readNext() {
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, size_t) {
        if (ec) return self->finish();  // too long a message closes it here too
        const auto data = self->buffer_.cdata();
        std::array<uint8_t, kLongestPagePacket> packet{};
        const size_t n = net::buffer_copy(net::buffer(packet), data);
        self->buffer_.consume(self->buffer_.size());
        self->take(std::span(packet).first(n));
        if (!self->closing_) self->readNext();
    });
}

void PlaySession::take(std::span<const uint8_t> bytes) {
    const Clock::time_point now = Clock::now();
    // The count restarts with the first packet that comes a second or more after the window began.
    // With a window begun at 0.0 s, packet 50 at 0.8 s passes and packet 51 at 0.9 s closes the
    // page; at 1.0 s it would have been number 1 of a new window.
    if (now - windowStart_ >= std::chrono::seconds(1)) {
        windowStart_ = now;
        inWindow_ = 0;
    }
    if (++inWindow_ > kPacketsPerSecond) return close();
    const std::optional<PagePacket> packet = readPagePacket(bytes);
    if (!packet) return close();
    if (packet->kind == PagePacket::Kind::secret) {
        if (seated) return close();
        return hub_.join(shared_from_this(), packet->text);
    }
    if (!seated) return close();
    // The bytes go on as they came; reading them served to check them and to tell a secret from
    // the rest.
    hub_.forward(*this, bytes);
}

void PlaySession::send(std::string bytes, bool binary) {
    if (closing_ || finished_) return;
    if (outbox_.size() >= kLongestOutbox) return close();
    // Adding at the back of a deque leaves references to its elements valid, so a message can be
    // queued while the front one is being written.
    outbox_.emplace_back(std::move(bytes), binary);
    if (!writing_) writeNext();
}

// Sends the front message and is called again from its completion until the outbox is empty, as
// Beast allows one write at a time on a stream. The closing handshake starts when a closing
// session's outbox runs dry, so what was queued before close, such as a refusal, goes out first.
void PlaySession::writeNext() {
    if (outbox_.empty()) {
        writing_ = false;
        if (closing_) {
            ws_.async_close(websocket::close_code::normal,
                            [self = shared_from_this()](beast::error_code) { self->finish(); });
        }
        return;
    }
    writing_ = true;
    ws_.binary(outbox_.front().second);
    ws_.async_write(net::buffer(outbox_.front().first),
                    [self = shared_from_this()](beast::error_code ec, size_t) {
                        if (ec) return self->finish();
                        self->outbox_.pop_front();
                        self->writeNext();
                    });
}

void PlaySession::refuse(const std::string& json) {
    sendText(json);
    close();
}

// With a write under way the closing handshake waits for writeNext to drain the outbox. The seat
// is given up at once, without waiting for the browser's answer, so that the house's next page can
// join.
void PlaySession::close() {
    if (closing_ || finished_) return;
    closing_ = true;
    if (!writing_) writeNext();
    hub_.leave(*this);
}

// Several pending operations can report the same broken connection, so the first call does the
// work and later ones return. A page that went without close gives up its seat here.
void PlaySession::finish() {
    if (finished_) return;
    finished_ = true;
    secretTimer_.cancel();
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    hub_.leave(*this);
}

// ---- the hub

void Hub::scan() {
    lastScan_ = Clock::now();
    // Built anew, so that a link gone from the disk finds no seat. A game whose links cannot be
    // read is left out of the index but stays in games_, and its deadlines are still looked at.
    index_.clear();
    games_ = gameNames(config_.gamesDirectory);
    for (const std::string& name : games_) {
        LinkHashes hashes;
        std::string error;
        if (!readLinkHashes(config_.gamesDirectory + "/" + name, hashes, error)) {
            log(error);
            continue;
        }
        for (int house = 1; house <= kMaxHouses; ++house) {
            const std::string& hash = hashes[static_cast<size_t>(house)];
            if (!hash.empty()) index_[hash] = Seat{name, house};
        }
    }
}

Room& Hub::room(const std::string& name) {
    auto [it, fresh] = rooms_.try_emplace(name);
    if (fresh) {
        it->second.name = name;
        it->second.statePath = config_.gamesDirectory + "/" + name + "/" + kGameStateFile;
    }
    return it->second;
}

void Hub::join(const std::shared_ptr<PlaySession>& session, std::string_view secret) {
    const std::string hash = secretHash(secret);
    auto found = index_.find(hash);
    // An unknown secret may belong to a game made after the last scan. Within a second of that
    // scan the answer comes from the index as it stands, so a run of wrong secrets does not read
    // the whole directory each time.
    if (found == index_.end() && Clock::now() - lastScan_ >= kRescanEvery) {
        scan();  // a game made since
        found = index_.find(hash);
    }
    if (found == index_.end()) {
        return session->refuse("{\"error\":\"This link plays no game of this server.\"}");
    }
    Room& r = room(found->second.game);
    std::weak_ptr<PlaySession>& seat = r.seats[static_cast<size_t>(found->second.house)];
    // One page a house: a second page with the same link is turned away while the first holds the
    // seat.
    if (!seat.expired()) return session->refuse("{\"elsewhere\":true}");
    seat = session;
    session->seat = found->second;
    session->seated = true;
    refresh(r, true);
}

void Hub::leave(PlaySession& session) {
    if (!session.seated) return;
    session.seated = false;
    auto it = rooms_.find(session.seat.game);
    if (it == rooms_.end()) return;
    Room& r = it->second;
    auto& seat = r.seats[static_cast<size_t>(session.seat.house)];
    if (seat.lock().get() == &session || seat.expired()) seat.reset();
    // The page of the turn being played has gone: its process keeps the
    // journal and stops when its socket closes.
    if (r.playing == session.seat.house) endTurn(r);
}

void Hub::forward(PlaySession& session, std::span<const uint8_t> packet) {
    auto it = rooms_.find(session.seat.game);
    if (it == rooms_.end()) return;
    Room& r = it->second;
    // The socket can be gone while playing is still set, between endTurn and the process's exit.
    if (r.playing != session.seat.house || !r.turn) return;  // not its turn: nothing to play
    // Never waits: a phase that reads nothing for a whole socket's worth of
    // keys loses the rest.
    (void)::send(r.turn->native_handle(), packet.data(), packet.size(),
                 MSG_DONTWAIT | MSG_NOSIGNAL);
}

// busy tells a page that a process other than its own turn has the game: while house 3 plays,
// house 5 gets true and house 3 false; during --whose-turn, where playing is 0, both get true. The
// status and the chronicle are JSON already, so they go in unquoted.
void Hub::sendStatus(Room& r, PlaySession& session) {
    const std::string& chronicle = r.status.chronicles[static_cast<size_t>(session.seat.house)];
    session.sendText(
        "{\"house\":" + std::to_string(session.seat.house) + ",\"game\":" + jsonString(r.name) +
        ",\"busy\":" + (r.pid != 0 && r.playing != session.seat.house ? "true" : "false") +
        ",\"status\":" + (r.status.readable ? r.status.json : "null") +
        ",\"chronicle\":" + (chronicle.empty() ? "[]" : chronicle) + "}");
}

// Brings a room up to date and starts what is due next. With reread the files are read again and
// the game's pages are told; without it, the status in memory is enough to see whether a deadline
// has passed or the due house has its page open.
void Hub::refresh(Room& r, bool reread) {
    if (reread) {
        struct stat info {};
        // The times are taken before the files are read: if a file is written in between, the
        // remembered time is the older one and a later sweep sees the change.
        if (::stat(r.statePath.c_str(), &info) == 0) r.seen = info.st_mtim;
        r.bookSeen = bookChange(r);
        const bool watched = std::any_of(r.seats.begin(), r.seats.end(),
                                         [](const auto& seat) { return !seat.expired(); });
        r.status = readGameStatus(r.statePath, watched);
        if (!r.status.readable) log(r.name + ": " + r.status.error);
    }
    if (reread) {
        for (auto& weak : r.seats) {
            if (auto s = weak.lock()) sendStatus(r, *s);
        }
    }
    // One process a game: while one runs nothing else is started on its state, and reap calls here
    // again when it ends.
    if (r.pid != 0 || !r.status.readable) return;
    const int64_t now = static_cast<int64_t>(::time(nullptr));
    // Settled before a turn is started, so a turn whose deadline has passed is not opened for play
    // even when its page is there.
    const bool settle = r.status.yearDue || (r.status.deadline != 0 && now >= r.status.deadline);
    if (settle) {
        // Without this, a --whose-turn that left the state as it was would be started again as
        // soon as reap saw it exit, and so on without end.
        if (r.settledAt.tv_sec == r.seen.tv_sec && r.settledAt.tv_nsec == r.seen.tv_nsec) return;
        r.settledAt = r.seen;
        const Child child = startProgram(config_.seneschal, {"--whose-turn", r.statePath}, true);
        if (child.pid == 0) return log(child.error);
        r.pid = child.pid;
        r.playing = 0;
        return;
    }
    if (r.status.due != 0 && !r.seats[static_cast<size_t>(r.status.due)].expired()) {
        startTurn(r, r.status.due);
    }
}

void Hub::startTurn(Room& r, int house) {
    // Qualified because this member hides the free function of the same name.
    Child child = seneschal::startTurn(config_.seneschal, r.statePath, house);
    if (child.pid == 0) return log(child.error);
    r.pid = child.pid;
    r.playing = house;
    r.turn = std::make_unique<net::posix::stream_descriptor>(io_, child.socket);
    ++r.turnCount;
    readTurn(r);
}

// Passes on what a read returns as one binary message, then reads again until the socket ends or
// fails. A read cancelled by endTurn can complete after the next turn has begun; its count then
// differs from turnCount, which keeps it from ending the new turn.
void Hub::readTurn(Room& r) {
    r.turn->async_read_some(net::buffer(r.packet),
                            [this, &r, count = r.turnCount](beast::error_code ec, size_t n) {
                                if (count != r.turnCount) return;  // a read of a turn already ended
                                if (ec || n == 0 || !r.turn) return endTurn(r);
                                if (auto s = r.seats[static_cast<size_t>(r.playing)].lock()) {
                                    s->sendBinary(std::span(r.packet).first(n));
                                }
                                readTurn(r);
                            });
}

// Leaves pid and playing as they are, so that no second process starts on the state while the
// first is still stopping; reap clears them. With no socket open it does nothing, so leave,
// readTurn and reap may each call it for the same turn.
void Hub::endTurn(Room& r) {
    if (!r.turn) return;
    beast::error_code ignored;
    r.turn->close(ignored);
    r.turn.reset();
}

void Hub::waitForChildren() {
    // A wait on a signal_set fires once, so it is set up again after each reap.
    children_.async_wait([this](beast::error_code ec, int) {
        if (ec) return;
        reap();
        waitForChildren();
    });
}

void Hub::reap() {
    // Pending signals of one kind merge, so one SIGCHLD may stand for several exits. With two
    // children ended, the first two calls collect them and the next one returns.
    for (;;) {
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, WNOHANG);
        if (pid <= 0) return;
        for (auto& [name, r] : rooms_) {
            if (r.pid != pid) continue;
            // Cleared before refresh, which starts nothing while pid is set.
            r.pid = 0;
            r.playing = 0;
            endTurn(r);
            refresh(r, true);
            break;
        }
    }
}

void Hub::sweep() {
    for (const std::string& name : games_) {
        Room& r = room(name);
        // The state may be changing under a running process; reap has it read when the process
        // ends.
        if (r.pid != 0) continue;
        struct stat info {};
        if (::stat(r.statePath.c_str(), &info) != 0) continue;
        const timespec book = bookChange(r);
        // seen begins at zero, so a game's first sweep reads it. The book's time counts too: a
        // status read after the state was written but before the book would lack the newest
        // chronicle.
        const bool changed = info.st_mtim.tv_sec != r.seen.tv_sec ||
                             info.st_mtim.tv_nsec != r.seen.tv_nsec ||
                             book.tv_sec != r.bookSeen.tv_sec || book.tv_nsec != r.bookSeen.tv_nsec;
        refresh(r, changed);
    }
    sweeper_.expires_after(kSweepEvery);
    sweeper_.async_wait([this](beast::error_code ec) {
        if (!ec) sweep();
    });
}

// ---- HTTP

bool originAllowed(const http::request<http::string_body>& request, const ServeConfig& config) {
    const auto origin = request.find(http::field::origin);
    const auto host = request.find(http::field::host);
    // Browsers let a page of any site open a WebSocket here and name that site in Origin, so a
    // request without one is refused. Otherwise it must equal a configured origin, or be http or
    // https followed by exactly the Host header, port included.
    if (origin == request.end()) return false;
    const std::string_view o(origin->value().data(), origin->value().size());
    for (const std::string& allowed : config.origins) {
        if (o == allowed) return true;
    }
    if (host == request.end()) return false;
    const std::string h(host->value().data(), host->value().size());
    return o == "http://" + h || o == "https://" + h;
}

class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    HttpSession(tcp::socket&& socket, Hub& hub) : stream_(std::move(socket)), hub_(hub) {}

    void start() { readNext(); }

  private:
    void readNext() {
        // A parser serves one message, so each request on a kept connection gets a new one.
        // buffer_ stays, as it may hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(8192);
        // A request that carries a body fails the read and ends the connection.
        parser_->body_limit(0);
        // This limit also covers the reply, since its write sets no new one.
        stream_.expires_after(std::chrono::seconds(30));
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (ec) return self->shut();
                             self->answer(self->parser_->release());
                         });
    }

    void answer(http::request<http::string_body> request) {
        if (websocket::is_upgrade(request)) {
            if (request.target() != "/play" || !originAllowed(request, hub_.config())) {
                return reply(http::status::forbidden, "text/plain", "Not from here.\n", request);
            }
            // The HTTP time limit ends here; the WebSocket stream sets its own timeouts in
            // PlaySession::start.
            stream_.expires_never();
            std::make_shared<PlaySession>(stream_.release_socket(), hub_)
                ->start(std::move(request));
            return;
        }
        if (request.method() != http::verb::get && request.method() != http::verb::head) {
            return reply(http::status::method_not_allowed, "text/plain", "GET only.\n", request);
        }
        const std::optional<PageFile> file =
            pageFile(std::string_view(request.target().data(), request.target().size()));
        if (!file) return reply(http::status::not_found, "text/plain", "Not found.\n", request);
        reply(http::status::ok, file->type, file->body, request);
    }

    void reply(http::status status, std::string_view type, std::string_view body,
               const http::request<http::string_body>& request) {
        // Shared with the completion handler, because the write refers to the response until it is
        // done.
        auto response =
            std::make_shared<http::response<http::string_body>>(status, request.version());
        response->set(http::field::server, "seneschal");
        response->set(http::field::content_type, std::string(type));
        response->set(http::field::cache_control, "no-store");
        response->set("X-Content-Type-Options", "nosniff");
        response->set("Referrer-Policy", "no-referrer");
        // Script and style must come as files from this server: anything written inline in the
        // page would be blocked by the browser.
        response->set("Content-Security-Policy",
                      "default-src 'self'; connect-src 'self'; img-src 'self' data: blob:; "
                      "frame-ancestors 'none'");
        response->keep_alive(request.keep_alive());
        if (request.method() != http::verb::head) response->body() = std::string(body);
        response->prepare_payload();
        http::async_write(stream_, *response,
                          [self = shared_from_this(), response](beast::error_code ec, size_t) {
                              if (ec || !response->keep_alive()) return self->shut();
                              self->readNext();
                          });
    }

    void shut() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream_;
    Hub& hub_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
};

void acceptNext(tcp::acceptor& acceptor, Hub& hub) {
    acceptor.async_accept([&acceptor, &hub](beast::error_code ec, tcp::socket socket) {
        if (!ec) std::make_shared<HttpSession>(std::move(socket), hub)->start();
        // A failed accept does not end the chain; closing the acceptor does.
        if (acceptor.is_open()) acceptNext(acceptor, hub);
    });
}

}  // namespace

int serveGames(const ServeConfig& config) {
    ::signal(SIGPIPE, SIG_IGN);
    // Declared before the acceptor, the hub and the signal sets, so that it is destroyed after
    // them: they all use it.
    net::io_context io(1);
    beast::error_code ec;
    const net::ip::address address = net::ip::make_address(config.address, ec);
    if (ec) {
        log("not an address to listen on: " + config.address);
        return 2;
    }
    tcp::acceptor acceptor(io);
    const tcp::endpoint endpoint(address, config.port);
    acceptor.open(endpoint.protocol(), ec);
    // Each step runs if the ones before it succeeded, so ec keeps the first failure. reuse_address
    // lets a restarted server bind while old connections on the port wind down.
    if (!ec) acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        log("cannot listen on " + config.address + ":" + std::to_string(config.port) + ": " +
            ec.message());
        return 1;
    }
    Hub hub(io, config);
    hub.start();
    net::signal_set stops(io, SIGINT, SIGTERM);
    stops.async_wait([&](beast::error_code, int) {
        acceptor.close();
        io.stop();
    });
    acceptNext(acceptor, hub);
    // Asked of the socket, since with a configured port of 0 the system chooses the number.
    const tcp::endpoint bound = acceptor.local_endpoint();
    const std::string host = bound.address().is_v6() ? "[" + bound.address().to_string() + "]"
                                                     : bound.address().to_string();
    std::printf("seneschal serve: the games of %s at http://%s:%u/\n",
                config.gamesDirectory.c_str(), host.c_str(), bound.port());
    // run returns at a stop signal, and output to a pipe or file is buffered, so the line might
    // not show until then.
    std::fflush(stdout);
    io.run();
    return 0;
}

}  // namespace seneschal
