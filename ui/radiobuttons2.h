// Radio buttons whose captions take two lines: the text is split at its
// first '|', the first part above the middle of the mark, the rest below.
#pragma once
#include <string>
#include "ui/selector.h"

class TRadioButton2 : public TRadioButton {
public:
    std::string secondLine;   // after the first '|' of the caption; empty without one

    // Built as a TRadioButton, then made 2 x ScaleToScreen(15) taller
    // around the same mark.
    TRadioButton2(int x1, int y1, int x2, int y2, const char* text, int hotKey, int index, int32_t* valuePtr);
    void Draw() override;
};

class TRadioButtons2 : public TRadioButtons {
public:
    TRadioButtons2(int x1, int y1, int x2, int y2, const char* title, uint32_t options, int32_t* valuePtr,
                   TSItem* items);
    void AddItem(int x1, int y1, int x2, int y2, TSItem* entry) override;
};
