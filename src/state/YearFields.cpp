#include "state/YearFields.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "state/StateFields.h"

namespace seneschal {

namespace {

// The numbers of a field of another phase, when it is there and holds exactly
// values.size() of them.
bool readNumbers(const StateFileLayout& layout, std::string_view name, std::span<int16_t> values) {
    for (const StateFileLayout::Field& f : layout.fields) {
        if (f.known || f.name != name) continue;
        if (f.type != kNumbersType || f.count != values.size() || f.data.size() != 2 * f.count)
            return false;
        for (size_t i = 0; i < values.size(); ++i) {
            values[i] = static_cast<int16_t>(f.data[2 * i] | (f.data[2 * i + 1] << 8U));
        }
        return true;
    }
    return false;
}

bool readScalar(const StateFileLayout& layout, std::string_view name, int16_t& value) {
    return readNumbers(layout, name, {&value, 1});
}

void writeNumbers(StateFileLayout& layout, std::string_view name, std::span<const int16_t> values) {
    // At most a 7 x 7 table of values: kept on the stack, so that marking the
    // state at the hand-over (a field already there, written in place) takes
    // no memory.
    std::array<uint8_t, 2 * kAllianceCells> data{};
    const size_t n = std::min(values.size(), static_cast<size_t>(kAllianceCells));
    for (size_t i = 0; i < n; ++i) {
        const auto bits = static_cast<uint16_t>(values[i]);
        data[2 * i] = static_cast<uint8_t>(bits);
        data[2 * i + 1] = static_cast<uint8_t>(bits >> 8U);
    }
    const auto bytes = std::span<const uint8_t>(data).first(2 * n);
    for (StateFileLayout::Field& f : layout.fields) {
        if (f.known || f.name != name) continue;
        f.type = kNumbersType;
        f.count = static_cast<uint32_t>(n);
        f.data.assign(bytes.begin(), bytes.end());
        return;
    }
    // A state made from scratch has no layout yet: its own fields go first, in
    // their documented order, so that the year's fields follow them.
    if (layout.fields.empty()) {
        for (const KnownField& known : kKnownFields) {
            layout.fields.push_back({std::string(known.name), true, kNumbersType, 0, {}});
        }
    }
    layout.fields.push_back({std::string(name), false, kNumbersType, static_cast<uint32_t>(n),
                             std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

void writeScalar(StateFileLayout& layout, std::string_view name, int16_t value) {
    writeNumbers(layout, name, {&value, 1});
}

}  // namespace

YearRecord readYearRecord(const StateFileLayout& layout) {
    YearRecord year;
    int16_t due = 0;
    if (readScalar(layout, kPhaseDueField, due)) {
        year.present = true;
        if (due >= static_cast<int16_t>(PhaseDue::orders) &&
            due <= static_cast<int16_t>(PhaseDue::ended)) {
            year.phaseDue = static_cast<PhaseDue>(due);
        }
    }
    int16_t value = 0;
    if (readScalar(layout, kGameYearField, value) && value >= 1) year.gameYear = value;
    if (readScalar(layout, kYearLimitField, value) && value >= 0) year.yearLimit = value;
    // Levels out of range read as the usual one (levelOf); they are kept as read.
    (void)readNumbers(layout, kHouseLevelField, year.houseLevel);
    (void)readNumbers(layout, kPactOfferField, year.pactOffer);
    (void)readNumbers(layout, kPactAnswerField, year.pactAnswer);
    return year;
}

std::string yearFieldsProblem(const StateFileLayout& layout) {
    int16_t due = 0;
    if (!readScalar(layout, kPhaseDueField, due)) return {};
    if (due >= static_cast<int16_t>(PhaseDue::orders) &&
        due <= static_cast<int16_t>(PhaseDue::ended)) {
        return {};
    }
    return std::string(kPhaseDueField) + ": " + std::to_string(due) +
           ", beyond 1..3 (the orders, the year, the end): whose move it is cannot be told";
}

void writeYearRecord(StateFileLayout& layout, const YearRecord& year) {
    writeScalar(layout, kPhaseDueField, static_cast<int16_t>(year.phaseDue));
    writeScalar(layout, kGameYearField, year.gameYear);
    writeScalar(layout, kYearLimitField, year.yearLimit);
    writeNumbers(layout, kHouseLevelField, year.houseLevel);
    writeNumbers(layout, kPactOfferField, year.pactOffer);
    writeNumbers(layout, kPactAnswerField, year.pactAnswer);
}

void writePactAnswers(StateFileLayout& layout, std::span<const int16_t, kAllianceCells> answers) {
    writeNumbers(layout, kPactAnswerField, answers);
}

void markPhaseDue(StateFileLayout& layout, PhaseDue due) {
    int16_t old = 0;
    if (readScalar(layout, kPhaseDueField, old)) {
        writeScalar(layout, kPhaseDueField, static_cast<int16_t>(due));
    }
}

std::string yearLabel(const YearRecord& year) {
    if (!year.present) return {};
    std::string label = "Year " + std::to_string(year.gameYear);
    if (year.yearLimit > 0) label += " of " + std::to_string(year.yearLimit);
    return label;
}

}  // namespace seneschal
