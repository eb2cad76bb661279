#include "reports/RowTemplate.h"

#include <array>

namespace seneschal {

namespace {

// A value as the characters a field shows: a text as it is, one character
// alone, a number as its digits after a minus sign when it is negative.
class ValueText {
  public:
    explicit ValueText(const MessagePart* part) {
        if (part == nullptr) return;
        switch (part->type) {
            case MessagePart::Type::text:
                text_ = part->text;
                break;
            case MessagePart::Type::character:
                start_ = buffer_.size() - 1;
                buffer_[start_] = static_cast<char>(part->number);
                break;
            case MessagePart::Type::number:
                writeDigits(part->number);
                break;
        }
    }
    // Digits live in the object itself, so that a copy stays whole.
    [[nodiscard]] std::string_view text() const {
        if (start_ == buffer_.size()) return text_;
        return {buffer_.data() + start_, buffer_.size() - start_};
    }

  private:
    void writeDigits(int value) {
        size_t n = buffer_.size();
        unsigned magnitude =
            value < 0 ? 0U - static_cast<unsigned>(value) : static_cast<unsigned>(value);
        do {
            buffer_[--n] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (value < 0) buffer_[--n] = '-';
        start_ = n;
    }

    std::array<char, 12> buffer_{};
    size_t start_ = buffer_.size();  // where the digits begin; the end when they are unused
    std::string_view text_;
};

// Writes along one row and drops what would pass column 40.
class RowWriter {
  public:
    explicit RowWriter(Phase& phase) : display_(phase.io.display), col_(display_.printCol()) {}
    void put(char ch) {
        if (col_ <= kScreenCols) display_.print(static_cast<uint8_t>(ch));
        ++col_;
    }
    void put(std::string_view text) {
        for (char ch : text) put(ch);
    }
    void blanks(size_t n) {
        for (size_t i = 0; i < n; ++i) put(' ');
    }

  private:
    TextDisplay& display_;
    int col_;
};

// The width of the backslash field that starts at i, or 0 when the backslash
// closes no field of blanks and is an ordinary character.
size_t textFieldWidth(std::string_view tmpl, size_t i) {
    const size_t close = tmpl.find('\\', i + 1);
    if (close == std::string_view::npos) return 0;
    for (size_t k = i + 1; k < close; ++k) {
        if (tmpl[k] != ' ') return 0;
    }
    return close - i + 1;
}

void writeTextField(RowWriter& out, std::string_view value, size_t width) {
    const std::string_view shown = value.substr(0, width);
    out.put(shown);
    out.blanks(width - shown.size());
}

void writeNumberField(RowWriter& out, std::string_view value, size_t width) {
    if (value.size() > width) {
        out.put('%');
        out.put(value);
        return;
    }
    out.blanks(width - value.size());
    out.put(value);
}

}  // namespace

void printRowTemplate(Phase& phase, std::string_view tmpl,
                      std::initializer_list<MessagePart> values) {
    RowWriter out(phase);
    const MessagePart* next = values.begin();
    auto takeValue = [&]() {
        const MessagePart* part = next != values.end() ? next++ : nullptr;
        return ValueText(part);
    };
    size_t i = 0;
    while (i < tmpl.size()) {
        const char ch = tmpl[i];
        const size_t textWidth = ch == '\\' ? textFieldWidth(tmpl, i) : 0;
        if (ch == '!') {
            const ValueText value = takeValue();
            out.put(value.text().empty() ? ' ' : value.text().front());
            ++i;
        } else if (textWidth > 0) {
            writeTextField(out, takeValue().text(), textWidth);
            i += textWidth;
        } else if (ch == '#') {
            const size_t end = tmpl.find_first_not_of('#', i);
            const size_t numberWidth = (end == std::string_view::npos ? tmpl.size() : end) - i;
            writeNumberField(out, takeValue().text(), numberWidth);
            i += numberWidth;
        } else {
            out.put(ch);
            ++i;
        }
    }
}

}  // namespace seneschal
