/*
 * Turns numbered texts into a wrapped message with an OK button and shows it modally. ShowMessage
 * starts a context whose Start builds the dialog; the dialog's constructor expands the texts and
 * tries one screen region after another through FitInto. The first region that holds the text
 * fixes the rows, the bubble and the tail, which Draw then only paints. Measuring and drawing must
 * use the same font, so both switch the screen to the dialog's font first.
 */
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
#include "game/controls/scenelook.h"
#include "platform/actor.h"

namespace {

constexpr uint32_t kHighlightColour = 8;   // of the fixed colour table
constexpr int kMessageTextGroup = 10;
constexpr int kOkTextNumber = 2;
// Design pixels of the bubble.
constexpr int kEdgeMargin = 6;     // from the screen's edges, the line and the animal
constexpr int kPadding = 12;
constexpr int kOkWidth = 120;
constexpr int kOkHeight = 38;
constexpr int kOkGap = 8;          // between the last row and the button
constexpr int kTailLength = 18;
constexpr int kTailInset = 30;     // the tail keeps off the rounded corners
constexpr uint8_t kInk[3] = {58, 40, 28};

// The text with its plural groups resolved and every %A, %B, %C and %T
// replaced by its number.
std::string Expand(const char* raw, int32_t a, int32_t b, int32_t c, int32_t t) {
    // The loop below walks this string's own buffer, so it has to live until the loop ends.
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
            // A '%' before any other character, or at the very end, is copied as it stands: with a
            // = 7, "%A%" becomes "7%".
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
    // The anchor is turned into a left edge once for the whole text: centred on x = 200 with W =
    // 101, drawing starts at 150 and ends at 250.
    if (align == kAlignCenter) x -= (W - 1) / 2;
    else if (align == kAlignRight) x += 2 - W;
    // Each piece is drawn from its own left edge, so the caller's alignment is put aside here and
    // restored at the end.
    screen->hAlign = kAlignLeft;
    uint32_t plain = screen->pen;
    uint32_t highlighted = screen->MapColour(kHighlightColour);
    std::string piece;
    bool on = false;
    // Draws the collected piece in the current colour and moves x past it. It must run before the
    // colour toggles, or the piece would take the colour of the text after the '~'.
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

TMessagePlace MessagePlaceBeside(const TActor* animal, int lineTop) {
    TMessagePlace place;
    place.lineTop = lineTop;
    if (animal && animal->image) {
        place.animal[0] = animal->x;
        place.animal[1] = animal->y;
        // Both corners are inclusive, hence the - 1. Without a picture the default rectangle
        // stays, whose x2 < x1 tells the dialog that there is no animal to avoid.
        place.animal[2] = animal->x + animal->image->w - 1;
        place.animal[3] = animal->y + animal->image->h - 1;
    }
    return place;
}

TInfoDialog::TInfoDialog(int n, int32_t a, int32_t b, int32_t c, int32_t target, const TMessagePlace& place)
    : TDialog(0, 0, 0, 0, SaveUnder | NoCloseButton) {
    if (TFont* f = SceneTextFont()) font = f;
    for (int i = 0; i < kLines; ++i) {
        std::string s = Expand(GetText(kMessageTextGroup, n + i), a, b, c, target);
        // Empty texts are dropped and the rest close up, so lineCount can be smaller than kLines.
        if (!s.empty()) lines[lineCount++] = s;
    }
    const int m = ScaleToScreen(kEdgeMargin);
    const int W = screenWidth, H = screenHeight;
    bool placed = false;
    if (place.lineTop > 0) {
        const int skyBottom = place.lineTop - 1 - m;
        const bool animal = place.animal[2] >= place.animal[0];
        if (animal) {
            // Above the animal with a tail to it, else on its wider side.
            const int tail = ScaleToScreen(kTailLength);
            int leftRoom = place.animal[0] - 1 - m, rightFrom = place.animal[2] + 1 + m;
            placed = FitInto(m, m, W - 1 - m, place.animal[1] - 1 - tail, true, place);
            // Compares the free widths beside the animal. With W = 800, m = 6 and an animal from x
            // = 100 to 199, the left offers 93 - 6 = 87 and the right 793 - 206 = 587, so the
            // right is tried first.
            bool leftFirst = leftRoom - m > W - 1 - m - rightFrom;
            for (int side = 0; side < 2 && !placed; ++side) {
                bool left = (side == 0) == leftFirst;
                placed = left ? FitInto(m, m, leftRoom, skyBottom, false, place)
                              : FitInto(rightFrom, m, W - 1 - m, skyBottom, false, place);
            }
        }
        // The whole width of the sky comes last because a bubble centred there may cover the
        // animal.
        if (!placed) placed = FitInto(m, m, W - 1 - m, skyBottom, false, place);
    }
    if (!placed && !FitInto(m, m, W - 1 - m, H - 1 - m, false, TMessagePlace{})) {
        // More text than the screen holds: the rows close up.
        FitInto(m, m, W - 1 - m, 1 << 20, false, TMessagePlace{});
        int over = y2 - (H - 1 - m);
        if (over > 0 && !rows.empty()) {
            rowStep = std::max(1, rowStep - (over + static_cast<int>(rows.size()) - 1) / static_cast<int>(rows.size()));
            y1 = box[1] = m;
            y2 = box[3] = H - 1 - m;
            rowTop = y1 + ScaleToScreen(kPadding) + rowStep / 2;
        }
    }
    const int bw = ScaleToScreen(kOkWidth) / 2, bh = ScaleToScreen(kOkHeight);
    const int cx = (box[0] + box[2]) / 2, pad = ScaleToScreen(kPadding);
    // Placed from box and not from y2, because y2 can reach down to the tip of the tail.
    okButton = new TSceneButton(cx - bw, box[3] - pad - bh, cx + bw, box[3] - pad,
                                GetText(kMessageTextGroup, kOkTextNumber), SDLK_RETURN, kCmdCloseDialog);
    Insert(okButton);
    LockDrawing();
    SelectControl(okButton);
    UnlockDrawing();
}

// A region too narrow for the button or without height is refused before anything changes. A
// refusal after wrapping has already replaced rows, but leaves box and the dialog's edges alone,
// so a failed try must be followed by one that succeeds.
bool TInfoDialog::FitInto(int rx1, int ry1, int rx2, int ry2, bool tail, const TMessagePlace& place) {
    const int pad = ScaleToScreen(kPadding);
    if (rx2 - rx1 < 2 * pad + ScaleToScreen(kOkWidth) || ry2 <= ry1) return false;
    TTextState keep(screen);
    if (font) screen->font = font;
    const int lineSkip = screen->font ? screen->LineSkip() : 0;
    rows.clear();
    int widest = ScaleToScreen(kOkWidth);
    for (int i = 0; i < lineCount; ++i)
        for (const std::string& row : WrapText(lines[i], rx2 - rx1 + 1 - 2 * pad)) {
            rows.push_back(row);
            widest = std::max(widest, HighlightedWidth(row.c_str()));
        }
    const int w = widest + 2 * pad;
    // In design pixels, three rows with a line skip of 20 need 24 + 60 + 8 + 38 = 130.
    const int h = 2 * pad + static_cast<int>(rows.size()) * lineSkip + ScaleToScreen(kOkGap) + ScaleToScreen(kOkHeight);
    if (w > rx2 - rx1 + 1 || h > ry2 - ry1 + 1) return false;
    int cx = (rx1 + rx2) / 2, top = ry1 + (ry2 - ry1 + 1 - h) / 2;
    if (tail) {
        // Over the animal's head, as near to it as the region lets it.
        cx = (place.animal[0] + place.animal[2]) / 2;
        // Puts the bubble's bottom edge exactly on ry2, leaving the space below it for the tail.
        top = ry2 + 1 - h;
    }
    // The width test above guarantees that the upper bound is not below rx1, which std::clamp
    // requires.
    int left = std::clamp(cx - w / 2, rx1, rx2 + 1 - w);
    box[0] = left;
    box[1] = top;
    box[2] = left + w - 1;
    box[3] = top + h - 1;
    x1 = box[0];
    y1 = box[1];
    x2 = box[2];
    y2 = box[3];
    tipY = -1;
    if (tail) {
        const int inset = ScaleToScreen(kTailInset);
        // The bubble is at least button plus padding wide, 144 design pixels, so two insets of 30
        // still leave a valid range for the tip.
        tipX = std::clamp(cx, box[0] + inset, box[2] - inset);
        // The caller ended the region one tail length above the animal. In design pixels, a head
        // at y = 300 gives ry2 = 281 and a tip at 293, just clear of it.
        tipY = ry2 + ScaleToScreen(kTailLength) - ScaleToScreen(kEdgeMargin);
        // The dialog's rectangle grows to take in the tail, while box keeps the bubble alone for
        // placing text and button.
        y2 = std::max(y2, tipY);
    }
    rowStep = lineSkip;
    // Rows are drawn by their vertical middle, so the first one lies half a line below the
    // padding.
    rowTop = box[1] + pad + lineSkip / 2;
    return true;
}

void TInfoDialog::Draw() {
    if (!screen) return;
    if (tipY >= 0) DrawSpeechBubble(box[0], box[1], box[2], box[3], tipX, tipY);
    else DrawScenePanel(box[0], box[1], box[2], box[3]);
    TTextState keep(screen);
    if (font) screen->font = font;
    screen->pen = screen->MapRGB(kInk[0], kInk[1], kInk[2]);
    // DrawHighlighted reads this alignment to centre each row by its width without the '~' marks.
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    const int cx = (box[0] + box[2]) / 2;
    for (size_t i = 0; i < rows.size(); ++i)
        DrawHighlighted(cx, rowTop + rowStep * static_cast<int>(i), rows[i].c_str());
}

void TInfoDialog::HandleEvent(TEvent* e) {
    // Escape is cleared and handled before the base dialog, which therefore never sees it.
    if ((e->keyFlags & kKeyDown) && e->keyCode == SDLK_ESCAPE) {
        e->keyFlags = 0;
        e->keyCode = 0;
        PostCommand(kCmdCloseDialog);
        return;
    }
    TDialog::HandleEvent(e);
    // Tested after the base dialog, so a switch press it has already cleared does not post a
    // second close.
    if (currentSettings.control.switchControl && (e->switchFlags & kSwitchSelectPressed)) {
        e->switchFlags = 0;
        PostCommand(kCmdCloseDialog);
    }
}

TShowMessageContext::TShowMessageContext(int number, int32_t na, int32_t nb, int32_t nc, int32_t t,
                                         const TMessagePlace& p)
    : TMenuContext(kCmdEndModal), n(number), a(na), b(nb), c(nc), target(t), place(p) {}

void TShowMessageContext::Start() {
    auto* d = new TInfoDialog(n, a, b, c, target, place);
    // The dialog has to exist before its button can be named, so it is built here and not in the
    // context's constructor.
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

void ShowMessage(TContext* caller, int n, const TExercise& exercise, int32_t target, const TMessagePlace& place) {
    if (!caller) return;
    // The watcher hears the number before the modal run begins, and not at all when there is no
    // caller.
    if (messageWatcher) messageWatcher(n);
    RunModal(caller, new TShowMessageContext(n, exercise.a, exercise.b, exercise.c, target, place));
    StopSounds();
}
