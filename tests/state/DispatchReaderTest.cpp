/*
 * Tests DispatchReader, which takes signed 16-bit numbers one at a time, or records of seven, from
 * a span of bytes. A read answers ok, ended or notNumber, and item() gives the number, counted
 * from 1, of the item concerned. The tests cover the separators allowed, the faults and the item
 * they are charged to, the limits on endless input, and numbers cut by the edge of the reader's
 * buffer. Most go through readNumbers, which stops at the first answer other than ok.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "state/DispatchReader.h"

namespace seneschal::test {
namespace {

// The span only refers to the characters and doesn't own them, so the text has to outlive the
// reader built on it.
std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Reads up to want numbers; the answer that ended the reading, and the numbers.
struct Reading {
    DispatchStatus status = DispatchStatus::ok;
    long item = 0;
    std::vector<int> numbers;
};

// The status is that of the last read: ok if all the wanted numbers came, otherwise the answer
// that stopped the loop. Numbers read before a fault are kept. Text after the last wanted number
// is not asked for.
Reading readNumbers(std::string_view text, int want) {
    DispatchReader reader(bytesOf(text));
    Reading r;
    for (int i = 0; i < want; ++i) {
        int16_t v = 0;
        r.status = reader.next(v);
        if (r.status != DispatchStatus::ok) break;
        r.numbers.push_back(v);
    }
    r.item = reader.item();
    return r;
}

// Blanks, tabs and line ends around a comma belong to the same separator, and without a comma they
// separate by themselves. A plus sign and leading zeros are accepted. The values include both ends
// of the 16-bit range.
TEST(DispatchReader, SeparatorsOfCommasBlanksAndLineEnds) {
    const std::vector<int> expected{1, -2, 3, 0, 32767, -32768, 7};
    for (std::string_view text : {
             "1,-2,3,0,32767,-32768,+7",
             "1 -2 3 0 32767 -32768 7\n",
             "1\n-2\n3\n0\n32767\n-32768\n7",
             "1\r\n-2\r\n3\r\n0\r\n32767\r\n-32768\r\n7\r\n",
             "  1 ,  -2,\n3\n, 0\t32767 \r\n , -32768,7",
             "\n\n1,-2,3,0,32767,-32768,007,,junk after the last item",
         }) {
        const Reading r = readNumbers(text, 7);
        EXPECT_EQ(r.status, DispatchStatus::ok) << text;
        EXPECT_EQ(r.numbers, expected) << text;
    }
}

// An empty item between two commas is notNumber, but a comma followed only by a line end and the
// end of the text is ended. A wrong character next to digits spoils the item it touches, so 1;2;3
// fails at item 1. The values 32768 and -32769 lie just outside the 16-bit range. The case with a
// NUL gives its length of 5, since a view made from the bare literal would stop at the NUL.
TEST(DispatchReader, FaultsNameTheItem) {
    struct Case {
        std::string_view text;
        DispatchStatus status;
        long item;
    };
    for (const Case& c : {
             Case{"", DispatchStatus::ended, 1},
             Case{"  \n ", DispatchStatus::ended, 1},
             Case{"1,2", DispatchStatus::ended, 3},
             Case{"1,2,\n", DispatchStatus::ended, 3},
             Case{",1,2,3", DispatchStatus::notNumber, 1},
             Case{"1,,2,3", DispatchStatus::notNumber, 2},
             Case{"1, ,2,3", DispatchStatus::notNumber, 2},
             Case{"1,x,3", DispatchStatus::notNumber, 2},
             Case{"1,2a,3", DispatchStatus::notNumber, 2},
             Case{"1,2-3,4", DispatchStatus::notNumber, 2},
             Case{"1,-,3", DispatchStatus::notNumber, 2},
             Case{"1,+-3,4", DispatchStatus::notNumber, 2},
             Case{"1;2;3", DispatchStatus::notNumber, 1},
             Case{"1,2.5,3", DispatchStatus::notNumber, 2},
             Case{"1,32768,3", DispatchStatus::notNumber, 2},
             Case{"1,2,-32769", DispatchStatus::notNumber, 3},
             Case{"99999999999999999999999", DispatchStatus::notNumber, 1},
             Case{std::string_view("1,\0,3", 5), DispatchStatus::notNumber, 2},
         }) {
        const Reading r = readNumbers(c.text, 3);
        EXPECT_EQ(r.status, c.status) << c.text;
        EXPECT_EQ(r.item, c.item) << c.text;
    }
}

// After a fault the reader doesn't go on to the 6: it repeats the same answer, item() stays at 2,
// and v keeps the last number that was read.
TEST(DispatchReader, StopsAtTheFirstFaultForGood) {
    DispatchReader reader(bytesOf("5,x,6,7"));
    int16_t v = 0;
    EXPECT_EQ(reader.next(v), DispatchStatus::ok);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(reader.next(v), DispatchStatus::notNumber);
    EXPECT_EQ(reader.next(v), DispatchStatus::notNumber);
    EXPECT_EQ(reader.item(), 2);
    EXPECT_EQ(v, 5);
}

// Each text is a megabyte of one byte, in two cases after a first number. The reader must give up
// early with notNumber, even on plain blanks, where reading on to the end would have answered
// ended.
TEST(DispatchReader, EveryItemAndEverySeparatorIsBounded) {
    struct Case {
        const char* name;
        std::string text;
        long item;
    };
    const std::string megabyte(1 << 20, '\0');
    for (const Case& c : {
             Case{"NUL bytes", megabyte, 1},
             Case{"NUL bytes after a number", "1," + megabyte, 2},
             Case{"digits", std::string(1 << 20, '7'), 1},
             Case{"blanks", std::string(1 << 20, ' '), 1},
             Case{"line ends after a number", "1" + std::string(1 << 20, '\n'), 2},
         }) {
        DispatchReader reader(bytesOf(c.text));
        int16_t v = 0;
        DispatchStatus status = DispatchStatus::ok;
        while (status == DispatchStatus::ok) status = reader.next(v);
        EXPECT_EQ(status, DispatchStatus::notNumber) << c.name;
        EXPECT_EQ(reader.item(), c.item) << c.name;
        // A fault is found within a few pieces of the file, however long it goes on.
        EXPECT_LE(reader.bytesRead(), 4096 + 2 * DispatchReader::kBufferSize) << c.name;
    }
    // Leading zeros and a long run of blanks within the bounds still read.
    const Reading r = readNumbers(std::string(60, '0') + "12" + std::string(4000, ' ') + "3", 2);
    EXPECT_EQ(r.status, DispatchStatus::ok);
    EXPECT_EQ(r.numbers, (std::vector<int>{12, 3}));
}

// The product stays below 24 million, so it can't overflow an int. Modulo 65536 less 32768 spreads
// the numbers over the whole 16-bit range: i = 0 gives -32768 and i = 1 gives -24849.
TEST(DispatchReader, NumbersAcrossBufferRefills) {
    // Items of varying width, so that numbers and separators straddle the
    // buffer's edges many times over.
    std::string text;
    std::vector<int> expected;
    for (int i = 0; i < 3000; ++i) {
        const int n = (i * 7919) % 65536 - 32768;
        expected.push_back(n);
        text += std::to_string(n);
        text += i % 3 == 0 ? ",\r\n" : (i % 3 == 1 ? " , " : "\n");
    }
    // Guards the premise of the test: a text shorter than this would cross the buffer's edge too
    // seldom to prove much.
    ASSERT_GT(text.size(), 10U * DispatchReader::kBufferSize);
    const Reading r = readNumbers(text, 3000);
    EXPECT_EQ(r.status, DispatchStatus::ok);
    EXPECT_EQ(r.numbers, expected);
}

// The seven numbers of a record fill its fields in the order of the checks. Line ends don't mark
// records, they only separate numbers like commas and blanks. The third record has two numbers,
// and neither may reach r.
TEST(DispatchReader, RecordsOfSevenInFileOrder) {
    DispatchReader reader(bytesOf("1,2,3,4,5,6,7\n8 9 10 11 12 13 14\n15,16"));
    DispatchRecord r;
    ASSERT_EQ(reader.next(r), DispatchStatus::ok);
    EXPECT_EQ(r.dispatchKind, 1);
    EXPECT_EQ(r.firstHouse, 2);
    EXPECT_EQ(r.firstValue, 3);
    EXPECT_EQ(r.secondHouse, 4);
    EXPECT_EQ(r.secondValue, 5);
    EXPECT_EQ(r.eventRow, 6);
    EXPECT_EQ(r.eventCol, 7);
    ASSERT_EQ(reader.next(r), DispatchStatus::ok);
    EXPECT_EQ(r.dispatchKind, 8);
    EXPECT_EQ(r.eventCol, 14);
    // A record cut short leaves the last whole one as it was.
    EXPECT_EQ(reader.next(r), DispatchStatus::ended);
    EXPECT_EQ(r.dispatchKind, 8);
    EXPECT_EQ(r.eventCol, 14);
}

}  // namespace
}  // namespace seneschal::test
