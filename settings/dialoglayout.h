// Shared pieces of the exercise-settings dialogs: controls placed in design
// units relative to their dialog, captions without their hot-key marks and
// the message that refuses a choice.
#pragma once
#include <string>

#include "core/display.h"
#include "ui/dialog.h"

// A control placed at design offsets (x1, y1, x2, y2) of the dialog, scaled
// to the screen (negative values count from the right or bottom edge).
template <typename T, typename... Args>
T* NewScaled(TDialog* d, int x1, int y1, int x2, int y2, Args... args) {
    TRect r;
    d->RelativeRect(&r, ScaleToScreen(x1), ScaleToScreen(y1), ScaleToScreen(x2), ScaleToScreen(y2));
    return new T(r.x1, r.y1, r.x2, r.y2, args...);
}

// The same, inserted into the dialog.
template <typename T, typename... Args>
T* InsertScaled(TDialog* d, int x1, int y1, int x2, int y2, Args... args) {
    T* v = NewScaled<T>(d, x1, y1, x2, y2, args...);
    d->Insert(v);
    return v;
}

// A label at design offsets naming `linked`; the label is inserted first,
// then the control.
void InsertLabelled(TDialog* d, int x1, int y1, int x2, int y2, const char* text, TView* linked);

// The texts that refuse a choice (group 4 of the string file).
constexpr int kTextNoFamily = 58;
constexpr int kTextNoOperation = 61;
constexpr int kTextNoTable = 111;

// A text of the string file with every '~' removed (for headings).
std::string Unmarked(int group, int number);

// Opens the message "that is not possible" with the refusal text
// (4, number) on top of `dialog`, centred on the screen.
void OpenRefusal(TDialog* dialog, int number);

// Opens `child` on top of `dialog`; deletes it when `dialog` is not shown.
void OpenOrDrop(TDialog* dialog, TDialog* child);
