/*
 * Edits a short text in place and turns it into a number when Enter is pressed. Each key event
 * goes first to the keypad, if one is open, and then through the editing switch, which changes
 * text and cursor together and redraws. The cursor stays between 0 and the text's length, and the
 * text always ends in a zero. Accepting an answer locks the field until SetEditable(true); Reset
 * clears the text and result but does not unlock it.
 */
#include "game/controls/answerfield.h"

#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "base/datafile.h"
#include "game/model/activitylog.h"
#include "game/controls/controllink.h"
#include "game/controls/scannumber.h"
#include "platform/font.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"

namespace {

constexpr uint32_t kWhite = 15;   // of the fixed colour table

bool Scanning() { return currentSettings.control.switchControl != 0; }

// The whole text as a decimal number (leading blanks allowed, nothing
// after it, within int32).
bool WholeNumber(const char* text, int32_t* out) {
    if (!*text) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    long v = strtol(text, &end, 10);
    // No digits at all ("-" or blanks) leaves end at text, and "1-2" or "5 " leaves characters
    // over. The explicit limits matter where long is wider than 32 bits.
    if (end == text || *end != 0 || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

AnswerField::AnswerField(int ax, int ay, TFont* f, TControlLink* l) : x(ax), y(ay), font(f), link(l) {
    // The setting is read only here: changing it later neither adds nor removes the keypad of an
    // existing field.
    if (Scanning()) {
        keypad = new TScanNumber();
        keypad->link = link;
    }
}

AnswerField::~AnswerField() {
    CloseKeypad();
    delete keypad;
}

int AnswerField::Length() const { return static_cast<int>(strlen(text)); }

void AnswerField::Reset() {
    memset(text, 0, sizeof text);
    cursor = 0;
    done = 0;
    value = 0;
}

void AnswerField::SetEditable(bool on) {
    editable = on ? 1 : 0;
    if (on) OpenKeypad();
    else CloseKeypad();
}

void AnswerField::OpenKeypad() {
    if (keypad && !keypad->open) keypad->Open();
}

void AnswerField::CloseKeypad() {
    if (keypad && keypad->open) keypad->Close();
}

void AnswerField::Borrow(TView* instruction, TView* help) {
    if (keypad) keypad->SetBorrowed(help, instruction);
}

void AnswerField::Draw() {
    if (!screen) return;
    {
        TTextState keep(screen);
        if (font) screen->font = font;
        if (screen->font) {
            const int w = screen->TextWidth("0"), h = screen->LineSkip() / 2;
            const int inset = ScaleToScreen(2);
            const uint32_t black = PalettePixel(0), white = screen->MapColour(kWhite);
            // Four digit widths: three characters at the default maxLength, plus room for the
            // cursor behind the last one.
            screen->FillRectMarked(x, y - h, x + 4 * w, y + h, kWhite);
            const int cx = x + w * cursor;
            if (insertMode) {
                // White inside black leaves a frame for insert mode; overwrite mode gets an
                // underline. Both are drawn before the text, which would otherwise be covered.
                screen->FillRectMarked(cx, y - h, cx + w - 1, y + h, black);
                screen->FillRectMarked(cx + inset, y - h + inset, cx + w - 1 - inset, y + h - inset, white);
            } else {
                screen->FillRectMarked(cx, y + h - inset, cx + w - 1, y + h, black);
            }
            screen->pen = black;
            screen->hAlign = kAlignLeft;
            screen->vAlign = kAlignMiddle;
            screen->DrawText(x, y, text);
        }
    }
    if (keypad && keypad->open) keypad->Redraw();
}

bool AnswerField::HandleEvent(TEvent* e) {
    if (!editable) return false;
    // The keypad works on the same event, so it has to run before the key flags are tested for a
    // key it may have typed.
    if (keypad && keypad->open) keypad->HandleEvent(e);
    if (!(e->keyFlags & (kKeyDown | kKeyRepeat))) return false;
    const int len = Length();
    switch (e->keyCode) {
    case SDLK_BACKSPACE:
        if (cursor > 0) {
            // The count includes the terminating zero. With "123" and the cursor at 2, two bytes
            // ("3" and the zero) move to index 1, giving "13" and cursor 1.
            memmove(text + cursor - 1, text + cursor, static_cast<size_t>(len - cursor + 1));
            --cursor;
        }
        break;
    case SDLK_RETURN: {
        int32_t v = 0;
        // Text that is not a whole number leaves the field editable, yet the key still counts as
        // used.
        if (!WholeNumber(text, &v)) break;
        value = v;
        done = 1;
        editable = 0;
        if (link && link->journal && !link->demonstration) {
            LogAnswer(*link->journal, value);
            LogAnswerTime(*link->journal, GameTicks() - link->exerciseStart);
        }
        CloseKeypad();
        break;
    }
    case SDLK_DELETE:
        if (cursor < len) memmove(text + cursor, text + cursor + 1, static_cast<size_t>(len - cursor));
        break;
    case SDLK_RIGHT:
        if (cursor < len) ++cursor;
        break;
    case SDLK_LEFT:
        if (cursor > 0) --cursor;
        break;
    case SDLK_INSERT:
        insertMode = !insertMode;
        break;
    case SDLK_HOME:
        cursor = 0;
        break;
    case SDLK_END:
        cursor = static_cast<int16_t>(len);
        break;
    default: {
        const uint32_t c = e->keyCode;
        // Other keys return at once, with no redraw and their key part intact, so the caller can
        // still act on them.
        if (c != ' ' && c != '-' && (c < '0' || c > '9')) return false;
        // A minus is taken only at the front and not before another minus; a refused one is still
        // swallowed.
        if (c == '-' && (cursor != 0 || text[0] == '-')) break;
        bool stored = false;
        if (cursor >= len) {
            // Appending is the same in both modes. It writes up to text[maxLength], so maxLength
            // must stay below the size of text, 10.
            if (len < maxLength) {
                text[len] = static_cast<char>(c);
                text[len + 1] = 0;
                stored = true;
            }
        } else if (insertMode) {
            if (len < maxLength) {
                memmove(text + cursor + 1, text + cursor, static_cast<size_t>(len - cursor + 1));
                text[cursor] = static_cast<char>(c);
                stored = true;
            }
        } else {
            // Overwriting keeps the length, so a full field still accepts it.
            text[cursor] = static_cast<char>(c);
            stored = true;
        }
        if (stored) ++cursor;
        break;
    }
    }
    Draw();
    ClearKeyPart(e);
    return true;
}
