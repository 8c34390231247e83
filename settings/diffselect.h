// The difficulty menu: one line per settings dialog (operations, addition,
// subtraction, multiplication, division, division with remainder).
#pragma once
#include "ui/dialog.h"

class TDiffSelectDialog : public TDialog {
public:
    TDiffSelectDialog();   // places itself
    // Opens the dialog of the chosen line on top of this one.
    void HandleEvent(TEvent* e) override;
};
