/*
 * Answers the exit, pause and print commands carried by an event. Keys are not acted on directly:
 * they post the matching command, so a command from another source gets the same response.
 */
#include "game/play/gamecontext.h"

#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "core/event.h"
#include "game/controls/interrupt.h"
#include "platform/audio.h"
#include "platform/desktop.h"
#include "platform/screen.h"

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
        // The question writes its answer into exitAnswer through this pointer; TDorvaGameContext
        // tests it once this handler has returned.
        RunModal(this, new TWantExitContext(&exitAnswer));
        break;
    default:
        break;
    }
}

void TGameContext::Idle() { TMenuContext::Idle(); }
