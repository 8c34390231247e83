// The title page shown at start when no user was named on the command line:
// pictures, the raised title, help and the way on to the main menu.
#pragma once
#include <cstdint>
#include "screens/menu.h"

class TFont;
class TTextButton;

class TProjectContext : public TRidiMenuContext {
public:
    void Start() override;
    // Command 14 replaces the title page by the main menu.
    void HandleEvent(TEvent* e) override;
};

class TProjectDialog : public TMenu {
public:
    uint8_t quitAnswer = 0;
    TFont* titleFont = nullptr;   // owned
    TTextButton* helpButton = nullptr;
    TTextButton* enterButton = nullptr;

    // Pictures of the resolution `resolutionIndex` (1..3).
    explicit TProjectDialog(int resolutionIndex);
    ~TProjectDialog() override;
    void Draw() override;
    void HandleEvent(TEvent* e) override;
};
