// Where the game is installed: the directory of its programs and of its data,
// and how the player is told to run one of its programs: by name where the
// shell finds this very program on PATH, else by the path that works from
// anywhere, so that every command the game prints can be copied as it stands.
#pragma once

#include <string>
#include <string_view>

namespace seneschal {

// The directory of the running executable, or empty when it cannot be known.
[[nodiscard]] std::string ownDirectory();

// The installed data directory (share/seneschal beside the programs' bin/,
// or where the build said it would be installed) when it holds the help
// file; empty when the game was never installed.
[[nodiscard]] std::string installedDataDirectory();

// The command that starts `program` (one of the programs installed beside
// this one): its bare name when PATH leads to the copy beside this program,
// else that copy's full path, quoted for the shell where needed.
[[nodiscard]] std::string commandFor(std::string_view program);

// A word the shell reads back as `text`: as it stands when it holds nothing
// the shell would take apart, else in single quotes.
[[nodiscard]] std::string shellWord(std::string_view text);

}  // namespace seneschal
