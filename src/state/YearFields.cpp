/*
 * Carries the year's settings between YearRecord and the layout's own fields, and guards the one
 * value that cannot be defaulted without risk, phaseDue. Reading is lenient and falls back to
 * defaults, so yearFieldsProblem has to be asked separately whether the stored phase makes sense.
 * Writing the whole record sets every year field, while writePactAnswers and markPhaseDue each
 * touch a single one.
 */
#include "state/YearFields.h"

#include <span>

#include "state/OwnFields.h"

namespace seneschal {

YearRecord readYearRecord(const StateFileLayout& layout) {
    YearRecord year;
    int16_t due = 0;
    if (readOwnScalar(layout, kPhaseDueField, due)) {
        year.present = true;
        // A phase outside 1..3 stays at orders here with present true, so the record alone doesn't
        // show the damage; yearFieldsProblem does.
        if (due >= static_cast<int16_t>(PhaseDue::orders) &&
            due <= static_cast<int16_t>(PhaseDue::ended)) {
            year.phaseDue = static_cast<PhaseDue>(due);
        }
    }
    int16_t value = 0;
    if (readOwnScalar(layout, kGameYearField, value) && value >= 1) year.gameYear = value;
    if (readOwnScalar(layout, kYearLimitField, value) && value >= 0) year.yearLimit = value;
    // Levels out of range read as the usual one (levelOf); they are kept as read.
    (void)readOwnNumbers(layout, kHouseLevelField, year.houseLevel);
    (void)readOwnNumbers(layout, kPactOfferField, year.pactOffer);
    (void)readOwnNumbers(layout, kPactAnswerField, year.pactAnswer);
    return year;
}

std::string yearFieldsProblem(const StateFileLayout& layout) {
    int16_t due = 0;
    // Without a readable phaseDue there is nothing to refuse: readYearRecord treats such a state
    // as having no year fields.
    if (!readOwnScalar(layout, kPhaseDueField, due)) return {};
    if (due >= static_cast<int16_t>(PhaseDue::orders) &&
        due <= static_cast<int16_t>(PhaseDue::ended)) {
        return {};
    }
    return std::string(kPhaseDueField) + ": " + std::to_string(due) +
           ", beyond 1..3 (the orders, the year, the end): whose move it is cannot be told";
}

void writeYearRecord(StateFileLayout& layout, const YearRecord& year) {
    writeOwnScalar(layout, kPhaseDueField, static_cast<int16_t>(year.phaseDue));
    writeOwnScalar(layout, kGameYearField, year.gameYear);
    writeOwnScalar(layout, kYearLimitField, year.yearLimit);
    writeOwnNumbers(layout, kHouseLevelField, year.houseLevel);
    writeOwnNumbers(layout, kPactOfferField, year.pactOffer);
    writeOwnNumbers(layout, kPactAnswerField, year.pactAnswer);
}

void writePactAnswers(StateFileLayout& layout, std::span<const int16_t, kAllianceCells> answers) {
    writeOwnNumbers(layout, kPactAnswerField, answers);
}

void markPhaseDue(StateFileLayout& layout, PhaseDue due) {
    int16_t old = 0;
    // The old value is read only to learn whether the field is there, since writing would
    // otherwise add it to a state without year fields.
    if (readOwnScalar(layout, kPhaseDueField, old)) {
        writeOwnScalar(layout, kPhaseDueField, static_cast<int16_t>(due));
    }
}

std::string yearLabel(const YearRecord& year) {
    if (!year.present) return {};
    std::string label = "Year " + std::to_string(year.gameYear);
    // A limit of 0 means the game has no last year, so the label then stops at the year's number.
    if (year.yearLimit > 0) label += " of " + std::to_string(year.yearLimit);
    return label;
}

}  // namespace seneschal
