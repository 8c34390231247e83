/*
 * Draws a captioned bar and turns keys and mouse into focus moves or a posted command. Arrow keys
 * take two steps: the focused line posts a selector command, and when that comes back as an event,
 * the line then focused passes the focus to its neighbour.
 */
#include "ui/menuline.h"

#include "core/event.h"
#include "ui/group.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TMenuLine::TMenuLine(int ax1, int ay1, int ax2, int ay2, const char* t, int hk, int cmd, uint32_t opts)
    : TView(ax1, ay1, ax2, ay2, opts), hotKey(hk), command(cmd), text(t ? t : "") {
    kind = kKindMenuLine;
    // -1 takes the hot key from the caption instead.
    if (hotKey == -1) hotKey = HotKeyOf(text.c_str());
    state &= ~Outlined;
}


void TMenuLine::Draw() {
    if (!screen) return;
    int bar, caption;
    Theme().MenuLineRoles(state, &bar, &caption);
    FillArea(x1, y1, x2, y2, RolePixel(bar));
    if (!UseFont()) return;
    screen->pen = RolePixel(caption);
    int x = CaptionAnchor();
    DrawCaption(this, x, (y1 + y2) / 2, text.c_str());
}

void TMenuLine::Activate() {
    state &= ~Hover;
    if (command != 0) PostCommand(command);
}

void TMenuLine::HandleEvent(TEvent* e) {
    TView::HandleEvent(e);
    bool matched = false;
    if (e->keyFlags & kKeyDown) {
        matched = MatchesHotKey(e, hotKey);
        if ((state & Focused) && e->keyCode == SDLK_RETURN) matched = true;
    }
    if ((state & Focused) && (e->keyFlags & (kKeyDown | kKeyRepeat)) && (e->keyCode == SDLK_UP || e->keyCode == SDLK_DOWN)) {
        PostCommand(e->keyCode == SDLK_UP ? kCmdSelectorUp : kCmdSelectorDown);
        ClearKeyPart(e);
    }
    if (state & Hover) {
        // The press moves the focus and the release activates, so a release without Hover posts
        // nothing.
        if (e->mouseFlags & (kMouseLeftHeld | kMouseLeftPressed)) Select();
        if ((state & Focused) && (e->mouseFlags & kMouseLeftReleased)) Activate();
    }
    if ((state & Focused) && (e->command == kCmdSelectorUp || e->command == kCmdSelectorDown)) {
        bool up = e->command == kCmdSelectorUp;
        // Cleared before the focus moves: the newly focused line could otherwise act on the same
        // event and pass the focus on again.
        ClearCommand(e);
        TView* v = up ? static_cast<TView*>(prev) : static_cast<TView*>(next);
        while (v && !v->CanFocus()) v = up ? static_cast<TView*>(v->prev) : static_cast<TView*>(v->next);
        // A focusable neighbour of another kind ends the move, and the focus stays here.
        if (v && v->kind == kKindMenuLine) v->Select();
    }
    if (matched && CanFocus()) {
        Select();
        Activate();
    }
}
