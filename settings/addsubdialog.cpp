/*
 * Lays out three selectors bound directly to one index of the range and step arrays in
 * currentSettings, so there is no copy to apply or undo. The constructor does the work; event
 * handling is inherited from TDialog.
 */
#include "settings/addsubdialog.h"

#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/textids.h"
#include "settings/dialoglayout.h"
#include "ui/scrollbar.h"
#include "ui/statictext.h"

TDiffDialogAddSub::TDiffDialogAddSub(int ax1, int ay1, int ax2, int ay2, int index)
    : TDialog(ax1, ay1, ax2, ay2, 0) {
    // The index selects the array elements the controls point at, so a value outside 0..1 falls
    // back to 0.
    if (index < 0 || index > 1) index = 0;
    UserSettings& s = currentSettings;
    InsertScaled<TStaticText>(this, 40, 20, -40, 40, Unmarked(4, 31 + index).c_str(), CenterText | CenterVertically);
    smallest = NewScaled<TAnalogSel>(this, 20, 80, 160, 100, 0u, &s.rangeMin[index], -100, 0, 1);
    InsertLabelled(this, 20, 50, 160, 80, GetText(4, 36), smallest);
    largest = NewScaled<TAnalogSel>(this, -200, 80, -60, 100, 0u, &s.rangeMax[index], 10, 100, 1);
    InsertLabelled(this, -200, 50, -60, 80, GetText(kTextLargestNumber), largest);
    step = NewScaled<TAnalogSel>(this, 20, -50, -60, -30, 0u, &s.maxStep[index], 1, 100, 1);
    InsertLabelled(this, 20, -80, -60, -50, GetText(4, 38), step);
    SelectControl(step);
}
