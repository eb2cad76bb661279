/*
 * Turns the year's dispatches into text, in the order they were added, with put writing each
 * number and the character that follows it.
 */
#include "year/News.h"

#include <charconv>

namespace seneschal {

namespace {

void put(std::string& text, int value, char after) {
    char digits[8];
    // The longest 16-bit value, -32768, takes six characters. to_chars writes no closing null, so
    // the end pointer gives the length.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
    text.push_back(after);
}

}  // namespace

void formatNews(const News& news, std::string& text) {
    text.clear();
    for (int i = 0; i < news.count; ++i) {
        const DispatchRecord& d = news.items[i];
        put(text, d.dispatchKind, ',');
        put(text, d.firstHouse, ',');
        put(text, d.firstValue, ',');
        put(text, d.secondHouse, ',');
        put(text, d.secondValue, ',');
        put(text, d.eventRow, ',');
        put(text, d.eventCol, '\n');
    }
}

}  // namespace seneschal
