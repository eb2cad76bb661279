// Names for the cases of a parameterised test, made from the words that say
// what each case is ("keypad 7 with Num Lock" becomes keypad_7_with_Num_Lock),
// so that every case has the same name at every run, which ./check and ctest
// count; without one, GoogleTest would name a case by the raw bytes of its
// parameter, memory addresses among them.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace seneschal::test {

// Letters and digits kept, every other run of characters one underscore.
inline std::string caseNameOf(std::string_view words) {
    std::string name;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
            name.push_back(c);
        } else if (c != '\'' && !name.empty() && name.back() != '_') {
            name.push_back('_');
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

// For INSTANTIATE_TEST_SUITE_P: a case struct whose `what` says what it is.
struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseNameOf(info.param.what);
    }
};

}  // namespace seneschal::test
