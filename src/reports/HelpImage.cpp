/*
 * Fills display page 1 with help text, taken from "helpc.bld" when it passes the checks and from
 * the built-in image otherwise. loadHelpImage reads the file into a local buffer, checkHelpFile
 * turns the outcome into a problem code and a block length, and only a clean result lets the
 * file's bytes reach the page. A missing file counts as no problem, so its caller gets the same
 * answer as for a good file.
 */
#include "reports/HelpImage.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/Text.h"

namespace seneschal {

namespace {

constexpr int kHelpPage = 1;
constexpr int kProblemRow = 25;

// The file is read into a buffer of the header and the largest block page 1
// can take; the reader says when the file holds more than that.
using HelpBuffer = std::array<uint8_t, kHelpHeaderBytes + kPageBytes>;

// The order matters: a negative count means there are no bytes to look at, and the header must be
// complete before its bytes are read. length is set only once the marker has matched, and is fit
// for use only when the answer is none.
HelpFileProblem checkHelpFile(const HelpBuffer& buffer, long count, bool longer,
                              FileFault::Kind fault, int& length) {
    if (count < 0) {
        return fault == FileFault::Kind::notRegular ? HelpFileProblem::notAFile
                                                    : HelpFileProblem::unreadable;
    }
    if (count < kHelpHeaderBytes) return HelpFileProblem::cutShort;
    if (buffer[0] != kHelpMarker) return HelpFileProblem::badMarker;
    // Low byte first: 0xD0 then 0x07 gives 0x07D0, a length of 2000.
    length = buffer[5] | (buffer[6] << 8);
    if (length > kPageBytes || longer) return HelpFileProblem::tooLong;
    // With a length of 2000 and a count of 1507, only 1500 bytes follow the header, so the block
    // is incomplete.
    if (length > count - kHelpHeaderBytes) return HelpFileProblem::cutShort;
    return HelpFileProblem::none;
}

std::string_view problemText(HelpFileProblem problem) {
    switch (problem) {
        case HelpFileProblem::unreadable:
            return "cannot read helpc.bld: built-in help";
        case HelpFileProblem::notAFile:
            return "helpc.bld not a file: built-in help";
        case HelpFileProblem::cutShort:
            return "helpc.bld cut short: built-in help";
        case HelpFileProblem::badMarker:
            return "helpc.bld damaged: built-in help";
        case HelpFileProblem::tooLong:
            return "helpc.bld too long: built-in help";
        case HelpFileProblem::none:
            break;
    }
    return {};
}

void copyIntoHelpPage(Phase& phase, std::span<const uint8_t> block) {
    const size_t n = std::min(block.size(), static_cast<size_t>(kPageBytes));
    std::copy_n(block.begin(), n, phase.io.display.page(kHelpPage));
}

}  // namespace

HelpFileProblem loadHelpImage(Phase& phase) {
    HelpBuffer buffer{};
    bool longer = false;
    const long count =
        phase.io.files.readHelpFile(buffer.data(), static_cast<long>(buffer.size()), longer);
    if (count == GameFiles::kNoHelpFile) {
        // Nothing was ever installed: the built-in page is the help, no fault.
        copyIntoHelpPage(phase, builtInHelpImage().subspan(kHelpHeaderBytes));
        return HelpFileProblem::none;
    }
    int length = 0;
    const HelpFileProblem problem =
        checkHelpFile(buffer, count, longer, phase.io.files.lastFault(), length);
    if (problem == HelpFileProblem::none) {
        copyIntoHelpPage(phase, std::span<const uint8_t>(buffer).subspan(kHelpHeaderBytes, length));
        return problem;
    }
    copyIntoHelpPage(phase, builtInHelpImage().subspan(kHelpHeaderBytes));
    // The built-in page leaves its last row free for this line.
    setColours(phase, kLightGrey, kBlack);
    // Written after the copy, which could otherwise cover this row. The copy addresses page 1
    // directly but this text goes to the active page, so page 1 must be active by now.
    writeMessage(phase, kProblemRow, {problemText(problem)});
    return problem;
}

}  // namespace seneschal
