#include "state/YearFields.h"

#include <array>
#include <string_view>

#include "state/StateFields.h"

namespace seneschal {

namespace {

// The one number of a scalar field of another phase, when it is there and is one.
bool readScalar(const StateFileLayout& layout, std::string_view name, int16_t& value) {
    for (const StateFileLayout::Field& f : layout.fields) {
        if (f.known || f.name != name) continue;
        if (f.type != kNumbersType || f.count != 1 || f.data.size() != 2) return false;
        value = static_cast<int16_t>(f.data[0] | (f.data[1] << 8U));
        return true;
    }
    return false;
}

void writeScalar(StateFileLayout& layout, std::string_view name, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    // Written in place: marking the state at the hand-over takes no memory.
    const std::array<uint8_t, 2> data{static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8U)};
    for (StateFileLayout::Field& f : layout.fields) {
        if (f.known || f.name != name) continue;
        f.type = kNumbersType;
        f.count = 1;
        f.data.assign(data.begin(), data.end());
        return;
    }
    // A state made from scratch has no layout yet: its own fields go first, in
    // their documented order, so that the year's fields follow them.
    if (layout.fields.empty()) {
        for (const KnownField& known : kKnownFields) {
            layout.fields.push_back({std::string(known.name), true, kNumbersType, 0, {}});
        }
    }
    layout.fields.push_back({std::string(name), false, kNumbersType, 1,
                             std::vector<uint8_t>(data.begin(), data.end())});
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
    return year;
}

void writeYearRecord(StateFileLayout& layout, const YearRecord& year) {
    writeScalar(layout, kPhaseDueField, static_cast<int16_t>(year.phaseDue));
    writeScalar(layout, kGameYearField, year.gameYear);
    writeScalar(layout, kYearLimitField, year.yearLimit);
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
