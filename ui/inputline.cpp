/*
 * Edits a NUL-terminated string in place in a caller's buffer and draws the part that fits around
 * the caret. HandleEvent filters typed keys, shifts the bytes after the caret and asks for a
 * redraw; Draw then picks firstVisible so that the caret stays in view, and clicks are measured
 * from that same letter. The length is not stored but read from the buffer, so the caret is
 * clamped to it before it serves as an index.
 */
#include "ui/inputline.h"

#include <cstring>

#include "core/event.h"
#include "ui/group.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TInputLine::TInputLine(int ax1, int ay1, int ax2, int ay2, uint32_t opts, char* buf, uint32_t maxLen,
                       uint32_t classes)
    : TView(ax1, ay1, ax2, ay2, opts), buffer(buf), maxLength(maxLen), charClasses(classes) {
    kind = kKindInputLine;
    state |= Sunken | DarkFace;
}

uint32_t TInputLine::Length() const { return buffer ? static_cast<uint32_t>(strlen(buffer)) : 0; }

// Returning 0 refuses the key. For a-z the case rule comes before the class test: with
// kCharUpperCase a typed 'a' is stored as 'A' even if neither letter class is set.
int TInputLine::FilterChar(int c) {
    if (!((c >= 32 && c <= 126) || (c >= 161 && c <= 255))) return 0;
    uint32_t k = charClasses;
    if (c >= 'A' && c <= 'Z') return (k & (kCharUpper | kCharUpperCase)) ? c : 0;
    if (c >= 'a' && c <= 'z') {
        if (k & kCharUpperCase) return c - 'a' + 'A';
        return (k & kCharLower) ? c : 0;
    }
    if (c >= '0' && c <= '9') return (k & kCharDigit) ? c : 0;
    switch (c) {
    case '_': return (k & kCharUnderscore) ? c : 0;
    case ' ': return (k & kCharSpace) ? c : 0;
    case ',': return (k & kCharComma) ? c : 0;
    case '\'':
        if (!(k & kCharApostrophe)) return 0;
        return (k & kCharApostropheAsBackquote) ? '`' : c;
    case '`': return (k & kCharBackquote) ? c : 0;
    case '-': return (k & kCharMinus) ? c : 0;
    default: return (k & kCharOther) ? c : 0;
    }
}

void TInputLine::Activate() {
    state &= ~Hover;
    if (nextControl) nextControl->Select();
    else PostCommand(kCmdAccept);
}

void TInputLine::SetState(uint32_t mask, bool on) {
    // Losing focus rewinds the caret and the scroll, so an idle line shows the start of its text.
    if ((mask & Focused) && !on) {
        cursor = 0;
        firstVisible = 0;
    }
    TView::SetState(mask, on);
}

void TInputLine::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if (buffer && (e->mouseFlags & kMouseLeftPressed) && (state & Focused) && Contains(e->mouseX, e->mouseY) &&
        UseFont()) {
        // The caret goes to the letter boundary nearest the click.
        uint32_t len = Length(), at = firstVisible;
        // Text begins 8 pixels inside the left edge, as in Draw. A letter is passed once the click
        // reaches its middle: with letters 10 pixels wide, dx = 14 passes the first (middle at 5)
        // but not the second (15), so the caret lands between them.
        int dx = e->mouseX - (x1 + 8);
        while (at < len && RunWidth(firstVisible, at + 1) - RunWidth(at, at + 1) / 2 <= dx) ++at;
        if (at != cursor) {
            cursor = at;
            Redraw();
        }
    }
    if (!buffer || !(state & Focused) || !(e->keyFlags & (kKeyDown | kKeyRepeat)) || (e->keyMods & (kModCtrl | kModAlt))) return;
    uint32_t len = Length();
    if (cursor > len) cursor = len;
    int c = e->keyCode <= 255 ? FilterChar(static_cast<int>(e->keyCode)) : 0;
    bool handled = true;
    if (c != 0) {
        // Overwriting removes the letter under the caret first, so it also works in a full buffer;
        // at the end of the text it appends.
        if ((options & Overwrite) && cursor < len) {
            memmove(buffer + cursor, buffer + cursor + 1, len - cursor);
            --len;
        }
        if (len < maxLength) {
            // The count includes the NUL, so the text stays terminated.
            memmove(buffer + cursor + 1, buffer + cursor, len - cursor + 1);
            buffer[cursor++] = static_cast<char>(c);
        }
    } else {
        switch (e->keyCode) {
        case SDLK_BACKSPACE:
            if (cursor > 0) {
                --cursor;
                memmove(buffer + cursor, buffer + cursor + 1, len - cursor);
            }
            break;
        case SDLK_DELETE:
            if (cursor < len) memmove(buffer + cursor, buffer + cursor + 1, len - cursor);
            break;
        case SDLK_RETURN: Activate(); break;
        case SDLK_LEFT: if (cursor > 0) --cursor; break;
        case SDLK_RIGHT: if (cursor < len) ++cursor; break;
        case SDLK_HOME: cursor = 0; break;
        case SDLK_END: cursor = len; break;
        case SDLK_INSERT: options ^= Overwrite; break;
        default: handled = false; break;
        }
    }
    // A refused or unknown key stays in the event, while a letter that found the buffer full is
    // still consumed.
    if (!handled) return;
    ClearKeyPart(e);
    Redraw();
}

std::string TInputLine::DisplayRun(uint32_t from, uint32_t to) {
    std::string t;
    for (uint32_t i = from; i < to; ++i) t += static_cast<char>(DisplayChar(static_cast<unsigned char>(buffer[i])));
    return t;
}

int TInputLine::RunWidth(uint32_t from, uint32_t to) {
    if (!screen || to <= from) return 0;
    return screen->TextWidth(DisplayRun(from, to).c_str());
}

void TInputLine::Draw() {
    TView::Draw();
    if (!buffer || !UseFont()) return;
    uint32_t len = Length();
    if (cursor > len) cursor = len;
    if (firstVisible > cursor) firstVisible = cursor;
    int avail = (x2 - x1) - 16;
    // A caret past the last letter is a blank-wide block, so room for it is set aside.
    if (cursor == len) avail -= screen->TextWidth(" ");
    // The visible run: from firstVisible as far as it stays narrower than A.
    uint32_t end = firstVisible;
    while (end < len && RunWidth(firstVisible, end + 1) < avail) ++end;
    // With the end in view, letters are pulled back in from the left, so deleting leaves no unused
    // space.
    if (end == len) {
        while (firstVisible > 0 && RunWidth(firstVisible - 1, len) < avail) --firstVisible;
    } else if (cursor > end) {
        // Walks back from the caret to find the new start: with 50 pixels free, 10-pixel letters
        // and the caret at 6 it stops at 2, since four letters take 40 and a fifth would not stay
        // narrower than 50.
        firstVisible = cursor;
        while (firstVisible > 0 && RunWidth(firstVisible - 1, cursor) < avail) --firstVisible;
    }
    end = firstVisible;
    while (end < len && RunWidth(firstVisible, end + 1) < avail) ++end;

    int cy = (y1 + y2) / 2;
    bool focusedOn = Has(Active | Enabled | Focused);
    if (focusedOn) {
        int f = screen->LineSkip();
        int b = RunWidth(firstVisible, cursor);
        int ew;
        if (cursor < len) {
            ew = RunWidth(cursor, cursor + 1);
        } else {
            ew = screen->TextWidth(" ");
            if (ew == 0) ew = f / 2;
        }
        // Overwrite mode shows a full-height block, insert mode only its lower half.
        int top = (options & Overwrite) ? cy - f / 2 : cy;
        FillArea(x1 + b + 8, top, x1 + b + ew + 7, cy + f - f / 2 - 1, RolePixel(kRoleCursor));
    }
    int role = focusedOn ? kRoleRowText : (Theme().Lit(state) ? kRoleText : kRoleTextOff);
    if (end > firstVisible) {
        std::string t = DisplayRun(firstVisible, end);
        screen->pen = RolePixel(role);
        screen->hAlign = kAlignLeft;
        screen->vAlign = kAlignMiddle;
        screen->DrawText(x1 + 8, cy, t.c_str());
    }
}
