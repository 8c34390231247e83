// The families the demonstration runs and the button that starts it.
// Closing it leaves demonstration mode; starting needs one family at least.
#pragma once
#include "ui/dialog.h"

class TCheckBoxes;
class TTextButton;

class TFamilyDialog : public TDialog {
public:
    TCheckBoxes* families = nullptr;
    TTextButton* start = nullptr;

    TFamilyDialog(int x1, int y1, int x2, int y2);   // screen pixels
    void HandleEvent(TEvent* e) override;
};
