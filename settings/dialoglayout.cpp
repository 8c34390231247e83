/*
 * Carries out the steps the settings dialogs share: cleaning captions, pairing labels with
 * controls and opening child dialogs, which OpenRefusal hands to OpenOrDrop.
 */
#include "settings/dialoglayout.h"

#include <algorithm>

#include "platform/config.h"
#include "platform/textids.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"

std::string Unmarked(int group, int number) {
    std::string s = GetText(group, number);
    s.erase(std::remove(s.begin(), s.end(), '~'), s.end());
    return s;
}

void OpenRefusal(TDialog* dialog, int number) {
    OpenOrDrop(dialog, new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(kTextNotPossibleYet),
                                          GetText(4, number), 0));
}

// The child must come from new: it is deleted here when dialog is null or OpenChild fails, so
// callers must not use it afterwards.
void OpenOrDrop(TDialog* dialog, TDialog* child) {
    if (!dialog || !dialog->OpenChild(child)) delete child;
}

void InsertLabelled(TDialog* d, int x1, int y1, int x2, int y2, const char* text, TView* linked) {
    InsertScaled<TLabel>(d, x1, y1, x2, y2, text, -1, linked, CenterText | CenterVertically);
    d->Insert(linked);
}
