// A picture button lying on a picture of its own dialog (the command panel,
// the keypad). Its focused face reaches past the normal one, so every draw
// first paints the part of that picture under the button: the focus ring
// of a button that just lost the focus never stays behind.
#pragma once
#include <SDL/SDL.h>
#include "ui/button.h"

class TPanelButton : public TImage4Button {
public:
    SDL_Surface* backdrop = nullptr;   // not owned
    int32_t backdropX = 0, backdropY = 0;   // where the backdrop lies on the screen

    // Pictures of the application's archive, owned (below 0: none).
    TPanelButton(int x1, int y1, int x2, int y2, int group, int normal, int pressed, int focused, int hotKey,
                 int command, uint32_t options);
    // Makes the button exactly as large as its normal picture.
    void FitToPicture();
    void SetBackdrop(SDL_Surface* picture, int x, int y);
    void Draw() override;
};
