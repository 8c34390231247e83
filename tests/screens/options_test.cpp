// The options dialog over the main menu: every control by its hot key,
// written at once; the colour picker only with the plain background; the
// animal button going round the three animals.
#include <gtest/gtest.h>

#include "menufixture.h"
#include "menuhelpers.h"
#include "screens/mainmenu.h"
#include "screens/options.h"
#include "ui/colorselector.h"

namespace menutest {
namespace {

// Each test starts from a fresh fixture: default settings, the main menu's context under the root,
// and the options dialog opened by F8 as a user would. The tests then send keys through the event
// pump and read the global currentSettings while the dialog is still open, so a change held back
// until closing would fail them. Visibility, enabling and drawn pixels are checked on the dialog's
// own controls.
class OptionsTest : public MenuTest {
protected:
    TOptionsDialog* options = nullptr;

    void SetUp() override {
        MenuTest::SetUp();
        // A skip or failed assertion in the base SetUp returns only from the function it is in; a
        // skipped test has no resources or screen, so no menu may be built.
        if (IsSkipped()) return;
        SetAbove(&root, new TMainMenuContext());
        Press(SDLK_F8);
        options = TopAs<TOptionsDialog>();
        ASSERT_NE(options, nullptr);
    }
};

TEST_F(OptionsTest, HotKeysToggleTheirSettingAtOnce) {
    struct Case {
        SDLKey key;
        // Points into the live settings, so each read sees what the dialog has just written.
        uint8_t* value;
    } cases[] = {{SDLK_l, &currentSettings.logExercises},   {SDLK_c, &currentSettings.showJumpCounter},
                 {SDLK_r, &currentSettings.alwaysFaceRight}, {SDLK_v, &currentSettings.speechOn},
                 {SDLK_e, &currentSettings.effectsOn},       {SDLK_m, &currentSettings.musicOn}};
    for (const Case& c : cases) {
        uint8_t before = *c.value;
        // SDL's codes for letters and digits equal their ASCII values, so one constant serves as
        // key and character. The second press puts the setting back for the next case.
        Press(c.key, static_cast<uint16_t>(c.key));
        EXPECT_EQ(*c.value, before ? 0 : 1) << char(c.key);
        Press(c.key, static_cast<uint16_t>(c.key));
        EXPECT_EQ(*c.value, before) << char(c.key);
    }
    const struct {
        SDLKey key;
        int style;
    } styles[] = {{SDLK_1, 2}, {SDLK_2, 3}, {SDLK_3, 4}, {SDLK_a, 5}, {SDLK_p, 1}};
    // The style starts at 1, so with 1 last every press has to change it: 1 to 2, 3, 4, 5 and back
    // to 1.
    for (const auto& s : styles) {
        Press(s.key, static_cast<uint16_t>(s.key));
        EXPECT_EQ(currentSettings.backgroundStyle, s.style) << char(s.key);
    }
    EXPECT_EQ(DuplicateHotKey(options), "");
    Press(SDLK_ESCAPE);
    EXPECT_NE(TopAs<TMainDialog>(), nullptr);
}

TEST_F(OptionsTest, TheColourPickerKeepsItsPlaceAndServesOnlyThePlainBackground) {
    ASSERT_EQ(currentSettings.backgroundStyle, 1);
    TColorSelector* colours = options->colourSelector;
    EXPECT_TRUE(colours->Has(Visible | Enabled));
    // The rectangle is kept so that all three grabs compare the same pixels.
    const int x1 = colours->x1, y1 = colours->y1, x2 = colours->x2, y2 = colours->y2;
    std::vector<uint32_t> usable = env.Grab(x1, y1, x2, y2);
    Press(SDLK_2, '2');
    Step();
    // Out of use, not gone: no hole in the dialog.
    EXPECT_TRUE(colours->state & Visible);
    EXPECT_FALSE(colours->state & Enabled);
    uint32_t face = options->FaceColor();
    std::vector<uint32_t> area = env.Grab(x1, y1, x2, y2);
    EXPECT_LT(std::count(area.begin(), area.end(), face), static_cast<long>(area.size()) / 2) << "still drawn";
    EXPECT_NE(area, usable) << "drawn as out of use";
    // Tab never lands on the idle picker.
    for (int i = 0; i < 12; ++i) {
        Press(SDLK_TAB);
        EXPECT_NE(options->current, colours);
    }
    Press(SDLK_p, 'p');
    Step();
    EXPECT_TRUE(colours->Has(Visible | Enabled));
    EXPECT_NE(env.Grab(x1, y1, x2, y2), area) << "drawn again";
    // Arrows in the picker write the colour at once.
    currentSettings.backgroundColour = 9;
    options->SelectControl(colours);
    Press(SDLK_RIGHT);
    EXPECT_EQ(currentSettings.backgroundColour, 10);
    // Right adds one (9 to 10), Down adds eight (10 to 18).
    Press(SDLK_DOWN);
    EXPECT_EQ(currentSettings.backgroundColour, 18);
}

TEST_F(OptionsTest, TheAnimalButtonGoesRoundTheThreeAnimals) {
    ASSERT_EQ(currentSettings.character, 1);
    for (int i = 0; i < 3; ++i) ASSERT_NE(options->characterPictures[i], nullptr) << i;
    options->SelectControl(options->characterButton);
    for (int expected : {2, 3, 1}) {
        Press(SDLK_RETURN);
        EXPECT_EQ(currentSettings.character, expected);
        // Characters count from 1, pictures from 0: character 2 shows characterPictures[1].
        EXPECT_EQ(options->characterButton->image, options->characterPictures[expected - 1]);
    }
    currentSettings.character = 7;   // from a foreign record
    // From 7, outside 1 to 3, the button restarts at 1 instead of counting on to 8.
    Press(SDLK_RETURN);
    EXPECT_EQ(currentSettings.character, 1);
}

TEST_F(OptionsTest, TheMusicButtonFollowsTheMusicSwitch) {
    TTextButton* music = options->musicButton;
    // The button may already be disabled on opening, so switching music back on must restore this
    // state, not necessarily enable it.
    bool wired = (music->state & Enabled) != 0;
    ASSERT_EQ(currentSettings.musicOn, 1);
    Press(SDLK_m, 'm');
    Step();
    EXPECT_FALSE(music->state & Enabled) << "no music, no tune to choose";
    Press(SDLK_m, 'm');
    Step();
    EXPECT_EQ((music->state & Enabled) != 0, wired);
}

}  // namespace
}  // namespace menutest
