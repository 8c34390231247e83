// Activity-log records of the number-line game and their report lines.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class TDataFile;

// Record kinds.
constexpr int32_t LogKindGameLeft = 0;  // left through the exit question; no data
constexpr int32_t LogKindDate = 1;  // "dd/mm/yyyy" + NUL (11 bytes)
constexpr int32_t LogKindTime = 2;  // "hh:mm:ss" + NUL (9 bytes)
constexpr int32_t LogKindLevel = 3;  // level, int32 (4)
constexpr int32_t LogKindExercise = 4;  // exercise line, 20-byte field
constexpr int32_t LogKindAnswer = 7;  // answer, int32 (4)
constexpr int32_t LogKindAnswerTime = 8;  // "h:m:s" without leading zeros, 10-byte field
constexpr int32_t LogKindToButtons = 9;  // text (12, 9) in a 20-byte field

void LogGameLeft(TDataFile& log);
void LogDate(TDataFile& log, const std::tm& now);
void LogTime(TDataFile& log, const std::tm& now);
void LogLevel(TDataFile& log, int32_t level);
void LogExercise(TDataFile& log, const char* line);   // first 20 bytes, zero-padded
void LogAnswer(TDataFile& log, int32_t answer);
void LogAnswerTime(TDataFile& log, uint32_t milliseconds);
void LogSwitchedToButtons(TDataFile& log);

// The time taken as "h:m:s": seconds alone below a minute, minutes below an
// hour (so 65 s is "0:1:5", one hour "1:0:0"); cut to fit 10 bytes.
void FormatAnswerTime(uint32_t milliseconds, char out[10]);

// An exercise line as the journal holds it, "a + b = c" (operator one of
// "+-x:"). Both divisions are written with ':'; one whose dividend is not a
// multiple of its divisor is OpDivRem. `result` is what the game takes as
// the right answer (for the divisions the quotient).
struct TLoggedExercise {
    int16_t operation = 0;   // OpAdd .. OpDivRem
    int32_t a = 0, b = 0, result = 0;
    int32_t Remainder() const;   // a mod b for OpDivRem, else 0
};
// False for a line that is not such an exercise (damaged or foreign data).
bool ParseExerciseLine(const unsigned char* data, int32_t size, TLoggedExercise& out);

// A report's memory from line to line, passed to FormatRecord as `arg`:
// the exercise the answers belong to and the totals of the open game.
struct TReportState {
    bool haveExercise = false;   // the last exercise line could be read
    TLoggedExercise exercise;
    bool answered = false;       // it has had an answer
    bool gameOpen = false;
    int32_t exercises = 0;       // answered in the open game
    int32_t rightFirstTry = 0;
};

// Report line of one record (the formatter for TDataFile::ExportJournal);
// every kind gives a line. Reads no byte past `size`; short data reads as
// zeros. A division with a remainder gets it written out ("7 : 2 = 3 r 1").
// With a TReportState as `arg`, every answer is marked right or wrong
// (against the exercise above it) and every game ends with a line of its
// totals: before the game-left line, before the next game's start, or (by
// FinishReport) at the end of the report.
std::optional<std::string> FormatRecord(int32_t kind, const unsigned char* data, int32_t size, void* arg);
// The totals of a game still open at the end (the finisher for
// TDataFile::ExportJournal, with the same TReportState).
std::optional<std::string> FinishReport(void* arg);
