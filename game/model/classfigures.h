// The class overview's figures: for every pupil and operation, how many
// exercises were answered, how many right at the first try, the median time
// and the days played, over all time and per calendar week. Computed from
// the journal in one pass; the screen, the spreadsheet and the printed page
// only read them.
#pragma once
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "base/datafile.h"

constexpr int kOperationCount = 5;   // OpAdd .. OpDivRem
constexpr int32_t kNoDay = INT32_MIN;   // no day known

// One operation of one pupil (over all time, or in one week).
struct TOperationFigures {
    int32_t exercises = 0;       // drawn and answered at least once
    int32_t rightFirstTry = 0;   // the first answer was the result
    int32_t medianTenths = -1;   // median seconds to the last answer, x10; -1 none
    int32_t firstDay = kNoDay, lastDay = kNoDay;   // days since 1970-01-01

    // Rounded to a whole number (halves up); -1 without exercises.
    int PercentRight() const;
};

struct TWeekFigures {
    int32_t monday = 0;   // the week's first day, days since 1970-01-01
    int32_t exercises[kOperationCount] = {};
    int32_t rightFirstTry[kOperationCount] = {};
    int PercentRight(int operation) const;   // -1 without exercises
};

struct TPupilFigures {
    int32_t id = 0;
    std::string name;       // as stored (Latin-1); empty when no longer stored
    bool stored = false;    // in the users file
    TOperationFigures operations[kOperationCount];
    std::vector<TWeekFigures> weeks;   // weeks played, in calendar order
    int32_t firstDay = kNoDay, lastDay = kNoDay;

    // The name, or "#<id>" for a pupil the users file no longer has.
    std::string DisplayName() const;
    // The operation with the lowest share right at the first try (the first
    // in operation order on a tie); -1 when fewer than two were practised,
    // as there is nothing to compare.
    int WeakestOperation() const;
    bool Played() const;
};

class TClassFigures {
public:
    // Stored pupils and pupils of the journal alone, sorted by name
    // ignoring case (pupils no longer stored last, by number).
    std::vector<TPupilFigures> pupils;
    TJournalState journal = TJournalState::Missing;
    int32_t unreadableExercises = 0;   // exercise lines that could not be read
    int32_t undatedExercises = 0;      // answered before any readable date

    // Reads `store`'s users and its journal (one pass). A damaged tail
    // gives the figures of what comes before it.
    void Compute(const TDataFile& store);

    // The operation's name in the spreadsheet ("addition", ...).
    static const char* OperationKey(int operation);
};

// "YYYY-MM-DD" of a day number; "" for kNoDay.
std::string DayText(int32_t day);
// Seconds with one decimal from tenths ("4.5"); "" for none.
std::string TenthsText(int32_t tenths);
