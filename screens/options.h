// The options dialog: logging, jump counter, orientation, speech, effects,
// music, background, the animal, the language of the teacher's screens
// and the look (both kept in the user's config.ini) and the pupil's own language for the game. Every control writes the current
// settings at once; there is no cancel.
#pragma once
#include <SDL/SDL.h>
#include <cstdint>
#include "screens/menucommands.h"
#include "ui/dialog.h"

class TColorSelector;
class TImageButton;
class TTextButton;
class TCustomSelector;

class TOptionsDialog : public TDialog {
public:
    uint8_t cachedMusicOn = 0;
    TColorSelector* colourSelector = nullptr;
    TImageButton* characterButton = nullptr;
    SDL_Surface* characterPictures[3] = {};   // owned
    TTextButton* musicButton = nullptr;
    TCustomSelector* generalChecks = nullptr;
    TCustomSelector* soundChecks = nullptr;
    TCustomSelector* backgrounds = nullptr;
    TTextButton* programLanguageButton = nullptr;
    TTextButton* pupilLanguageButton = nullptr;
    TTextButton* themeButton = nullptr;

    TOptionsDialog(int x1, int y1, int x2, int y2);
    ~TOptionsDialog() override;
    // Follows changes of the music switch and the background style.
    void Idle() override;
    void HandleEvent(TEvent* e) override;

private:
    bool colourShown = false;
    void ShowAnimal();
    void ShowLanguages();
};
