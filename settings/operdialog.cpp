/*
 * Shows five check boxes bound to opEnabled in currentSettings. An empty selection is not refused
 * here; CheckStartSettings tests for it.
 */
#include "settings/operdialog.h"

#include "game/model/usersettings.h"
#include "platform/config.h"
#include "settings/dialoglayout.h"
#include "ui/selector.h"
#include "ui/statictext.h"

TOperDialog::TOperDialog(int ax1, int ay1, int ax2, int ay2) : TDialog(ax1, ay1, ax2, ay2, 0) {
    InsertScaled<TStaticText>(this, 20, 20, -40, 40, Unmarked(4, 30).c_str(), CenterText | CenterVertically);
    TSItem* items = nullptr;
    // Built from the back, texts 35 down to 31, so text 31 belongs to opEnabled[0].
    for (int i = 4; i >= 0; --i) items = NewItem(GetText(4, 31 + i), -1, items);
    operations = InsertScaled<TCheckBoxes>(this, 20, 60, -20, -20, "", 0u, currentSettings.opEnabled, items);
    // Opened now so that the focus lands on the first box.
    Open();
    SelectControl(operations);
}
