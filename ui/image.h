// A picture from the archive in a sunken box (greyed when inactive).
#pragma once
#include <SDL/SDL.h>
#include "ui/view.h"

class TJoinFile;

class TImage : public TView {
public:
    uint8_t ownsImage = 0;
    SDL_Surface* image = nullptr;

    // Options NoFrame, Opaque, NoGreying. The picture is loaded and owned
    // (a negative group loads nothing).
    TImage(int x1, int y1, int x2, int y2, uint32_t options, int group, int number);
    TImage(int x1, int y1, int x2, int y2, uint32_t options, TJoinFile* archive, int group, int number);
    ~TImage() override;
    // Replaces the picture (freeing an owned one); keyed unless Opaque.
    void SetImage(SDL_Surface* image, bool owned);
    void Draw() override;
};
