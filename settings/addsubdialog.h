// The number range and the largest jump of addition (index 0) or
// subtraction (index 1), written to the current settings at once. The three
// values are independent: the generator copes with any of them.
#pragma once
#include "ui/dialog.h"

class TAnalogSel;

class TDiffDialogAddSub : public TDialog {
public:
    TAnalogSel* smallest = nullptr;   // rangeMin[index], -100..0
    TAnalogSel* largest = nullptr;    // rangeMax[index], 10..100
    TAnalogSel* step = nullptr;       // maxStep[index], 1..100

    TDiffDialogAddSub(int x1, int y1, int x2, int y2, int index);   // screen pixels
};
