// The switch test: shows live which logical switches the chosen device
// delivers, so the teacher can try the settings with the child's switches.
#pragma once
#include <cstdint>

#include "ui/dialog.h"

struct TExtDev;

class TExtDevTestDialog : public TDialog {
public:
    uint32_t shownFlags = 0;     // the switchFlags drawn last
    TExtDev* device = nullptr;   // the device under test, not owned

    explicit TExtDevTestDialog(TExtDev* device);
    void Draw() override;
    void HandleEvent(TEvent* e) override;

private:
    void DrawSwitchLamp(int cx, int cy, int r, bool lit, const char* caption);
    void DrawArrow(int cx, int cy, int dx, int dy, bool lit);
};
