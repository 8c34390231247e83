// A picker of the first 32 palette colours: 4 rows of 8 cells.
#pragma once
#include "ui/view.h"

class TColorSelector : public TView {
public:
    int32_t* valuePtr = nullptr;   // palette index 0..31

    TColorSelector(int x1, int y1, int x2, int y2, uint32_t options, int32_t* valuePtr);
    void Draw() override;
    void HandleEvent(TEvent* e) override;
    // The inner area the cells share.
    TRect Inner() const;
};
