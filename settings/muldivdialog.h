// The largest product or dividend and the tables (index 0: multiplication)
// or divisors (1: exact division, 2: division with remainder) the game may
// draw. It refuses to close while none of the ten is chosen.
#pragma once
#include "ui/dialog.h"

class TAnalogSel;
class TCheckBoxes;

class TDiffDialogMulDiv : public TDialog {
public:
    uint8_t* table = nullptr;          // ten flags of the current settings
    TAnalogSel* largest = nullptr;     // rangeMax[2 + index], 10..100
    TCheckBoxes* numbers = nullptr;    // "1" .. "10"

    TDiffDialogMulDiv(int x1, int y1, int x2, int y2, int index);   // screen pixels
    void HandleEvent(TEvent* e) override;
};
