// Push buttons: with a caption, with one or four pictures, and the round
// close button every dialog gets. A button acts on release and posts its
// command.
#pragma once
#include <string>
#include <SDL/SDL.h>
#include "ui/view.h"

class TJoinFile;

class TButton : public TView {
public:
    int32_t hotKey = 0;    // 0: none; -1 at construction: from the caption
    int32_t command = 0;   // 0 posts nothing

    TButton(int x1, int y1, int x2, int y2, int hotKey, int command, uint32_t options);
    void Activate() override;   // clears Hover, posts `command`
    void HandleEvent(TEvent* e) override;
};

class TTextButton : public TButton {
public:
    std::string text;

    TTextButton(int x1, int y1, int x2, int y2, const char* text, int hotKey, int command, uint32_t options);
    void Draw() override;
    void DrawFocusFrame() override;
};

// Greys a picture area: every pixel with x + y odd strictly inside the
// bevel (x1 + bevel + 1 .. x2 - bevel - 1, likewise y) becomes black.
void DrawGreying(int x1, int y1, int x2, int y2, int bevel);
// The inset focus frame of text and picture buttons.
void DrawButtonFrame(TView* v);

class TImageButton : public TButton {
public:
    uint8_t ownsImage = 0;
    SDL_Surface* image = nullptr;

    // A picture of the screen's (not owned).
    TImageButton(int x1, int y1, int x2, int y2, SDL_Surface* image, int hotKey, int command, uint32_t options);
    // A picture loaded from an archive (null: the application's) and owned.
    TImageButton(int x1, int y1, int x2, int y2, TJoinFile* archive, int group, int number, int hotKey,
                 int command, uint32_t options);
    TImageButton(int x1, int y1, int x2, int y2, int group, int number, int hotKey, int command,
                 uint32_t options);
    ~TImageButton() override;
    // Replaces the picture (freeing an owned one); keyed unless Opaque.
    void SetImage(SDL_Surface* image, bool owned);
    void Draw() override;
    void DrawFocusFrame() override;
};

class TImage4Button : public TImageButton {
public:
    uint8_t ownsImages = 0;
    SDL_Surface* normalImage = nullptr;
    SDL_Surface* disabledImage = nullptr;
    SDL_Surface* focusedImage = nullptr;
    SDL_Surface* pressedImage = nullptr;

    TImage4Button(int x1, int y1, int x2, int y2, SDL_Surface* normal, SDL_Surface* pressed,
                  SDL_Surface* focused, SDL_Surface* disabled, int hotKey, int command, uint32_t options);
    // Numbers below 0 mean no such picture.
    TImage4Button(int x1, int y1, int x2, int y2, TJoinFile* archive, int group, int normalNumber,
                  int pressedNumber, int focusedNumber, int disabledNumber, int hotKey, int command,
                  uint32_t options);
    ~TImage4Button() override;
    void Draw() override;
    void DrawFocusFrame() override {}
};

class TCloseButton : public TButton {
public:
    TCloseButton(int x1, int y1, int x2, int y2, int hotKey, int command, uint32_t options);
    void Draw() override;
    void DrawFocusFrame() override;
};
