// Dialogs: groups shown by a menu context, with a close button, an optional
// copy of the screen under them and keyboard/switch navigation.
#pragma once
#include <SDL/SDL.h>
#include "ui/group.h"

class TMenuContext;
class TCloseButton;

class TDialog : public TGroup {
public:
    TMenuContext* ownerContext = nullptr;   // set when opened
    SDL_Surface* savedBackground = nullptr;
    TCloseButton* closeButton = nullptr;     // first child, or null
    TDialog* below = nullptr;                // neighbours in the dialog stack
    TDialog* above = nullptr;

    // Options SaveUnder, NoCloseButton, SwitchDialog.
    TDialog(int x1, int y1, int x2, int y2, uint32_t options);
    // Destroys the dialogs above it first, then puts back the saved screen.
    ~TDialog() override;

    void HandleEvent(TEvent* e) override;
    void Open() override;
    // The theme's panel; a dialog waiting under another gets its veil.
    void Draw() override;
    void Redraw() override;

    // The close button at the top-right corner (again after a bounds change).
    void PlaceCloseButton();
    // Opens `dialog` on top of this one in the same menu context. Without a
    // context nothing happens and the caller keeps the dialog (false).
    bool OpenChild(TDialog* dialog);
};
