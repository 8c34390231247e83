/*
 * Shows a scrolling list of strings and keeps one current row, numbered from 1 with 0 for none, in
 * a variable reached through currentPtr. Keys, clicks and drags change that number; ClampAndScroll
 * then pulls it into the list and moves top, which the scroll bar shares, until the row is
 * visible. HandleEvent compares the number before and after and reports a change once, at its end.
 * The file list box owns its list and overrides SetCurrent so that the chosen name reaches the
 * buffer.
 */
#include "ui/listbox.h"

#include <cstring>
#include <string>

#include "core/display.h"
#include "core/event.h"
#include "base/filelist.h"
#include "platform/font.h"
#include "ui/scrollbar.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TListBox::TListBox(int ax1, int ay1, int ax2, int ay2, uint32_t opts, int32_t* cur, TStringList* l)
    : TGroup(ax1, ay1, ax2, ay2, opts), list(l), currentPtr(cur ? cur : &ownIndex) {
    kind = kKindListBox;
    state |= Sunken | DarkFace;
    rowHeight = (font ? font->LineSkip() : 14) + 2;
    visibleRows = ((y2 - y1) - 5) / rowHeight;
    if (visibleRows < 0) visibleRows = 0;
    // Trims the box to whole rows before textArea copies y2: a height of 105 with 16-pixel rows
    // holds 6 rows and shrinks to 101.
    if (!(options & FitBounds)) y2 = y1 + 5 + visibleRows * rowHeight;
    TRect r;
    RelativeRect(&r, -(screenWidth / 32), 0, 0, 0);
    scrollBar = new TScrollBar(r.x1, r.y1, r.x2, r.y2, options, &top, 0, 0, 1, 1);
    scrollBar->state &= ~Framed;
    scrollBar->linkedView = this;
    Insert(scrollBar);
    current = scrollBar;
    SetRect(&textArea, x1, y1, scrollBar->x1, y2);
    top = 0;
    UpdateRange();
    ClampAndScroll();
}

int TListBox::Count() const { return list ? list->count : 0; }

void TListBox::UpdateRange() {
    int n = Count();
    lastCount = n;
    if (n > visibleRows) scrollBar->SetRange(0, n - visibleRows, 1, visibleRows);
    else scrollBar->SetRange(0, 0, 1, 1);
}

void TListBox::ClampAndScroll() {
    int cur = *currentPtr;
    // Having no current row is a valid state and is not pulled up to 1.
    if (cur == 0) return;
    int n = Count();
    if (n == 0) {
        *currentPtr = 0;
        return;
    }
    if (cur < 1) cur = 1;
    if (cur > n) cur = n;
    // With 6 rows showing, row 9 at top 0 moves top to 3, so rows 4 to 9 show; going back to row 2
    // then sets top to 1.
    if (cur <= top) top = cur - 1;
    if (top + visibleRows < cur) top = cur - visibleRows;
    *currentPtr = cur;
}

void TListBox::SetCurrent(int i) {
    *currentPtr = i;
    ClampAndScroll();
}

// From no current row this goes to row 1, and on an empty list ClampAndScroll turns that back into
// 0.
void TListBox::MoveUp(int n) {
    int cur = *currentPtr;
    *currentPtr = cur <= n ? 1 : cur - n;
    ClampAndScroll();
}

void TListBox::MoveDown(int n) {
    int cur = *currentPtr, count = Count();
    *currentPtr = cur + n > count ? count : cur + n;
    ClampAndScroll();
}

void TListBox::Activate() {
    state &= ~Hover;
    PostCommand(kCmdAccept);
}

void TListBox::Draw() {
    if (!screen) return;
    DrawBevelBox(textArea.x1, textArea.y1, textArea.x2, textArea.y2, 2, state);
    if (Count() != lastCount) UpdateRange();
    bool on = Has(Active | Enabled);
    int avail = (textArea.x2 - textArea.x1) - 16;
    bool hasFont = UseFont();
    if (hasFont) {
        screen->hAlign = kAlignLeft;
        screen->vAlign = kAlignMiddle;
    }
    int cur = *currentPtr;
    for (int r = 1; r <= visibleRows; ++r) {
        int y = y1 + 3 + (r - 1) * rowHeight;
        int entry = top + r;   // 1-based
        bool isCurrent = entry == cur && cur != 0;
        uint32_t band = isCurrent ? RolePixel(on ? kRoleCursor : kRoleRowOff) : Theme().WellPixel();
        int text = isCurrent ? (on ? kRoleRowText : kRoleText) : (on ? kRoleText : kRoleTextOff);
        // Painted before the text checks, so a row without text still covers what was there
        // before.
        FillArea(textArea.x1 + 3, y, textArea.x2 - 3, y + rowHeight - 1, band);
        if (!hasFont || !list) continue;
        const char* s = list->StringAt(entry - 1);
        if (!*s) continue;
        std::string t = s;
        while (!t.empty() && screen->TextWidth(t.c_str()) > avail) t.pop_back();
        screen->pen = RolePixel(text);
        screen->DrawText(textArea.x1 + 10, y + rowHeight / 2, t.c_str());
    }
}

void TListBox::DrawFocusFrame() { Theme().FocusOutline(x1 - 1, y1 - 1, x2 + 1, y2 + 1, 0); }

void TListBox::HandleEvent(TEvent* e) {
    int before = *currentPtr;
    if ((state & Focused) && (e->keyFlags & (kKeyDown | kKeyRepeat))) {
        switch (e->keyCode) {
        case SDLK_DOWN: MoveDown(1); ClearKeyPart(e); break;
        case SDLK_UP: MoveUp(1); ClearKeyPart(e); break;
        case SDLK_PAGEUP: MoveUp(visibleRows); ClearKeyPart(e); break;
        case SDLK_PAGEDOWN: MoveDown(visibleRows); ClearKeyPart(e); break;
        case SDLK_RETURN:
            if (e->keyFlags & kKeyDown) Activate();
            break;
        default: break;
        }
    }
    TGroup::HandleEvent(e);
    uint32_t mf = e->mouseFlags;
    if ((state & Dragging) && (mf & kMouseLeftReleased)) state &= ~Dragging;
    if (mf & (kMouseLeftHeld | kMouseLeftPressed)) {
        int mx = e->mouseX, my = e->mouseY;
        if (my > textArea.y1 + 2 && my < textArea.y2 - 2) {
            // Inverse of the row position in Draw: 35 pixels below the top with 16-pixel rows is
            // row 2, counted from 0. The bounds test above keeps the dividend from going negative.
            int row = (my - textArea.y1 - 3) / rowHeight;
            if (row < visibleRows && row < Count()) {
                if (mx > textArea.x1 && mx < textArea.x2) {
                    // Only a press inside the text starts a drag, so a button pressed elsewhere
                    // and moved in selects nothing.
                    if (mf & kMouseLeftPressed) state |= Dragging;
                    if (mf & kMouseLeftDouble) Activate();
                }
                if (state & Dragging) SetCurrent(top + 1 + row);
            }
        } else if ((state & Dragging) && (mf & kMouseLeftRepeat)) {
            if (my <= textArea.y1 + 2) MoveUp(1);
            else MoveDown(1);
        }
    }
    if (*currentPtr != before) {
        // Needed although the number is already set: MoveUp and MoveDown write it directly, and
        // this virtual call is what makes the file list box copy the name.
        SetCurrent(*currentPtr);
        Redraw();
        SelectionChanged(e);
    }
}

TFileListBox::TFileListBox(int ax1, int ay1, int ax2, int ay2, uint32_t opts, char* buffer, size_t size,
                           const char* folder, const char* extension, int scanFlags)
    : TListBox(ax1, ay1, ax2, ay2, opts, nullptr, nullptr), nameBuffer(buffer), nameSize(size) {
    kind = kKindFileListBox;
    currentPtr = &ownCurrent;
    files = new TFileList(folder ? folder : "", extension, scanFlags);
    list = files;
    // The base constructor saw no list, so the range is set again now.
    UpdateRange();
    int found = nameBuffer ? files->IndexOfString(nameBuffer) : -1;
    ownCurrent = found >= 0 ? found + 1 : 0;
    ClampAndScroll();
    CopyName();
}

TFileListBox::~TFileListBox() {
    // The base destructor runs after this body and must not find a pointer to the deleted list.
    list = nullptr;
    delete files;
}

void TFileListBox::CopyName() {
    if (!nameBuffer || nameSize == 0) return;
    const char* s = ownCurrent > 0 ? files->StringAt(ownCurrent - 1) : "";
    size_t n = strlen(s);
    // Keeps a byte for the NUL: a 15-letter name in a 13-byte buffer is cut to 12.
    if (n >= nameSize) n = nameSize - 1;
    memcpy(nameBuffer, s, n);
    nameBuffer[n] = 0;
}

void TFileListBox::SetCurrent(int i) {
    TListBox::SetCurrent(i);
    CopyName();
}
