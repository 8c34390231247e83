// The on-screen keypad of level 4 for children who use switches: it turns
// a switch press on the marked key into that key typed, so the answer field
// receives it as if from the keyboard. It lies in the lower left corner.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "ui/dialog.h"
#include "ui/group.h"
#include "game/controls/switchscan.h"

class TPanelButton;
struct TControlLink;


class TScanNumber : public TDialog {
public:
    static constexpr int kKeys = 13;
    static constexpr int kLoans = 2;
    SDL_Surface* background = nullptr;   // owned
    TPanelButton* keys[kKeys] = {};
    uint8_t open = 0;
    uint8_t pressed = 0;   // the last switch press typed a key
    uint32_t timer = 0;
    const TControlLink* link = nullptr;   // of the screen; its exercise is read aloud

    TScanNumber();
    // Gives back the borrowed entries first.
    ~TScanNumber() override;

    // Puts the keypad on screen (saving what lies under it) with the
    // borrowed entries appended to its scanning order, the first key marked.
    void Open() override;
    // Takes the borrowed entries out and puts back what lay under it.
    void Close() override;
    void Draw() override;
    // Switches only: see the file comment. While closed only the timer runs.
    void HandleEvent(TEvent* e) override;

    // The screen's controls that join the scanning order while the keypad
    // is open (the instruction button, the help button); they replace the
    // ones lent before, null for none. They stay the screen's.
    void SetBorrowed(TView* first, TView* second);

private:
    TSwitchScan scan_;
    TView* borrowed_[kLoans] = {};
    TLoan loans_[kLoans];
    void LendAll();
    // The marked entry's action; true when it typed a key code into `code`.
    bool Press(int* code);
};

// The key code a keypad command types (0: it types nothing).
int KeypadKeyCode(int command);
