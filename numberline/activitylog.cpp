/*
 * Writes a game's events as journal records, each a kind and a small payload, and turns such
 * records back into readable text. Numbers go out through PutInt and texts through PutField, while
 * FormatRecord reads them with GetInt and GetString, so both sides must agree on the byte layout.
 * Captions are fetched with GetText when a record is formatted.
 */
#include "numberline/activitylog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/datafile.h"
#include "platform/config.h"

TDataFile* activityLog = nullptr;

namespace {

// Stores the low byte first on any host: 300 becomes 2C 01 00 00, which GetInt puts together
// again.
void PutInt(TDataFile& log, int32_t kind, int32_t v) {
    unsigned char b[4];
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[i] = (u >> (8 * i)) & 0xFF;
    log.AppendJournal(kind, b, 4);
}

// The payload has a fixed width of at most 20 bytes, padded with zeros. Text that fills it has no
// closing zero, and a null text gives zeros only.
void PutField(TDataFile& log, int32_t kind, const char* text, size_t fieldSize) {
    char field[20] = {};
    if (fieldSize > sizeof field) fieldSize = sizeof field;
    if (text) memcpy(field, text, strnlen(text, fieldSize));
    log.AppendJournal(kind, field, static_cast<int32_t>(fieldSize));
}

int32_t GetInt(const unsigned char* data, int32_t size) {
    if (!data || size < 4) return 0;
    return static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
}

// The stored text up to its zero or the end of the data.
std::string GetString(const unsigned char* data, int32_t size) {
    if (!data || size <= 0) return std::string();
    const void* end = memchr(data, 0, static_cast<size_t>(size));
    size_t n = end ? static_cast<const unsigned char*>(end) - data : static_cast<size_t>(size);
    return std::string(reinterpret_cast<const char*>(data), n);
}

// Measures first, then fills a buffer of that length plus the zero. The caller must free the
// result, which is null when malloc fails. A format with one %s ignores s2, so null may be passed
// there.
char* Format(const char* fmt, const char* s1, const char* s2) {
    int n = snprintf(nullptr, 0, fmt, s1, s2);
    char* out = static_cast<char*>(malloc(static_cast<size_t>(n) + 1));
    if (out) snprintf(out, static_cast<size_t>(n) + 1, fmt, s1, s2);
    return out;
}

}  // namespace

void LogGameLeft(TDataFile& log) { log.AppendJournal(LogKindGameLeft, nullptr, 0); }

void LogDate(TDataFile& log, const std::tm& now) {
    char text[32];
    snprintf(text, sizeof text, "%02d/%02d/%04d", now.tm_mday, now.tm_mon + 1, now.tm_year + 1900);
    PutField(log, LogKindDate, text, 11);
}

void LogTime(TDataFile& log, const std::tm& now) {
    char text[32];
    snprintf(text, sizeof text, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    PutField(log, LogKindTime, text, 9);
}

void LogLevel(TDataFile& log, int32_t level) { PutInt(log, LogKindLevel, level); }

void LogExercise(TDataFile& log, const char* line) { PutField(log, LogKindExercise, line, 20); }

void LogAnswer(TDataFile& log, int32_t answer) { PutInt(log, LogKindAnswer, answer); }

void LogAnswerTime(TDataFile& log, uint32_t milliseconds) {
    char text[10];
    FormatAnswerTime(milliseconds, text);
    PutField(log, LogKindAnswerTime, text, 10);
}

void LogSwitchedToButtons(TDataFile& log) { PutField(log, LogKindToButtons, GetText(12, 9), 20); }

// Writes hours, minutes and seconds without leading zeros: 3725000 ms gives s = 3725, then m = 62
// and s = 5, then m = 2 and h = 1, so "1:2:5". Fractions of a second are dropped.
void FormatAnswerTime(uint32_t t, char out[10]) {
    uint32_t s = t / 1000, m = 0, h = 0;
    if (s >= 60) {
        m = t / 60000;
        s %= 60;
        if (m >= 60) {
            m %= 60;
            h = t / 3600000;
        }
    }
    char text[40];
    snprintf(text, sizeof text, "%u:%u:%u", h, m, s);
    memset(out, 0, 10);
    memcpy(out, text, strnlen(text, 9));
}

char* FormatRecord(int32_t kind, const unsigned char* data, int32_t size, void*) {
    char number[16];
    switch (kind) {
    case LogKindGameLeft:
        return Format(" - %s\n\n", GetText(12, 0), nullptr);
    case LogKindDate:
        // No line break here: the time record logged right after the date completes the line.
        return Format("%s : %s - ", GetText(12, 1), GetString(data, size).c_str());
    case LogKindTime:
        return Format("%s\n", GetString(data, size).c_str(), nullptr);
    case LogKindLevel:
        snprintf(number, sizeof number, "%d", GetInt(data, size));
        return Format("%s - %s\n", GetText(4, 26), number);
    case LogKindExercise:
        return Format("%s\n", GetString(data, size).c_str(), nullptr);
    case LogKindAnswer:
        snprintf(number, sizeof number, "%d", GetInt(data, size));
        return Format("%s - %s\n", GetText(12, 7), number);
    case LogKindAnswerTime:
        return Format("%s - %s\n", GetText(12, 8), GetString(data, size).c_str());
    case LogKindToButtons:
        // The caption is fetched afresh; the text stored in the record is not used.
        return Format("%s\n", GetText(12, 9), nullptr);
    default:
        return Format("%s", GetText(12, 10), nullptr);
    }
}
