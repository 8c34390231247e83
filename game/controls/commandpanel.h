// The command panel of the exercise screen: left, confirm and right. Its
// buttons act only while the animal waits for a command; a press made while
// the animal is busy is kept (a few deep) and carried out in order as soon
// as it is ready again, so a quick child loses nothing.
#pragma once
#include <cstdint>
#include <deque>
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

    // A press kept for later: a command to post, or switch bits to read
    // again as if just pressed.
    struct Press {
        int command = 0;
        uint32_t switches = 0;
    };
    // Deep enough for a child who taps out a whole answer ahead of the
    // animal: ten jumps and the tick, and one to spare.
    static constexpr size_t kQueueDepth = 12;
    std::deque<Press> queued;

    // With switch control the instruction button joins the scanning order
    // as a fourth child; it stays the screen's and goes back when the
    // panel is destroyed.
    TCommands(const TRect& panel, TControlLink* link, TInstrBtn* instruction, SDL_Surface* panelPicture);
    ~TCommands() override;
    void Draw() override;
    void HandleEvent(TEvent* e) override;

private:
    TLoan instructionLoan_;
    // While the animal is busy: keeps what the event presses.
    void Keep(TEvent* e);
    // While it is ready: carries out the oldest press kept, if any; true
    // when the event was used for it.
    bool CarryOut(TEvent* e);
    TSwitchScan scan_;
    // The focused control's action, as a switch press gives it.
    void PressFocused();
};

// Where the panel picture (and the continue and help buttons' panel) is
// drawn: right-aligned with the screen, one pixel further for the third
// animal at 800x600.
int PanelPictureX(const SDL_Surface* picture);
