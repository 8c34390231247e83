// The stretch of the number line at level 1 (0..10, 0..20 or 10..20) and
// the button that starts the game from here.
#pragma once
#include "ui/dialog.h"

class TRadioButtons;
class TTextButton;

class TLevel1Dialog : public TDialog {
public:
    uint8_t* levelChosen = nullptr;   // the main menu's: set when starting
    TRadioButtons* stretch = nullptr;
    TTextButton* start = nullptr;

    TLevel1Dialog(int x1, int y1, int x2, int y2, uint8_t* levelChosen);   // screen pixels
    // The start command (F10) marks the level as chosen and goes on to the
    // main menu's context, which starts the game.
    void HandleEvent(TEvent* e) override;
};
