// How the player is told to run one of the game's programs: by its name where
// the shell finds this very program on PATH, else by the path that works from
// anywhere, so that every command the game prints can be copied as it stands.
#pragma once

#include <string>
#include <string_view>

namespace seneschal {

// The directory of the running executable, or empty when it cannot be known.
[[nodiscard]] std::string ownDirectory();

// The command that starts `program` (one of the programs installed beside
// this one): its bare name when PATH leads to the copy beside this program,
// else that copy's full path, quoted for the shell where needed.
[[nodiscard]] std::string commandFor(std::string_view program);

// A word the shell reads back as `text`: as it stands when it holds nothing
// the shell would take apart, else in single quotes.
[[nodiscard]] std::string shellWord(std::string_view text);

}  // namespace seneschal
