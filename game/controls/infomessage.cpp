#include "game/controls/infomessage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "core/event.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "platform/config.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"
#include "ui/button.h"

namespace {

constexpr uint32_t kHighlightColour = 8;   // of the fixed colour table
constexpr int kMessageTextGroup = 10;
constexpr int kOkTextNumber = 2;

// The text with its plural groups resolved and every %A, %B, %C and %T
// replaced by its number.
std::string Expand(const char* raw, int32_t a, int32_t b, int32_t c, int32_t t) {
    std::string resolved = ResolvePlurals(raw, a, b, c, t);
    const char* text = resolved.c_str();
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (p[0] == '%' && p[1]) {
            const int32_t* v = nullptr;
            switch (p[1]) {
            case 'A': v = &a; break;
            case 'B': v = &b; break;
            case 'C': v = &c; break;
            case 'T': v = &t; break;
            default: break;
            }
            if (v) {
                char number[16];
                snprintf(number, sizeof number, "%d", *v);
                out += number;
                ++p;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

}  // namespace

int HighlightedWidth(const char* text) { return CaptionWidth(text); }

void DrawHighlighted(int x, int y, const char* text) {
    if (!screen || !text || !*text || !screen->font) return;
    int W = HighlightedWidth(text);
    uint8_t align = screen->hAlign;
    if (align == kAlignCenter) x -= (W - 1) / 2;
    else if (align == kAlignRight) x += 2 - W;
    screen->hAlign = kAlignLeft;
    uint32_t plain = screen->pen;
    uint32_t highlighted = screen->MapColour(kHighlightColour);
    std::string piece;
    bool on = false;
    auto flush = [&] {
        if (piece.empty()) return;
        screen->pen = on ? highlighted : plain;
        screen->DrawText(x, y, piece.c_str());
        x += screen->TextWidth(piece.c_str());
        piece.clear();
    };
    for (const char* p = text; *p; ++p) {
        if (*p == '~') {
            flush();
            on = !on;
        } else {
            piece += *p;
        }
    }
    flush();
    screen->pen = plain;
    screen->hAlign = align;
}

TInfoDialog::TInfoDialog(int n, int32_t a, int32_t b, int32_t c, int32_t target)
    : TDialog(0, 0, 0, 0, SaveUnder) {
    size_t longest = 0;
    int widest = 0;
    int lineSkip = 0;
    {
        TTextState keep(screen);
        if (font) screen->font = font;
        lineSkip = screen->font ? screen->LineSkip() : 0;
        for (int i = 0; i < kLines; ++i) {
            std::string s = Expand(GetText(kMessageTextGroup, n + i), a, b, c, target);
            if (s.empty()) continue;
            lines[lineCount++] = s;
            longest = std::max(longest, s.size());
            widest = std::max(widest, screen->font ? HighlightedWidth(s.c_str()) : 0);
        }
    }
    const int o = lineCount;
    // The width follows the character count; a line of wide letters still
    // gets room for all of it, and short lines still leave the OK button
    // (inset by 100 design pixels on each side) a usable width.
    int hw = std::max({ScaleToScreen(20) + static_cast<int>(longest) * ScaleToScreen(5),
                       widest / 2 + ScaleToScreen(20), ScaleToScreen(140)});
    int hh = o * ScaleToScreen(20) + ScaleToScreen(80);
    // Many lines would run into the OK button (and off the screen): the
    // box grows to hold them, up to the screen, and the lines close up.
    lineStep_ = ScaleToScreen(50);
    int below = ScaleToScreen(65) + lineSkip / 2;   // the OK button's band
    int need = lineStep_ * o + below;
    if (2 * hh < need) hh = (need + 1) / 2;
    if (2 * hh > screenHeight - 1) hh = (screenHeight - 1) / 2;
    if (o > 0 && lineStep_ * o + below > 2 * hh) lineStep_ = (2 * hh - below) / o;
    int cx = (screenWidth - 1) / 2, cy = (screenHeight - 1) / 2;
    hw = std::min(hw, cx);
    x1 = cx - hw;
    x2 = cx + hw;
    y1 = cy - hh;
    y2 = cy + hh;
    PlaceCloseButton();
    TRect r;
    RelativeRect(&r, ScaleToScreen(100), -ScaleToScreen(60), -ScaleToScreen(100), -ScaleToScreen(20));
    okButton = new TTextButton(r.x1, r.y1, r.x2, r.y2, GetText(kMessageTextGroup, kOkTextNumber), SDLK_RETURN,
                               kCmdCloseDialog, CenterText | CenterVertically);
    Insert(okButton);
    LockDrawing();
    SelectControl(okButton);
    UnlockDrawing();
}

void TInfoDialog::Draw() {
    TDialog::Draw();
    if (!screen || !font) return;
    TTextState keep(screen);
    screen->font = font;
    screen->pen = PalettePixel(0);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    for (int i = 0; i < lineCount; ++i) DrawHighlighted((screenWidth - 1) / 2, y1 + lineStep_ * (i + 1), lines[i].c_str());
}

void TInfoDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (currentSettings.control.switchControl && (e->switchFlags & kSwitchSelectPressed)) {
        e->switchFlags = 0;
        PostCommand(kCmdCloseDialog);
    }
}

TShowMessageContext::TShowMessageContext(int number, int32_t na, int32_t nb, int32_t nc, int32_t t)
    : TMenuContext(kCmdEndModal), n(number), a(na), b(nb), c(nc), target(t) {}

void TShowMessageContext::Start() {
    auto* d = new TInfoDialog(n, a, b, c, target);
    scan_.Name(d->okButton, kScanWordOk);
    OpenDialog(this, d);
}

void TShowMessageContext::Idle() {
    TMenuContext::Idle();
    scan_.Follow(topDialog);
}


namespace {
std::function<void(int)> messageWatcher;
}  // namespace

void SetMessageWatcher(std::function<void(int)> watcher) { messageWatcher = std::move(watcher); }

void ShowMessage(TContext* caller, int n, const TExercise& exercise, int32_t target) {
    if (!caller) return;
    if (messageWatcher) messageWatcher(n);
    RunModal(caller, new TShowMessageContext(n, exercise.a, exercise.b, exercise.c, target));
    StopSounds();
}
