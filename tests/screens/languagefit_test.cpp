// Every language's texts on every screen of the menus at every resolution, in
// both looks:
// no caption wider than its button, line or item, no text outside its
// dialog or over a control, no hot key twice in a dialog. The help messages
// of the game keep to the lines their box holds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menufixture.h"
#include "menuhelpers.h"
#include "platform/language.h"
#include "screens/mainmenu.h"
#include "screens/projectmenu.h"
#include "settings/addsubdialog.h"
#include "settings/diffselect.h"
#include "settings/familydialog.h"
#include "settings/level1dialog.h"
#include "settings/muldivdialog.h"
#include "settings/operdialog.h"

namespace menutest {
namespace {

class LanguageFitTest : public MenuTest {
protected:
    std::vector<unsigned char> own;

    // The language's string file over the English one, as the program has
    // them; false when the data folder has none for it.
    bool UseStrings(int language) {
        SetFallbackStringTable(nullptr, 0);
        if (language == kLanguageEnglish) {
            SetStringTable(strings.data(), strings.size());
            return true;
        }
        std::string path = GameData() + "/lang/" + LanguageCode(language) + "/dorva.str";
        size_t size = 0;
        unsigned char* table = LoadStringTable(path.c_str(), &size);
        if (!table) return false;
        own.assign(table, table + size);
        delete[] table;
        SetStringTable(own.data(), own.size());
        SetFallbackStringTable(strings.data(), strings.size());
        return true;
    }

    void TearDown() override {
        SetFallbackStringTable(nullptr, 0);
        MenuTest::TearDown();
    }

    // Opens `d` over the main menu, checks it and closes it again.
    void Check(TDialog* d, const std::string& where) {
        TDialog* menu = TopDialog();
        ASSERT_TRUE(menu->OpenChild(d)) << where;
        Settle();
        EXPECT_EQ(LayoutFaults(d), "") << where;
        EXPECT_EQ(DuplicateHotKey(d), "") << where;
        Press(SDLK_ESCAPE);
        ASSERT_EQ(TopDialog(), menu) << where;
    }
};

TEST_F(LanguageFitTest, EveryTextFitsItsBoxInEveryLanguageAndResolution) {
    const int sizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (int look = 0; look < kThemeCount; ++look)
    for (int language = 0; language < kLanguageCount; ++language) {
        theme = look;
        if (!UseStrings(language)) {
            ADD_FAILURE() << "no string file for " << LanguageCode(language);
            continue;
        }
        for (const auto& s : sizes) {
            const std::string at =
                std::string(ThemeName(look)) + ", " + LanguageCode(language) + " at " + std::to_string(s[0]) + ": ";
            SetAbove(&root, nullptr);
            MakeScreen(s[0], s[1]);
            currentSettings = defaultSettings;
            SetAbove(&root, new TProjectContext());
            Settle();
            EXPECT_EQ(LayoutFaults(TopDialog()), "") << at << "title page";
            Press(SDLK_RETURN);
            ASSERT_NE(TopAs<TMainDialog>(), nullptr) << at;
            EXPECT_EQ(LayoutFaults(TopDialog()), "") << at << "main menu";
            EXPECT_EQ(DuplicateHotKey(TopDialog()), "") << at << "main menu";
            // The dialogs of the main menu's buttons, as the buttons open them.
            for (SDLKey key : {SDLK_F2, SDLK_F3, SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9}) {
                TDialog* menu = TopDialog();
                Press(key);
                TDialog* d = TopDialog();
                ASSERT_NE(d, menu) << at << "key " << key;
                EXPECT_EQ(LayoutFaults(d), "") << at << "key " << key;
                EXPECT_EQ(DuplicateHotKey(d), "") << at << "key " << key;
                Press(SDLK_ESCAPE);
                ASSERT_EQ(TopDialog(), menu) << at << "key " << key;
            }
            auto S = ScaleToScreen;
            uint8_t chosen = 0;
            Check(new TOperDialog(S(140), S(40), S(460), S(300)), at + "operations");
            for (int op = 0; op < 2; ++op) Check(new TDiffDialogAddSub(S(110), S(140), S(530), S(340), op), at + "add/sub");
            for (int op = 0; op < 3; ++op) Check(new TDiffDialogMulDiv(S(190), S(20), S(450), S(440), op), at + "mul/div");
            Check(new TLevel1Dialog(S(380), S(220), S(600), S(440), &chosen), at + "level 1");
            // The options dialog with every language named on its buttons.
            for (int pupil = 0; pupil <= kLanguageCount; ++pupil) {
                currentSettings.language = static_cast<uint8_t>(pupil);
                Press(SDLK_F8);
                EXPECT_EQ(LayoutFaults(TopDialog()), "") << at << "options, pupil language " << pupil;
                Press(SDLK_ESCAPE);
            }
        }
    }
}

// The help messages of the exercise screen: each line of a message is one
// text of group 10 that the box shows whole, at most 60 characters.
TEST_F(LanguageFitTest, HelpMessageLinesKeepToTheirLength) {
    constexpr size_t kLineLength = 60;
    for (int language = 0; language < kLanguageCount; ++language) {
        ASSERT_TRUE(UseStrings(language)) << LanguageCode(language);
        for (int n = 0; n < 1000; ++n) {
            std::string line = GetText(10, n);
            size_t marks = 0;
            for (char c : line) marks += c == '~';
            EXPECT_LE(line.size() - marks, kLineLength) << LanguageCode(language) << " (10, " << n << "): " << line;
        }
    }
}

}  // namespace
}  // namespace menutest
