// Reads a tune written in music-macro text ("o3 l16 f8gfag ba o4c") one note at
// a time, without allocating:
//   o n   octave 0..6 (octave 3 begins at middle C), < and > one octave down or up
//   l n   default length, 1/n of a whole note (1..64)
//   t n   tempo, quarter notes a minute (32..255, 120 at first)
//   a..g  a note; then # or + sharp, - flat; then its own length n; then dots,
//         each making it half as long again (at most four count)
//   n n   note number 1..84 (0 is a rest), p n a rest of 1/n; both take dots
//   mn ml ms  each note sounds 7/8 of its length, all of it, or 3/4 (mf, mb ignored)
// Letters in either case; blanks and anything unknown are skipped, and so is a
// command without its number or with one out of range.
#pragma once

#include <cstddef>
#include <string_view>

namespace seneschal {

struct Note {
    double hz = 0;        // 0: a rest
    double seconds = 0;   // the whole length of the note
    double sounding = 0;  // the fraction of the length that sounds; silence follows
};

class TuneReader {
  public:
    explicit TuneReader(std::string_view text) : text_(text) {}

    // The next note or rest; false at the end of the text.
    bool next(Note& note);

  private:
    [[nodiscard]] bool atEnd() const { return pos_ >= text_.size(); }
    [[nodiscard]] char peek() const;
    int readNumber();  // -1 when no digit follows
    double readDots();
    [[nodiscard]] double lengthSeconds(int divisor) const;
    void noteAt(int octave, int semitone, int divisor, Note& note) const;
    void readMode();

    std::string_view text_;
    size_t pos_ = 0;
    int octave_ = 4;
    int length_ = 4;
    int tempo_ = 120;
    double sounding_ = 7.0 / 8.0;
};

// The pitch of a note: semitone 0 is C of the octave, 9 its A; octave 3 holds A 440 Hz.
[[nodiscard]] double noteHz(int octave, int semitone);

}  // namespace seneschal
