// Menu screens: contexts whose dialogs cover the screen but for a margin.
#pragma once
#include "ui/menucontext.h"
#include "ui/dialog.h"

// The menu rectangle in screen pixels: the screen less a margin of
// screen width / 64, set whenever a TRidiMenuContext is made.
extern int menuX1, menuY1, menuX2, menuY2;

// Ends the program (command 1) when its last dialog has closed.
class TRidiMenuContext : public TMenuContext {
public:
    TRidiMenuContext();
    void Start() override;   // fills the screen with colour role 1
};

// A dialog on the menu rectangle whose close button asks (command 5)
// instead of closing.
class TMenu : public TDialog {
public:
    TMenu();
};
