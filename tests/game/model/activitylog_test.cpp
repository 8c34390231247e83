/*
 * Checks the pupils' journal from the bytes of each record to the report a teacher reads. The
 * record functions write through a TDataFile into DATA/USERS.DAT in a scratch folder, and the
 * tests read the file back, or export it to DATA/LAST.TXT and compare the text. FormatRecord and
 * JournalMessage are also called directly with tables of cases. The wording comes from a small
 * string table that is installed globally, so it must be in place before a text is needed and stay
 * alive until the test ends. A user must be added and made current before records are logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/tempfolder.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/play/dorvagame.h"
#include "platform/config.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// A string table of the given texts in the layout GetText reads.
class StringTable {
public:
    // Builds the count, then a key and an offset of four bytes each per text, then the zero-ended
    // texts. Entries are sorted by key first, so callers may list them in any order.
    explicit StringTable(std::vector<std::pair<std::pair<int, int>, std::string>> texts) {
        std::sort(texts.begin(), texts.end());
        Put(static_cast<uint32_t>(texts.size()));
        // Offsets count from the start of the table, so the texts begin after the count and the
        // index. The 11 texts of MakeTexts give 4 + 8 * 11 = 92; the first after sorting, "Level",
        // takes 6 bytes, and the next starts at 98.
        size_t at = 4 + 8 * texts.size();
        std::string pool;
        for (const auto& t : texts) {
            // The pair becomes one number with the first part in the upper 16 bits: {12, 7} is 12
            // * 65536 + 7 = 786439.
            Put(static_cast<uint32_t>(t.first.first * 65536 + t.first.second));
            Put(static_cast<uint32_t>(at + pool.size()));
            pool += t.second + '\0';
        }
        bytes.insert(bytes.end(), pool.begin(), pool.end());
        // Hands over a pointer into this object's own bytes, so it comes after the last insertion,
        // which could move them. The object has to outlive every use of the table.
        SetStringTable(bytes.data(), bytes.size());
    }
    ~StringTable() { SetStringTable(nullptr, 0); }

private:
    Bytes bytes;
    // Lowest byte first: 92 is stored as 5C 00 00 00.
    void Put(uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
};

// The caller owns the result. For 0, 1, 7, 8 and 9 the second number equals the record kind whose
// line shows the text; {12, 10} is what unknown kinds produce.
StringTable* MakeTexts() {
    return new StringTable({{{12, 0}, "Game left"},
                            {{12, 1}, "Played on"},
                            {{12, 7}, "Answer"},
                            {{12, 8}, "Time"},
                            {{12, 9}, "Switched to the buttons"},
                            {{12, 10}, "?"},
                            {{12, 11}, "right"},
                            {{12, 12}, "wrong"},
                            {{12, 13}, "Exercises"},
                            {{12, 14}, "right at once"},
                            {{4, 26}, "Level"}});
}

// Keeps zero bytes, so a stray one in a report makes the comparison fail instead of ending the
// text early.
std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

// The expected form of a number in the journal, lowest byte first. The cast to unsigned keeps the
// bit pattern of negative values: -17 gives EF FF FF FF.
Bytes Le(int32_t v) {
    Bytes b;
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return b;
}

// Adds the texts to the scratch folder. The base class steps are called by hand because these
// overrides replace them; deleting the texts also detaches the global table.
class ActivityLogTest : public TempFolder {
protected:
    StringTable* texts = nullptr;
    void SetUp() override {
        TempFolder::SetUp();
        texts = MakeTexts();
    }
    void TearDown() override {
        delete texts;
        TempFolder::TearDown();
    }
};

// Milliseconds are cut off, not rounded: 59999 is still 59 seconds. Hours do not wrap at a day,
// and the largest input is 4294967 whole seconds, or 1193 hours, 2 minutes and 47 seconds.
TEST(AnswerTimeTest, HoursMinutesSecondsWithoutLeadingZeros) {
    struct Case {
        uint32_t ms;
        const char* text;
    } cases[] = {
        {0, "0:0:0"},          {999, "0:0:0"},         {59999, "0:0:59"},         {60000, "0:1:0"},
        {65000, "0:1:5"},      {3599999, "0:59:59"},   {3600000, "1:0:0"},        {3661000, "1:1:1"},
        {86400000, "24:0:0"},  {4294967295u, "1193:2:47"},
    };
    for (const Case& c : cases) {
        char out[10];
        // Filled with a visible character so that a missing end of string shows up instead of
        // being hidden by zeros.
        memset(out, 'x', sizeof out);
        FormatAnswerTime(c.ms, out);
        EXPECT_STREQ(out, c.text) << c.ms << " ms";
    }
}

// The journal entry each record function writes, byte for byte.
TEST_F(ActivityLogTest, RecordsAreWrittenByteForByte) {
    std::tm when{};
    // Months count from 0 and years from 1900, so 2 and 109 mean March 2009.
    when.tm_mday = 7;
    when.tm_mon = 2;
    when.tm_year = 109;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    // Dates and times carry their closing zero, numbers take four bytes, and exercise lines fill a
    // field of 20. Shorter exercises are padded with zeros; longer ones are cut at 20 bytes and
    // then have no closing zero, so a reader has to go by the size. The switched-to-buttons text
    // is cut the same way.
    struct Case {
        const char* what;
        std::function<void(TDataFile&)> write;
        int32_t kind;
        Bytes payload;
    } cases[] = {
        {"game left", [](TDataFile& l) { LogGameLeft(l); }, 0, {}},
        {"date", [&](TDataFile& l) { LogDate(l, when); }, 1, Bytes({'0', '7', '/', '0', '3', '/', '2', '0', '0', '9', 0})},
        {"time", [&](TDataFile& l) { LogTime(l, when); }, 2, Bytes({'0', '9', ':', '0', '5', ':', '0', '3', 0})},
        {"level", [](TDataFile& l) { LogLevel(l, 3); }, 3, Le(3)},
        {"exercise", [](TDataFile& l) { LogExercise(l, "12 + 3 = 15"); }, 4,
         Bytes({'1', '2', ' ', '+', ' ', '3', ' ', '=', ' ', '1', '5', 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"long exercise line", [](TDataFile& l) { LogExercise(l, "-100 - 100 = -200 and more"); }, 4,
         Bytes({'-', '1', '0', '0', ' ', '-', ' ', '1', '0', '0', ' ', '=', ' ', '-', '2', '0', '0', ' ', 'a', 'n'})},
        {"answer", [](TDataFile& l) { LogAnswer(l, -17); }, 7, Le(-17)},
        {"answer time", [](TDataFile& l) { LogAnswerTime(l, 65000); }, 8, Bytes({'0', ':', '1', ':', '5', 0, 0, 0, 0, 0})},
        {"to the buttons", [](TDataFile& l) { LogSwitchedToButtons(l); }, 9,
         Bytes({'S', 'w', 'i', 't', 'c', 'h', 'e', 'd', ' ', 't', 'o', ' ', 't', 'h', 'e', ' ', 'b', 'u', 't', 't'})},
    };
    for (const Case& c : cases) {
        // Each case starts with an empty store, so the file holds exactly one entry.
        ASSERT_EQ(system(("rm -rf '" + dir + "DATA'").c_str()), 0);
        TDataFile log(dir.c_str(), 160);
        log.AddUser("Pupil", nullptr);
        log.SetCurrentUser("Pupil");
        c.write(log);
        // Four header bytes are followed by three numbers (1 for this single user's entry, the
        // kind, the payload size) and the payload. A game-left record makes 16 bytes in all, an
        // exercise 36.
        Bytes expected = {'D', 'A', 'T', 0x1A};
        for (const Bytes& part : {Le(1), Le(c.kind), Le(static_cast<int32_t>(c.payload.size())), c.payload})
            expected.insert(expected.end(), part.begin(), part.end());
        EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), expected) << c.what;
    }
}

// Without a report state answers carry no mark. The date line has no line break because the time
// record that follows completes it. Kind 9 shows the text of the table, not the stored bytes, and
// a level with fewer than four bytes reads as 0.
TEST_F(ActivityLogTest, ReportLines) {
    struct Case {
        int32_t kind;
        Bytes data;
        const char* line;
    } cases[] = {
        {0, {}, " - Game left\n\n"},
        {1, Bytes({'0', '7', '/', '0', '3', '/', '2', '0', '0', '9', 0}), "Played on : 07/03/2009 - "},
        {2, Bytes({'0', '9', ':', '0', '5', ':', '0', '3', 0}), "09:05:03\n"},
        {3, Le(4), "Level - 4\n"},
        {4, Bytes({'3', ' ', 'x', ' ', '4', ' ', '=', ' ', '1', '2', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), "3 x 4 = 12\n"},
        {7, Le(-3), "Answer - -3\n"},
        {8, Bytes({'1', ':', '0', ':', '0', 0, 0, 0, 0, 0}), "Time - 1:0:0\n"},
        {9, Bytes(20, 'z'), "Switched to the buttons\n"},
        {5, {}, "?"},
        {-1, Le(1), "?"},
        // Damaged data: never read past its size.
        {3, Bytes({1, 0}), "Level - 0\n"},
        {4, Bytes({'1', '2', '3'}), "123\n"},
        {2, {}, "\n"},
    };
    for (const Case& c : cases) {
        Bytes data = c.data;   // exactly sized, so a read past it is caught by the sanitizer
        // Empty data is passed as a null pointer with size 0, so that case is covered too.
        unsigned char* block = data.empty() ? nullptr : static_cast<unsigned char*>(malloc(data.size()));
        if (block) memcpy(block, data.data(), data.size());
        std::optional<std::string> line = FormatRecord(c.kind, block, static_cast<int32_t>(data.size()), nullptr);
        // Stops here when no line comes back, because the next check reads the optional's value.
        ASSERT_TRUE(line) << c.kind;
        EXPECT_EQ(*line, c.line) << "kind " << c.kind << ", " << data.size() << " bytes";
        free(block);
    }
}

// A whole game as the archive dialog shows it.
TEST_F(ActivityLogTest, AGameReadsAsAReport) {
    // Two users share one journal. The level 4 logged for Other must not appear in Pupil's report.
    TDataFile log(dir.c_str(), 160);
    log.AddUser("Pupil", nullptr);
    log.AddUser("Other", nullptr);
    log.SetCurrentUser("Pupil");
    std::tm when{};
    when.tm_mday = 1;
    when.tm_mon = 11;
    when.tm_year = 126;
    when.tm_hour = 14;
    LogDate(log, when);
    LogTime(log, when);
    LogLevel(log, 2);
    LogExercise(log, "5 + 2 = 7");
    LogAnswer(log, 6);
    // 4200 ms is reported as 0:0:4 and 61000 ms further down as 0:1:1.
    LogAnswerTime(log, 4200);
    LogAnswer(log, 7);
    LogAnswerTime(log, 61000);
    LogGameLeft(log);
    log.SetCurrentUser("Other");
    LogLevel(log, 4);

    std::string path;
    // The name is given in lower case on purpose: the export has to find "Pupil" all the same.
    ASSERT_TRUE(log.ExportJournal("pupil", &path, FormatRecord, nullptr));
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(Str(ReadBytes("DATA/LAST.TXT")),
              "Played on : 01/12/2026 - 14:00:00\n"
              "Level - 2\n"
              "5 + 2 = 7\n"
              "Answer - 6\n"
              "Time - 0:0:4\n"
              "Answer - 7\n"
              "Time - 0:1:1\n"
              " - Game left\n\n");
}

// What the report adds for a teacher: the remainder of a division, a mark
// on every answer, and each game's totals (before the game-left line, before
// the next game, at the end); the journal itself is not touched.
TEST_F(ActivityLogTest, TheReportMarksAnswersWritesRemaindersAndTotalsEachGame) {
    TDataFile log(dir.c_str(), 160);
    log.AddUser("Pupil", nullptr);
    log.SetCurrentUser("Pupil");
    std::tm when{};
    when.tm_mday = 2;
    when.tm_mon = 2;
    when.tm_year = 126;
    LogDate(log, when);
    LogTime(log, when);
    LogLevel(log, 3);
    // The remainder is 7 - 2 * 3 = 1, so the report adds "r 1". The later 6 : 3 leaves 0 and gets
    // no addition.
    LogExercise(log, "7 : 2 = 3");
    LogAnswer(log, 3);
    LogAnswerTime(log, 2000);
    LogExercise(log, "9 - 5 = 4");
    // A wrong first answer followed by the right one: the exercise counts as done but not as right
    // at once. With the division before it the game totals 2 and 1; the unanswered 2 + 2 is in
    // neither number.
    LogAnswer(log, 3);
    LogAnswerTime(log, 3000);
    LogAnswer(log, 4);
    LogAnswerTime(log, 5000);
    LogExercise(log, "2 + 2 = 4");   // left unanswered
    LogGameLeft(log);
    LogDate(log, when);
    LogTime(log, when);
    LogLevel(log, 3);
    LogExercise(log, "6 : 3 = 2");
    LogAnswer(log, 2);
    LogAnswerTime(log, 1000);
    // No game-left record closes the second game, so this date has to bring out its totals first.
    // The third game ends with the journal, and its totals come from FinishReport.
    LogDate(log, when);
    LogTime(log, when);
    LogLevel(log, 1);
    LogExercise(log, "0 + 5 = 5");   // a walk: no answers

    Bytes journal = ReadBytes("DATA/USERS.DAT");
    std::string path, failure;
    // Carries what one record leaves for the next, such as the current exercise and the running
    // totals, so one state serves the whole export.
    TReportState state;
    ASSERT_TRUE(log.ExportJournal("Pupil", &path, FormatRecord, &state, &failure, FinishReport));
    EXPECT_EQ(failure, "");
    const char* start = "Played on : 02/03/2026 - 00:00:00\n";
    EXPECT_EQ(Str(ReadBytes("DATA/LAST.TXT")),
              std::string(start) +
                  "Level - 3\n"
                  "7 : 2 = 3 r 1\n"
                  "Answer - 3 - right\n"
                  "Time - 0:0:2\n"
                  "9 - 5 = 4\n"
                  "Answer - 3 - wrong\n"
                  "Time - 0:0:3\n"
                  "Answer - 4 - right\n"
                  "Time - 0:0:5\n"
                  "2 + 2 = 4\n"
                  "Exercises: 2 - right at once: 1\n"
                  " - Game left\n\n" +
                  start +
                  "Level - 3\n"
                  "6 : 3 = 2\n"
                  "Answer - 2 - right\n"
                  "Time - 0:0:1\n"
                  "Exercises: 1 - right at once: 1\n" +
                  start +
                  "Level - 1\n"
                  "0 + 5 = 5\n"
                  "Exercises: 0 - right at once: 0\n");
    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), journal) << "the journal's bytes are unchanged";

    // Without a report state (older callers) a division's remainder is still
    // written out: "7 : 2 = 3" alone would be false.
    std::optional<std::string> line = FormatRecord(LogKindExercise, reinterpret_cast<const unsigned char*>("7 : 2 = 3"), 10, nullptr);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, "7 : 2 = 3 r 1\n");
}

// Covers both reasons for silence: no current user, then a current user with the journal switched
// off. The file must be empty or absent, without even its header.
TEST_F(ActivityLogTest, NothingIsWrittenWithoutAUserOrWithLoggingOff) {
    TDataFile log(dir.c_str(), 160);
    LogLevel(log, 1);   // no current user
    log.AddUser("Pupil", nullptr);
    log.SetCurrentUser("Pupil");
    log.journalEnabled = 0;
    LogLevel(log, 1);
    EXPECT_TRUE(ReadBytes("DATA/USERS.DAT").empty());
}

// What the teacher is told about a notice of the store: the reason follows
// the error the system gave.
TEST(JournalMessageTest, TheReasonFollowsTheError) {
    std::vector<std::pair<std::pair<int, int>, std::string>> texts;
    // Each text names its own number, so a wrong choice is readable in the failure. Number 26
    // holds %F, the place where the file name goes.
    for (int n = 20; n <= 26; ++n) texts.push_back({{12, n}, n == 26 ? "kept as %F." : "t" + std::to_string(n)});
    // This test has no fixture, so it installs its own table, which is detached when the test
    // ends.
    StringTable table(texts);
    // Missing write permission or a read-only disk gives text 21; a full disk, a used-up quota or
    // a file grown too large gives 22; other errors give 23. These share title 20 for both kinds
    // of failed write. A cut or set-aside journal has title 24 and error 0, so there the kind
    // alone decides.
    const struct Case {
        TDataFile::NoticeKind kind;
        int error;
        const char* file;
        const char* title;
        const char* text;
    } cases[] = {
        {TDataFile::JournalNotWritten, EROFS, "", "t20", "t21"},
        {TDataFile::JournalNotWritten, EACCES, "", "t20", "t21"},
        {TDataFile::UserNotStored, EPERM, "", "t20", "t21"},
        {TDataFile::JournalNotWritten, ENOSPC, "", "t20", "t22"},
        {TDataFile::UserNotStored, EDQUOT, "", "t20", "t22"},
        {TDataFile::JournalNotWritten, EFBIG, "", "t20", "t22"},
        {TDataFile::JournalNotWritten, EISDIR, "", "t20", "t23"},
        {TDataFile::JournalNotWritten, EIO, "", "t20", "t23"},
        {TDataFile::JournalCut, 0, "", "t24", "t25"},
        {TDataFile::JournalSetAside, 0, "USERS-DAMAGED-2.DAT", "t24", "kept as USERS-DAMAGED-2.DAT."},
    };
    for (const Case& c : cases) {
        TJournalMessage m = JournalMessage({c.kind, c.error, c.file});
        EXPECT_EQ(m.title, c.title) << c.kind << " " << c.error;
        EXPECT_EQ(m.text, c.text) << c.kind << " " << c.error;
    }
}

}  // namespace
