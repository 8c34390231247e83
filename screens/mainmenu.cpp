#include "screens/mainmenu.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "screens/menucommands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "base/folder.h"
#include "game/model/activitylog.h"
#include "game/play/dorvagame.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "screens/archive.h"
#include "screens/controldialog.h"
#include "screens/lastuser.h"
#include "screens/minibrowser.h"
#include "screens/options.h"
#include "screens/profile.h"
#include "screens/profiledialog.h"
#include "screens/savefailed.h"
#include "settings/diffselect.h"
#include "settings/familydialog.h"
#include "settings/level1dialog.h"
#include "settings/startcheck.h"
#include "ui/radiobuttons2.h"
#include "ui/button.h"
#include "ui/inputline.h"
#include "ui/stddialogs.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "ui/statictext.h"

namespace {

constexpr int32_t kRecordSize = sizeof(UserSettings);

// The pupil's name: letters (the accented ones of the string file's Latin-1
// too), digits, blanks, apostrophes and hyphens.
class TNameLine : public TInputLine {
public:
    TNameLine(int x1, int y1, int x2, int y2, char* buffer)
        : TInputLine(x1, y1, x2, y2, 0, buffer, TDataFile::kNameLength,
                     kCharUpper | kCharLower | kCharDigit | kCharSpace | kCharApostrophe | kCharMinus) {}
    int FilterChar(int c) override {
        if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return c;   // not the two signs
        return TInputLine::FilterChar(c);
    }
};

// The four levels, each text two lines split at '|'.
TSItem* LevelItems() {
    TSItem* items = nullptr;
    for (int n = 124; n >= 121; --n) items = NewItem(GetText(4, n), -1, items);
    return items;
}

// The dialogs the column opens. A row whose dialog belongs to a screen that
// is not there yet has no opener and is shown greyed.
TDialog* NewUsers(TMainDialog*) { return new TProfileDialog(currentUserName, &currentSettings, kRecordSize); }
TDialog* NewDifficulty(TMainDialog*) { return new TDiffSelectDialog(); }
TDialog* NewFamilies(TMainDialog*) {
    demoMode = 1;
    auto S = ScaleToScreen;
    return new TFamilyDialog(S(160), S(40), S(400), S(280));
}
TDialog* NewControl(TMainDialog*) { return new TControlDialog(&currentSettings.control); }
// The help page in the browser over the whole menu (10 pixels inside it).
TDialog* NewHelp(TMainDialog* menu) {
    TRect q;
    menu->RelativeRect(&q, 10, 10, -10, -10);
    return new TMiniBrowser(q.x1, q.y1, q.x2, q.y2, GetText(4, 21), GetText(3, 2), 0);
}
TDialog* NewResults(TMainDialog*) { return new TArchiveDialog(&currentSettings, kRecordSize, FormatRecord); }
TDialog* NewOptions(TMainDialog*) {
    auto S = ScaleToScreen;
    return new TOptionsDialog(S(40), S(20), S(600), S(440));
}

struct Row {
    int text;      // of group 4
    int key;
    int command;
    TDialog* (*open)(TMainDialog*);
};
const Row kColumn[TMainDialog::kRows] = {
    {1, SDLK_F1, kCmdHelp, NewHelp},
    {2, SDLK_F2, kCmdDifficultyMenu, NewDifficulty},
    {3, SDLK_F3, kCmdDemonstration, NewFamilies},
    {6, SDLK_F6, kCmdControlDialog, NewControl},
    {7, SDLK_F7, kCmdUsersDialog, NewUsers},
    {8, SDLK_F8, kCmdOptionsDialog, NewOptions},
    {9, SDLK_F9, kCmdResultsArchive, NewResults},
    {10, SDLK_F10, kCmdStartGame, nullptr},
};

}  // namespace

TContext* NewMainMenuAfterGame() { return new TMainMenuContext(false); }

void TMainMenuContext::Start() {
    TRidiMenuContext::Start();
    if (restoreLastUser) LoadLastUser(currentUserName, &currentSettings, kRecordSize);
    TMainDialog* menu = new TMainDialog();
    OpenDialog(this, menu);
    // The class's pupils are out of sight in another folder: say where.
    if (TakeStandInNotice()) {
        fprintf(stderr, "%s %s\n", GetText(0, 15), DataFolder());
        TDialog* message =
            new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(0, 15), DataFolder(), 0);
        if (!menu->OpenChild(message)) delete message;
    }
}

void TMainMenuContext::HandleEvent(TEvent* e) {
    TMenuContext::HandleEvent(e);
    if (e->command == kCmdLanguageChanged) {
        // Every text of the menu and its dialogs was taken in the old language.
        ReplaceWith(this, new TMainMenuContext());
        return;
    }
    if (e->command != kCmdStartGame) return;
    ReplaceWith(this, new TDorvaGameContext(currentSettings, demoMode != 0));
}

void TMainMenuContext::Stop() {
    if (!SaveLastUser(currentUserName, &currentSettings, kRecordSize)) ReportSaveFailure(this);
}

TMainDialog::TMainDialog() {
    demoMode = 0;   // a new menu starts a game, not a demonstration
    auto S = ScaleToScreen;
    const int W = buttonWidth = S(200);
    const int H = buttonHeight = S(40);
    const int G = buttonGap = S(10);
    const int m = margin = S(20);
    TRect q;

    RelativeRect(&q, m + W / 3, m, m + W * 3 / 2, m + H);
    nameLine = new TNameLine(q.x1, q.y1, q.x2, q.y2, currentUserName);
    RelativeRect(&q, m, m, W / 3, m + H);
    Insert(new TLabel(q.x1, q.y1, q.x2, q.y2, GetText(4, 20), -1, nameLine, CenterVertically | AlignRight));
    Insert(nameLine);

    RelativeRect(&q, S(135), S(90), m + W * 3 / 2, S(110));
    exercises = new TAnalogSel(q.x1, q.y1, q.x2, q.y2, 0, &currentSettings.exercisesPerGame, 1, 50, 1);
    RelativeRect(&q, S(20), S(90), S(105), S(110));
    Insert(new TLabel(q.x1, q.y1, q.x2, q.y2, GetText(4, 25), -1, exercises, CenterVertically | AlignRight));
    Insert(exercises);

    RelativeRect(&q, S(20), S(140), S(380), -S(20));
    levels = new TRadioButtons2(q.x1, q.y1, q.x2, q.y2, "", 0, &currentSettings.level, LevelItems());
    Insert(levels);

    for (int i = 0; i < kRows; ++i) {
        const Row& row = kColumn[i];
        int bottom = y2 - m - (kRows - 1 - i) * (G + H);
        TTextButton* b = new TTextButton(x2 - m - W, bottom - H, x2 - m, bottom, GetText(4, row.text), row.key,
                                         row.command, 0);
        if (!row.open && row.command != kCmdStartGame) b->state &= ~Enabled;
        buttons[i] = b;
        Insert(b);
        if (i == 0) SelectControl(b);
    }
    // The first button is the help one; while it is greyed the first button
    // that can take the focus has it.
    for (int i = 0; i < kRows && !current; ++i) SelectControl(buttons[i]);
}

void TMainDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    auto S = ScaleToScreen;
    if (e->command == kCmdCloseRequest) {
        quitAnswer = 0;
        OpenChild(new TQueryDialog(S(320), S(400), GetText(0, 5), &quitAnswer, 0));
    } else if (e->command == kCmdStartGame && !demoMode) {
        startAllowed = 1;
        if (NameIsBlank(currentUserName)) {
            OpenChild(new TMessageDialog(S(320), S(240), GetText(0, 10), GetText(4, 22), 0));
            ClearCommand(e);
        } else {
            CheckStartSettings(this, &startAllowed);
            if (!startAllowed) {
                ClearCommand(e);
            } else if (!levelChosen && currentSettings.level == kLevelCounting) {
                // Level 1 first asks for the stretch of the line; its own F10
                // starts the game.
                OpenChild(new TLevel1Dialog(S(380), S(220), S(600), S(440), &levelChosen));
                startAllowed = 0;
                ClearCommand(e);
            }
        }
    } else {
        for (const Row& row : kColumn)
            if (row.command == e->command && row.open) {
                OpenChild(row.open(this));
                ClearCommand(e);
            }
    }
    if (quitAnswer) PostCommand(kCmdQuit);
}
