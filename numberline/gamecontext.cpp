/*
 * Gives games their common keys and commands: Escape and Pause only post commands, and the command
 * switch acts on them, so a command posted from elsewhere has the same effect. Pausing and asking
 * to leave run as modal contexts over the game.
 */
#include "numberline/gamecontext.h"

#include "app/core/display.h"
#include "app/core/commands.h"
#include "numberline/gamecommands.h"
#include "ui/uicommands.h"
#include "app/core/event.h"
#include "numberline/interrupt.h"
#include "platform/audio.h"
#include "platform/desktop.h"
#include "platform/screen.h"

namespace {
}  // namespace

TGameContext::TGameContext() : TMenuContext(0) {}

TGameContext::~TGameContext() { StopAllSounds(); }

void TGameContext::HandleEvent(TEvent* e) {
    TMenuContext::HandleEvent(e);
    if (e->keyFlags & kKeyDown) {
        if (escAsksExit && e->keyCode == SDLK_ESCAPE) PostCommand(kCmdCloseRequest);
        if (pauseKeyPauses && e->keyCode == SDLK_PAUSE) PostCommand(kCmdPause);
    }
    switch (e->command) {
    case kCmdPrintScreen:
        PrintScreenImage(screen ? screen->surface : nullptr);
        return;
    case kCmdPause:
        RunModal(this, new TPauseContext());
        break;
    case kCmdCloseRequest:
        // The dialog gets the address of exitAnswer, which TDorvaGameContext tests after this
        // handler returns.
        RunModal(this, new TWantExitContext(&exitAnswer));
        break;
    default:
        break;
    }
}

void TGameContext::Idle() { TMenuContext::Idle(); }
