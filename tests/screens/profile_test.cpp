#include <gtest/gtest.h>

#include <cstring>

#include "../base/tempfolder.h"
#include "base/datafile.h"
#include "screens/profile.h"

namespace {

class ProfileTest : public TempFolder {};

TEST_F(ProfileTest, StartsWithNoUserAndTheDefaults) {
    EXPECT_STREQ(currentUserName, "");
    EXPECT_EQ(memcmp(&currentSettings, &defaultSettings, sizeof(UserSettings)), 0);
}

TEST_F(ProfileTest, LoadsAStoredUserAndLeavesEverythingWhenUnknown) {
    UserSettings stored = defaultSettings;
    stored.level = 3;
    stored.control.scanTime = 25;
    {
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        store.AddUser("Martina", &stored);
        store.AddUser("ABCDEFGHIJKLMNOPQRSTUVWXYZ", &stored);
        store.Save();
    }
    char name[24] = "before";
    UserSettings s = defaultSettings;
    EXPECT_EQ(LoadProfile(dir.c_str(), "Nobody", name, &s, sizeof s), 0);
    EXPECT_STREQ(name, "before");
    EXPECT_EQ(s.level, 1);

    EXPECT_EQ(LoadProfile(dir.c_str(), "martina", name, &s, sizeof s), 1);
    EXPECT_STREQ(name, "martina");
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.control.scanTime, 25);

    // A name longer than the buffer holds is cut at 20 characters.
    memset(name, 'x', sizeof name);
    EXPECT_EQ(LoadProfile(dir.c_str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ", name, &s, sizeof s), 1);
    EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRST");
}

// A stored record outside the ranges (written by another program or
// damaged) arrives in range: the loader is where outside input is checked.
TEST_F(ProfileTest, ALoadedRecordIsBroughtIntoRange) {
    UserSettings stored;
    memset(&stored, 0xFF, sizeof stored);
    stored.level = 9;
    stored.exercisesPerGame = 1000;
    {
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        store.AddUser("Bad", &stored);
        store.Save();
    }
    char name[24];
    UserSettings s = defaultSettings;
    ASSERT_EQ(LoadProfile(dir.c_str(), "Bad", name, &s, sizeof s), 1);
    UserSettings expected = stored;
    BringSettingsIntoRange(expected);
    EXPECT_EQ(memcmp(&s, &expected, sizeof s), 0);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.exercisesPerGame, 50);
    EXPECT_EQ(s.rangeMax[0], 10);
    EXPECT_EQ(s.rangeMin[0], -1) << "-1 fits below rangeMax - 10";
}

// The pupil's own language is kept with the profile in the store.
TEST_F(ProfileTest, ThePupilsLanguageIsStoredWithTheProfile) {
    UserSettings stored = defaultSettings;
    stored.language = PupilLanguageValue(4);
    {
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        store.AddUser("Pablo", &stored);
        store.Save();
    }
    char name[24] = "";
    UserSettings s = defaultSettings;
    ASSERT_EQ(LoadProfile(dir.c_str(), "Pablo", name, &s, sizeof s), 1);
    EXPECT_EQ(PupilLanguage(s), 4);
    EXPECT_EQ(memcmp(&s, &stored, sizeof s), 0);
}

}  // namespace
