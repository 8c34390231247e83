/*
 * Draws short texts without a background, and labels that pass the focus to another control.
 * Drawing also shrinks the bounds to the text, so hover and click tests match the text's box only
 * after the first draw. A label sends each event through the base view first, which updates Hover,
 * and then hands the focus on for its hot key or a left press.
 */
#include "ui/statictext.h"

#include "core/event.h"
#include "ui/group.h"
#include "ui/theme.h"

TStaticText::TStaticText(int ax1, int ay1, int ax2, int ay2, const char* t, uint32_t opts)
    : TView(ax1, ay1, ax2, ay2, opts), text(t ? t : "") {
    kind = kKindStaticText;
    // Without these two bits CanFocus fails and Redraw draws no focus mark.
    state &= ~(Selectable | Framed);
    textColor = RolePixel(kRoleCaption);
    inactiveTextColor = RolePixel(kRoleBlack);
}


void TStaticText::SetText(const char* t) {
    text = t ? t : "";
}

void TStaticText::Draw() {
    if ((options & HiddenText) || !UseFont()) return;
    int W = CaptionWidth(text.c_str());
    int H = screen->LineSkip();
    int x, y;
    if (options & CenterText) {
        // The centre is kept, so drawing again does not move the text: bounds 10..110 with W = 41
        // give x = 60 and new bounds 40..80, whose centre is 60 again.
        x = (x1 + x2) / 2;
        x1 = x - W / 2;
        x2 = x + W / 2;
        screen->hAlign = kAlignCenter;
    } else if (options & AlignRight) {
        x = x2 - 1;
        x1 = x - W;
        screen->hAlign = kAlignRight;
    } else {
        x = x1 + 1;
        x2 = x + W;
        screen->hAlign = kAlignLeft;
    }
    if (options & CenterVertically) {
        y = (y1 + y2) / 2;
        y1 = y - H / 2;
        y2 = y + H / 2;
        screen->vAlign = kAlignMiddle;
    } else if (options & AlignBottom) {
        y = y2;
        y1 = y2 - H;
        screen->vAlign = kAlignBottom;
    } else {
        y = y1;
        y2 = y1 + H;
        screen->vAlign = kAlignTop;
    }
    screen->pen = Theme().Lit(state) ? textColor : inactiveTextColor;
    DrawCaption(this, x, y, text.c_str());
}

TLabel::TLabel(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, TView* linked, uint32_t opts)
    : TStaticText(ax1, ay1, ax2, ay2, t, opts), hotKey(hk), linkedView(linked) {
    kind = kKindLabel;
    // -1 takes the key from the caption; without a '~' that gives 0, which matches no key.
    if (hotKey == -1) hotKey = HotKeyOf(text.c_str());
    if (linkedView) state = linkedView->state & ~Selectable;
}

void TLabel::Activate() {
    state &= ~Hover;
    if (!linkedView) return;
    // Make the linked view current all the way up to the dialog.
    for (TView* v = linkedView; v; v = v->Group()) {
        TGroup* g = v->Group();
        if (!g) break;
        g->SelectControl(v);
        if (g->kind == kKindDialog) break;
    }
}

void TLabel::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    if ((e->keyFlags & kKeyDown) && MatchesHotKey(e, hotKey)) Activate();
    else if ((e->mouseFlags & kMouseLeftPressed) && (state & Hover)) Activate();
}
