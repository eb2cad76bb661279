/*
 * Reads a tune's text one command at a time and hands back a note or rest per call. Octave,
 * default length, tempo and articulation persist between calls, so each setting holds for the
 * notes after it until changed. Letters count in either case, and settings out of range leave the
 * old value in place.
 */
#include "frontend/audio/TuneReader.h"

#include <cmath>

namespace seneschal {

namespace {

constexpr int kLowestOctave = 0;
constexpr int kHighestOctave = 6;
constexpr int kShortestNote = 64;  // a sixty-fourth
constexpr int kHighestNoteNumber = 84;
constexpr int kMaxDots = 4;  // further dots are read and ignored

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool inRange(int n, int low, int high) {
    return n >= low && n <= high;
}

//                                   a  b  c  d  e  f  g
constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};

}  // namespace

double noteHz(int octave, int semitone) {
    // Octave 3, semitone 9 gives 440 Hz. Semitones -1 and 12, from a flattened c or a sharpened b,
    // need no wrapping: the formula runs on into the neighbouring octave.
    return 440.0 * std::exp2((octave - 3) + (semitone - 9) / 12.0);
}

// The zero at the end matches no command or digit, so callers may look ahead without checking for
// the end.
char TuneReader::peek() const {
    return atEnd() ? '\0' : lower(text_[pos_]);
}

int TuneReader::readNumber() {
    // -1 means no number, kept apart from a written 0, which makes a rest after n.
    if (!isDigit(peek())) return -1;
    int n = 0;
    while (isDigit(peek())) {
        // The value stays below 1000000 and cannot overflow, while the remaining digits are still
        // consumed.
        if (n < 100000) n = n * 10 + (text_[pos_] - '0');  // a longer number is out of range anyway
        ++pos_;
    }
    return n;
}

double TuneReader::readDots() {
    double factor = 1;
    for (int dots = 0; peek() == '.'; ++pos_, ++dots) {
        // Each dot multiplies again: two give 2.25 times the length, not 1.75.
        if (dots < kMaxDots) factor *= 1.5;
    }
    return factor;
}

// At tempo 120 a quarter (divisor 4) lasts 4 * 60 / 120 / 4 = 0.5 seconds.
double TuneReader::lengthSeconds(int divisor) const {
    // A whole note is four quarters.
    return 4.0 * 60.0 / tempo_ / divisor;
}

void TuneReader::noteAt(int octave, int semitone, int divisor, Note& note) const {
    note.hz = noteHz(octave, semitone);
    note.seconds = lengthSeconds(divisor);
    note.sounding = sounding_;
}

void TuneReader::readMode() {
    const char c = peek();
    if (c == 'n') sounding_ = 7.0 / 8.0;
    if (c == 'l') sounding_ = 1;
    if (c == 's') sounding_ = 3.0 / 4.0;
    // f and b are consumed without effect; left in place, they would be read as notes. Any other
    // letter stays for next to read as a command.
    if (c == 'n' || c == 'l' || c == 's' || c == 'f' || c == 'b') ++pos_;
}

bool TuneReader::next(Note& note) {
    while (!atEnd()) {
        const char c = peek();
        ++pos_;
        if (c >= 'a' && c <= 'g') {
            int semitone = kSemitoneOfLetter[c - 'a'];
            if (peek() == '#' || peek() == '+') {
                ++semitone;
                ++pos_;
            } else if (peek() == '-') {
                --semitone;
                ++pos_;
            }
            const int own = readNumber();
            // A length written after the note holds for that note alone; a missing or unusable one
            // falls back to the default.
            noteAt(octave_, semitone, inRange(own, 1, kShortestNote) ? own : length_, note);
            note.seconds *= readDots();
            return true;
        }
        if (c == 'p' || c == 'n') {
            const int n = readNumber();
            const bool rest = c == 'p' ? inRange(n, 1, kShortestNote) : n == 0;
            if (rest) {
                note = Note{0, lengthSeconds(c == 'p' ? n : length_), 0};
            } else if (c == 'n' && inRange(n, 1, kHighestNoteNumber)) {
                // Numbers count semitones from 1 at the bottom of octave 0: 46 gives octave 3,
                // semitone 9, which is 440 Hz.
                noteAt((n - 1) / 12, (n - 1) % 12, length_, note);
            } else {
                continue;  // no number, or one out of range
            }
            note.seconds *= readDots();
            return true;
        }
        if (c == 'o' || c == 'l' || c == 't') {
            const int n = readNumber();
            if (c == 'o' && inRange(n, kLowestOctave, kHighestOctave)) octave_ = n;
            if (c == 'l' && inRange(n, 1, kShortestNote)) length_ = n;
            if (c == 't' && inRange(n, 32, 255)) tempo_ = n;
        } else if (c == '<' && octave_ > kLowestOctave) {
            --octave_;
        } else if (c == '>' && octave_ < kHighestOctave) {
            ++octave_;
        } else if (c == 'm') {
            readMode();
        }
        // Anything else (blanks, stray digits, unknown letters) is passed over.
    }
    return false;
}

}  // namespace seneschal
