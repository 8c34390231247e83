// The check before a game or demonstration starts, as a table: which
// settings may start, and the message that refuses the others.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/dialoglayout.h"
#include "settings/startcheck.h"
#include "settingsfixture.h"

using namespace settingstest;

namespace {

// SettingsFixture supplies the menu and dialogs and gtest the lifecycle, so each test gets a newly
// built menu and the default settings.
class StartCheck : public ::testing::Test, public SettingsFixture {
protected:
    // Width 640 gives a 640 by 480 screen, since Make takes three quarters of the width as height.
    void SetUp() override { Make(640); }
    void TearDown() override { Drop(); }
};

TEST_F(StartCheck, AllowsOrRefusesByModeLevelOperationsAndFamilies) {
    struct Case {
        const char* name;
        uint8_t demo;
        int level;
        uint8_t ops[5];
        uint8_t families[4];
        int refusal;   // 0: allowed
    } cases[] = {
        {"defaults", 0, 1, {1, 1, 1, 1, 1}, {1, 1, 1, 1}, 0},
        {"level 1 needs no operation", 0, 1, {0, 0, 0, 0, 0}, {1, 1, 1, 1}, 0},
        {"level 2 without operations", 0, 2, {0, 0, 0, 0, 0}, {1, 1, 1, 1}, kTextNoOperation},
        {"level 3 with division with remainder only", 0, 3, {0, 0, 0, 0, 1}, {0, 0, 0, 0}, 0},
        {"level 4 without operations", 0, 4, {0, 0, 0, 0, 0}, {1, 1, 1, 1}, kTextNoOperation},
        {"demonstration with the fourth family only", 1, 2, {1, 1, 1, 1, 1}, {0, 0, 0, 1}, kTextNoFamily},
        {"demonstration needs no operation", 1, 3, {0, 0, 0, 0, 0}, {0, 0, 1, 0}, 0},
        {"demonstration at level 1 without families", 1, 1, {1, 1, 1, 1, 1}, {0, 0, 0, 0}, kTextNoFamily},
    };
    for (const Case& c : cases) {
        demoMode = c.demo;
        currentSettings.level = c.level;
        // Five operation bytes and four family bytes are copied raw, so the table's array sizes
        // must match these counts.
        std::memcpy(currentSettings.opEnabled, c.ops, 5);
        std::memcpy(currentSettings.demoFamilies, c.families, 4);
        // Neither 0 nor 1, so a check that leaves the flag unwritten fails the comparison for
        // allowed and refused rows alike.
        uint8_t allowed = 7;
        CheckStartSettings(mainDialog, &allowed);
        EXPECT_EQ(allowed, c.refusal ? 0 : 1) << c.name;
        if (c.refusal) {
            EXPECT_TRUE(Refused(c.refusal)) << c.name;
            EXPECT_EQ(Top()->below, mainDialog) << c.name;
            // Return closes the refusal, so the next row starts with mainDialog on top again; the
            // check below the block confirms it for refused and allowed rows.
            Press(SDLK_RETURN);
        }
        EXPECT_EQ(Top(), mainDialog) << c.name;
    }
}

}  // namespace
