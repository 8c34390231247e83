/*
 * Puts one picture button over the command panel and can run it as a modal dialog of its own. The
 * constructor builds and focuses the button; each event then meets a key shortcut and the switch
 * control before the base dialog sees it. In the context, Start names the button for the switch
 * scan and hands the dialog over, Idle keeps the scan on the top dialog, and Stop ends it.
 */
#include "game/controls/cont.h"

#include "generated/archivegroups.h"
#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "core/event.h"
#include "game/controls/commandpanel.h"
#include "game/controls/panelbutton.h"
#include "game/scene/speech.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"
#include "ui/button.h"

TCont::TCont(const TRect& panel, int first, int hotKey, int command, SDL_Surface* picture)
    : TDialog(panel.x1, panel.y1, panel.x2, panel.y2, NoCloseButton), panelPicture(picture) {
    TRect r;
    RelativeRect(&r, ScaleToScreen(10), ScaleToScreen(15), -ScaleToScreen(10), -ScaleToScreen(10));
    auto* b = new TPanelButton(r.x1, r.y1, r.x2, r.y2, kGroupCommandButtons + ResolutionIndex, first, first + 1, first + 2, hotKey,
                               command, 0);
    // The backdrop gets the same position as the blit in Draw, so the picture behind the button
    // lines up with the panel.
    if (picture) b->SetBackdrop(picture, PanelPictureX(picture), y1);
    button = b;
    Insert(button);
    LockDrawing();
    SelectControl(button);
    UnlockDrawing();
}

TCont::~TCont() {
    // Lent to the keypad and not given back: it is still ours to destroy.
    if (button && children->IndexOf(button) < 0) {
        if (TGroup* g = button->Group()) g->Remove(button);
        delete button;
    }
    button = nullptr;
}

void TCont::Draw() {
    if (panelPicture && screen) screen->Blit(PanelPictureX(panelPicture), y1, panelPicture);
}

void TCont::Redraw() {
    if (visible) TDialog::Redraw();
}

void TCont::HandleEvent(TEvent* e) {
    if (!visible) return;
    // Only a closing button answers Escape and Return here; with another command both keys go on
    // to the base dialog.
    if (button && button->command == kCmdCloseDialog && (e->keyFlags & kKeyDown) &&
        (e->keyCode == SDLK_ESCAPE || e->keyCode == SDLK_RETURN)) {
        PostCommand(kCmdCloseDialog);
        ClearKeyPart(e);
        return;
    }
    // A button lent elsewhere is not among the children, so it is neither selected nor triggered
    // from here.
    if (currentSettings.control.switchControl && button && children->IndexOf(button) >= 0) {
        SelectControl(button);
        if (e->switchFlags & kSwitchSelectPressed) {
            PostCommand(button->command);
            e->switchFlags = 0;
            return;
        }
    }
    TDialog::HandleEvent(e);
}

TContContext::TContContext(const TRect& panel, int first, int hotKey, int command, SDL_Surface* picture)
    : TMenuContext(kCmdEndModal), cont(new TCont(panel, first, hotKey, command, picture)) {}

// Deletes only a dialog that Start never opened, since Start leaves cont null.
TContContext::~TContContext() { delete cont; }

void TContContext::Start() {
    if (cont->button)
        scan_.Name(cont->button, cont->button->command == kCmdSwitchToButtons ? kScanWordHelp : kScanWordContinue);
    OpenDialog(this, cont);
    cont = nullptr;   // the dialog stack owns it now
}

void TContContext::Idle() {
    TMenuContext::Idle();
    scan_.Follow(topDialog);
}

void TContContext::Stop() {
    scan_.Follow(nullptr);
    cont = nullptr;
}

