// The class overview's figures: the hand-worked fixture class, and what a
// damaged, foreign or odd journal gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../base/tempfolder.h"
#include "classfixture.h"
#include "game/model/classfigures.h"
#include "game/model/exercise.h"

namespace {

using classfixture::kBruno;
using classfixture::kZoe;

class ClassFiguresTest : public TempFolder {
protected:
    // Opens a new store on the folder at each call, so the figures come from what is on disk and
    // not from the memory of a store that wrote it.
    TClassFigures Figures() {
        TDataFile store(dir.c_str(), 160);
        TClassFigures f;
        f.Compute(store);
        return f;
    }
    // Adds raw bytes behind the existing journal entries, past the Log functions, so a test can
    // write an entry they would not produce. A failed ASSERT leaves only this helper; the calling
    // test runs on.
    void Append(std::vector<unsigned char> bytes) {
        FILE* f = fopen(Path("DATA/USERS.DAT").c_str(), "ab");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
};

// Finds the day number by trying DayText on each candidate, so expectations can be written as
// calendar dates. A date outside the searched 200 days fails the test and gives kNoDay; widen the
// loop if the fixture's dates move.
int32_t Day(int y, int m, int d) {
    char text[16];
    snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    for (int32_t day = 20400; day < 20600; ++day)   // 2025-11 .. 2026-05
        if (DayText(day) == text) return day;
    ADD_FAILURE() << "no day " << text;
    return kNoDay;
}

TEST_F(ClassFiguresTest, TheFixtureClassAsWorkedOutByHand) {
    classfixture::Write(dir.c_str(), 160);
    TClassFigures f = Figures();
    EXPECT_EQ(f.journal, TJournalState::Whole);
    EXPECT_EQ(f.unreadableExercises, 0);
    ASSERT_EQ(f.pupils.size(), 2u);
    EXPECT_EQ(f.pupils[0].name, kBruno) << "sorted ignoring case";
    EXPECT_EQ(f.pupils[1].name, kZoe);

    // Times are in tenths of a second, so 75 is the 7.5 s median of 4 and 11 s. Percentages are
    // rounded: 2 of 3 right gives 67. An operation without exercises has -1 for percent and
    // median, which keeps it apart from a real 0 %, and kNoDay for both days.
    struct Cell {
        int pupil, op, exercises, right, percent, medianTenths;
        int32_t first, last;
    } cells[] = {
        {0, OpAdd, 1, 0, 0, 40, Day(2026, 3, 4), Day(2026, 3, 4)},
        {0, OpSub, 0, 0, -1, -1, kNoDay, kNoDay},
        {0, OpMul, 3, 2, 67, 250, Day(2026, 3, 4), Day(2026, 3, 12)},
        {0, OpDiv, 0, 0, -1, -1, kNoDay, kNoDay},
        {1, OpAdd, 2, 1, 50, 75, Day(2026, 3, 3), Day(2026, 3, 10)},
        {1, OpSub, 1, 0, 0, 120, Day(2026, 3, 3), Day(2026, 3, 3)},
        {1, OpMul, 0, 0, -1, -1, kNoDay, kNoDay},
        {1, OpDiv, 1, 1, 100, 30, Day(2026, 3, 10), Day(2026, 3, 10)},
        {1, OpDivRem, 1, 1, 100, 50, Day(2026, 3, 3), Day(2026, 3, 3)},
    };
    for (const Cell& c : cells) {
        const TOperationFigures& o = f.pupils[c.pupil].operations[c.op];
        SCOPED_TRACE(f.pupils[c.pupil].name + " " + TClassFigures::OperationKey(c.op));
        EXPECT_EQ(o.exercises, c.exercises);
        EXPECT_EQ(o.rightFirstTry, c.right);
        EXPECT_EQ(o.PercentRight(), c.percent);
        EXPECT_EQ(o.medianTenths, c.medianTenths);
        EXPECT_EQ(o.firstDay, c.first);
        EXPECT_EQ(o.lastDay, c.last);
    }
    // Unplayed operations report -1, which is lower than any real percentage, so they have to be
    // left out of the choice: bruno's subtraction at -1 must not beat his addition at 0.
    EXPECT_EQ(f.pupils[0].WeakestOperation(), OpAdd);
    EXPECT_EQ(f.pupils[1].WeakestOperation(), OpSub);
    EXPECT_EQ(f.pupils[1].firstDay, Day(2026, 3, 3));
    EXPECT_EQ(f.pupils[1].lastDay, Day(2026, 3, 10));

    // Weeks, Monday first.
    const TPupilFigures& zoe = f.pupils[1];
    // ASSERT and not EXPECT, because the lines below index both weeks.
    ASSERT_EQ(zoe.weeks.size(), 2u);
    EXPECT_EQ(zoe.weeks[0].monday, Day(2026, 3, 2));
    EXPECT_EQ(zoe.weeks[1].monday, Day(2026, 3, 9));
    EXPECT_EQ(zoe.weeks[0].PercentRight(OpAdd), 100);
    EXPECT_EQ(zoe.weeks[0].PercentRight(OpSub), 0);
    EXPECT_EQ(zoe.weeks[0].PercentRight(OpDivRem), 100);
    // Zoe's exact division was played only in the second week, so the first week has no percentage
    // for it, although 7 : 2 was played then: division with remainder is counted apart.
    EXPECT_EQ(zoe.weeks[0].PercentRight(OpDiv), -1);
    EXPECT_EQ(zoe.weeks[1].PercentRight(OpAdd), 0);
    EXPECT_EQ(zoe.weeks[1].PercentRight(OpDiv), 100);
    const TPupilFigures& bruno = f.pupils[0];
    ASSERT_EQ(bruno.weeks.size(), 2u);
    // 4 x 3 and 5 x 2 were right at once in the first week. In the second, 6 x 6 got 30 before 36,
    // so it counts as an exercise but not as right first time.
    EXPECT_EQ(bruno.weeks[0].exercises[OpMul], 2);
    EXPECT_EQ(bruno.weeks[0].rightFirstTry[OpMul], 2);
    EXPECT_EQ(bruno.weeks[1].exercises[OpMul], 1);
    EXPECT_EQ(bruno.weeks[1].rightFirstTry[OpMul], 0);
}

// A torn last entry: the figures of what comes before it, as the report.
// A pupil gone from the users file stays, under their number. A foreign
// file gives nothing and says so.
TEST_F(ClassFiguresTest, DamagedForeignAndOrphanedJournals) {
    classfixture::Write(dir.c_str(), 160);
    {
        TDataFile store(dir.c_str(), 160);
        store.AddUser("Gone", nullptr);   // id 3
        store.SetCurrentUser("Gone");
        LogDate(store, classfixture::Day(5, 3));
        LogExercise(store, "2 x 2 = 4");
        LogAnswer(store, 4);
        LogExercise(store, "garbage");   // cannot be read: its answer counts nowhere
        LogAnswer(store, 4);
    }   // not saved: Gone is in the journal only
    // A little-endian entry header of twelve bytes: pupil 2, kind 7, payload size 4. Only one of
    // the four payload bytes follows, so the entry runs past the end of the file.
    Append({2, 0, 0, 0, 7, 0, 0, 0, 4, 0, 0, 0, 99});   // bruno's answer, cut short

    // Taken after the torn entry was added, so the comparison also shows that computing figures
    // does not cut off or repair the damaged end.
    std::vector<unsigned char> before = ReadBytes("DATA/USERS.DAT");
    TClassFigures f = Figures();
    EXPECT_EQ(ReadBytes("DATA/USERS.DAT"), before) << "reading changes nothing";
    EXPECT_EQ(f.journal, TJournalState::Damaged);
    EXPECT_EQ(f.unreadableExercises, 1);
    ASSERT_EQ(f.pupils.size(), 3u);
    EXPECT_EQ(f.pupils[0].operations[OpMul].exercises, 3) << "the torn answer adds nothing";
    // Number 3 occurs in the journal but not among the saved users, so there is no name to show
    // and the display name falls back to the number.
    EXPECT_FALSE(f.pupils[2].stored);
    EXPECT_EQ(f.pupils[2].DisplayName(), "#3");
    EXPECT_EQ(f.pupils[2].operations[OpMul].exercises, 1);
    EXPECT_EQ(f.pupils[2].operations[OpMul].medianTenths, -1) << "no time record: no time";

    WriteBytes("DATA/USERS.DAT", {'%', 'P', 'D', 'F', '-', '1'});
    // Only the two saved pupils are left now: the third was known from journal entries alone, and
    // those went with the old content.
    f = Figures();
    EXPECT_EQ(f.journal, TJournalState::Foreign);
    ASSERT_EQ(f.pupils.size(), 2u) << "stored pupils keep their rows";
    EXPECT_FALSE(f.pupils[0].Played());
}

// The clock set back: weeks come out in calendar order and the first and
// last day are the earliest and latest, not the first and last written.
// An unreadable date counts the exercise but in no week.
TEST_F(ClassFiguresTest, AClockSetBackAndAnUnreadableDate) {
    TDataFile log(dir.c_str(), 160);
    log.AddUser("Mia", nullptr);
    log.Save();
    // The later date is written first, so anything that took journal order for calendar order
    // would swap the first and last day and the weeks.
    classfixture::Game(log, "Mia", classfixture::Day(20, 3), 2);
    classfixture::Exercise(log, "1 + 1 = 2", {{2, 1000}});
    classfixture::Game(log, "Mia", classfixture::Day(2, 3), 2);
    // The only answer is wrong, yet the exercise still counts and its time enters the median. The
    // three times are 1.0, 1.0 and 3.0 s, hence a median of 10 tenths, with two of the three
    // right.
    classfixture::Exercise(log, "1 + 2 = 3", {{2, 1000}});
    // Eleven bytes are the ten characters and the terminating null. The text has the usual form
    // but names a day that does not exist, so the exercise after it must not inherit 2 March.
    log.AppendJournal(LogKindDate, "31/02/2026", 11);
    classfixture::Exercise(log, "1 + 3 = 4", {{4, 3000}});
    TClassFigures f = Figures();
    const TOperationFigures& add = f.pupils[0].operations[OpAdd];
    EXPECT_EQ(add.exercises, 3);
    EXPECT_EQ(add.rightFirstTry, 2);
    EXPECT_EQ(add.medianTenths, 10);
    EXPECT_EQ(add.firstDay, Day(2026, 3, 2));
    EXPECT_EQ(add.lastDay, Day(2026, 3, 20));
    EXPECT_EQ(f.undatedExercises, 1);
    ASSERT_EQ(f.pupils[0].weeks.size(), 2u);
    EXPECT_LT(f.pupils[0].weeks[0].monday, f.pupils[0].weeks[1].monday);
}

// Both divisions are written with a colon, and the numbers decide which one it is: 6 : 3 = 2 is
// exact, while 7 : 2 = 3 leaves 7 - 2 * 3 = 1 and becomes a division with remainder. A zero
// divisor, another sign, trailing text and a number too large for 32 bits are refused.
TEST(ExerciseLineTest, OperationsAndWhatIsNoExercise) {
    struct Case {
        const char* line;
        bool ok;
        int op, a, b, result, remainder;
    } cases[] = {
        {"12 + 3 = 15", true, OpAdd, 12, 3, 15, 0},   {"9 - 5 = 4", true, OpSub, 9, 5, 4, 0},
        {"4 x 3 = 12", true, OpMul, 4, 3, 12, 0},     {"6 : 3 = 2", true, OpDiv, 6, 3, 2, 0},
        {"7 : 2 = 3", true, OpDivRem, 7, 2, 3, 1},    {"-4 - 3 = -7", true, OpSub, -4, 3, -7, 0},
        {"7 : 0 = 3", false, 0, 0, 0, 0, 0},          {"7 / 2 = 3", false, 0, 0, 0, 0, 0},
        {"7 + 2 = 9 and", false, 0, 0, 0, 0, 0},      {"", false, 0, 0, 0, 0, 0},
        {"99999999999 + 1 = 2", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TLoggedExercise e;
        std::string line = c.line;
        bool ok = ParseExerciseLine(reinterpret_cast<const unsigned char*>(line.data()),
                                    static_cast<int32_t>(line.size()), e);
        EXPECT_EQ(ok, c.ok) << c.line;
        // A refused line has no fields to compare, and an unexpected result was already reported
        // above.
        if (!ok || !c.ok) continue;
        EXPECT_EQ(e.operation, c.op) << c.line;
        EXPECT_EQ(e.a, c.a);
        EXPECT_EQ(e.b, c.b);
        EXPECT_EQ(e.result, c.result);
        EXPECT_EQ(e.Remainder(), c.remainder) << c.line;
    }
}

}  // namespace
