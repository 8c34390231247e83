/*
 * Shows six menu lines with consecutive command codes and opens the matching settings dialog as a
 * child. A chosen line's command arrives in HandleEvent, where the base class runs first and the
 * switch then picks the dialog type and the index it edits.
 */
#include "settings/diffselect.h"

#include "core/event.h"
#include "platform/config.h"
#include "settings/addsubdialog.h"
#include "settings/dialoglayout.h"
#include "settings/muldivdialog.h"
#include "settings/operdialog.h"
#include "settings/settingscommands.h"
#include "ui/menuline.h"

namespace {

// A dialog at design coordinates.
template <typename T, typename... Args>
T* NewAt(int x1, int y1, int x2, int y2, Args... args) {
    return new T(ScaleToScreen(x1), ScaleToScreen(y1), ScaleToScreen(x2), ScaleToScreen(y2), args...);
}

}  // namespace

// The rectangle given to the base is a placeholder; the close button is placed once the scaled
// corners are set.
TDiffSelectDialog::TDiffSelectDialog() : TDialog(100, 100, 200, 200, 0) {
    x1 = ScaleToScreen(350);
    y1 = ScaleToScreen(90);
    x2 = ScaleToScreen(620);
    y2 = ScaleToScreen(320);
    PlaceCloseButton();
    TView* first = nullptr;
    for (int i = 0; i < 6; ++i) {
        int top = 40 + 30 * i;
        // Texts and codes must stay in step: i = 3 gives text 33 and command 505, multiplication.
        auto* line = InsertScaled<TMenuLine>(this, 5, top, -5, top + 29, GetText(4, 30 + i), -1,
                                             kCmdOperationsDialog + i, 0u);
        if (!first) first = line;
    }
    SelectControl(first);
}

void TDiffSelectDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    TDialog* child = nullptr;
    switch (e->command) {
    case kCmdOperationsDialog:
        child = NewAt<TOperDialog>(140, 40, 460, 300);
        break;
    case kCmdAddDialog:
    case kCmdSubDialog:
        child = NewAt<TDiffDialogAddSub>(110, 140, 530, 340, e->command - kCmdAddDialog);
        break;
    case kCmdMulDialog:
    case kCmdDivDialog:
    case kCmdRemDivDialog:
        // Codes 505..507 become indexes 0..2.
        child = NewAt<TDiffDialogMulDiv>(190, 20, 450, 440, e->command - kCmdMulDialog);
        break;
    default:
        return;
    }
    OpenOrDrop(this, child);
    ClearCommand(e);
}
