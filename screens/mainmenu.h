// The main menu: the pupil's name, number of exercises and level, the
// column of buttons that open the settings dialogs, and the start of a game.
// The name and settings come from the last-user file when the program opens
// the menu and go back into it whenever the menu is left.
#pragma once
#include <cstdint>
#include "screens/menu.h"
#include "screens/menucommands.h"

class TTextButton;
class TInputLine;
class TAnalogSel;
class TCustomSelector;

class TMainMenuContext : public TRidiMenuContext {
public:
    // Without `restoreLastUser` the menu shows the pupil it is given (the
    // current user): after a game, the pupil who played, whatever another
    // copy of the program on the same data folder wrote meanwhile.
    explicit TMainMenuContext(bool restoreLastUser = true) : restoreLastUser(restoreLastUser) {}
    void Start() override;               // last user in, then the dialog
    void HandleEvent(TEvent* e) override;   // command 14: the game
    void Stop() override;                // last user out

private:
    bool restoreLastUser;
};

// The main menu that follows a game (the shell's game-end hook).
TContext* NewMainMenuAfterGame();

class TMainDialog : public TMenu {
public:
    static constexpr int kRows = 8;

    uint8_t startAllowed = 0;
    int32_t buttonWidth = 0, buttonHeight = 0, buttonGap = 0, margin = 0;
    uint8_t levelChosen = 0;
    uint8_t quitAnswer = 0;
    TInputLine* nameLine = nullptr;
    TAnalogSel* exercises = nullptr;
    TCustomSelector* levels = nullptr;
    TTextButton* buttons[kRows] = {};   // F1, F2, F3, F6, F7, F8, F9, F10

    TMainDialog();
    void HandleEvent(TEvent* e) override;
};
