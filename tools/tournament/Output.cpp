/*
 * Turns finished games into text, either one CSV row a game or one JSON object a game. Both
 * writers build a string in memory and return it, sharing the helpers that join seats and winners.
 * The CSV keeps only the last year's figures for the houses, while the JSON carries every year
 * through jsonSeries. Houses are numbered from 1 throughout, and a game's index, counted from 0,
 * is printed one higher.
 */
#include "tournament/Output.h"

#include <cstdio>

namespace seneschal::tournament {

namespace {

std::string seatsText(const GameResult& g, char separator) {
    std::string s;
    for (int h = 1; h <= g.setup.houses; ++h) {
        if (h > 1) s += separator;
        s += playerName(g.setup.seats[h]);
    }
    return s;
}

// Gives house numbers, or their players' names when names is set. The separator depends on the
// text so far, not on the house number, since house 1 may not have won: winners 2 and 4 give
// "2|4". No winner gives an empty text.
std::string winnersText(const GameResult& g, char separator, bool names) {
    std::string s;
    for (int h = 1; h <= g.setup.houses; ++h) {
        if (!g.winner[h]) continue;
        if (!s.empty()) s += separator;
        s += names ? std::string(playerName(g.setup.seats[h])) : std::to_string(h);
    }
    return s;
}

// A text for JSON: quotes, backslashes and control bytes escaped; bytes above
// 127 (code page 437 in the names) as their Latin-1 code points.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Plain char may be signed, which would make bytes above 127 negative and spoil both the
        // comparisons and the hex digits.
        const auto b = static_cast<unsigned char>(ch);
        char escaped[8];
        if (b == '"' || b == '\\') {
            out += '\\';
            out += ch;
        } else if (b < 0x20 || b >= 0x7f) {
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// A field for CSV, quoted when it holds a separator, a quote or a line end.
std::string csvText(const std::string& text) {
    if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
    std::string out = "\"";
    for (const char ch : text) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (ch == '"') out += '"';
        out += ch;
    }
    return out + "\"";
}

}  // namespace

std::string gamesCsv(const std::vector<GameResult>& games) {
    std::string out =
        "game,seed,houses,rows,cols,difficulty,year_limit,seats,outcome,years,winners,"
        "winning_players,longest_stretch,captures,holdings_taken,richest";
    // These headings must keep the order of the value loops below: all houses' totals, then fiefs,
    // then ducats.
    for (const char* column : {"total", "fief", "ducats"}) {
        for (int h = 1; h <= kMaxHouses; ++h) {
            out += ',';
            out += column;
            out += '_';
            out += std::to_string(h);
        }
    }
    out += ",problem\n";
    for (const GameResult& g : games) {
        const GameSetup& s = g.setup;
        // Seats and winners are joined with a bar so that each list stays in one column. These
        // fields skip csvText, so player and outcome names must hold no comma, quote or line end.
        out += std::to_string(s.index + 1) + "," + std::to_string(s.seed) + "," +
               std::to_string(s.houses) + "," + std::to_string(s.rows) + "," +
               std::to_string(s.cols) + "," + std::to_string(s.difficulty) + "," +
               std::to_string(s.yearLimit) + "," + seatsText(g, '|') + "," +
               std::string(kGameEndNames[static_cast<int>(g.end)]) + "," + std::to_string(g.years) +
               "," + winnersText(g, '|', false) + "," + winnersText(g, '|', true) + "," +
               std::to_string(g.longestStretch) + "," + std::to_string(g.captures) + "," +
               std::to_string(g.taken) + "," + std::to_string(g.richest);
        // The series must hold at least one year, since back() on an empty vector is undefined.
        const YearLine& last = g.series.back();
        for (int column = 0; column < 3; ++column) {
            for (int h = 1; h <= kMaxHouses; ++h) {
                out += ",";
                // The comma is already written, so a house beyond the game's count leaves an empty
                // field and later columns stay under their headings.
                if (h > s.houses) continue;
                const HouseYear& y = last.house[h];
                out += std::to_string(column == 0 ? y.total : column == 1 ? y.fief : y.ducats);
            }
        }
        out += ',';
        out += csvText(g.problem);
        out += '\n';
    }
    return out;
}

namespace {

// Appends to the caller's text the "series" member, without a comma after it, so it has to stay
// the last member of the game's object.
void jsonSeries(std::string& out, const GameResult& g) {
    out += "    \"series\": [\n";
    for (size_t y = 0; y < g.series.size(); ++y) {
        const YearLine& line = g.series[y];
        // The year is the line's place in the series, counted from 0.
        out += "      {\"year\": " + std::to_string(y) +
               ", \"captures\": " + std::to_string(line.captures) +
               ", \"holdings_taken\": " + std::to_string(line.taken);
        // Writes one array with an entry for each house in the game, house 1 first. The value
        // function returns finished JSON text, which goes in unquoted, so numbers and true or
        // false stay bare.
        auto column = [&](const char* name, auto value) {
            out += ", \"";
            out += name;
            out += "\": [";
            for (int h = 1; h <= g.setup.houses; ++h) {
                if (h > 1) out += ", ";
                out += value(line.house[h]);
            }
            out += "]";
        };
        column("in_game",
               [](const HouseYear& h) { return std::string(h.inGame ? "true" : "false"); });
        column("total", [](const HouseYear& h) { return std::to_string(h.total); });
        column("fief", [](const HouseYear& h) { return std::to_string(h.fief); });
        column("ducats", [](const HouseYear& h) { return std::to_string(h.ducats); });
        column("strength", [](const HouseYear& h) { return std::to_string(h.strength); });
        column("holdings", [](const HouseYear& h) { return std::to_string(h.holdings); });
        out += y + 1 < g.series.size() ? "},\n" : "}\n";
    }
    out += "    ]\n";
}

}  // namespace

std::string gamesJson(const std::vector<GameResult>& games) {
    std::string out = "[\n";
    for (size_t i = 0; i < games.size(); ++i) {
        const GameResult& g = games[i];
        const GameSetup& s = g.setup;
        out += "  {\"game\": " + std::to_string(s.index + 1) +
               ", \"seed\": " + std::to_string(s.seed) +
               ", \"houses\": " + std::to_string(s.houses) +
               ", \"rows\": " + std::to_string(s.rows) + ", \"cols\": " + std::to_string(s.cols) +
               ", \"difficulty\": " + std::to_string(s.difficulty) +
               ", \"year_limit\": " + std::to_string(s.yearLimit) + ",\n    \"seats\": [";
        for (int h = 1; h <= s.houses; ++h) {
            if (h > 1) out += ", ";
            out += jsonText(std::string(playerName(s.seats[h])));
        }
        out += "], \"names\": [";
        for (int h = 1; h <= s.houses; ++h) {
            if (h > 1) out += ", ";
            out += jsonText(g.names[h]);
        }
        // Winners go in as bare house numbers between the brackets, so a game nobody won gives an
        // empty array.
        out += "],\n    \"outcome\": " +
               jsonText(std::string(kGameEndNames[static_cast<int>(g.end)])) +
               ", \"years\": " + std::to_string(g.years) + ", \"winners\": [" +
               winnersText(g, ',', false) +
               "], \"longest_stretch\": " + std::to_string(g.longestStretch) +
               ", \"richest\": " + std::to_string(g.richest);
        // Unlike the CSV, where the column is always there, the key is left out when there is no
        // problem to report.
        if (!g.problem.empty()) {
            out += ", \"problem\": ";
            out += jsonText(g.problem);
        }
        out += ",\n";
        jsonSeries(out, g);
        // JSON allows no comma after the last element, so only games with another behind them get
        // one. With no games the result is still a valid empty array.
        out += i + 1 < games.size() ? "  },\n" : "  }\n";
    }
    return out + "]\n";
}

}  // namespace seneschal::tournament
