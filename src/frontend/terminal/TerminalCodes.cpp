#include "frontend/terminal/TerminalCodes.h"

// Functions, not macros: curses would otherwise take over names such as border().
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <iterator>
#include <string_view>

namespace seneschal {

namespace {

// tigetstr gives null for a missing capability and -1 for a name that is not a string capability;
// both become an empty string. The value is copied, so it outlasts the terminal entry it came
// from.
std::string stringCapability(const char* name) {
    const char* value = ::tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

// The answer is -1 for a name that is not a flag, so a plain test for non-zero would take it as
// set.
bool flagCapability(const char* name) {
    return ::tigetflag(name) > 0;
}

// Missing numbers are reported as negative and become 0 here.
int numberCapability(const char* name) {
    return std::max(::tigetnum(name), 0);
}

// The length of the padding "$<5>", "$<2.5*/>" at the start of text, or 0.
size_t paddingAt(std::string_view text) {
    // For "$<5>" the result is 4, the whole mark. "$<>" and "$<.>" have no digit and give 0, so
    // they stay in the output as ordinary text.
    if (text.size() < 3 || text[0] != '$' || text[1] != '<') return 0;
    size_t i = 2;
    bool digits = false;
    while (i < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[i])) != 0 || text[i] == '.')) {
        digits = digits || text[i] != '.';
        ++i;
    }
    while (i < text.size() && (text[i] == '*' || text[i] == '/')) ++i;
    return digits && i < text.size() && text[i] == '>' ? i + 1 : 0;
}

// Padding may stand anywhere in a code, so each position is tried. A null text, which tiparm can
// return on failure, adds nothing.
void appendUnpadded(std::string& out, const char* text) {
    if (text == nullptr) return;
    const std::string_view view(text);
    for (size_t i = 0; i < view.size();) {
        const size_t padding = paddingAt(view.substr(i));
        if (padding > 0) {
            i += padding;
        } else {
            out.push_back(view[i++]);
        }
    }
}

void appendDecimal(std::string& out, int value) {
    char digits[12];
    const auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), value);
    if (ec == std::errc{}) out.append(digits, end);
}

// The usual form of a code with parameters: characters as they are, %i, and
// each parameter pushed and printed as a decimal (%p1%d, %p2%d), padding left
// out. Filled in here as tparm fills it in, without its interpreter and its
// printf, which the tables of the screen's codes (every cursor address of the
// terminal) would otherwise wait on at each start; false, with nothing
// appended, for any other form.
bool appendPlainForm(std::string& out, std::string_view code, std::array<int, 2> params) {
    const size_t start = out.size();
    const auto refuse = [&out, start] {
        out.resize(start);
        return false;
    };
    for (size_t i = 0; i < code.size();) {
        if (const size_t padding = paddingAt(code.substr(i)); padding > 0) {
            i += padding;
            continue;
        }
        if (code[i] != '%') {
            out.push_back(code[i++]);
            continue;
        }
        const std::string_view op = code.substr(i);
        if (op.starts_with("%%")) {
            out.push_back('%');
            i += 2;
        } else if (op.starts_with("%i")) {
            // As tparm: the first two parameters count from 1 from here on.
            ++params[0];
            ++params[1];
            i += 2;
        } else if (op.starts_with("%p1%d") || op.starts_with("%p2%d")) {
            appendDecimal(out, params[op[2] == '1' ? 0 : 1]);
            i += 5;
        } else {
            return refuse();
        }
    }
    return true;
}

}  // namespace

TerminalCodes terminalCodesFromTerminfo() {
    TerminalCodes c;
    c.moveTo = stringCapability("cup");
    c.toColumn = stringCapability("hpa");
    c.toRow = stringCapability("vpa");
    c.right = stringCapability("cuf");
    c.left = stringCapability("cub");
    c.rightOne = stringCapability("cuf1");
    c.leftOne = stringCapability("cub1");
    c.plain = stringCapability("sgr0");
    c.plainColours = stringCapability("op");
    c.foreground = stringCapability("setaf");
    c.background = stringCapability("setab");
    c.bold = stringCapability("bold");
    c.dim = stringCapability("dim");
    c.reverse = stringCapability("rev");
    c.hideCursor = stringCapability("civis");
    c.showCursor = stringCapability("cnorm");
    c.brightCursor = stringCapability("cvvis");
    c.clear = stringCapability("clear");
    c.scrollRegion = stringCapability("csr");
    c.scrollForward = stringCapability("ind");
    c.scrollReverse = stringCapability("ri");
    c.insertChars = stringCapability("ich");
    c.deleteChars = stringCapability("dch");
    c.deleteChar = stringCapability("dch1");
    c.eraseChars = stringCapability("ech");
    c.repeat = stringCapability("rep");
    c.autoMargins = flagCapability("am");
    c.lateWrap = flagCapability("xenl");
    c.colourErase = flagCapability("bce");
    c.colours = numberCapability("colors");
    return c;
}

std::optional<TerminalCodes> terminalCodesForType(const std::string& type) {
    // setupterm replaces curses' current terminal, so the one in use is kept to be restored below.
    TERMINAL* const before = ::cur_term;
    const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    // Given a place for the status, setupterm returns an error for an unknown type; without it, it
    // would print a message and end the program.
    int status = 0;
    const bool found = ::setupterm(type.c_str(), fd, &status) == OK;
    std::optional<TerminalCodes> codes;
    if (found) {
        // The strings must be copied out before del_curterm frees the entry.
        codes = terminalCodesFromTerminfo();
        ::del_curterm(::cur_term);
    }
    ::set_curterm(before);
    if (fd >= 0) ::close(fd);
    return codes;
}

// The colour is one packed number: 0xAA5500 is 11162880, which the arithmetic splits into 170, 85
// and 0, giving "38;2;170;85;0" for the foreground.
void useDirectColourCodes(TerminalCodes& codes) {
    // terminfo arithmetic: red = colour / 65536, green = colour / 256 mod 256, blue = colour mod
    // 256.
    codes.foreground = "\x1b[38;2;%p1%{65536}%/%d;%p1%{256}%/%{256}%m%d;%p1%{256}%m%dm";
    codes.background = "\x1b[48;2;%p1%{65536}%/%d;%p1%{256}%/%{256}%m%d;%p1%{256}%m%dm";
}

// tiparm's result lies in a buffer that its next call may overwrite, so it is appended straight
// away.
void appendCode(std::string& out, const std::string& code) {
    if (!code.empty()) appendUnpadded(out, ::tiparm(code.c_str()));
}

void appendCode(std::string& out, const std::string& code, int p1) {
    if (code.empty() || appendPlainForm(out, code, {p1, 0})) return;
    appendUnpadded(out, ::tiparm(code.c_str(), p1));
}

void appendCode(std::string& out, const std::string& code, int p1, int p2) {
    if (code.empty() || appendPlainForm(out, code, {p1, p2})) return;
    appendUnpadded(out, ::tiparm(code.c_str(), p1, p2));
}

}  // namespace seneschal
