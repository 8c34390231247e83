/*
 * Runs a dialog from opening to destruction. Open copies the screen beneath before the dialog is
 * painted, and the destructor puts the copy back and unhooks the dialog from its context's stack.
 * In between, HandleEvent turns Tab and switch presses into focus commands, which it also carries
 * out when they arrive as events. The below and above links and the context's pointers describe
 * one stack and must be kept in step.
 */
#include "ui/dialog.h"

#include "core/display.h"
#include "core/event.h"
#include "ui/button.h"
#include "ui/menucontext.h"
#include "ui/theme.h"
#include "ui/uicommands.h"

TDialog::TDialog(int ax1, int ay1, int ax2, int ay2, uint32_t opts) : TGroup(ax1, ay1, ax2, ay2, opts) {
    kind = kKindDialog;
    state &= ~(Selectable | Framed);
    state |= Rounded | WrapFocus;
    if (!(options & NoCloseButton)) {
        closeButton = new TCloseButton(0, 0, 0, 0, SDLK_ESCAPE, kCmdCloseDialog, 0);
        // Inserted before any other child, so it is first in the focus order. The group destroys
        // it with the rest.
        Insert(closeButton);
        PlaceCloseButton();
    }
}

TDialog::~TDialog() {
    // Dialogs above go first because their saved copies show this one; restoring them later would
    // paint it back onto the screen.
    if (above) {
        TDialog* a = above;
        above = nullptr;
        delete a;   // its destructor hands the context's top back to us
    }
    if (savedBackground) {
        if (screen) {
            TRect clip = screen->clip;
            // The clip is lifted so that the whole copy goes back, then set again for whoever was
            // drawing.
            screen->ResetClip();
            screen->Blit(x1, y1, savedBackground);
            screen->SetClip(clip.x1, clip.y1, clip.x2, clip.y2);
        }
        SDL_FreeSurface(savedBackground);
        savedBackground = nullptr;
    }
    // A dialog destroyed directly leaves its context's stack consistent.
    if (ownerContext) {
        if (ownerContext->topDialog == this) ownerContext->topDialog = below;
        if (ownerContext->firstDialog == this) {
            ownerContext->firstDialog = nullptr;
            ownerContext->topDialog = nullptr;
        }
    }
    if (below && below->above == this) below->above = nullptr;
}

void TDialog::PlaceCloseButton() {
    if (!closeButton) return;
    // On a screen 640 wide a = 20 and b = 10, so the button spans x2 - 30 to x2 - 10 and starts 10
    // below the top.
    int a = screenWidth / 32, b = a / 2;
    TRect r;
    RelativeRect(&r, -(a + b), b, -b, a + b);
    closeButton->x1 = r.x1;
    closeButton->y1 = r.y1;
    closeButton->x2 = r.x2;
    closeButton->y2 = r.y1 + (r.x2 - r.x1);   // round: as tall as wide
}

bool TDialog::OpenChild(TDialog* dialog) {
    if (!ownerContext || !dialog) return false;
    OpenDialog(ownerContext, dialog);
    return true;
}

void TDialog::Open() {
    // A second call must not do the work again, or the saved copy could contain the dialog itself.
    if (state & Opened) return;
    state |= Opened;
    if ((options & SaveUnder) && !savedBackground && screen) {
        savedBackground = screen->CreateSurface(x2 - x1 + 1, y2 - y1 + 1);
        if (savedBackground) screen->GrabRect(x1, y1, savedBackground);
    }
    TGroup::Open();
}

void TDialog::Draw() { Theme().Panel(x1, y1, x2, y2, bevel, state); }

void TDialog::Redraw() {
    TGroup::Redraw();
    // The veil goes over the finished children. The lock and Visible tests match those in
    // TGroup::Redraw, so no veil is laid when nothing was drawn.
    if ((state & Visible) && !(state & Active) && DrawingLockCount() == 0 && screen) Theme().Veil(x1, y1, x2, y2);
}

void TDialog::HandleEvent(TEvent* e) {
    TGroup::HandleEvent(e);
    if ((e->keyFlags & kKeyDown) && e->keyCode == SDLK_TAB)
        PostCommand((e->keyMods & kModShift) ? kCmdFocusPrevious : kCmdFocusNext);
    if (e->command == kCmdFocusNext) FocusNext();
    else if (e->command == kCmdFocusPrevious) FocusPrevious();
    if (options & SwitchDialog) {
        if ((e->switchFlags & kSwitchSelectPressed) && current) current->Activate();
        if (e->switchFlags & (kSwitchUpPressed | kSwitchLeftPressed)) PostCommand(kCmdFocusPrevious);
        if (e->switchFlags & (kSwitchStepPressed | kSwitchRightPressed | kSwitchDownPressed)) PostCommand(kCmdFocusNext);
    }
}
