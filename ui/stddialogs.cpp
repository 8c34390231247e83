#include "ui/stddialogs.h"

#include <algorithm>
#include <cstring>

#include "core/display.h"
#include "core/event.h"
#include "platform/config.h"
#include "platform/screen.h"
#include "ui/button.h"
#include "ui/inputline.h"
#include "ui/statictext.h"
#include "ui/uicommands.h"

namespace {

// Every dialog here is first made over a placeholder and then sized.
constexpr int kPlaceholder[4] = {100, 100, 200, 200};

// The unit of these layouts: 1/64 of the screen width (10 px at 640x480).
int Unit() { return screenWidth / 64; }

// Line skip and caption widths in the dialog's own font.
struct Measure {
    explicit Measure(const TView* v) : keep(screen) {
        if (screen && v->font) screen->font = v->font;
    }
    int LineSkip() const { return screen && screen->font ? screen->LineSkip() : 0; }
    int Width(const char* text) const { return screen && screen->font ? CaptionWidth(text) : 0; }
    TTextState keep;
};

// Gives the dialog its real bounds (kept on the screen, so its buttons and
// close box stay reachable even for a text wider than the screen) and puts
// the close button at its new corner.
void Place(TDialog* d, int x1, int y1, int x2, int y2) {
    if (x2 - x1 + 1 > screenWidth) {
        x1 = 0;
        x2 = screenWidth - 1;
    }
    if (y2 - y1 + 1 > screenHeight) {
        y1 = 0;
        y2 = screenHeight - 1;
    }
    // Centred on a point near an edge, the box is moved fully onto the screen.
    int dx = x1 < 0 ? -x1 : (x2 >= screenWidth ? screenWidth - 1 - x2 : 0);
    int dy = y1 < 0 ? -y1 : (y2 >= screenHeight ? screenHeight - 1 - y2 : 0);
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
    d->x1 = x1;
    d->y1 = y1;
    d->x2 = x2;
    d->y2 = y2;
    d->PlaceCloseButton();
}

// A child placed with offsets relative to the dialog.
template <typename T, typename... Args>
T* Add(TDialog* d, int rx1, int ry1, int rx2, int ry2, Args... args) {
    TRect r;
    d->RelativeRect(&r, rx1, ry1, rx2, ry2);
    T* v = new T(r.x1, r.y1, r.x2, r.y2, args...);
    d->Insert(v);
    return v;
}

void FocusLocked(TDialog* d, TView* v) {
    LockDrawing();
    d->SelectControl(v);
    UnlockDrawing();
}

}  // namespace

TMessageDialog::TMessageDialog(int cx, int cy, const char* title, const char* text, uint32_t opts)
    : TDialog(kPlaceholder[0], kPlaceholder[1], kPlaceholder[2], kPlaceholder[3], opts) {
    const int m = Unit();
    int L, wide;
    {
        Measure f(this);
        L = f.LineSkip();
        wide = std::max(f.Width(title), f.Width(text));
    }
    int hw = std::max(wide + 8 * m, 24 * m) / 2;
    int hh = (12 * m + 2 * L) / 2;
    Place(this, cx - hw, cy - hh, cx + hw, cy + hh);
    Add<TStaticText>(this, 2 * m, 3 * m, -2 * m, L + 3 * m, title, CenterText | CenterVertically);
    Add<TStaticText>(this, 2 * m, L + 4 * m, -2 * m, 2 * L + 4 * m, text, CenterText | CenterVertically);
    // The OK button is 16m wide around cx, whatever the dialog's width.
    okButton = new TTextButton(cx - 8 * m, y2 - 4 * m - L, cx + 8 * m, y2 - 2 * m, GetText(0, 6), 13,
                               kCmdCloseDialog, CenterText | CenterVertically);
    Insert(okButton);
    FocusLocked(this, okButton);
}

TQueryDialog::TQueryDialog(int cx, int cy, const char* question, uint8_t* ans, uint32_t opts)
    : TDialog(kPlaceholder[0], kPlaceholder[1], kPlaceholder[2], kPlaceholder[3], opts), answer(ans) {
    const int m = Unit();
    const char* yes = GetText(0, 3);
    const char* no = GetText(0, 4);
    int L, w;
    {
        Measure f(this);
        L = f.LineSkip();
        w = std::max(f.Width(question) + 7 * m, 16 * m);
        // Each button is 5/16 of the width: a longer caption widens the
        // dialog rather than spilling out of its button.
        int caption = std::max(f.Width(yes), f.Width(no)) + 2 * m;
        w = std::max(w, (caption * 16 + 4) / 5);
    }
    int hh = (8 * m + 2 * L) / 2;
    Place(this, cx - w / 2, cy - hh, cx + w / 2, cy + hh);
    Add<TStaticText>(this, 2 * m, 2 * m, -5 * m, L + 3 * m, question, CenterText | CenterVertically);
    yesButton = Add<TTextButton>(this, w / 8, -4 * m - L, 7 * w / 16, -2 * m, yes, -1, kCmdYes,
                                 CenterText | CenterVertically);
    FocusLocked(this, yesButton);
    noButton = Add<TTextButton>(this, -7 * w / 16, -4 * m - L, -w / 8, -2 * m, no, -1, kCmdNo,
                                CenterText | CenterVertically);
}

void TQueryDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command == kCmdYes || e->command == kCmdNo) {
        if (answer) *answer = e->command == kCmdYes ? 1 : 0;
        PostCommand(kCmdCloseDialog);
    }
}

TGetNameDialog::TGetNameDialog(int cx, int cy, const char* prompt, char* buf, int maxLength, uint32_t opts)
    : TDialog(kPlaceholder[0], kPlaceholder[1], kPlaceholder[2], kPlaceholder[3], opts), buffer(buf) {
    const int m = Unit();
    const char* ok = GetText(0, 6);
    int L, w, t;
    {
        Measure f(this);
        L = f.LineSkip();
        t = f.Width(ok);
        // A short prompt would leave an input line a few letters wide.
        w = std::max(f.Width(prompt) + 7 * m, 24 * m);
    }
    int hh = (3 * L + 10 * m) / 2;
    Place(this, cx - w / 2, cy - hh, cx + w / 2, cy + hh);
    if (w > x2 - x1 + 1) w = x2 - x1;   // kept on the screen
    Add<TStaticText>(this, 2 * m, 2 * m, -5 * m, L + 3 * m, prompt, CenterText | CenterVertically);
    input = Add<TInputLine>(this, 2 * m, L + 7 * m / 2, -2 * m, -(11 * m / 2) - L, 0u, buffer,
                            static_cast<uint32_t>(std::max(maxLength, 0)),
                            kCharUpper | kCharLower | kCharDigit | kCharUnderscore);
    FocusLocked(this, input);
    okButton = Add<TTextButton>(this, (w - t) / 2 - m, -4 * m - L, m + (w + t) / 2, -2 * m, ok, -1,
                                kCmdConfirm, CenterText | CenterVertically);
}

TGetNameDialog::~TGetNameDialog() {
    if (cancelled && buffer) buffer[0] = 0;
}

void TGetNameDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->command == kCmdAccept) {
        PostCommand(kCmdConfirm);
    } else if (e->command == kCmdConfirm) {
        cancelled = 0;
        PostCommand(kCmdCloseDialog);
    }
}
