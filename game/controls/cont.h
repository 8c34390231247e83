// A single picture button over the command panel: the continue dialog
// between exercises and the help button of level 4.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "ui/menucontext.h"
#include "game/controls/switchscan.h"
#include "ui/dialog.h"

class TImage4Button;

// Picture numbers (normal, pressed, focused follow) of the two uses.
constexpr int kContinuePictures = 14;
constexpr int kHelpPictures = 17;

class TCont : public TDialog {
public:
    uint8_t visible = 1;                   // 0: draws nothing, takes no events
    TImage4Button* button = nullptr;       // owned, also while lent to the keypad
    SDL_Surface* panelPicture = nullptr;   // the screen's (31 + r, 12)

    // Pictures firstPicture .. + 2 of the command-panel group.
    TCont(const TRect& panel, int firstPicture, int hotKey, int command, SDL_Surface* panelPicture);
    ~TCont() override;
    void Draw() override;
    void Redraw() override;
    void HandleEvent(TEvent* e) override;
};

// The continue dialog, run modally (exit command 6).
class TContContext : public TMenuContext {
public:
    TCont* cont = nullptr;   // owned until Start opens it

    TContContext(const TRect& panel, int firstPicture, int hotKey, int command, SDL_Surface* panelPicture);
    ~TContContext() override;
    void Start() override;
    void Idle() override;
    void Stop() override;

private:
    TSwitchScan scan_;
};
