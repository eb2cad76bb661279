// The help file on any bytes: it is shown or refused for the built-in page,
// never read past its end and never copied past display page 1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "reports/HelpImage.h"
#include "support/FuzzPhase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seneschal;
    fuzz::writeGameFile("helpc.bld", std::span(data, size));
    fuzz::FuzzPhase p(fuzz::smallGame(), {});
    // Page 2 must come out as it went in.
    p.machine.display.putCell(2, 1, 1, 'K', 0x5A);
    p.machine.display.setActivePage(1);
    p.machine.display.setShownPage(1);
    (void)loadHelpImage(p.phase);
    if (p.machine.display.charAt(2, 1, 1) != 'K' || p.machine.display.attrAt(2, 1, 1) != 0x5A)
        std::abort();
    return 0;
}
