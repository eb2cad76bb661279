// The words and lines of the state's text form: statements of blank-separated
// tokens (texts in double quotes), indented lines continuing a statement,
// comments from "#", and the two grids, each running to the next blank line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace seneschal::text {

struct Token {
    std::string text;  // a quoted text without its quotes and escapes
    bool quoted = false;
};

struct Statement {
    int line = 0;
    std::vector<Token> tokens;  // never empty: the first is the keyword
};

struct Grid {
    int line = 0;                                   // the line of the word that starts it
    std::vector<std::pair<int, std::string>> rows;  // line number and cells
};

struct Source {
    std::vector<Statement> statements;
    std::optional<Grid> terrain;
    std::optional<Grid> owners;
};

enum class Keyword { none, field, record, cell, raw, order };

// What a statement's first word is: a field of the state by name (also
// NAME[i]), vassal, houseName, alliance, freeSlotsLength, or a raw line.
[[nodiscard]] Keyword keywordKind(std::string_view word);

// Cuts the text into statements and grids; on failure error is "line N: ...".
bool splitSource(std::string_view text, Source& source, std::string& error);

// A text in double quotes, with \" \\ and \xHH for bytes outside printable ASCII.
[[nodiscard]] std::string quoted(std::string_view bytes);

}  // namespace seneschal::text
