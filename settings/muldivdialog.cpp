/*
 * Edits an upper limit and ten flags for one of three kinds of exercise, with both controls bound
 * straight to currentSettings. The close button sends a request, which HandleEvent turns into a
 * real close or a refusal.
 */
#include "settings/muldivdialog.h"

#include <string>

#include "core/event.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/textids.h"
#include "settings/dialoglayout.h"
#include "ui/uicommands.h"
#include "ui/button.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "ui/statictext.h"

TDiffDialogMulDiv::TDiffDialogMulDiv(int ax1, int ay1, int ax2, int ay2, int index)
    : TDialog(ax1, ay1, ax2, ay2, 0) {
    // A value outside 0..2 would read past the end of tables below.
    if (index < 0 || index > 2) index = 0;
    UserSettings& s = currentSettings;
    uint8_t* tables[3] = {s.mulTables, s.divisors, s.remDivisors};
    table = tables[index];
    if (closeButton) closeButton->command = kCmdCloseRequest;
    InsertScaled<TStaticText>(this, 20, 20, -40, 40, Unmarked(4, 33 + index).c_str(), CenterText | CenterVertically);
    // Elements 0 and 1 belong to addition and subtraction, so exact division (index 1) uses
    // rangeMax[3].
    largest = NewScaled<TAnalogSel>(this, 20, 80, -60, 100, 0u, &s.rangeMax[2 + index], 10, 100, 1);
    InsertLabelled(this, 20, 50, -60, 80, GetText(kTextLargestNumber), largest);
    SelectControl(largest);
    TSItem* items = nullptr;
    // Each new item goes in front of the list, so counting down leaves "1" at the head, matching
    // table[0].
    for (int k = 10; k >= 1; --k) items = NewItem(std::to_string(k).c_str(), -1, items);
    numbers = NewScaled<TCheckBoxes>(this, 60, 140, -80, -20, "", 0u, table, items);
    Insert(numbers);
    InsertScaled<TLabel>(this, 60, 100, -80, 140, GetText(4, index == 0 ? 39 : 40), -1, static_cast<TView*>(numbers),
                         CenterText | CenterVertically);
}

void TDiffDialogMulDiv::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command != kCmdCloseRequest) return;
    bool any = false;
    for (int k = 0; k < 10; ++k) any = any || table[k] != 0;
    if (any) PostCommand(kCmdCloseDialog);
    else OpenRefusal(this, kTextNoTable);
    ClearCommand(e);
}
