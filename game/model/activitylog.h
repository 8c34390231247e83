// Activity-log records of the number-line game and their report lines.
#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

class TDataFile;

// Record kinds.
enum : int32_t {
    LogKindGameLeft = 0,       // left through the exit question; no data
    LogKindDate = 1,           // "dd/mm/yyyy" + NUL (11 bytes)
    LogKindTime = 2,           // "hh:mm:ss" + NUL (9 bytes)
    LogKindLevel = 3,          // level, int32 (4)
    LogKindExercise = 4,       // exercise line, 20-byte field
    LogKindAnswer = 7,         // answer, int32 (4)
    LogKindAnswerTime = 8,     // "h:m:s" without leading zeros, 10-byte field
    LogKindToButtons = 9,      // text (12, 9) in a 20-byte field
};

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

// Report line of one record (the formatter for TDataFile::ExportJournal);
// every kind gives a line. Reads no byte past `size`; short data reads as
// zeros.
std::optional<std::string> FormatRecord(int32_t kind, const unsigned char* data, int32_t size, void* arg);
