// The main menu driven by the keyboard and the mouse: the name, the number of
// exercises and the level written at once, the column of buttons, the start
// checks, the quit question and the last-user file on the way in and out.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/stat.h>

#include "menufixture.h"
#include "menuhelpers.h"
#include "game/play/dorvagame.h"
#include "screens/controldialog.h"
#include "screens/lastuser.h"
#include "screens/mainmenu.h"
#include "settings/diffselect.h"
#include "settings/familydialog.h"
#include "settings/level1dialog.h"
#include "ui/inputline.h"
#include "ui/scrollbar.h"
#include "ui/stddialogs.h"

namespace menutest {
namespace {

class MainMenuTest : public MenuTest {
protected:
    TMainDialog* menu = nullptr;

    void Open() {
        SetAbove(&root, new TMainMenuContext());
        menu = TopAs<TMainDialog>();
        ASSERT_NE(menu, nullptr);
    }
    // What the main loop does when the program ends.
    void Leave() { SetAbove(&root, nullptr); }

    // The start command reached the context: the game replaced the menu.
    bool GameStarted() {
        for (TContext* c = root.above; c; c = c->above)
            if (dynamic_cast<TDorvaGameContext*>(c)) return true;
        return false;
    }
    bool Refused(int text) {
        TMessageDialog* m = TopAs<TMessageDialog>();
        return m && ShowsText(m, GetText(4, text));
    }

    std::string LastUserBytes() { return ReadFile(GetText(3, 5)); }
    std::string ExpectedFile(const char* name, const UserSettings& s) {
        std::string f(20, '\0');
        memcpy(&f[0], name, strlen(name));
        f += std::string("\xA0\0\0\0", 4);
        f.append(reinterpret_cast<const char*>(&s), sizeof s);
        return f;
    }
};

TEST_F(MainMenuTest, FirstRunRefusesToStartWithoutAName) {
    Open();
    EXPECT_STREQ(currentUserName, "");
    EXPECT_EQ(memcmp(&currentSettings, &defaultSettings, sizeof(UserSettings)), 0);
    Press(SDLK_F10);
    TMessageDialog* message = TopAs<TMessageDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(ShowsText(message, GetText(4, 22)));
    EXPECT_TRUE(dynamic_cast<TMainMenuContext*>(Top())) << "no game without a name";
    // A name of blanks is no name either.
    Press(SDLK_RETURN);
    EXPECT_EQ(TopDialog(), menu);
    strcpy(currentUserName, "   ");
    Press(SDLK_F10);
    EXPECT_NE(TopAs<TMessageDialog>(), nullptr);
}

TEST_F(MainMenuTest, KeyboardAloneWritesNameExercisesAndLevelAtOnce) {
    Open();
    Press(SDLK_n, 'n');   // the label's hot key focuses the name
    EXPECT_EQ(menu->current, menu->nameLine);
    Type("Nicol\xF2 D'Amato-Re");   // accented letter, blank, apostrophe, hyphen
    EXPECT_STREQ(currentUserName, "Nicol\xF2 D'Amato-Re");
    Type("xyz!");   // the twentieth character fits, nothing after it
    EXPECT_STREQ(currentUserName, "Nicol\xF2 D'Amato-Rexyz");

    Press(SDLK_TAB);
    EXPECT_EQ(menu->current, menu->exercises);
    Press(SDLK_RIGHT);
    Press(SDLK_RIGHT);
    EXPECT_EQ(currentSettings.exercisesPerGame, 12);

    Press(SDLK_3, '3');
    EXPECT_EQ(currentSettings.level, 3);
    EXPECT_EQ(menu->current, menu->levels);
    Press(SDLK_DOWN);
    Settle();
    EXPECT_EQ(currentSettings.level, 4);
    Press(SDLK_DOWN);
    Settle();
    EXPECT_EQ(currentSettings.level, 4) << "no wrap past the last level";
}

TEST_F(MainMenuTest, TabVisitsEveryControlOnceAndShiftTabGoesBack) {
    Open();
    std::vector<TView*> forward;
    TView* start = menu->current;
    ASSERT_NE(start, nullptr);
    for (int i = 0; i < 30; ++i) {
        forward.push_back(menu->current);
        Press(SDLK_TAB);
        if (menu->current == start) break;
    }
    ASSERT_EQ(menu->current, start) << "Tab comes round again";
    std::vector<TView*> focusable;
    for (TView* v = menu->FirstChild(); v; v = TGroup::Next(v))
        if (v->CanFocus()) focusable.push_back(v);
    EXPECT_EQ(std::set<TView*>(forward.begin(), forward.end()),
              std::set<TView*>(focusable.begin(), focusable.end()));
    EXPECT_EQ(forward.size(), focusable.size());
    for (size_t i = forward.size(); i-- > 0;) {
        Press(SDLK_TAB, 0, KMOD_LSHIFT);
        EXPECT_EQ(menu->current, forward[i]) << "step back " << i;
    }
}

// A button either opens something or is greyed: never one that does nothing.
TEST_F(MainMenuTest, EveryButtonOpensItsDialogOrIsGreyed) {
    const SDLKey keys[TMainDialog::kRows] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F6,
                                             SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};
    strcpy(currentUserName, "Anna");
    Open();
    for (int i = 0; i < TMainDialog::kRows - 1; ++i) {
        TTextButton* b = menu->buttons[i];
        Press(keys[i]);
        if (b->state & Enabled) {
            ASSERT_NE(TopDialog(), menu) << b->text << " opens a dialog";
            Press(SDLK_ESCAPE);
            Settle();
        }
        EXPECT_EQ(TopDialog(), menu) << b->text;
    }
    EXPECT_TRUE(menu->buttons[0]->state & Enabled) << "help";
    EXPECT_TRUE(menu->buttons[3]->state & Enabled) << "control";
    EXPECT_TRUE(menu->buttons[4]->state & Enabled) << "users";
    EXPECT_TRUE(menu->buttons[5]->state & Enabled) << "options";
    EXPECT_TRUE(menu->buttons[6]->state & Enabled) << "results";
    EXPECT_TRUE(menu->buttons[7]->state & Enabled) << "start";
    EXPECT_TRUE(menu->current && menu->current->CanFocus()) << "the focus is on a control that can have it";
}

// F2 and F3 lead to the exercise settings; the families dialog is opened in
// demonstration mode and Escape there leaves it.
TEST_F(MainMenuTest, F2OpensTheDifficultyMenuAndF3TheFamiliesInDemonstrationMode) {
    Open();
    Press(SDLK_F2);
    EXPECT_NE(TopAs<TDiffSelectDialog>(), nullptr);
    Press(SDLK_ESCAPE);
    Settle();
    EXPECT_EQ(TopDialog(), menu);
    Press(SDLK_F3);
    EXPECT_NE(TopAs<TFamilyDialog>(), nullptr);
    EXPECT_EQ(demoMode, 1);
    Press(SDLK_ESCAPE);
    Settle();
    EXPECT_EQ(TopDialog(), menu);
    EXPECT_EQ(demoMode, 0);
}

// Level 1 asks for the stretch of the line first; only the level dialog's
// own F10 starts, and leaving it with Escape starts nothing.
TEST_F(MainMenuTest, LevelOneStartsFromTheLevelDialog) {
    strcpy(currentUserName, "Anna");
    Open();
    ASSERT_EQ(currentSettings.level, 1);
    for (int round = 0; round < 2; ++round) {
        Press(SDLK_F10);
        TLevel1Dialog* level = TopAs<TLevel1Dialog>();
        ASSERT_NE(level, nullptr) << "round " << round;
        EXPECT_EQ(level->below, menu);
        EXPECT_EQ(menu->startAllowed, 0);
        EXPECT_FALSE(GameStarted());
        Press(SDLK_ESCAPE);
        Settle();
        EXPECT_EQ(TopDialog(), menu) << "Escape goes back, round " << round;
        EXPECT_EQ(menu->levelChosen, 0);
    }
    Press(SDLK_F10);
    ASSERT_NE(TopAs<TLevel1Dialog>(), nullptr);
    Press(SDLK_DOWN);   // the stretch is written at once
    Settle();
    EXPECT_EQ(currentSettings.level1Stretch, 2);
    Press(SDLK_F10);
    EXPECT_TRUE(GameStarted());
    if (dynamic_cast<TMainMenuContext*>(Top())) {
        EXPECT_EQ(menu->levelChosen, 1);
    }
}

// What the start refuses, through the real keys: each refusal says why and
// starts nothing; the allowed settings start at once (levels 2 to 4) or after
// the level dialog (level 1) or from the families dialog (demonstration).
TEST_F(MainMenuTest, StartRefusalsAndStartsByLevelOperationsAndFamilies) {
    struct Case {
        const char* what;
        bool demonstration;   // F3, then F10 in the families dialog
        int level;
        bool operations;      // all five on, or all off
        bool families;        // the first three on, or all off
        int refusal;          // text of group 4; 0: starts
    } cases[] = {
        {"level 3 without operations", false, 3, false, true, 61},
        {"level 2 with operations", false, 2, true, true, 0},
        {"level 4 without operations", false, 4, false, true, 61},
        {"level 1 without operations", false, 1, false, true, 0},
        {"demonstration without families", true, 2, true, false, 58},
        {"demonstration without operations", true, 3, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strcpy(currentUserName, "Anna");
        Open();
        currentSettings.level = c.level;
        memset(currentSettings.opEnabled, c.operations, 5);
        memset(currentSettings.demoFamilies, c.families, 3);
        TDialog* from = menu;
        if (c.demonstration) {
            Press(SDLK_F3);
            from = TopAs<TFamilyDialog>();
            ASSERT_NE(from, nullptr);
        }
        Press(SDLK_F10);
        if (c.level == 1 && !c.demonstration) {
            ASSERT_NE(TopAs<TLevel1Dialog>(), nullptr);
            Press(SDLK_F10);
        }
        if (c.refusal) {
            EXPECT_TRUE(Refused(c.refusal));
            EXPECT_FALSE(GameStarted());
            EXPECT_EQ(TopDialog()->below, from) << "the message sits on the dialog that refused";
            Press(SDLK_RETURN);
            EXPECT_EQ(TopDialog(), from);
        } else {
            EXPECT_TRUE(GameStarted());
        }
        EXPECT_EQ(demoMode, c.demonstration ? 1 : 0);
        Leave();
        demoMode = 0;
    }
}

// A teacher unticks every operation for a level-1 game; after the game the
// main menu reads the pupil back from the last-user file, and F10 at level 3
// must still refuse.
TEST_F(MainMenuTest, NoOperationSurvivesTheLastUserFile) {
    strcpy(currentUserName, "Anna");
    Open();
    memset(currentSettings.opEnabled, 0, 5);
    Leave();
    currentSettings = defaultSettings;
    Open();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(currentSettings.opEnabled[i], 0) << i;
    currentSettings.level = 3;
    Press(SDLK_F10);
    EXPECT_TRUE(Refused(61));
    EXPECT_FALSE(GameStarted());
}

// The program ends (Ctrl+Q, a closed window, a signal) while F6 is open: the
// arrangement chosen there is in the last-user file.
TEST_F(MainMenuTest, TheSwitchArrangementIsKeptWhenTheProgramEndsInItsDialog) {
    strcpy(currentUserName, "Anna");
    currentSettings.control.switchControl = 1;
    Open();
    Press(SDLK_F6);
    TControlDialog* controls = TopAs<TControlDialog>();
    ASSERT_NE(controls, nullptr);
    ASSERT_EQ(controls->arrangement, kArrangementOneSwitch);
    Press(SDLK_w, 'w');   // "Two switches"
    ASSERT_EQ(controls->arrangement, kArrangementTwoSwitches);
    Leave();
    currentSettings = defaultSettings;
    Open();
    EXPECT_EQ(currentSettings.control.switchCount, 2);
}

TEST_F(MainMenuTest, EscapeAsksAndOnlyYesEndsWritingTheLastUser) {
    Open();
    currentSettings.level = 2;
    Press(SDLK_ESCAPE);
    ASSERT_NE(TopAs<TQueryDialog>(), nullptr);
    EXPECT_TRUE(ShowsText(TopDialog(), GetText(0, 5)));
    Press(SDLK_n, 'n');
    EXPECT_EQ(TopDialog(), menu);
    EXPECT_FALSE(quit);
    Press(SDLK_ESCAPE);
    Press(SDLK_ESCAPE);   // Escape on the question answers nothing
    EXPECT_EQ(TopDialog(), menu);
    EXPECT_FALSE(quit);
    Press(SDLK_ESCAPE);
    Press(SDLK_y, 'y');
    EXPECT_TRUE(quit);
    EXPECT_EQ(LastUserBytes(), "") << "written when the menu is left, not before";
    Leave();
    EXPECT_EQ(LastUserBytes(), ExpectedFile("", currentSettings));
}

TEST_F(MainMenuTest, TheLastUserComesBackAtTheNextStart) {
    Open();
    Press(SDLK_n, 'n');
    Type("Bea");
    Press(SDLK_TAB);
    Press(SDLK_2, '2');
    Leave();
    strcpy(currentUserName, "");
    currentSettings = defaultSettings;
    Open();
    EXPECT_STREQ(currentUserName, "Bea");
    EXPECT_EQ(currentSettings.level, 2);
    // A file of another record length gives the name but not the settings.
    Leave();
    std::string bytes = LastUserBytes();
    bytes[20] = 159;
    FILE* f = fopen((dir + GetText(3, 5)).c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    strcpy(currentUserName, "");
    currentSettings = defaultSettings;
    Open();
    EXPECT_STREQ(currentUserName, "Bea");
    EXPECT_EQ(currentSettings.level, 1);
}

// Two copies of the program on one data folder: after Mia's game in this
// copy, the main menu shows Mia, whoever the other copy wrote into the
// last-user file meanwhile.
TEST_F(MainMenuTest, AfterAGameThePupilWhoPlayedStays) {
    strcpy(currentUserName, "Leo");
    currentSettings.level = 3;
    SaveLastUser(currentUserName, &currentSettings, sizeof(UserSettings));   // the other copy
    strcpy(currentUserName, "Mia");
    currentSettings = defaultSettings;
    currentSettings.level = 2;
    SetAbove(&root, NewMainMenuAfterGame());
    ASSERT_NE(TopAs<TMainDialog>(), nullptr);
    EXPECT_STREQ(currentUserName, "Mia");
    EXPECT_EQ(currentSettings.level, 2);
    Leave();
    EXPECT_EQ(LastUserBytes(), ExpectedFile("Mia", currentSettings));
}

TEST_F(MainMenuTest, LeavingWhenTheFolderCannotBeWrittenSaysSoAndKeepsTheOldFile) {
    strcpy(currentUserName, "Old");
    SaveLastUser(currentUserName, &currentSettings, sizeof(UserSettings));
    std::string before = LastUserBytes();
    ASSERT_EQ(before.size(), 184u);
    Open();
    strcpy(currentUserName, "New");
    std::vector<uint32_t> centre = env.Grab(200, 200, 440, 280);
    PostCommand(kCmdCloseDialog);   // the OK of the message that must come
    {
        WriteLimit full;
        Leave();
    }
    EXPECT_EQ(LastUserBytes(), before);
    EXPECT_NE(env.Grab(200, 200, 440, 280), centre) << "a message was shown";
    EXPECT_FALSE(CommandsPending()) << "the message took its OK";
}

// The class's data folder cannot be written and the program keeps pupils
// and results in the per-user folder: the main menu says where, once.
TEST_F(MainMenuTest, AStandInDataFolderIsNamedOnce) {
    const std::string own = dir + "own/";
    ASSERT_EQ(mkdir(own.c_str(), 0755), 0);
    SetDataFolder(own.c_str(), true);
    testing::internal::CaptureStderr();
    SetAbove(&root, new TMainMenuContext());
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(TopAs<TMessageDialog>(), nullptr);
    menu = dynamic_cast<TMainDialog*>(TopDialog()->below);
    ASSERT_NE(menu, nullptr) << "the message is over the main menu";
    EXPECT_TRUE(ShowsText(TopDialog(), GetText(0, 15)));
    EXPECT_TRUE(ShowsText(TopDialog(), own.c_str()));
    EXPECT_NE(err.find(own), std::string::npos) << err;
    Press(SDLK_RETURN);
    EXPECT_EQ(TopDialog(), menu);
    Leave();
    Open();
    EXPECT_EQ(TopDialog(), menu) << "told once";
    SetDataFolder("");
}

// A logout or shutdown (a signal) with a data folder that cannot be written:
// nobody is there to answer, so the failure goes to standard error and the
// program ends without waiting.
TEST_F(MainMenuTest, LeavingOnASignalReportsTheFailureOnStandardError) {
    Open();
    strcpy(currentUserName, "New");
    std::vector<uint32_t> centre = env.Grab(200, 200, 440, 280);
    PostCommand(kCmdCloseDialog);   // what a message would take as its OK
    InstallQuitSignals();
    raise(SIGTERM);
    // A folder that is not there (a size limit would stop the capture too).
    SetDataFolder((dir + "gone/").c_str());
    testing::internal::CaptureStderr();
    Leave();
    std::string err = testing::internal::GetCapturedStderr();
    SetDataFolder("");
    signal(SIGTERM, SIG_DFL);
    EXPECT_NE(err.find(GetText(0, 13)), std::string::npos) << err;
    EXPECT_EQ(env.Grab(200, 200, 440, 280), centre) << "no message was shown";
    EXPECT_TRUE(CommandsPending()) << "no dialog waited for an answer";
    ResetInputState();
}

}  // namespace
}  // namespace menutest
