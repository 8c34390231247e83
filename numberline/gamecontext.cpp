#include "numberline/gamecontext.h"

#include "app/core/display.h"
#include "app/core/commands.h"
#include "app/core/event.h"
#include "numberline/interrupt.h"
#include "platform/audio.h"
#include "platform/desktop.h"
#include "platform/screen.h"

namespace {
constexpr uint32_t kKeyEscapeCode = 27;
constexpr uint32_t kKeyPauseCode = 19;
}  // namespace

TGameContext::TGameContext() : TMenuContext(0) {}

TGameContext::~TGameContext() { StopAllSounds(); }

void TGameContext::HandleEvent(TEvent* e) {
    TMenuContext::HandleEvent(e);
    if (e->keyFlags & kKeyDown) {
        if (escAsksExit && e->keyCode == kKeyEscapeCode) PostCommand(kCmdAskExit);
        if (pauseKeyPauses && e->keyCode == kKeyPauseCode) PostCommand(kCmdPause);
    }
    switch (e->command) {
    case kCmdPrintScreen:
        PrintScreenImage(screen ? screen->surface : nullptr);
        return;
    case kCmdPause:
        RunModal(this, new TPauseContext());
        break;
    case kCmdAskExit:
        RunModal(this, new TWantExitContext(&exitAnswer));
        break;
    default:
        break;
    }
}

void TGameContext::Idle() { TMenuContext::Idle(); }
