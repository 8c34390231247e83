/*
 * Checks how exercises are drawn, worded, logged and placed on the number line. GenerateExercise
 * fills a TExercise from the user's settings, and PlaceExercise turns it into a start, a jump and
 * a target. The tests share one such object, so each test draws or sets what it is going to check.
 * Drawing is tested by comparing many random draws with a separately computed set of permitted
 * exercises. The instruction templates are shared state too, and their fixture releases them after
 * each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/tempfolder.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/model/exercise.h"

namespace {

// What the functions under test draw into.
TExercise drawn;

// Default settings at level 2 with a single operation switched on, so each draw must be of that
// operation. The ranges and tables stay at their defaults until the test changes them.
UserSettings Only(int op) {
    UserSettings s = defaultSettings;
    s.level = 2;
    for (int i = 0; i < 5; ++i) s.opEnabled[i] = i == op;
    return s;
}

// Chi-square statistic of counts against equal expectations; the bound is
// far in the tail (p well below 1e-6) for its degrees of freedom.
void ExpectUniform(const std::map<int, int>& counts, int cells, int draws, const std::string& what) {
    // A value that was never drawn has no entry in the map and would add nothing to the sum below,
    // so missing cells must be caught here first.
    ASSERT_EQ(static_cast<int>(counts.size()), cells) << what;
    double expected = static_cast<double>(draws) / cells, chi = 0;
    for (const auto& c : counts) chi += (c.second - expected) * (c.second - expected) / expected;
    double df = cells - 1;
    // The statistic has mean df and variance 2 * df, so the bound is seven standard deviations
    // above the mean plus 10. For 10 cells df is 9 and the bound about 9 + 29.7 + 10 = 48.7.
    EXPECT_LT(chi, df + 7 * std::sqrt(2 * df) + 10) << what << ": chi-square " << chi << " over " << cells << " cells";
}

// One setting to draw from. Addition and subtraction use lo, hi and step; the others use max and
// flags, where flags lists the tables or divisors themselves (1 to 10), not array positions.
struct GenCase {
    const char* what;
    int op;
    int lo, hi, step;           // addition / subtraction
    int max;                    // multiplication / divisions
    std::vector<int> flags;     // entries set (k)
};

// Every admissible exercise of the case, keyed as the test counts them.
std::set<std::pair<int, int>> Admissible(const GenCase& c) {
    std::set<std::pair<int, int>> all;
    if (c.op <= OpSub) {
        // A step longer than the range can never fit, so the range caps it: 10..20 with step 100
        // leaves steps 1 to 10. The start and the result must both lie in the range.
        for (int b = 1; b <= std::min(c.hi - c.lo, c.step); ++b)
            for (int a = c.lo; a <= c.hi; ++a) {
                int r = c.op == OpAdd ? a + b : a - b;
                if (r >= c.lo && r <= c.hi) all.insert({a, b});
            }
    } else {
        // In multiplication the enabled table is the first factor i; in the divisions it is the
        // divisor k, with i as the quotient. Tables 3 and 7 up to 30 give 3 x 1 to 3 x 10 and 7 x
        // 1 to 7 x 4, so 14 pairs.
        std::set<int> f(c.flags.begin(), c.flags.end());
        for (int i = 1; i <= 10; ++i)
            for (int k = 1; k <= 10; ++k)
                if (f.count(c.op == OpMul ? i : k) && i * k <= c.max) all.insert({i, k});
    }
    return all;
}

TEST(GenerateExerciseTest, DrawsEveryAdmissibleExerciseUniformlyAndInRange) {
    const GenCase cases[] = {
        {"addition 0..10, step 10", OpAdd, 0, 10, 10, 0, {}},
        {"addition 0..100, step 10", OpAdd, 0, 100, 10, 0, {}},
        {"subtraction -100..20, step 7", OpSub, -100, 20, 7, 0, {}},
        {"subtraction 10..20 (level 1 range), step 100", OpSub, 10, 20, 100, 0, {}},
        {"multiplication, every table, 100", OpMul, 0, 0, 0, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"multiplication, tables 3 and 7, 30", OpMul, 0, 0, 0, 30, {3, 7}},
        {"multiplication, table 10 only, 10", OpMul, 0, 0, 0, 10, {10}},
        {"division, every divisor, 100", OpDiv, 0, 0, 0, 100, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"division, divisors 1 and 9, 45", OpDiv, 0, 0, 0, 45, {1, 9}},
        {"remainder division, every divisor, 100", OpDivRem, 0, 0, 0, 100, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"remainder division, divisor 7, 20", OpDivRem, 0, 0, 0, 20, {7}},
    };
    const int draws = 100000;
    for (const GenCase& c : cases) {
        UserSettings s = Only(c.op);
        s.rangeMin[c.op] = c.lo;
        s.rangeMax[c.op] = c.op <= OpSub ? c.hi : c.max;
        if (c.op <= OpSub) s.maxStep[c.op] = c.step;
        // Addition and subtraction end up at remDivisors here, an array for an operation that is
        // switched off in their cases.
        uint8_t* flags = c.op == OpMul ? s.mulTables : c.op == OpDiv ? s.divisors : s.remDivisors;
        memset(flags, 0, 10);
        for (int k : c.flags) flags[k - 1] = 1;

        // The same seed for every case makes a run repeatable and keeps one case's numbers from
        // depending on the cases before it.
        srand(12345);
        std::map<std::pair<int, int>, int> pairs;
        std::map<int, int> seconds;
        std::map<int, int> remainders;
        for (int n = 0; n < draws; ++n) {
            GenerateExercise(s, drawn);
            const TExercise& x = drawn;
            ASSERT_EQ(x.operation, c.op) << c.what;
            std::string seen = c.what + std::string(": ") + std::to_string(x.a) + " " + std::to_string(x.b) + " " + std::to_string(x.c);
            switch (c.op) {
            case OpAdd:
            case OpSub:
                ASSERT_GE(x.b, 1) << seen;
                ASSERT_LE(x.b, c.step) << seen;
                ASSERT_EQ(x.c, c.op == OpAdd ? x.a + x.b : x.a - x.b) << seen;
                for (int v : {x.a, x.c}) {
                    ASSERT_GE(v, c.lo) << seen;
                    ASSERT_LE(v, c.hi) << seen;
                }
                pairs[{x.a, x.b}]++;
                seconds[x.b]++;
                break;
            case OpMul:
                ASSERT_EQ(x.c, x.a * x.b) << seen;
                pairs[{x.a, x.b}]++;
                break;
            case OpDiv:
                ASSERT_EQ(x.a, x.b * x.c) << seen;
                // Keyed quotient first, divisor second, the order in which Admissible stores its
                // pairs.
                pairs[{x.c, x.b}]++;
                break;
            case OpDivRem: {
                // The limit holds for the dividend with its remainder included, not just for
                // divisor times quotient.
                ASSERT_LE(x.a, c.max) << seen;
                ASSERT_EQ(x.a / x.b, x.c) << seen;
                int r = x.a % x.b;
                // The remainder is 1..b-1 whenever the dividend could grow.
                if (x.b > 1 && x.b * x.c < c.max) {
                    // With divisor 10, quotient 10 and a limit of 100 there is no room left, so
                    // that exercise stays exact; below the limit a remainder of 0 would be an
                    // error.
                    ASSERT_GE(r, 1) << seen;
                }
                pairs[{x.c, x.b}]++;
                remainders[r]++;
                break;
            }
            }
            char line[20];
            // Remainder division is written with the colon, and the line shows only the quotient,
            // not the remainder.
            snprintf(line, sizeof line, "%d %c %d = %d", x.a, c.op == OpDivRem ? ':' : operationSigns[c.op], x.b, x.c);
            ASSERT_STREQ(x.line, line) << seen;
        }
        std::set<std::pair<int, int>> admissible = Admissible(c);
        // Looking up a pair that was never drawn adds it with count 0. The size comparison below
        // therefore fails only for drawn pairs outside the admissible set.
        for (const auto& p : admissible) EXPECT_GT(pairs[p], 0) << c.what << ": never drew " << p.first << ", " << p.second;
        EXPECT_EQ(pairs.size(), admissible.size()) << c.what;
        if (c.op <= OpSub) {
            // Here the step is uniform, not the pair. For addition in 0..10, step 10 fits only
            // from 0 while step 1 fits from ten starts, yet both steps should come up about 10000
            // times in 100000 draws. A test over pairs would fail.
            ExpectUniform(seconds, std::min(c.hi - c.lo, c.step), draws, c.what);
        } else {
            std::map<int, int> byIndex;
            int i = 0;
            // Renumbers the pairs from 0 so that the same uniformity check can take them.
            for (const auto& p : admissible) byIndex[i++] = pairs[p];
            ExpectUniform(byIndex, static_cast<int>(admissible.size()), draws, c.what);
        }
    }
}

TEST(GenerateExerciseTest, SpecialCases) {
    UserSettings s = Only(OpMul);
    memset(s.mulTables, 0, 10);
    // Index 9 is table 10. With a limit of 10 only 10 x 1 is possible, so the result does not
    // depend on the seed.
    s.mulTables[9] = 1;
    s.rangeMax[OpMul] = 10;
    srand(1);
    GenerateExercise(s, drawn);
    EXPECT_STREQ(drawn.line, "10 x 1 = 10");

    // Divisor 7 up to 20: pairs (1, 7) and (2, 7), remainders 1..6.
    s = Only(OpDivRem);
    memset(s.remDivisors, 0, 10);
    s.remDivisors[6] = 1;
    s.rangeMax[OpDivRem] = 20;
    // 2 * 7 + 6 is exactly 20, so even quotient 2 allows every remainder. In 2000 draws each of
    // the six should turn up.
    std::set<int> rem;
    for (int n = 0; n < 2000; ++n) {
        GenerateExercise(s, drawn);
        ASSERT_EQ(drawn.b, 7);
        ASSERT_TRUE(drawn.c == 1 || drawn.c == 2);
        rem.insert(drawn.a % 7);
    }
    EXPECT_EQ(rem, (std::set<int>{1, 2, 3, 4, 5, 6}));

    // Divisor 1 always comes out exact.
    memset(s.remDivisors, 0, 10);
    // A remainder must be smaller than the divisor, so divisor 1 leaves only 0 and the dividend
    // equals the quotient.
    s.remDivisors[0] = 1;
    for (int n = 0; n < 200; ++n) {
        GenerateExercise(s, drawn);
        ASSERT_EQ(drawn.b, 1);
        ASSERT_EQ(drawn.a, drawn.c);
    }

    // Only enabled operations are drawn.
    s = defaultSettings;
    // The other three operations are on by default, and the expected set below relies on that.
    s.opEnabled[OpAdd] = s.opEnabled[OpDiv] = 0;
    std::set<int> ops;
    for (int n = 0; n < 500; ++n) {
        GenerateExercise(s, drawn);
        ops.insert(drawn.operation);
    }
    EXPECT_EQ(ops, (std::set<int>{OpSub, OpMul, OpDivRem}));
}

// Records from files may hold anything: the generator still ends, stays
// within its arrays and gives a consistent exercise.
TEST(GenerateExerciseTest, SurvivesRecordsOutsideTheirRanges) {
    UserSettings s;
    for (int fill : {0x00, 0xFF, 0x80, 0x7F}) {
        // Zero bytes leave no operation and no table enabled. 0xFF makes signed fields -1, 0x80
        // makes them large and negative, and 0x7F large and positive.
        memset(&s, fill, sizeof s);
        for (int n = 0; n < 200; ++n) {
            GenerateExercise(s, drawn);
            const TExercise& x = drawn;
            ASSERT_TRUE(x.operation >= OpAdd && x.operation <= OpDivRem) << fill;
            if (x.operation == OpAdd) {
                ASSERT_EQ(x.c, x.a + x.b) << fill;
            } else if (x.operation == OpSub) {
                ASSERT_EQ(x.c, x.a - x.b) << fill;
            } else {
                // A divisor of 0 here would make any later division by it fail.
                ASSERT_GE(x.b, 1) << fill;
            }
            Placement p;
            // Placement at a valid level follows the drawn exercise even though the other settings
            // are out of range. The level stays set for the remaining rounds of this fill.
            s.level = 3;
            PlaceExercise(s, p, drawn, true);
        }
    }
}

// The letter right after a group picks its form and is not printed: exactly 1 takes the first,
// anything else the second, so -3 is plural. In "[x|y]%C" the C cannot decide and gives the second
// form even though both numbers are 1. A placeholder elsewhere is replaced by its number, and a
// percent sign without a known letter stays.
TEST(ComposeInstructionTest, GroupsAndOperands) {
    struct Case {
        const char* templ;
        int a, b;
        const char* expected;
    } cases[] = {
        {"%A [o|i]%B", 4, 1, "4 o"},
        {"%A [o|i]%B", 4, 3, "4 i"},
        {"[one|many]%A", 2, 1, "many"},
        {"[one|many]%A", 1, 2, "one"},
        {"Salta %B [volta|volte]%B da %A [passo|passi]%A.", 1, 1, "Salta 1 volta da 1 passo."},
        {"Salta %B [volta|volte]%B da %A [passo|passi]%A.", -3, 5, "Salta 5 volte da -3 passi."},
        {"[x|y]%C and [p|q]?B", 1, 1, "y and p"},   // only A and B decide
        {"[|s]%A", 1, 0, ""},
        {"%A%B%%A", 12, 34, "1234%12"},
        {"%C %T stay", 1, 2, "%C %T stay"},
        {"", 1, 2, ""},
        // Malformed: shown as written from the bad group on.
        {"a [o|i]%B then [broken", 1, 1, "a o then [broken"},
        {"[o|i]%", 1, 1, "[o|i]%"},
        {"[o|i]", 1, 1, "[o|i]"},
        {"[no bar]%A and %A", 7, 1, "[no bar]7 and 7"},
        {"bar after ] | [x]%A|", 1, 1, "bar after ] | [x]1|"},
        {"[[a|b]%A", 1, 1, "[a"},   // the first '[' opens the group
        {"]%A [", 1, 1, "]1 ["},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComposeInstruction(c.templ, c.a, c.b), c.expected) << "template \"" << c.templ << "\" a=" << c.a << " b=" << c.b;
    }
    EXPECT_EQ(ComposeInstruction(nullptr, 1, 2), "");
}

// The help messages resolve their plural groups as the instructions do,
// with %C and %T deciding as well.
TEST(ComposeInstructionTest, PluralsOfEveryNumber) {
    // Only the groups are resolved; the remaining %A to %T stay in the text. Zero takes the
    // plural, as in "salti".
    struct Case {
        const char* text;
        int a, b, c, t;
        const char* expected;
    } cases[] = {
        {"make %B [jump|jumps]%B of %A", 4, 1, 0, 0, "make %B jump of %A"},
        {"make %B [jump|jumps]%B of %A", 4, 3, 0, 0, "make %B jumps of %A"},
        {"[it takes|they take]%B me to %C", 0, 1, 5, 0, "it takes me to %C"},
        {"%C [salto|salti]%C", 0, 0, 1, 0, "%C salto"},
        {"%C [salto|salti]%C", 0, 0, 0, 0, "%C salti"},
        {"bis %T [Sprung|Spr\xfcnge]%T", 0, 0, 0, 1, "bis %T Sprung"},
        {"[saut|sauts]%A et [un|des]%B", 1, 2, 0, 0, "saut et des"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePlurals(c.text, c.a, c.b, c.c, c.t), c.expected) << c.text;
    EXPECT_EQ(ResolvePlurals(nullptr, 1, 1, 1, 1), "");
}

class ExerciseFileTest : public TempFolder {
protected:
    void TearDown() override {
        // The loaded templates outlive the test object, so without this they would also word the
        // exercises drawn by later tests.
        ReleaseExerciseTexts();
        TempFolder::TearDown();
    }
};

TEST_F(ExerciseFileTest, TemplatesComeFromTheLinesOfTheFile) {
    // The line number is the operation number. The empty third line must be kept, or the
    // multiplication text would move to division's place 2 to 3 mix-up; the fifth line is missing
    // and gives an empty template. Both line endings occur.
    std::string text = "add %A+%B\r\nsub\r\n\r\nmul [x|y]%A\n";
    WriteBytes("ESERCIZI.TXT", std::vector<unsigned char>(text.begin(), text.end()));
    LoadExerciseTexts(Path("ESERCIZI.TXT").c_str());
    const char* expected[5] = {"add %A+%B", "sub", "", "mul [x|y]%A", ""};
    for (int k = 0; k < 5; ++k) EXPECT_STREQ(ExerciseTemplate(k), expected[k]) << k;
    EXPECT_STREQ(ExerciseTemplate(5), "");
    EXPECT_STREQ(ExerciseTemplate(-1), "");

    UserSettings s = Only(OpAdd);
    srand(3);
    GenerateExercise(s, drawn);
    // The expected text is built from the drawn numbers, so the test does not depend on what the
    // seed yields.
    EXPECT_EQ(drawn.text, "add " + std::to_string(drawn.a) + "+" + std::to_string(drawn.b));

    // A file that cannot be read has to clear the templates loaded before, not leave them in use.
    LoadExerciseTexts(Path("missing.txt").c_str());
    for (int k = 0; k < 5; ++k) EXPECT_STREQ(ExerciseTemplate(k), "") << k;
    GenerateExercise(s, drawn);
    EXPECT_EQ(drawn.text, "");
}

TEST_F(ExerciseFileTest, DrawnExercisesAreLoggedWhenLoggingIsOn) {
    TDataFile log(dir.c_str(), 160);
    log.AddUser("Pupil", nullptr);
    log.SetCurrentUser("Pupil");
    UserSettings s = Only(OpMul);
    // This draw must leave no trace: two logged exercises would make the file 68 bytes long
    // instead of the 36 expected below.
    GenerateExercise(s, drawn, &log);   // logging off
    s.logExercises = 1;
    GenerateExercise(s, drawn, &log);
    std::vector<unsigned char> j = ReadBytes("DATA/USERS.DAT");
    // Four bytes open the file, then come a twelve-byte entry header and the 20 bytes of the line.
    // The kind is at offset 8, the size at 12 and the payload at 16.
    ASSERT_EQ(j.size(), 4u + 12 + 20);
    int32_t kind, size;
    memcpy(&kind, &j[8], 4);
    memcpy(&size, &j[12], 4);
    EXPECT_EQ(kind, 4);
    EXPECT_EQ(size, 20);
    // All 20 bytes are compared, including those behind the terminating null, so the whole array
    // is logged and not just its text.
    EXPECT_EQ(memcmp(&j[16], drawn.line, 20), 0);
}

TEST(PlaceExerciseTest, StartJumpTargetAndVisibleStretch) {
    // Addition and subtraction start at a and go to c in jumps of 1; multiplication goes from 0 to
    // c in jumps of a. Division goes from a down to 0 in jumps of b, and remainder division stops
    // at what is left, 45 - 6 * 7 = 3. The first visible number is start - 5, kept between
    // rangeMin and rangeMax - 10: 40 gives 35, but 97 gives 90 and 3 gives 0.
    struct Case {
        const char* what;
        int op, a, b, c;
        int rangeMin, rangeMax;
        Placement expected;
    } cases[] = {
        {"addition", OpAdd, 40, 3, 43, 0, 100, {40, 1, 43, 35, 1}},
        {"addition near the top", OpAdd, 97, 2, 99, 0, 100, {97, 1, 99, 90, 1}},
        {"subtraction near the bottom", OpSub, 3, 2, 1, 0, 100, {3, 1, 1, 0, 0}},
        {"subtraction below zero", OpSub, -50, 4, -54, -100, 100, {-50, 1, -54, -55, 0}},
        {"multiplication", OpMul, 7, 6, 42, 0, 100, {0, 7, 42, 0, 1}},
        {"division", OpDiv, 42, 6, 7, 0, 100, {42, 6, 0, 37, 0}},
        {"remainder division", OpDivRem, 45, 6, 7, 0, 45, {45, 6, 3, 35, 0}},
    };
    for (const Case& c : cases) {
        UserSettings s = defaultSettings;
        s.level = 3;
        s.rangeMin[c.op] = c.rangeMin;
        s.rangeMax[c.op] = c.rangeMax;
        drawn.operation = static_cast<int16_t>(c.op);
        drawn.a = c.a;
        drawn.b = c.b;
        drawn.c = c.c;
        // the exercise set above, placed without drawing a new one
        Placement p;
        PlaceExercise(s, p, drawn, true);
        EXPECT_EQ(p.startNumber, c.expected.startNumber) << c.what;
        EXPECT_EQ(p.jumpLength, c.expected.jumpLength) << c.what;
        EXPECT_EQ(p.targetNumber, c.expected.targetNumber) << c.what;
        EXPECT_EQ(p.firstVisible, c.expected.firstVisible) << c.what;
        EXPECT_EQ(p.facingRight, c.expected.facingRight) << c.what;
        EXPECT_EQ(drawn.a, c.a) << c.what << ": a repeated exercise stays";
    }
}

TEST(PlaceExerciseTest, LevelOneWalksTheChosenStretch) {
    struct Case {
        int stretch;
        int lo, hi;
    } cases[] = {{1, 0, 10}, {2, 0, 20}, {3, 10, 20}};
    for (const Case& c : cases) {
        // Fresh settings for each stretch, because PlaceExercise writes the stretch into the
        // addition range of the settings it is given.
        UserSettings s = defaultSettings;
        s.level1Stretch = c.stretch;
        Placement p;
        // Set to something else first, so that the check for OpAdd shows the call has changed it.
        drawn.operation = OpMul;
        PlaceExercise(s, p, drawn, false);
        EXPECT_EQ(drawn.operation, OpAdd);
        EXPECT_EQ(p.startNumber, c.lo) << c.stretch;
        EXPECT_EQ(p.firstVisible, c.lo) << c.stretch;
        EXPECT_EQ(p.targetNumber, c.hi) << c.stretch;
        EXPECT_EQ(p.jumpLength, 1);
        EXPECT_EQ(p.facingRight, 1);
        EXPECT_EQ(s.rangeMin[0], c.lo) << c.stretch;
        EXPECT_EQ(s.rangeMax[0], c.hi) << c.stretch;
    }
    UserSettings s = defaultSettings;
    s.level1Stretch = 9;
    Placement p;
    // An unknown stretch leaves both the placement and the settings untouched. 77 is a marker that
    // none of the three stretches would produce, and 100 is the default upper limit for addition.
    p.startNumber = p.targetNumber = p.firstVisible = 77;
    PlaceExercise(s, p, drawn, false);
    EXPECT_EQ(p.startNumber, 77);
    EXPECT_EQ(s.rangeMax[0], 100);
}

}  // namespace
