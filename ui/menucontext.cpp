/*
 * Runs a stack of dialogs linked through above and below: the top one gets events and idle time,
 * and opening or closing a dialog moves the Active state along. Once the last one closes,
 * firstDialog and topDialog are both null, which Idle takes as the signal to leave.
 */
#include "ui/menucontext.h"

#include "core/event.h"
#include "ui/dialog.h"
#include "ui/uicommands.h"

TMenuContext::TMenuContext(uint32_t exit) : exitCommand(exit) {}

TMenuContext::~TMenuContext() {
    TDialog* d = firstDialog;
    firstDialog = topDialog = nullptr;
    if (d) {
        // Cuts the dialogs loose first, so their destructors find no pointer back into this
        // half-destroyed context.
        d->ownerContext = nullptr;
        for (TDialog* a = d->above; a; a = a->above) a->ownerContext = nullptr;
        delete d;   // deletes the whole stack above it
    }
}

void TMenuContext::HandleEvent(TEvent* e) {
    if (e->command == kCmdCloseDialog && topDialog) CloseTopDialog(this);
    if (topDialog) topDialog->HandleEvent(e);
}

void TMenuContext::Idle() {
    if (topDialog) topDialog->Idle();
    if (!firstDialog && exitCommand != 0) PostCommand(static_cast<int32_t>(exitCommand));
}

void OpenDialog(TMenuContext* menu, TDialog* dialog) {
    if (!menu || !dialog) return;
    if (menu->topDialog) {
        TDialog* old = menu->topDialog;
        old->above = dialog;
        dialog->below = old;
        old->SetState(Active, false);
    } else {
        menu->firstDialog = dialog;
    }
    menu->topDialog = dialog;
    dialog->ownerContext = menu;
    dialog->Open();
    dialog->Redraw();
}

void CloseTopDialog(TMenuContext* menu) {
    if (!menu || !menu->topDialog) return;
    TDialog* top = menu->topDialog;
    // Read before the delete, after which top is gone.
    TDialog* below = top->below;
    top->Close();
    // The destructor unlinks it from the stack and the context.
    delete top;
    menu->topDialog = below;
    if (below) {
        below->above = nullptr;
        // Redrawn from the bottom up, so what the closed dialog covered returns and upper dialogs
        // stay on top.
        RedrawDialogs(menu);
        below->SetState(Active, true);
    } else {
        menu->firstDialog = nullptr;
    }
}

void RedrawDialogs(TMenuContext* menu) {
    if (!menu) return;
    for (TDialog* d = menu->firstDialog; d; d = d->above) d->Redraw();
}
