/*
 * Cuts the text form of a state into statements and grids, and writes bytes as quoted text.
 * splitSource goes line by line: a row of an open grid is stored as it stands, while other lines
 * pass through tokenize, which leaves quoted texts to readQuoted. keywordKind then decides whether
 * the first word may open a statement. The helpers report only what is wrong, and splitSource adds
 * the line number. What follows the keyword is not checked here.
 */
#include "state/StateTextSyntax.h"

#include <algorithm>

#include "state/StateFields.h"

namespace seneschal::text {

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Dropping '\r' as well lets lines ending in "\r\n" read like the others, and a line of blanks
// alone becomes empty, so it ends a grid.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text starting at line[i] == '"'; i ends after the closing quote.
bool readQuoted(std::string_view line, size_t& i, Token& token, std::string& problem) {
    // Set before any character is read, so that an empty text still counts as quoted and a quoted
    // word is never taken for a keyword.
    token.quoted = true;
    for (++i; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            ++i;
            return true;
        }
        if (c != '\\') {
            token.text.push_back(c);
            continue;
        }
        if (i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            token.text.push_back(line[++i]);
        } else if (i + 3 < line.size() && line[i + 1] == 'x' && hexDigit(line[i + 2]) >= 0 &&
                   hexDigit(line[i + 3]) >= 0) {
            // For \x41 this gives 4 * 16 + 1 = 65, the letter A.
            token.text.push_back(
                static_cast<char>(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3])));
            // Moves from the backslash to the second digit; the loop's own ++i then steps past it.
            i += 3;
        } else {
            problem = "a backslash in a text stands before \", \\ or xHH";
            return false;
        }
    }
    problem = "a text has no closing double quote";
    return false;
}

// The tokens of one line, up to a "#" that begins a comment.
bool tokenize(std::string_view line, std::vector<Token>& tokens, std::string& problem) {
    size_t i = 0;
    while (true) {
        while (i < line.size() && blank(line[i])) ++i;
        // A '#' counts only where a token would begin: a#b stays one word.
        if (i == line.size() || line[i] == '#') return true;
        Token token;
        if (line[i] == '"') {
            if (!readQuoted(line, i, token, problem)) return false;
        } else {
            while (i < line.size() && !blank(line[i])) token.text.push_back(line[i++]);
        }
        tokens.push_back(std::move(token));
    }
}

std::string at(int line, const std::string& message) {
    return "line " + std::to_string(line) + ": " + message;
}

}  // namespace

Keyword keywordKind(std::string_view word) {
    if (word == "record") return Keyword::record;
    if (word == "cell") return Keyword::cell;
    if (word == "raw") return Keyword::raw;
    if (word == "order") return Keyword::order;
    if (word == "vassal" || word == "houseName" || word == "freeSlotsLength") return Keyword::field;
    // Without a bracket, find gives npos and the whole word is looked up. For NAME[3] only NAME
    // is, so the index is not checked here.
    const int field = knownFieldIndex(word.substr(0, word.find('[')));
    if (field < 0) return Keyword::none;
    switch (kKnownFields[field].shape) {
        case FieldShape::scalar:
        case FieldShape::perHouse:
        case FieldShape::byKind:
        case FieldShape::alliance:
        case FieldShape::freeSlots:
            return Keyword::field;
        default:
            return Keyword::none;  // grids, record and cell lines, houseName
    }
}

bool splitSource(std::string_view text, Source& source, std::string& error) {
    // Points at a member of source, which stays put while rows are added; a second grid of the
    // same name is refused before it could replace the first.
    std::optional<Grid>* grid = nullptr;  // the grid being read
    bool continuable = false;             // whether an indented line may continue a statement
    int number = 0;
    for (size_t pos = 0; pos < text.size();) {
        // A last line without '\n' ends at text.size(); pos then lies beyond the text and the loop
        // stops.
        const size_t end = std::min(text.find('\n', pos), text.size());
        const std::string_view line = trimRight(text.substr(pos, end - pos));
        pos = end + 1;
        ++number;
        if (line.empty()) {
            grid = nullptr;
            continuable = false;
            continue;
        }
        // Comes before tokenizing, so inside a grid '#' and leading blanks belong to the row.
        if (grid != nullptr) {
            (*grid)->rows.emplace_back(number, std::string(line));
            continue;
        }
        std::vector<Token> tokens;
        std::string problem;
        if (!tokenize(line, tokens, problem)) {
            error = at(number, problem);
            return false;
        }
        // Leaves continuable alone, so a comment may stand between a statement and its indented
        // lines.
        if (tokens.empty()) continue;  // a comment
        if (blank(line[0])) {
            if (!continuable) {
                error = at(number,
                           "an indented line continues the statement above it, and there is none");
                return false;
            }
            // continuable is true only once a statement has been pushed, so back() has one to
            // return.
            auto& last = source.statements.back().tokens;
            last.insert(last.end(), tokens.begin(), tokens.end());
            continue;
        }
        const std::string& word = tokens[0].text;
        if (!tokens[0].quoted && (word == "terrain" || word == "owners")) {
            std::optional<Grid>& target = word == "terrain" ? source.terrain : source.owners;
            if (target) {
                error = at(number, "a second " + word + " grid (the first begins on line " +
                                       std::to_string(target->line) + ")");
                return false;
            }
            if (tokens.size() > 1) {
                error = at(number, word + " begins a grid: its rows follow on the next lines");
                return false;
            }
            target = Grid{number, {}};
            grid = &target;
            continuable = false;
            continue;
        }
        if (tokens[0].quoted || keywordKind(word) == Keyword::none) {
            error = at(number, "\"" + word + "\" is not a word of the text form");
            return false;
        }
        // word refers into tokens, so the move must come after its last use.
        source.statements.push_back({number, std::move(tokens)});
        continuable = true;
    }
    // Checked only at the end, since rows may follow until a blank line or the end of the text.
    for (const std::optional<Grid>* g : {&source.terrain, &source.owners}) {
        if (*g && (*g)->rows.empty()) {
            error = at((*g)->line, "the grid has no rows");
            return false;
        }
    }
    return true;
}

std::string quoted(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s = "\"";
    for (const char c : bytes) {
        // char may be signed; as uint8_t, byte 0xE9 gives the digits E and 9 instead of a negative
        // index.
        const auto b = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            s.push_back('\\');
            s.push_back(c);
        } else if (b < 0x20 || b > 0x7E) {
            s += "\\x";
            s.push_back(digits[b >> 4U]);
            s.push_back(digits[b & 15U]);
        } else {
            s.push_back(c);
        }
    }
    s.push_back('"');
    return s;
}

}  // namespace seneschal::text
