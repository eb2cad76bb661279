#include "state/OwnFields.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "state/StateFields.h"

namespace seneschal {

bool readOwnNumbers(const StateFileLayout& layout, std::string_view name,
                    std::span<int16_t> values) {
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

bool readOwnScalar(const StateFileLayout& layout, std::string_view name, int16_t& value) {
    return readOwnNumbers(layout, name, {&value, 1});
}

void writeOwnNumbers(StateFileLayout& layout, std::string_view name,
                     std::span<const int16_t> values) {
    // Kept on the stack, so that marking the state at the hand-over (a field
    // already there, written in place) takes no memory.
    std::array<uint8_t, 2 * kMostOwnValues> data{};
    const size_t n = std::min(values.size(), kMostOwnValues);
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
    // their documented order, so that ours follow them.
    if (layout.fields.empty()) {
        for (const KnownField& known : kKnownFields) {
            layout.fields.push_back({std::string(known.name), true, kNumbersType, 0, {}});
        }
    }
    layout.fields.push_back({std::string(name), false, kNumbersType, static_cast<uint32_t>(n),
                             std::vector<uint8_t>(bytes.begin(), bytes.end())});
}

void writeOwnScalar(StateFileLayout& layout, std::string_view name, int16_t value) {
    writeOwnNumbers(layout, name, {&value, 1});
}

}  // namespace seneschal
