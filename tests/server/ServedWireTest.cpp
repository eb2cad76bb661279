// The packets between the web page and the orders phase: screens sent as
// changed cells and read back as the page reads them, and the page's
// packets read, the bad ones refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/served/ServedWire.h"

namespace seneschal::test {
namespace {

std::span<const uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

struct Wire {
    std::unique_ptr<TextDisplay> display = std::make_unique<TextDisplay>();
    ServedScreen sent;  // the phase's side
    ServedScreen page;  // the page's side
    std::array<uint8_t, kLongestScreenPacket> out{};

    size_t sendOne() {
        const std::span<const uint8_t> packet = encodeScreen(*display, sent, out);
        if (!packet.empty()) {
            EXPECT_TRUE(applyScreen(packet, page));
        }
        return packet.size();
    }
    void expectPageShowsDisplay() const {
        for (int row = 1; row <= kScreenRows; ++row) {
            for (int col = 1; col <= kScreenCols; ++col) {
                const size_t i = static_cast<size_t>((row - 1) * kScreenCols + col - 1);
                ASSERT_EQ(page.chars[i], display->charAt(0, row, col)) << row << "," << col;
                ASSERT_EQ(page.attrs[i], display->attrAt(0, row, col)) << row << "," << col;
            }
        }
        EXPECT_EQ(page.border, display->border());
        EXPECT_EQ(page.cursorRow, display->printRow());
        EXPECT_EQ(page.cursorCol, display->printCol());
    }
};

TEST(ServedWire, TheFirstScreenHasEveryCellAndAnUnchangedOneIsNotSent) {
    Wire w;
    w.display->setBorder(kBlue);
    w.display->print("Alpha");
    EXPECT_GT(w.sendOne(), size_t{kScreenRows * kScreenCols});
    w.expectPageShowsDisplay();
    EXPECT_EQ(w.sendOne(), 0u);
}

TEST(ServedWire, OnlyChangedCellsGoAndTheCursorAloneCostsTheHeader) {
    Wire w;
    w.sendOne();
    w.display->locate(10, 10);
    EXPECT_EQ(w.sendOne(), 5u);
    // One cell: its run's four bytes and the character.
    w.display->putCell(0, 3, 7, 'x', attribute(kYellow, kBlue));
    EXPECT_EQ(w.sendOne(), 5u + 4 + 1);
    // Two cells with a short gap of the same colours go in one run.
    w.display->putCell(0, 5, 1, 'a', attribute(kLightGrey, kBlack));
    w.display->putCell(0, 5, 4, 'b', attribute(kLightGrey, kBlack));
    EXPECT_EQ(w.sendOne(), 5u + 4 + 4);
    // A page filled and scrolled, cells of many colours, the shown page changed.
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            w.display->putCell(1, row, col, static_cast<uint8_t>(row * col),
                               static_cast<uint8_t>(row + col * 7));
        }
    }
    w.display->setShownPage(1);
    ASSERT_GT(w.sendOne(), 0u);
    for (int row = 1; row <= kScreenRows; ++row) {
        for (int col = 1; col <= kScreenCols; ++col) {
            const size_t i = static_cast<size_t>((row - 1) * kScreenCols + col - 1);
            ASSERT_EQ(w.page.chars[i], w.display->charAt(1, row, col));
            ASSERT_EQ(w.page.attrs[i], w.display->attrAt(1, row, col));
        }
    }
}

TEST(ServedWire, ScreenPacketsThatLeaveThePageAreRefused) {
    const std::vector<std::string> bad = {
        "",
        "S\x01",                                                 // short of the header
        std::string("S\x10\x01\x01\x01", 5),                     // border beyond 15
        std::string("S\x01\x01\x01\x01\x1a\x01\x01\x07x", 10),   // row 26
        std::string("S\x01\x01\x01\x01\x01\x28\x02\x07xy", 11),  // past column 40
        std::string("S\x01\x01\x01\x01\x01\x01\x05\x07xy", 11),  // fewer characters than counted
        std::string("S\x01\x01\x01\x01\x01\x01\x00\x07", 9),     // an empty run
    };
    for (const std::string& packet : bad) {
        ServedScreen screen;
        EXPECT_FALSE(applyScreen(bytesOf(packet), screen)) << packet.size();
    }
}

TEST(ServedWire, ThePagesPacketsAreReadAndTheBadOnesRefused) {
    struct Case {
        std::string packet;
        bool read;
    };
    const std::vector<Case> cases = {
        {"Kx", true},
        {"K" + std::string(63, 'a'), true},  // 64 bytes, the most
        {"K" + std::string(64, 'a'), false},
        {"K", false},
        {"", false},
        {"Zx", false},
        {"K\xff", false},          // not UTF-8
        {"K\xc3", false},          // a character cut off
        {"K\xed\xa0\x80", false},  // a surrogate
        {"K\xc3\xa9", true},
        {std::string("C\x05\x07", 3), true},
        {std::string("C\x00\x07", 3), false},
        {std::string("C\x1a\x01", 3), false},
        {std::string("C\x01\x29", 3), false},
        {std::string("C\x01\x01\x01", 4), false},
        {"Aabc-_XYZ09", true},
        {"Aab/c", false},  // a secret is no path
        {"Aab c", false},
        {"V\x05", true},
        {"V\x06", true},
        {"V\x09", true},
        {"V\x07", false},  // no view
        {"V", false},
        {"V\x05\x05", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readPagePacket(bytesOf(c.packet)).has_value(), c.read) << c.packet;
    }
    const auto click = readPagePacket(bytesOf(std::string("C\x05\x07", 3)));
    ASSERT_TRUE(click);
    EXPECT_EQ(click->row, 5);
    EXPECT_EQ(click->col, 7);
}

TEST(ServedWire, TypedTextGivesTheKeysTheWindowGives) {
    std::array<uint8_t, 16> keys{};
    const auto keysOf = [&](const std::string& text) {
        return std::vector<uint8_t>(keys.begin(), keys.begin() + keysOfText(text, keys));
    };
    EXPECT_EQ(keysOf("a8"), (std::vector<uint8_t>{'a', '8'}));
    EXPECT_EQ(keysOf("\x1b\r\t\b"), (std::vector<uint8_t>{27, 13, 9, 8}));
    EXPECT_EQ(keysOf("\x01\x7f"), std::vector<uint8_t>{});      // other controls give nothing
    EXPECT_EQ(keysOf("\xc3\xa9"), std::vector<uint8_t>{0x82});  // é is the display's 130
    EXPECT_EQ(keysOf("\xe2\x99\xa5"), std::vector<uint8_t>{});  // the heart would be key 3
}

TEST(ServedWire, ATextPacketIsCutAtACharactersStart) {
    const std::string packet = textPacket(kHeadingPacket, std::string(254, 'a') + "\xc3\xa9");
    EXPECT_EQ(packet.size(), 1u + 254);
    EXPECT_EQ(packet[0], 'H');
}

}  // namespace
}  // namespace seneschal::test
