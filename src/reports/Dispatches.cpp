#include "reports/Dispatches.h"

#include <span>
#include <string_view>

#include "screen/Text.h"
#include "state/DispatchReader.h"
#include "state/RuleTables.h"

namespace seneschal {

namespace {

// What the file says about a number it does not know is written in this
// colour, as "?", so that nothing is ever looked up outside a table.
constexpr int kPlainForeground = kLightGrey;

bool knownHouse(const Phase& phase, int house) {
    return house >= 1 && house <= phase.game.houseCount && house < kHouseSlots;
}

void plainColours(Phase& phase) {
    setColours(phase, kPlainForeground, kBlack);
}

// Every segment of a dispatch stands in the bright colour of its house.
void houseColours(Phase& phase, int house) {
    if (knownHouse(phase, house)) {
        setColours(phase, brightColour(house), kBlack);
    } else {
        plainColours(phase);
    }
}

void printInitial(Phase& phase, int house) {
    printChar(phase, knownHouse(phase, house)
                         ? static_cast<uint8_t>(phase.game.houseName[house].initial())
                         : static_cast<uint8_t>('?'));
}

// A name from a rule table, or "?" in the plain colour for a number the table
// does not hold (index 0 of the kind names is no kind either).
void printName(Phase& phase, std::span<const std::string_view> names, int first, int index,
               int house) {
    if (index >= first && index < static_cast<int>(names.size())) {
        print(phase, names[index]);
        return;
    }
    plainColours(phase);
    printChar(phase, '?');
    houseColours(phase, house);
}

void printPlace(Phase& phase, const DispatchRecord& r) {
    print(phase, " at ");
    printNumber(phase, r.eventRow);
    printNumber(phase, r.eventCol);
    phase.io.display.newline();
}

// Kind 1, a vassal captured, and kind 3, a holding captured.
void writeCapture(Phase& phase, const DispatchRecord& r, bool holding) {
    houseColours(phase, r.firstHouse);
    printInitial(phase, r.firstHouse);
    printChar(phase, ' ');
    printName(phase, kindName, 1, r.firstValue, r.firstHouse);
    print(phase, " captured ");
    houseColours(phase, r.secondHouse);
    printInitial(phase, r.secondHouse);
    printChar(phase, ' ');
    if (holding) {
        printName(phase, terrainName, 0, r.secondValue, r.secondHouse);
    } else {
        printName(phase, kindName, 1, r.secondValue, r.secondHouse);
    }
    printPlace(phase, r);
}

// Kind 2: the archer's house, the fourth number, comes first on the line.
void writeShot(Phase& phase, const DispatchRecord& r) {
    houseColours(phase, r.secondHouse);
    printInitial(phase, r.secondHouse);
    print(phase, " archer shot ");
    houseColours(phase, r.firstHouse);
    printInitial(phase, r.firstHouse);
    printChar(phase, ' ');
    printName(phase, kindName, 1, r.firstValue, r.firstHouse);
    printPlace(phase, r);
}

// Kind 4: the urban upkeep, on two rows.
void writeUpkeep(Phase& phase, const DispatchRecord& r) {
    houseColours(phase, r.firstHouse);
    print(phase, "Urban areas need");
    printNumber(phase, r.secondValue);
    print(phase, "more fief.");
    blankToMessageEnd(phase);
    phase.io.display.newline();
    print(phase, " Cost");
    printNumber(phase, r.firstValue);
    print(phase, "ducats for urban areas");
    phase.io.display.newline();
}

void writeRecord(Phase& phase, const DispatchRecord& r) {
    switch (r.dispatchKind) {
        case 1:
            writeCapture(phase, r, false);
            break;
        case 2:
            writeShot(phase, r);
            break;
        case 3:
            writeCapture(phase, r, true);
            break;
        case 4:
            writeUpkeep(phase, r);
            break;
        default:
            break;  // it concerns the houses it names, but has no line
    }
}

void writeHeading(Phase& phase) {
    const int h = phase.turn.currentHouse;
    locate(phase, 1, 1);
    setColours(phase, brightColour(h), kBlack);
    phase.io.display.setBorder(h);
    print(phase, phase.game.houseName[h].view());
    print(phase, ", runners bring messages....");
    phase.io.display.newline();
}

// The one line that says why the news stops short; the turn goes on after it.
void writeFault(Phase& phase, DispatchStatus status, int recordsRead,
                const DispatchReader& reader) {
    plainColours(phase);
    switch (status) {
        case DispatchStatus::ended:
            print(phase, "msg.dat: only");
            printNumber(phase, recordsRead);
            print(phase, "of");
            printNumber(phase, phase.game.dispatchCount);
            print(phase, "dispatches");
            break;
        case DispatchStatus::notNumber:
            print(phase, "msg.dat: item");
            printNumber(phase, static_cast<int>(reader.item()));
            print(phase, "is not a number");
            break;
        case DispatchStatus::unreadable:
            print(phase, "msg.dat could not be read");
            break;
        case DispatchStatus::ok:
            break;
    }
}

// Writes the records that concern the current house and, when the file stops
// short, why; true when anything was written.
bool writeNews(Phase& phase) {
    const int h = phase.turn.currentHouse;
    // Every house reads the file from its first record.
    if (!phase.io.files.openDispatchFile()) {
        writeHeading(phase);
        plainColours(phase);
        print(phase, phase.io.files.lastFault() == FileFault::Kind::notRegular
                         ? "msg.dat not a file: no news"
                         : "msg.dat cannot be opened: no news");
        return true;
    }
    DispatchReader reader(phase.io.files);
    bool shown = false;
    int recordsRead = 0;
    DispatchStatus status = DispatchStatus::ok;
    for (; recordsRead < phase.game.dispatchCount; ++recordsRead) {
        DispatchRecord r;
        status = reader.next(r);
        if (status != DispatchStatus::ok) break;
        if (r.firstHouse != h && r.secondHouse != h) continue;
        if (!shown) writeHeading(phase);
        shown = true;
        writeRecord(phase, r);
    }
    if (status == DispatchStatus::ok) return shown;
    if (!shown) writeHeading(phase);
    writeFault(phase, status, recordsRead, reader);
    return true;
}

}  // namespace

void showDispatches(Phase& phase) {
    if (phase.game.dispatchCount <= 0) return;
    // The file stays open afterwards; the next call reopens it from the start.
    if (!writeNews(phase)) return;
    phase.turn.key = phase.io.keyboard.readKey();
    clearScreen(phase);
}

}  // namespace seneschal
