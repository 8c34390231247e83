/*
 * Checks the pupil's settings record from its raw bytes up to the exercises drawn from it. The
 * tests start from defaultSettings or from a record filled with one byte value, pass it through
 * BringSettingsIntoRange where it may be bad, and then compare fields, whole records or the
 * results of PlaceExercise. Offsets and defaults are written out as literal numbers, so moving a
 * field or changing a default fails here even if the program still agrees with itself. The cases
 * also tell apart values that are held at a limit, values that fall back to a default and values
 * that must stay as stored.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "game/model/exercise.h"
#include "game/model/usersettings.h"
#include "platform/language.h"

namespace {

// Reads four bytes with the lowest first, whatever the byte order of the machine. The top byte is
// widened to unsigned before the shift, because a value of 0x80 or more would not fit a signed int
// once moved up 24 bits. The bytes 0xFF 0xFF 0xFF 0xFF give -1. The caller must leave three more
// bytes after the offset.
int32_t At32(const unsigned char* b, int off) {
    return static_cast<int32_t>(b[off] | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<uint32_t>(b[off + 3]) << 24);
}

// The default image as it lies on disk.
TEST(UserSettingsTest, DefaultImageBytes) {
    // The copy takes 160 bytes, up to the end of the last integer checked, at offset 156.
    unsigned char b[160];
    memcpy(b, &defaultSettings, sizeof b);
    const unsigned char head[12] = {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(memcmp(b, head, 12), 0);
    struct Field {
        int offset;
        int32_t value;
    } ints[] = {{12, 1}, {16, 1}, {20, 255}, {24, 1}, {28, 1}, {32, 10}, {36, 0}, {52, 0},
                {56, 100}, {72, 100}, {76, 10}, {80, 10}, {120, 1},
                {124, 0}, {128, 1}, {132, 1}, {136, 0}, {140, 1}, {144, 0}, {148, 10}, {152, 150}, {156, 0}};
    for (const Field& f : ints) EXPECT_EQ(At32(b, f.offset), f.value) << "offset " << f.offset;
    // Three tables of ten bytes lie back to back, 84..93, 94..103 and 104..113, and the four flags
    // checked next follow at 114. Entry 0 is off and entries 1 to 9 are on.
    for (int table : {84, 94, 104}) {
        EXPECT_EQ(b[table], 0) << table;
        for (int k = 1; k < 10; ++k) EXPECT_EQ(b[table + k], 1) << table << "+" << k;
    }
    for (int k = 0; k < 4; ++k) EXPECT_EQ(b[114 + k], 1);
    EXPECT_EQ(b[118], 1);
    EXPECT_EQ(b[119], 0);
}

// Bad records as they may come from a file: each is brought into range in
// the way its fields say, and the rest of the record is left alone.
TEST(UserSettingsTest, BadRecordsAreBroughtIntoRange) {
    // Each case damages a copy of the defaults and then checks the repaired copy. The lambdas
    // capture nothing, which is what lets them be stored as plain function pointers.
    struct Case {
        const char* what;
        void (*spoil)(UserSettings&);
        void (*check)(const UserSettings&);
    } cases[] = {
        {"level 9", [](UserSettings& s) { s.level = 9; }, [](const UserSettings& s) { EXPECT_EQ(s.level, 1); }},
        {"level -3", [](UserSettings& s) { s.level = -3; }, [](const UserSettings& s) { EXPECT_EQ(s.level, 1); }},
        // A teacher's choice the dialogs allow; the main menu refuses the game.
        {"no operation at level 3",
         [](UserSettings& s) {
             s.level = 3;
             memset(s.opEnabled, 0, 5);
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.level, 3);
             for (int i = 0; i < 5; ++i) EXPECT_EQ(s.opEnabled[i], 0) << i;
         }},
        {"no demonstration family",
         [](UserSettings& s) { memset(s.demoFamilies, 0, 4); },
         [](const UserSettings& s) {
             for (int i = 0; i < 4; ++i) EXPECT_EQ(s.demoFamilies[i], 0) << i;
         }},
        {"rangeMax below rangeMin",
         [](UserSettings& s) {
             // The upper end is settled first and the lower end follows it. For index 0, -50
             // becomes 10 and -5 can stay; for index 1, 30 is kept and 60 comes down to 20, ten
             // below it.
             s.rangeMin[0] = -5;
             s.rangeMax[0] = -50;
             s.rangeMin[1] = 60;
             s.rangeMax[1] = 30;
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.rangeMax[0], 10);
             EXPECT_EQ(s.rangeMin[0], -5);
             EXPECT_EQ(s.rangeMax[1], 30);
             EXPECT_EQ(s.rangeMin[1], 20);
         }},
        {"ranges beyond the limits",
         [](UserSettings& s) {
             s.rangeMin[0] = -1000;
             s.rangeMax[2] = 100000;
             // A lower end of 7 goes to 0 although it is far inside -100..100, so index 3 has a
             // stricter rule than index 0, where -5 is kept above.
             s.rangeMin[3] = 7;
             s.maxStep[0] = 0;
             s.maxStep[1] = 500;
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.rangeMin[0], -100);
             EXPECT_EQ(s.rangeMax[2], 100);
             EXPECT_EQ(s.rangeMin[3], 0);
             EXPECT_EQ(s.maxStep[0], 1);
             EXPECT_EQ(s.maxStep[1], 100);
         }},
        {"exercisesPerGame 0", [](UserSettings& s) { s.exercisesPerGame = 0; },
         [](const UserSettings& s) { EXPECT_EQ(s.exercisesPerGame, 1); }},
        {"exercisesPerGame 1000", [](UserSettings& s) { s.exercisesPerGame = 1000; },
         [](const UserSettings& s) { EXPECT_EQ(s.exercisesPerGame, 50); }},
        {"tables and divisors all off",
         [](UserSettings& s) {
             // A table with no entry on is replaced by the whole default table, unlike the
             // operations and demonstration families, which may all stay off.
             memset(s.mulTables, 0, 10);
             memset(s.divisors, 0, 10);
             memset(s.remDivisors, 0, 10);
         },
         [](const UserSettings& s) {
             EXPECT_EQ(memcmp(s.mulTables, defaultSettings.mulTables, 10), 0);
             EXPECT_EQ(memcmp(s.divisors, defaultSettings.divisors, 10), 0);
             EXPECT_EQ(memcmp(s.remDivisors, defaultSettings.remDivisors, 10), 0);
         }},
        {"choices outside their lists",
         [](UserSettings& s) {
             // Values outside a list fall back to 1 and not to the nearest end: character 4 gives
             // 1, though 3 is a good value.
             s.character = 4;
             s.backgroundStyle = 0;
             s.backgroundColour = 256;
             s.level1Stretch = 7;
             s.musicNumber = 12;
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.character, 1);
             EXPECT_EQ(s.backgroundStyle, 1);
             EXPECT_EQ(s.backgroundColour, 255);
             EXPECT_EQ(s.level1Stretch, 1);
             EXPECT_EQ(s.musicNumber, 1);
         }},
        {"flags other than 0 and 1",
         [](UserSettings& s) {
             // Any nonzero byte counts as on, including 0x80 and 0xFF, which would be negative as
             // signed bytes.
             s.logExercises = 7;
             s.alwaysFaceRight = 0x80;
             s.opEnabled[3] = 2;
             s.control.switchControl = 9;
             s.control.spokenScanning = 0xFF;
             s.control.scanTimer = 3;
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.logExercises, 1);
             EXPECT_EQ(s.alwaysFaceRight, 1);
             EXPECT_EQ(s.opEnabled[3], 1);
             EXPECT_EQ(s.control.switchControl, 1);
             EXPECT_EQ(s.control.spokenScanning, 1);
             EXPECT_EQ(s.control.scanTimer, 1);
         }},
        {"controls outside their ranges",
         [](UserSettings& s) {
             s.control.inputDevice = 0;
             s.control.switchCount = 3;
             s.control.serialPort = 9;
             // The two times are held at the nearest end, -1 to 0 and 1000 to 50, while the three
             // choices above them go back to 1.
             s.control.holdTime = -1;
             s.control.scanTime = 1000;
         },
         [](const UserSettings& s) {
             EXPECT_EQ(s.control.inputDevice, 1);
             EXPECT_EQ(s.control.switchCount, 1);
             EXPECT_EQ(s.control.serialPort, 1);
             EXPECT_EQ(s.control.holdTime, 0);
             EXPECT_EQ(s.control.scanTime, 50);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserSettings s = defaultSettings;
        // Marker values set before the damage show that the repair leaves these two bytes alone;
        // 0xA5 is not a known language code and must still survive.
        s.reserved0 = 0x5A;
        s.language = 0xA5;
        c.spoil(s);
        BringSettingsIntoRange(s);
        c.check(s);
        EXPECT_EQ(s.reserved0, 0x5A) << "kept as stored";
        EXPECT_EQ(s.language, 0xA5) << "kept as stored";
    }
}

// A record inside the ranges is not touched, including level 1's stretch
// 10..20 written into the addition range.
TEST(UserSettingsTest, GoodRecordsStayAsTheyAre) {
    UserSettings custom = defaultSettings;
    custom.level = 4;
    custom.character = 3;
    custom.backgroundStyle = 5;
    // Several values sit right on a limit: 10..20 is the narrowest range, -100 the lowest end and
    // 50 the most exercises. One table entry left on is enough to keep the table from being reset.
    custom.rangeMin[0] = 10;
    custom.rangeMax[0] = 20;
    custom.rangeMin[1] = -100;
    custom.rangeMax[1] = 10;
    custom.exercisesPerGame = 50;
    memset(custom.mulTables, 0, 10);
    custom.mulTables[9] = 1;
    custom.control.switchControl = 1;
    custom.control.scanTime = 5;
    for (const UserSettings& good : {defaultSettings, custom}) {
        UserSettings s = good;
        BringSettingsIntoRange(s);
        EXPECT_EQ(memcmp(&s, &good, sizeof s), 0);
    }
}

// Whatever the bytes, once brought into range every exercise can be drawn
// and placed on a line that shows only numbers of its range.
TEST(UserSettingsTest, AnyRecordGivesExercisesOnTheLine) {
    srand(7);
    // Repeated over a four-byte field, 0xFF gives -1, 0x80 a huge negative number and 0x7F a huge
    // positive one.
    for (int fill : {0x00, 0xFF, 0x80, 0x7F, 0x01, 0x63}) {
        UserSettings s;
        memset(&s, fill, sizeof s);
        BringSettingsIntoRange(s);
        for (int level = 1; level <= 4; ++level) {
            // The level is set after the repair, so all four levels are tried with the ranges each
            // fill leaves behind.
            s.level = level;
            for (int n = 0; n < 100; ++n) {
                Placement p;
                TExercise x;
                PlaceExercise(s, p, x, false);
                // Level 1 takes its line from the range at index 0, whatever operation the
                // exercise carries.
                int op = level == 1 ? 0 : x.operation;
                ASSERT_GE(p.firstVisible, s.rangeMin[op]) << fill;
                // The line shows eleven numbers, so a range of 10..20 leaves 10 as the only
                // possible first one.
                ASSERT_LE(p.firstVisible + 10, s.rangeMax[op]) << fill;
                ASSERT_GE(p.startNumber, s.rangeMin[op]) << fill;
                ASSERT_LE(p.startNumber, s.rangeMax[op]) << fill;
                ASSERT_GE(p.targetNumber, s.rangeMin[op]) << fill;
                ASSERT_LE(p.targetNumber, s.rangeMax[op]) << fill;
                ASSERT_GE(p.jumpLength, 1) << fill;
            }
        }
    }
}

}  // namespace

// The pupil's own language lives in the byte that was padding: 0 (every
// record stored before) and codes a newer program may write are the
// program's language; the byte itself is never changed.
TEST(UserSettingsTest, PupilsLanguage) {
    // With German as the program's language, the fallback is the known index 2 and does not depend
    // on the machine running the test.
    setenv("LANGUAGE", "de", 1);
    // Codes 1 to 5 stand for the language index plus one, so 5 gives 4. The codes 0, 6 and 255
    // fall back to 2.
    struct Case {
        uint8_t stored;
        int expected;
    } cases[] = {{0, 2}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 2}, {255, 2}};
    for (const Case& c : cases) {
        UserSettings s = defaultSettings;
        s.language = c.stored;
        BringSettingsIntoRange(s);
        EXPECT_EQ(PupilLanguage(s), c.expected) << int(c.stored);
        EXPECT_EQ(s.language, c.stored);
    }
    unsetenv("LANGUAGE");
    EXPECT_EQ(defaultSettings.language, kPupilLanguageProgram);
    for (int language = 0; language < kLanguageCount; ++language) {
        UserSettings s = defaultSettings;
        // Storing an index and reading it back must give the same index, with no help from the
        // environment, which is cleared by now.
        s.language = PupilLanguageValue(language);
        EXPECT_EQ(PupilLanguage(s), language);
    }
    // An index just outside either end is stored as the program's language.
    EXPECT_EQ(PupilLanguageValue(-1), kPupilLanguageProgram);
    EXPECT_EQ(PupilLanguageValue(kLanguageCount), kPupilLanguageProgram);
}
