#include "state/DispatchReader.h"

#include <algorithm>
#include <cstring>

#include "platform/GameFiles.h"

namespace seneschal {

namespace {

constexpr bool isBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
constexpr bool isDigit(int c) {
    return c >= '0' && c <= '9';
}

// Beyond this a number cannot be brought back into 16 bits; the magnitude stops
// growing there, so that no run of digits overflows.
constexpr int kTooLarge = 32769;

// No number of the file is longer, even with leading zeros, and no writer puts
// more blanks and line ends between two; beyond them the file is damaged, so
// that no file (a run of NUL bytes, of blanks) is read on without end.
constexpr int kMaxItemChars = 64;
constexpr int kMaxSeparatorChars = 4096;

}  // namespace

bool DispatchReader::refill() {
    pos_ = 0;
    len_ = 0;
    if (files_ != nullptr) {
        const long n =
            files_->readDispatchFile(reinterpret_cast<char*>(buffer_.data()), kBufferSize);
        if (n < 0) {
            readFailed_ = true;
            return false;
        }
        len_ = static_cast<int>(std::min<long>(n, kBufferSize));
    } else {
        len_ = static_cast<int>(std::min<size_t>(bytes_.size(), kBufferSize));
        if (len_ > 0) std::memcpy(buffer_.data(), bytes_.data(), static_cast<size_t>(len_));
        bytes_ = bytes_.subspan(static_cast<size_t>(len_));
    }
    bytesRead_ += len_;
    if (len_ == 0) atEnd_ = true;
    return len_ > 0;
}

int DispatchReader::peek() {
    if (pos_ < len_) return buffer_[pos_];
    if (readFailed_) return kError;
    if (atEnd_ || !refill()) return readFailed_ ? kError : kEnd;
    return buffer_[pos_];
}

DispatchStatus DispatchReader::stop(DispatchStatus status) {
    stopped_ = status;
    return status;
}

// One item: the characters up to the next blank, line end, comma or the end
// of the file, which must be an optional sign and at least one digit.
DispatchStatus DispatchReader::readNumber(int16_t& value) {
    bool negative = false;
    bool wellFormed = true;
    int digits = 0;
    int magnitude = 0;
    int c = peek();
    if (c == '+' || c == '-') {
        negative = c == '-';
        advance();
        c = peek();
    }
    for (int length = 0; c != kEnd && c != kError && c != ',' && !isBlank(c); c = peek()) {
        if (++length > kMaxItemChars) return stop(DispatchStatus::notNumber);
        if (isDigit(c)) {
            ++digits;
            magnitude = std::min(magnitude * 10 + (c - '0'), kTooLarge);
        } else {
            wellFormed = false;
        }
        advance();
    }
    if (c == kError) return stop(DispatchStatus::unreadable);
    const int limit = negative ? 32768 : 32767;
    if (!wellFormed || digits == 0 || magnitude > limit) return stop(DispatchStatus::notNumber);
    value = static_cast<int16_t>(negative ? -magnitude : magnitude);
    return DispatchStatus::ok;
}

DispatchStatus DispatchReader::next(int16_t& value) {
    if (stopped_ != DispatchStatus::ok) return stopped_;
    ++item_;
    // The separator before the item: blanks and line ends with at most one comma,
    // and no comma at all before the first item. A second comma leaves an empty
    // item between the two.
    int commas = item_ == 1 ? 1 : 0;
    for (int c = peek(), length = 0;; c = peek()) {
        if (c == kError) return stop(DispatchStatus::unreadable);
        if (c == kEnd) return stop(DispatchStatus::ended);
        if (++length > kMaxSeparatorChars) return stop(DispatchStatus::notNumber);
        if (c == ',') {
            if (++commas > 1) return stop(DispatchStatus::notNumber);
        } else if (!isBlank(c)) {
            break;
        }
        advance();
    }
    return readNumber(value);
}

DispatchStatus DispatchReader::next(DispatchRecord& record) {
    std::array<int16_t, 7> n{};
    for (int16_t& v : n) {
        const DispatchStatus s = next(v);
        if (s != DispatchStatus::ok) return s;
    }
    record = {n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
    return DispatchStatus::ok;
}

}  // namespace seneschal
