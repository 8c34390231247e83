// The command panel of the exercise screen: left, confirm and right. Its
// buttons act only while the animal waits for a command.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "ui/dialog.h"
#include "ui/group.h"
#include "game/controls/switchscan.h"

struct TControlLink;
class TImage4Button;
class TInstrBtn;

class TCommands : public TDialog {
public:
    TImage4Button* left = nullptr;
    TImage4Button* confirm = nullptr;
    TImage4Button* right = nullptr;
    TInstrBtn* instruction = nullptr;   // borrowed into the scanning order, or null
    TControlLink* link = nullptr;
    SDL_Surface* panelPicture = nullptr;   // the screen's (31 + r, 12)
    uint32_t timer = 0;                    // last event seen while the animal was busy

    // With switch control the instruction button joins the scanning order
    // as a fourth child; it stays the screen's and goes back when the
    // panel is destroyed.
    TCommands(const TRect& panel, TControlLink* link, TInstrBtn* instruction, SDL_Surface* panelPicture);
    ~TCommands() override;
    void Draw() override;
    void HandleEvent(TEvent* e) override;

private:
    TLoan instructionLoan_;
    TSwitchScan scan_;
    // The focused control's action, as a switch press gives it.
    void PressFocused();
};

// Where the panel picture (and the continue and help buttons' panel) is
// drawn: right-aligned with the screen, one pixel further for the third
// animal at 800x600.
int PanelPictureX(const SDL_Surface* picture);
