// Which operations the game may draw: five check boxes on the current
// settings, written at once; closes without a check.
#pragma once
#include "ui/dialog.h"

class TCheckBoxes;

class TOperDialog : public TDialog {
public:
    TCheckBoxes* operations = nullptr;

    TOperDialog(int x1, int y1, int x2, int y2);   // screen pixels
};
