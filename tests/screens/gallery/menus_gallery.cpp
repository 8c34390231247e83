// The title page, the main menu and each of its dialogs at the three
// resolutions in both looks, with the real data. Every screen is checked:
// no caption or text leaves its control, no dialog leaves the screen. With
// SHOTS set each is kept as a BMP to look at:
//   SHOTS=/tmp/shots DORVA_BINARY_DIR=build build/tests/menus_gallery
// (the picture book's are named book_<width>_<screen>.bmp).
#include <gtest/gtest.h>

#include <cstdlib>

#include <ctime>

#include "../menufixture.h"
#include "../menuhelpers.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "screens/mainmenu.h"
#include "screens/projectmenu.h"

namespace menutest {
namespace {

// Walks through the title page, the menu and its dialogs by keyboard, and at each stop checks the
// open dialog for layout faults and can keep a picture. The look is the test parameter, while the
// three screen sizes are looped over inside each test. The keys form one long path: a Press acts
// on whatever dialog the earlier ones left on top, so adding or dropping a step shifts all that
// follows. Settings changed on the way are put back where later steps or the next size rely on
// them.
class Gallery : public MenuTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Set before the base class's SetUp, so that it already runs with the chosen look.
        theme = GetParam();
        MenuTest::SetUp();
    }

    void Shot(const std::string& name) {
        // Without an open dialog there is no layout to check, and only the picture is taken.
        if (TDialog* d = TopDialog()) {
            EXPECT_EQ(LayoutFaults(d), "") << ThemeName(theme) << " " << name;
        }
        const char* out = std::getenv("SHOTS");
        if (!out) return;
        // Keeps the two looks apart in one folder: 640_title.bmp for the classic one,
        // book_640_title.bmp for the picture book.
        std::string prefix = theme == kThemeClassic ? "" : "book_";
        std::string path = std::string(out) + "/" + prefix + name + ".bmp";
        SDL_SaveBMP(env.surface, path.c_str());
    }
};

INSTANTIATE_TEST_SUITE_P(Looks, Gallery, ::testing::Values(kThemeClassic, kThemePictureBook),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == kThemeClassic ? "Classic" : "PictureBook");
                         });

TEST_P(Gallery, EveryScreen) {
    const int sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes) {
        std::string w = std::to_string(s[0]);
        // Takes down what the previous size left before the screen is replaced; the new context is
        // then built for the new screen.
        SetAbove(&root, nullptr);
        MakeScreen(s[0], s[1]);
        SetAbove(&root, new TProjectContext());
        Shot(w + "_title");
        Press(SDLK_ESCAPE);
        Shot(w + "_title_quit");
        Press(SDLK_ESCAPE);
        Press(SDLK_RETURN);
        // \xF2 is a single byte. A hex escape swallows every hex digit after it, so the space
        // before the D also keeps the escape from running on.
        strcpy(currentUserName, "Nicol\xF2 D'Amato");
        // The name was changed behind the open dialog's back, so it has to be redrawn before the
        // picture.
        RedrawDialogs(dynamic_cast<TMenuContext*>(Top()));
        Shot(w + "_main");
        Press(SDLK_n, 'n');
        Shot(w + "_main_name");
        Press(SDLK_ESCAPE);
        Shot(w + "_main_quit");
        Press(SDLK_ESCAPE);
        strcpy(currentUserName, "");
        RedrawDialogs(dynamic_cast<TMenuContext*>(Top()));
        Press(SDLK_F10);
        Shot(w + "_main_noname");
        Press(SDLK_RETURN);
        strcpy(currentUserName, "Nicol\xF2");
        Press(SDLK_F7);
        Shot(w + "_users");
        Press(SDLK_s, 's');
        Shot(w + "_users_stored");
        Press(SDLK_RETURN);
        Press(SDLK_l, 'l');
        Shot(w + "_picker");
        Press(SDLK_ESCAPE);
        Press(SDLK_d, 'd');
        Press(SDLK_RETURN);
        Shot(w + "_delete");
        Press(SDLK_n, 'n');
        Press(SDLK_ESCAPE);
        Press(SDLK_F8);
        Shot(w + "_options");
        Press(SDLK_2, '2');
        Step();
        Shot(w + "_options_landscape");
        Press(SDLK_p, 'p');
        Press(SDLK_ESCAPE);
        Press(SDLK_F6);
        Shot(w + "_control");
        Press(SDLK_u, 'u');
        Step();
        Shot(w + "_control_on");
        Press(SDLK_F2);
        Step();
        // Only the key down is sent, so the switch is still held in the picture; Press would have
        // released it. The key up follows after the shot.
        PushKey(SDL_KEYDOWN, SDLK_SPACE, ' ', KMOD_NONE);
        Step();
        Shot(w + "_switchtest");
        PushKey(SDL_KEYUP, SDLK_SPACE, ' ', KMOD_NONE);
        Step();
        Press(SDLK_ESCAPE);
        Press(SDLK_d, 'd');
        Step();
        Press(SDLK_F2);
        Step();
        Shot(w + "_switchtest_directions");
        Press(SDLK_ESCAPE);
        // Switches the control off again, so that the next size also starts from the dialog with
        // the switches off.
        Press(SDLK_u, 'u');
        Press(SDLK_ESCAPE);

        // The exercise settings: the difficulty menu and each of its lines.
        Press(SDLK_F2);
        Shot(w + "_difficulty");
        // Each round opens one line, returns with Esc and moves down, so the cursor stands on the
        // next line.
        for (int line = 0; line < 6; ++line) {
            Press(SDLK_RETURN);
            Shot(w + "_difficulty_" + std::to_string(line + 1));
            Press(SDLK_ESCAPE);
            Press(SDLK_DOWN);
        }
        Press(SDLK_ESCAPE);
        // The demonstration families, refused without a family.
        Press(SDLK_F3);
        Shot(w + "_families");
        memset(currentSettings.demoFamilies, 0, 3);
        Press(SDLK_F10);
        Shot(w + "_families_none");
        Press(SDLK_RETURN);
        Press(SDLK_ESCAPE);
        // Puts the families back on for the steps and sizes that follow. Setting bytes to 1 works
        // because each flag takes one byte.
        memset(currentSettings.demoFamilies, 1, 3);
        // The start: refused without operations, level 1 through its dialog.
        currentSettings.level = 3;
        // With all five operations off F10 is refused; they are switched on again before level 1
        // is tried.
        memset(currentSettings.opEnabled, 0, 5);
        Press(SDLK_F10);
        Shot(w + "_start_no_operation");
        Press(SDLK_RETURN);
        memset(currentSettings.opEnabled, 1, 5);
        currentSettings.level = 1;
        Press(SDLK_F10);
        Shot(w + "_level1");
        Press(SDLK_ESCAPE);
    }
}

// The help pages (top and further down), a long report, the archive's
// question, the save name and the music dialog.
TEST_P(Gallery, HelpResultsAndMusic) {
    // The fixture links the music already.
    ASSERT_EQ(symlink((GameData() + "/help").c_str(), (dir + "help").c_str()), 0);
    {
        // The block ends the store's life before any screen opens the archive.
        TDataFile store(sizeof(UserSettings));
        UserSettings settings = defaultSettings;
        store.AddUser("Nicol\xF2", &settings);
        ASSERT_TRUE(store.Save());
        store.SetCurrentUser("Nicol\xF2");
        std::tm t = {};
        t.tm_mday = 14;
        // tm_mon counts from 0 and tm_year from 1900.
        t.tm_mon = 2;
        t.tm_year = 124;
        t.tm_hour = 9;
        for (int game = 0; game < 4; ++game) {
            LogDate(store, t);
            LogTime(store, t);
            LogLevel(store, 1 + game % 4);
            for (int k = 0; k < 10; ++k) {
                // Gives sums such as "6 + 2 = 8" for k = 2. Four games of ten exercises make the
                // report long enough to page through.
                LogExercise(store, (std::to_string(3 * k) + " + " + std::to_string(k) + " = " + std::to_string(4 * k)).c_str());
                // The answer is one too high when k is 0, 3, 6 or 9: for k = 3 it is 13 instead of
                // 12. Each game so has six right and four wrong answers.
                LogAnswer(store, 4 * k + (k % 3 == 0));
                LogAnswerTime(store, 4000 + 1500 * k);
            }
            // Only the second game is marked as left early, so the report shows both kinds.
            if (game == 1) LogGameLeft(store);
        }
    }
    const int sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes) {
        std::string w = std::to_string(s[0]);
        SetAbove(&root, nullptr);
        MakeScreen(s[0], s[1]);
        SetAbove(&root, new TProjectContext());
        Press(SDLK_F10);
        Shot(w + "_help_title");
        Press(SDLK_ESCAPE);
        Press(SDLK_RETURN);
        Press(SDLK_F1);
        Shot(w + "_help_menu");
        Press(SDLK_PAGEDOWN);
        Shot(w + "_help_menu_2");
        Press(SDLK_PAGEDOWN);
        Shot(w + "_help_menu_3");
        Press(SDLK_ESCAPE);
        Press(SDLK_F6);
        Press(SDLK_F1);
        Shot(w + "_help_control");
        Press(SDLK_PAGEDOWN);
        Shot(w + "_help_control_2");
        Press(SDLK_ESCAPE);
        Press(SDLK_ESCAPE);
        Press(SDLK_F9);
        Shot(w + "_archive");
        Press(SDLK_s, 's');
        Press(SDLK_RETURN);
        Shot(w + "_report");
        Press(SDLK_PAGEDOWN);
        Shot(w + "_report_2");
        Press(SDLK_s, 's');
        Shot(w + "_report_savename");
        Press(SDLK_ESCAPE);
        Press(SDLK_ESCAPE);
        Press(SDLK_p, 'p');
        Press(SDLK_RETURN);
        Shot(w + "_print_question");
        Press(SDLK_n, 'n');
        Press(SDLK_ESCAPE);
        // A fixed piece instead of a random one, so the music dialog looks the same at each size.
        currentSettings.randomMusic = 0;
        currentSettings.musicNumber = 2;
        Press(SDLK_F8);
        Press(SDLK_t, 't');
        Shot(w + "_music");
        Press(SDLK_ESCAPE);
        Press(SDLK_ESCAPE);
    }
}

}  // namespace
}  // namespace menutest
