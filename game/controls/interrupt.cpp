#include "game/controls/interrupt.h"

#include "core/clock.h"
#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "platform/textids.h"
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
#include "game/controls/scenelook.h"

#include <algorithm>

namespace {

constexpr int kTextGroupChild = 15;
constexpr int kTextPaused = 1;
constexpr int kTextGoOn = 2;

// What an interrupting screen changes and gives back. The two never run at
// the same time, so one set serves both.
struct SavedScreenState {
    TFont* font = nullptr;
    uint8_t hAlign = 0, vAlign = 0;
    SDL_Surface* pointerPicture = nullptr;
} saved;

int exitQuestionsOpen = 0;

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
    const int cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const int hw = std::min(ScaleToScreen(200), (x2 - x1) / 2 - 4);
    panel_[0] = cx - hw;
    panel_[1] = cy - ScaleToScreen(110);
    panel_[2] = cx + hw;
    panel_[3] = cy + ScaleToScreen(110);
    const int bw = ScaleToScreen(120);
    auto* button = new TSceneButton(cx - bw, cy + ScaleToScreen(20), cx + bw, cy + ScaleToScreen(85),
                                    GetText(kTextGroupChild, kTextGoOn), SDLK_PAUSE, kCmdCloseDialog);
    Insert(button);
    // Not drawn before the dialog has saved what lies under it.
    LockDrawing();
    SelectControl(button);
    UnlockDrawing();
}

void TPauseDialog::Draw() {
    if (!screen) return;
    DrawVeil(x1, y1, x2, y2);
    DrawScenePanel(panel_[0], panel_[1], panel_[2], panel_[3]);
    TTextState keep(screen);
    if (TFont* f = SceneTitleFont()) screen->font = f;
    screen->pen = screen->MapRGB(58, 40, 28);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    screen->DrawText((x1 + x2) / 2, panel_[1] + ScaleToScreen(60), GetText(kTextGroupChild, kTextPaused));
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
    auto* d = new TPauseDialog(0, 0, screenWidth - 1, screenHeight - 1, SaveUnder | NoCloseButton);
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
    auto* q = new TQueryDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(kTextReallyLeave), answer, options);
    if (switches) {
        // The focus wraps only to a first child that takes it: the question's
        // text goes last, so the scan runs no, yes, no...
        if (TView* text = q->FirstChild(); text && !text->CanFocus()) {
            q->Remove(text);
            q->Insert(text);
        }
    }
    // A child's Enter must not end the game: "no" is the default.
    LockDrawing();
    q->SelectControl(q->noButton);
    UnlockDrawing();
    scan_.Name(q->noButton, kScanWordNo);
    scan_.Name(q->yesButton, kScanWordYes);
    ++exitQuestionsOpen;
    OpenDialog(this, q);
}

void TWantExitContext::Idle() {
    TMenuContext::Idle();
    scan_.Follow(topDialog);
}

void TWantExitContext::Stop() {
    scan_.Follow(nullptr);
    --exitQuestionsOpen;
    Resume(false);
}

bool ExitQuestionOpen() { return exitQuestionsOpen > 0; }
