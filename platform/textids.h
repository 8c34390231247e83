// The texts the program picks by what they say, as (group, number) in the
// string file; dialog labels keep their numbers beside the control they name.
#pragma once
#include "platform/config.h"

struct TTextId {
    int group;
    int number;
};

inline const char* GetText(TTextId id) { return GetText(id.group, id.number); }

// The program's own words.
constexpr TTextId kTextWindowTitle{0, 1};
constexpr TTextId kTextIconTitle{0, 2};
constexpr TTextId kTextYes{0, 3};
constexpr TTextId kTextNo{0, 4};
constexpr TTextId kTextReallyLeave{0, 5};
constexpr TTextId kTextOk{0, 6};
constexpr TTextId kTextPrintedScreenTitle{0, 8};
constexpr TTextId kTextNotPossibleYet{0, 10};
constexpr TTextId kTextPleaseNote{0, 11};
constexpr TTextId kTextContinue{0, 12};
constexpr TTextId kTextNothingSaved{0, 13};
constexpr TTextId kTextNoSuchPupil{0, 14};
constexpr TTextId kTextDataFolderReadOnly{0, 15};

// Why the program cannot start.
constexpr TTextId kTextNoGraphics{1, 1};
constexpr TTextId kTextNoSound{1, 2};
constexpr TTextId kTextNoIcon{1, 3};
constexpr TTextId kTextNoPointer{1, 4};
constexpr TTextId kTextNoFont{1, 5};

// Messages the menus share.
constexpr TTextId kTextPlay{4, 10};
constexpr TTextId kTextTypeNameFirst{4, 22};
constexpr TTextId kTextLargestNumber{4, 37};
constexpr TTextId kTextTenthsOfSecond{6, 9};
constexpr TTextId kTextDeviceNotOpened{6, 33};
constexpr TTextId kTextNoUsersYet{7, 13};
constexpr TTextId kTextIconNotMade{7, 16};
constexpr TTextId kTextNoRecords{9, 12};
constexpr TTextId kTextNoPrinter{9, 19};
constexpr TTextId kTextReportNotWritten{9, 20};
constexpr TTextId kTextLogNotDeleted{9, 21};

// The results journal and its report.
constexpr TTextId kTextGameLeft{12, 0};
constexpr TTextId kTextGame{12, 1};
constexpr TTextId kTextAnswer{12, 7};
constexpr TTextId kTextTimeTaken{12, 8};
constexpr TTextId kTextUsedButtons{12, 9};
constexpr TTextId kTextUnknownRecord{12, 10};
constexpr TTextId kTextRight{12, 11};
constexpr TTextId kTextWrong{12, 12};
constexpr TTextId kTextExercises{12, 13};
constexpr TTextId kTextRightFirstTry{12, 14};
constexpr TTextId kTextResultsNotKept{12, 20};
constexpr TTextId kTextResultsReadOnly{12, 21};
constexpr TTextId kTextDiskFull{12, 22};
constexpr TTextId kTextResultsNotWritten{12, 23};
constexpr TTextId kTextResultsDamaged{12, 24};
constexpr TTextId kTextDamagedEntryRemoved{12, 25};
constexpr TTextId kTextOldResultsKeptAs{12, 26};
