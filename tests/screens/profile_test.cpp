#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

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

// A users file from elsewhere may hold names of 21 to 23 characters. The
// command line (or a pupil's desktop icon) gives the whole name; the main
// menu, the last-user file and so the game hold 20 characters: each form
// finds the one stored profile, and the game's store adds no second one.
TEST_F(ProfileTest, ALongStoredNameIsFoundInEveryForm) {
    const char* stored = "Alessandra Bellavista";   // 21 characters
    {
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        ASSERT_TRUE(store.Save());   // makes DATA/
    }
    {
        std::string file("VQX\x1A\x01\0\0\0", 8);
        std::string name(stored);
        name.resize(24, '\0');
        file += name + std::string("\x07\0\0\0", 4);
        UserSettings s = defaultSettings;
        s.level = 3;
        file.append(reinterpret_cast<const char*>(&s), sizeof s);
        FILE* f = fopen(Path("DATA/USERS.VQX").c_str(), "wb");
        fwrite(file.data(), 1, file.size(), f);
        fclose(f);
    }
    for (const char* asked : {stored, "ALESSANDRA BELLAVISTA", "Alessandra Bellavist"}) {
        SCOPED_TRACE(asked);
        char name[24] = "";
        UserSettings s = defaultSettings;
        ASSERT_EQ(LoadProfile(dir.c_str(), asked, name, &s, sizeof s), 1);
        EXPECT_EQ(s.level, 3);
        EXPECT_EQ(strlen(name), 20u);
        // What the game does with the name it was given.
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        ASSERT_NE(store.FindUser(name), nullptr);
        store.AddUser(name, &s);
        store.SetCurrentUser(name);
        EXPECT_EQ(store.count, 1) << "no second profile";
        EXPECT_EQ(store.currentUserId, 7);
    }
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

// The scanning options live in two bytes that were padding: a profile
// stored before them (both zero) loads with both off; one stored with them
// keeps them, and only those two bytes differ from the older record.
TEST_F(ProfileTest, TheScanningOptionsAreStoredWithTheProfile) {
    UserSettings old = defaultSettings;
    old.control.switchControl = 1;
    UserSettings with = old;
    with.control.spokenScanning = 1;
    with.control.scanTimer = 1;
    const unsigned char* a = reinterpret_cast<const unsigned char*>(&old);
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&with);
    for (size_t i = 0; i < sizeof old; ++i) {
        if (i != 125 && i != 126) {
            EXPECT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(b[125], 1);
    EXPECT_EQ(b[126], 1);
    {
        TDataFile store(dir.c_str(), sizeof(UserSettings));
        store.AddUser("Old", &old);
        store.AddUser("New", &with);
        store.Save();
    }
    char name[24] = "";
    UserSettings s = with;
    ASSERT_EQ(LoadProfile(dir.c_str(), "Old", name, &s, sizeof s), 1);
    EXPECT_EQ(s.control.spokenScanning, 0);
    EXPECT_EQ(s.control.scanTimer, 0);
    ASSERT_EQ(LoadProfile(dir.c_str(), "New", name, &s, sizeof s), 1);
    EXPECT_EQ(memcmp(&s, &with, sizeof s), 0);
}

}  // namespace
