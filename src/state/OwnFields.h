// Numbers of fields of our own among the other phases' fields of a state: to
// the orders phase they are raw bytes in the file's layout, kept in their
// place; these routines read and write them there.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "state/StateFile.h"

namespace seneschal {

// The most values such a field holds: a 7 x 7 table.
inline constexpr size_t kMostOwnValues = 49;

// The numbers of the field, when it is there and holds exactly values.size() of them.
bool readOwnNumbers(const StateFileLayout& layout, std::string_view name,
                    std::span<int16_t> values);
bool readOwnScalar(const StateFileLayout& layout, std::string_view name, int16_t& value);

// Sets the field (at most kMostOwnValues values), in its place when it is
// there, added after the rest otherwise. A field already there with as many
// values is written in place and takes no memory.
void writeOwnNumbers(StateFileLayout& layout, std::string_view name,
                     std::span<const int16_t> values);
void writeOwnScalar(StateFileLayout& layout, std::string_view name, int16_t value);

}  // namespace seneschal
