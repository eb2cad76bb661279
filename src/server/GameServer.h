// The game server: the page and its WebSocket on one HTTP port (Boost.Beast),
// one thread, every game under the games directory.
//
// It keeps in memory only what it can make again from the game directories:
// the index of the links' hashes, each game's status read from its state,
// and who is connected. A house's turn is played by the orders phase in a
// process of its own (seneschal --served --house N), the page's keys its
// keys and its screens the page's; when the page goes, the process stops
// with its journal kept, and the next page of that house resumes the turn.
// The last house's turn hands over to the year in the same process, as at a
// terminal; deadlines are passed by seneschal --whose-turn, which also plays
// a year whose orders are in.
#pragma once

#include <string>
#include <vector>

namespace seneschal {

struct ServeConfig {
    std::string gamesDirectory;
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    // Origins a page's WebSocket may come from besides the server's own
    // address as the browser named it (the Host header): "https://games.example.org".
    std::vector<std::string> origins;
    std::string seneschal;  // this program, which plays the turns
};

// Serves until SIGINT or SIGTERM; the exit status.
int serveGames(const ServeConfig& config);

}  // namespace seneschal
