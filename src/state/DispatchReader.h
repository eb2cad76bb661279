// The number reader of the dispatch file "msg.dat": decimal integers, each
// optionally signed and within 16 bits, separated by blanks and line ends with
// at most one comma among them. The file is read in pieces into a fixed buffer
// and parsed as it comes, so reading it allocates nothing. An item longer than
// any number (64 characters) or a separator of more than 4096 is a fault, so
// that every item, and with dispatchCount the whole read, is bounded.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace seneschal {

class GameFiles;

// One record of the dispatch file: seven numbers in file order.
struct DispatchRecord {
    int16_t dispatchKind = 0;
    int16_t firstHouse = 0;
    int16_t firstValue = 0;
    int16_t secondHouse = 0;
    int16_t secondValue = 0;
    int16_t eventRow = 0;
    int16_t eventCol = 0;

    friend bool operator==(const DispatchRecord&, const DispatchRecord&) = default;
};

enum class DispatchStatus {
    ok,          // a number (or a whole record) was read
    ended,       // the file ended before it
    notNumber,   // the item at item() is not a number
    unreadable,  // the platform could not read the file
};

class DispatchReader {
  public:
    static constexpr int kBufferSize = 512;

    // Reads the dispatch file that files has open.
    explicit DispatchReader(GameFiles& files) : files_(&files) {}
    // Reads bytes held in memory, in the same pieces as a file (tests, fuzzing).
    explicit DispatchReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // The next number. Once anything but ok has been answered, the same answer
    // comes again: the reader never reads past a fault.
    DispatchStatus next(int16_t& value);
    // The next seven numbers; record is changed only when all seven were read.
    DispatchStatus next(DispatchRecord& record);

    // The 1-based number of the item last asked for: the one that was not a
    // number when next answered notNumber.
    [[nodiscard]] long item() const { return item_; }
    // How many bytes of the file have been read so far.
    [[nodiscard]] long bytesRead() const { return bytesRead_; }

  private:
    static constexpr int kEnd = -1;
    static constexpr int kError = -2;

    int peek();
    void advance() { ++pos_; }
    bool refill();
    DispatchStatus stop(DispatchStatus status);
    DispatchStatus readNumber(int16_t& value);

    GameFiles* files_ = nullptr;
    std::span<const uint8_t> bytes_;
    std::array<uint8_t, kBufferSize> buffer_{};
    int pos_ = 0;
    int len_ = 0;
    bool atEnd_ = false;
    bool readFailed_ = false;
    DispatchStatus stopped_ = DispatchStatus::ok;
    long item_ = 0;
    long bytesRead_ = 0;
};

}  // namespace seneschal
