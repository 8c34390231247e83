#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../base/tempfolder.h"
#include "game/model/usersettings.h"
#include "screens/lastuser.h"

namespace {

class LastUserTest : public TempFolder {
protected:
    std::string file() const { return Path("last.usr"); }
};

TEST_F(LastUserTest, RoundTripByteForByte) {
    UserSettings s = defaultSettings;
    s.level = 4;
    char name[24];
    memset(name, 'Q', sizeof name);
    strcpy(name, "Lia");   // bytes after the zero must not reach the file
    SaveLastUserTo(file().c_str(), name, &s, sizeof s);
    std::vector<unsigned char> expected(20, 0);
    memcpy(expected.data(), "Lia", 3);
    for (unsigned char c : {160, 0, 0, 0}) expected.push_back(c);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&s);
    expected.insert(expected.end(), raw, raw + 160);
    EXPECT_EQ(ReadBytes("last.usr"), expected);

    char loadedName[24] = "someone else";
    UserSettings loaded = defaultSettings;
    LoadLastUserFrom(file().c_str(), loadedName, &loaded, sizeof loaded);
    EXPECT_STREQ(loadedName, "Lia");
    EXPECT_EQ(memcmp(&loaded, &s, sizeof s), 0);
}

// The pupil's language travels in the record; a record of today (byte 119
// zero) reads as the program's language, and every other byte of a record
// with a language is what an older program reads.
TEST_F(LastUserTest, ThePupilsLanguageTravelsWithTheRecord) {
    UserSettings old = defaultSettings;
    old.level = 3;
    UserSettings withLanguage = old;
    withLanguage.language = PupilLanguageValue(3);
    char name[24] = "Lia";
    ASSERT_TRUE(SaveLastUserTo(file().c_str(), name, &withLanguage, sizeof withLanguage));
    std::vector<unsigned char> bytes = ReadBytes("last.usr");
    ASSERT_EQ(bytes.size(), 24u + 160u);
    EXPECT_EQ(bytes[24 + 119], 4) << "the language's byte";
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&old);
    for (size_t i = 0; i < 160; ++i) {
        if (i != 119) {
            EXPECT_EQ(bytes[24 + i], raw[i]) << "byte " << i << " as before";
        }
    }

    UserSettings loaded = defaultSettings;
    char loadedName[24] = "";
    LoadLastUserFrom(file().c_str(), loadedName, &loaded, sizeof loaded);
    EXPECT_EQ(PupilLanguage(loaded), 3);
    EXPECT_EQ(memcmp(&loaded, &withLanguage, sizeof loaded), 0);

    ASSERT_TRUE(SaveLastUserTo(file().c_str(), name, &old, sizeof old));
    LoadLastUserFrom(file().c_str(), loadedName, &loaded, sizeof loaded);
    EXPECT_EQ(loaded.language, kPupilLanguageProgram);
    EXPECT_EQ(memcmp(&loaded, &old, sizeof loaded), 0) << "an old record loads unchanged";
}

// The scanning options travel in the record's former padding bytes 125
// and 126: a record without them loads with both off.
TEST_F(LastUserTest, TheScanningOptionsTravelWithTheRecord) {
    UserSettings old = defaultSettings;
    UserSettings with = old;
    with.control.spokenScanning = 1;
    with.control.scanTimer = 1;
    char name[24] = "Lia";
    char loadedName[24] = "";
    UserSettings loaded = defaultSettings;
    ASSERT_TRUE(SaveLastUserTo(file().c_str(), name, &with, sizeof with));
    std::vector<unsigned char> bytes = ReadBytes("last.usr");
    ASSERT_EQ(bytes.size(), 24u + 160u);
    EXPECT_EQ(bytes[24 + 125], 1);
    EXPECT_EQ(bytes[24 + 126], 1);
    LoadLastUserFrom(file().c_str(), loadedName, &loaded, sizeof loaded);
    EXPECT_EQ(memcmp(&loaded, &with, sizeof loaded), 0);
    ASSERT_TRUE(SaveLastUserTo(file().c_str(), name, &old, sizeof old));
    LoadLastUserFrom(file().c_str(), loadedName, &loaded, sizeof loaded);
    EXPECT_EQ(loaded.control.spokenScanning, 0);
    EXPECT_EQ(loaded.control.scanTimer, 0);
}

// Damaged files: the name is replaced as far as it was read; the settings
// only from a whole record of the right length.
TEST_F(LastUserTest, DamagedFilesKeepTheSettings) {
    std::vector<unsigned char> full(20, 0);
    memcpy(full.data(), "Piero", 5);
    for (unsigned char c : {160, 0, 0, 0}) full.push_back(c);
    full.resize(24 + 160, 9);
    std::vector<unsigned char> longName(full);
    memset(longName.data(), 'N', 20);
    std::vector<unsigned char> wrongLength(full);
    wrongLength[20] = 159;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const char* name;
        bool settingsRead;
    } cases[] = {
        {"whole file", full, "Piero", true},
        {"settings cut short", std::vector<unsigned char>(full.begin(), full.end() - 1), "Piero", false},
        {"other record length", wrongLength, "Piero", false},
        {"no length", std::vector<unsigned char>(full.begin(), full.begin() + 22), "Piero", false},
        {"name cut short", std::vector<unsigned char>(full.begin(), full.begin() + 3), "Pie", false},
        {"name without zero", longName, "NNNNNNNNNNNNNNNNNNNN", true},
        {"empty file", {}, "", false},
    };
    for (const Case& c : cases) {
        WriteBytes("last.usr", c.bytes);
        char name[24];
        memset(name, 'x', sizeof name);
        UserSettings s = defaultSettings;
        LoadLastUserFrom(file().c_str(), name, &s, sizeof s);
        EXPECT_STREQ(name, c.name) << c.what;
        // A record read is brought into range as a whole; one not read
        // leaves the defaults.
        UserSettings read;
        memcpy(&read, full.data() + 24, sizeof read);
        BringSettingsIntoRange(read);
        EXPECT_EQ(memcmp(&s, c.settingsRead ? &read : &defaultSettings, sizeof s), 0) << c.what;
        EXPECT_EQ(s.reserved0, c.settingsRead ? 9 : 0) << c.what;
    }
    char name[24] = "kept";
    UserSettings s = defaultSettings;
    LoadLastUserFrom(Path("missing").c_str(), name, &s, sizeof s);
    EXPECT_STREQ(name, "kept");
    LoadLastUserFrom("", name, &s, sizeof s);
    EXPECT_STREQ(name, "kept");
}

TEST_F(LastUserTest, SaveReplacesTheWholeFileOrNothing) {
    UserSettings s = defaultSettings;
    SaveLastUserTo(file().c_str(), "Old", &s, sizeof s);
    std::vector<unsigned char> before = ReadBytes("last.usr");
    // A folder that does not exist: nothing is written, nothing breaks.
    EXPECT_FALSE(SaveLastUserTo(Path("no/such/last.usr").c_str(), "New", &s, sizeof s));
    EXPECT_EQ(ReadBytes("last.usr"), before);
    EXPECT_TRUE(SaveLastUserTo(file().c_str(), "New", &s, sizeof s));
    EXPECT_EQ(ReadBytes("last.usr").size(), 184u);
    std::string leftovers = "ls -A '" + dir + "' | wc -l";
    FILE* p = popen(leftovers.c_str(), "r");
    int n = 0;
    ASSERT_EQ(fscanf(p, "%d", &n), 1);
    pclose(p);
    EXPECT_EQ(n, 1);   // no temporary file left behind
}

// The last-user file is outside input like any stored profile.
TEST_F(LastUserTest, ALoadedRecordIsBroughtIntoRange) {
    UserSettings s = defaultSettings;
    s.level = 0;
    memset(s.opEnabled, 0, sizeof s.opEnabled);
    s.rangeMax[4] = 5;
    SaveLastUserTo(file().c_str(), "Eva", &s, sizeof s);
    UserSettings loaded = defaultSettings;
    char name[24];
    LoadLastUserFrom(file().c_str(), name, &loaded, sizeof loaded);
    EXPECT_EQ(loaded.level, 1);
    EXPECT_EQ(loaded.opEnabled[0] + loaded.opEnabled[4], 0) << "no operation is a teacher's choice";
    EXPECT_EQ(loaded.rangeMax[4], 10);
}

}  // namespace
