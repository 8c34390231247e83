#include "game/controls/interrupt.h"

#include "core/clock.h"
#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "core/event.h"
#include "platform/actor.h"
#include "platform/audio.h"
#include "platform/config.h"
#include "platform/extdev.h"
#include "platform/screen.h"
#include "game/scene/speech.h"
#include "ui/button.h"
#include "ui/stddialogs.h"

namespace {


// What an interrupting screen changes and gives back. The two never run at
// the same time, so one set serves both.
struct SavedScreenState {
    TFont* font = nullptr;
    uint8_t hAlign = 0, vAlign = 0;
    SDL_Surface* pointerPicture = nullptr;
} saved;

void Interrupt(bool pausing) {
    if (mouse) mouse->enabled = 1;
    PauseClock();
    PauseSounds();
    if (screen) {
        saved.font = screen->font;
        saved.hAlign = screen->hAlign;
        saved.vAlign = screen->vAlign;
    }
    saved.pointerPicture = SetPointerImage(defaultPointer);
    if (pausing) PauseMusic();
}

void Resume(bool pausing) {
    if (pausing) ResumeMusic();
    SetPointerImage(saved.pointerPicture);
    if (screen) {
        screen->font = saved.font;
        screen->hAlign = saved.hAlign;
        screen->vAlign = saved.vAlign;
    }
    ResumeSounds();
    ResumeClock();
    // The game wanted the pointer off.
    if (mouse && mouse->disableCount > 0) mouse->enabled = 0;
}

}  // namespace

TPauseDialog::TPauseDialog(int ax1, int ay1, int ax2, int ay2, uint32_t opts)
    : TDialog(ax1, ay1, ax2, ay2, opts) {
    TRect r;
    int d = ScaleToScreen(10);
    RelativeRect(&r, d, d, -d, -d);
    auto* button = new TTextButton(r.x1, r.y1, r.x2, r.y2, GetText(0, 12), SDLK_PAUSE, kCmdCloseDialog,
                                   CenterText | CenterVertically);
    Insert(button);
    // Not drawn before the dialog has saved what lies under it.
    LockDrawing();
    SelectControl(button);
    UnlockDrawing();
}

void TPauseDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    if (e->switchFlags & kSwitchSelectPressed) {
        e->switchFlags = 0;
        PostCommand(kCmdCloseDialog);
    }
}

TPauseContext::TPauseContext() : TMenuContext(kCmdEndModal) {}

void TPauseContext::Start() {
    Interrupt(true);
    int x = 520, y = 420, w = 120, h = 60;
    ScaleRectToScreen(&x, &y, &w, &h);
    auto* d = new TPauseDialog(x, y, x + w - 1, y + h - 1, SaveUnder | NoCloseButton);
    scan_.Name(d->current, kScanWordContinue);
    OpenDialog(this, d);
}

void TPauseContext::Idle() {
    TMenuContext::Idle();
    scan_.Follow(topDialog);
}

void TPauseContext::Stop() {
    scan_.Follow(nullptr);
    Resume(true);
}


TWantExitContext::TWantExitContext(uint8_t* a) : TMenuContext(kCmdEndModal), answer(a) {}

void TWantExitContext::Start() {
    Interrupt(false);
    // The automatic step runs on real time, so one switch scans here too,
    // from "no": a press by chance keeps the child in the game. The scan
    // goes between the two answers only (no close button on the way).
    const bool switches = ExternalDevice() != nullptr;
    uint32_t options = SaveUnder | (switches ? SwitchDialog | NoCloseButton : 0);
    auto* q = new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(0, 5), answer, options);
    if (switches) {
        // The focus wraps only to a first child that takes it: the question's
        // text goes last, so the scan runs no, yes, no...
        if (TView* text = q->FirstChild(); text && !text->CanFocus()) {
            q->Remove(text);
            q->Insert(text);
        }
        LockDrawing();
        q->SelectControl(q->noButton);
        UnlockDrawing();
    }
    scan_.Name(q->noButton, kScanWordNo);
    scan_.Name(q->yesButton, kScanWordYes);
    OpenDialog(this, q);
}

void TWantExitContext::Idle() {
    TMenuContext::Idle();
    scan_.Follow(topDialog);
}

void TWantExitContext::Stop() {
    scan_.Follow(nullptr);
    Resume(false);
}
