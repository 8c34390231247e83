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
    OpenDialog(this, new TPauseDialog(x, y, x + w - 1, y + h - 1, SaveUnder | NoCloseButton));
}

void TPauseContext::Stop() { Resume(true); }


TWantExitContext::TWantExitContext(uint8_t* a) : TMenuContext(kCmdEndModal), answer(a) {}

void TWantExitContext::Start() {
    Interrupt(false);
    // The game clock stands still here, so one switch never scans: its
    // press would always mean yes. Only a second switch or the directions
    // can reach both answers.
    const TExtDev* dev = ExternalDevice();
    bool scans = dev && (dev->settings.switchCount == 2 || dev->settings.directionSwitches);
    uint32_t options = SaveUnder | (scans ? SwitchDialog : 0);
    OpenDialog(this, new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(0, 5), answer, options));
}

void TWantExitContext::Stop() { Resume(false); }
