/*
 * Stores what happens in a game as typed journal records and turns such records back into report
 * text. The Log functions write numbers as four bytes and texts as zero-padded fields of fixed
 * width. FormatRecord handles one record per call and carries the current exercise and the game's
 * counts in the TReportState behind `arg`, so records must be passed in the order they were
 * written. FinishReport comes after the last one and supplies the totals of a game that no later
 * record closed.
 */
#include "game/model/activitylog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "base/datafile.h"
#include "game/model/exercise.h"
#include "platform/config.h"
#include "platform/textids.h"

namespace {

// The lowest byte goes first whatever the machine's own order: 300 is stored as 2C 01 00 00.
// GetInt reads the same order.
void PutInt(TDataFile& log, int32_t kind, int32_t v) {
    unsigned char b[4];
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[i] = (u >> (8 * i)) & 0xFF;
    log.AppendJournal(kind, b, 4);
}

// Longer text is cut to the field, and text that fills it exactly has no closing zero, which is
// why GetString also stops at the end of the data.
void PutField(TDataFile& log, int32_t kind, const char* text, size_t fieldSize) {
    char field[20] = {};
    if (fieldSize > sizeof field) fieldSize = sizeof field;
    if (text) memcpy(field, text, strnlen(text, fieldSize));
    log.AppendJournal(kind, field, static_cast<int32_t>(fieldSize));
}

int32_t GetInt(const unsigned char* data, int32_t size) {
    if (!data || size < 4) return 0;
    // The top byte is shifted as unsigned, since a value of 128 or more would not fit a signed int
    // there.
    return static_cast<int32_t>(data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24);
}

// The stored text up to its zero or the end of the data.
std::string_view GetString(const unsigned char* data, int32_t size) {
    if (!data || size <= 0) return std::string_view();
    const void* end = memchr(data, 0, static_cast<size_t>(size));
    size_t n = end ? static_cast<const unsigned char*>(end) - data : static_cast<size_t>(size);
    // The view points into the record's data without copying, so it must not outlive that data.
    return std::string_view(reinterpret_cast<const char*>(data), n);
}

// The parts joined in one string (this runs once per report line).
std::string Join(std::initializer_list<std::string_view> parts) {
    size_t n = 0;
    for (std::string_view p : parts) n += p.size();
    std::string out;
    out.reserve(n);
    for (std::string_view p : parts) out += p;
    return out;
}

// The digits stay in the caller's buffer, so two numbers in one Join need two buffers. An int32_t
// takes at most 11 characters with its sign.
std::string_view Number(char (&buf)[16], int32_t v) {
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string_view(buf, static_cast<size_t>(r.ptr - buf));
}

// Reads an optionally signed number at `p`; moves past it.
bool ReadNumber(std::string_view text, size_t& p, int32_t& out) {
    const char* begin = text.data() + p;
    // Blanks, a plus sign or a value outside int32_t make this fail, and then `p` stays where it
    // was.
    auto r = std::from_chars(begin, text.data() + text.size(), out);
    if (r.ec != std::errc()) return false;
    p += static_cast<size_t>(r.ptr - begin);
    return true;
}

bool Expect(std::string_view text, size_t& p, std::string_view what) {
    if (text.substr(p, what.size()) != what) return false;
    p += what.size();
    return true;
}

// "Exercises: 3 - Right at the first try: 2\n"
std::string Totals(const TReportState& r) {
    char a[16], b[16];
    return Join({GetText(kTextExercises), ": ", Number(a, r.exercises), " - ", GetText(kTextRightFirstTry), ": ",
                 Number(b, r.rightFirstTry), "\n"});
}

// The exercise line as the report writes it: a division's remainder, when
// it has one, is written out, so the line is not a false statement.
std::string ExerciseLine(const unsigned char* data, int32_t size) {
    std::string_view stored = GetString(data, size);
    TLoggedExercise e;
    // A line that does not parse, or has no remainder, is reported just as stored. "17 : 5 = 3"
    // becomes "17 : 5 = 3 r 2".
    if (!ParseExerciseLine(data, size, e) || e.operation != OpDivRem) return Join({stored, "\n"});
    char r[16];
    return Join({stored, " r ", Number(r, e.Remainder()), "\n"});
}

}  // namespace

int32_t TLoggedExercise::Remainder() const {
    if (operation != OpDivRem || b == 0) return 0;
    // Widened to 64 bits because the lowest int32_t divided by -1 overflows in 32. The remainder
    // takes the sign of `a`.
    return static_cast<int32_t>(static_cast<int64_t>(a) % b);
}

// Accepts exactly one form, such as "12 + 5 = 17", with single blanks and nothing after the
// result. The parts are gathered in a local and copied at the end, so `out` is untouched on
// failure. The result is taken as written, not recomputed.
bool ParseExerciseLine(const unsigned char* data, int32_t size, TLoggedExercise& out) {
    std::string_view text = GetString(data, size);
    size_t p = 0;
    TLoggedExercise e;
    if (!ReadNumber(text, p, e.a) || !Expect(text, p, " ") || p >= text.size()) return false;
    char sign = text[p++];
    if (!Expect(text, p, " ") || !ReadNumber(text, p, e.b) || !Expect(text, p, " = ") ||
        !ReadNumber(text, p, e.result) || p != text.size())
        return false;
    switch (sign) {
    case '+': e.operation = OpAdd; break;
    case '-': e.operation = OpSub; break;
    case 'x': e.operation = OpMul; break;
    case ':':
        // Rejected before the modulo below, which would divide by zero. Otherwise the remainder
        // picks the operation: 12 : 4 is OpDiv, 13 : 4 is OpDivRem.
        if (e.b == 0) return false;
        e.operation = static_cast<int64_t>(e.a) % e.b != 0 ? OpDivRem : OpDiv;
        break;
    default: return false;
    }
    out = e;
    return true;
}

void LogGameLeft(TDataFile& log) { log.AppendJournal(LogKindGameLeft, nullptr, 0); }

void LogDate(TDataFile& log, const std::tm& now) {
    char text[32];
    // std::tm counts months from 0 and years from 1900, hence the two additions.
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

void LogSwitchedToButtons(TDataFile& log) { PutField(log, LogKindToButtons, GetText(kTextUsedButtons), 20); }

void FormatAnswerTime(uint32_t t, char out[10]) {
    // Hours, minutes and seconds come out without leading zeros: 3725000 ms gives 3725 s, then 62
    // min, and ends as "1:2:5".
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
    // All ten bytes are cleared and at most nine copied, so the text is closed by a zero and the
    // stored field holds no stray bytes.
    memset(out, 0, 10);
    memcpy(out, text, strnlen(text, 9));
}

std::optional<std::string> FormatRecord(int32_t kind, const unsigned char* data, int32_t size, void* arg) {
    TReportState* report = static_cast<TReportState*>(arg);
    char number[16];
    std::string before;   // the totals of the game this record closes
    // Either kind closes an open game, and its totals are put before the record's own line.
    // Clearing the flag keeps a date that follows a game-left record from printing them again.
    if (report && report->gameOpen &&
        (kind == LogKindGameLeft || kind == LogKindDate)) {
        before = Totals(*report);
        report->gameOpen = false;
    }
    switch (kind) {
    case LogKindGameLeft:
        return Join({before, " - ", GetText(kTextGameLeft), "\n\n"});
    case LogKindDate:
        // Wipes the counts for the new game, so it has to come after the totals were built above.
        if (report) *report = TReportState{false, {}, false, true, 0, 0};
        return Join({before, GetText(kTextGame), " : ", GetString(data, size), " - "});
    case LogKindTime:
        return Join({GetString(data, size), "\n"});
    case LogKindExercise:
        if (report) {
            // A line that fails to parse clears haveExercise, and the answers after it are then
            // listed without a verdict.
            report->haveExercise = ParseExerciseLine(data, size, report->exercise);
            report->answered = false;
        }
        return ExerciseLine(data, size);
    case LogKindLevel:
        return Join({GetText(4, 26), " - ", Number(number, GetInt(data, size)), "\n"});
    case LogKindAnswer: {
        int32_t answer = GetInt(data, size);
        if (!report || !report->haveExercise) return Join({GetText(kTextAnswer), " - ", Number(number, answer), "\n"});
        bool right = answer == report->exercise.result;
        // Only the first answer counts towards the totals. For a result of 7, answers 6 and then 7
        // add one exercise and nothing to rightFirstTry, though the second line still says right.
        if (!report->answered) {
            report->answered = true;
            ++report->exercises;
            if (right) ++report->rightFirstTry;
        }
        const char* verdict = GetText(right ? kTextRight : kTextWrong);
        return Join({GetText(kTextAnswer), " - ", Number(number, answer), " - ", verdict, "\n"});
    }
    case LogKindAnswerTime:
        return Join({GetText(kTextTimeTaken), " - ", GetString(data, size), "\n"});
    case LogKindToButtons:
        return Join({GetText(kTextUsedButtons), "\n"});
    default:
        return Join({GetText(kTextUnknownRecord)});
    }
}

std::optional<std::string> FinishReport(void* arg) {
    TReportState* report = static_cast<TReportState*>(arg);
    // Returns nothing without a report state or when the last game is already closed; a second
    // call therefore adds no second totals.
    if (!report || !report->gameOpen) return std::nullopt;
    report->gameOpen = false;
    return Totals(*report);
}
