#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "reports/HelpImage.h"
#include "support/Harness.h"

namespace seneschal::test {
namespace {

TEST(BuiltInHelp, IsAWholeHelpFileOfOnePage) {
    const auto image = builtInHelpImage();
    ASSERT_EQ(image.size(), static_cast<size_t>(kHelpHeaderBytes + kHelpPageBytes));
    EXPECT_EQ(image[0], kHelpMarker);
    EXPECT_EQ(image[5] | (image[6] << 8), kHelpPageBytes);
    auto cell = [&](int row, int col) { return image[kHelpHeaderBytes + cellOffset(row, col)]; };
    // The text cursor waits at row 24, column 1; row 25 takes the line about a damaged file.
    EXPECT_EQ(cell(24, 1), ' ');
    for (int c = 1; c <= 40; ++c) EXPECT_EQ(cell(25, c), ' ') << c;
}

TEST(BuiltInHelp, IsTheHelpFileTheBuildInstalls) {
    std::ifstream in(SENESCHAL_BINARY_DIR "/assets/helpc.bld", std::ios::binary);
    ASSERT_TRUE(in);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), {}};
    const auto image = builtInHelpImage();
    EXPECT_EQ(file, std::vector<uint8_t>(image.begin(), image.end()));
}

}  // namespace
}  // namespace seneschal::test
