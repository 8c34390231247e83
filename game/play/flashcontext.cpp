/*
 * Blinks the panel by elapsed game time: an event works out how many changes are due and redraws
 * only when that count has grown.
 */
#include "game/play/flashcontext.h"

#include "core/clock.h"
#include "core/commands.h"
#include "core/event.h"
#include "game/play/dorvacontext.h"
#include "game/controls/interrupt.h"

TFlashContext::TFlashContext(TDorvaContext* s) : exerciseScreen(s) {}

void TFlashContext::Start() {
    exerciseScreen->flashPhase = 0;
    toggles = 0;
    timer = GameTicks();
}

void TFlashContext::HandleEvent(TEvent* e) {
    if ((e->keyFlags & kKeyDown) && e->keyCode == SDLK_ESCAPE) {
        RunModal(exerciseScreen, new TWantExitContext(&exerciseScreen->quitGame));
        if (exerciseScreen->quitGame) PostCommand(kCmdEndModal);
    }
    if (toggles >= kToggles) return;   // the end is posted already
    // Changes that fell due together (a slow pass) leave the picture of
    // the last one.
    uint32_t due = (GameTicks() - timer) / kToggleMs;
    if (due <= static_cast<uint32_t>(toggles)) return;
    // At 650 ms due is 3, so toggles jumps to 3 and the phase is 2. From 4000 ms on it is capped
    // at 20, which posts the end once.
    toggles = static_cast<int16_t>(due < kToggles ? due : kToggles);
    exerciseScreen->flashPhase = toggles % 2 ? 2 : 0;
    exerciseScreen->DrawOperationPanel(2);
    if (toggles >= kToggles) PostCommand(kCmdEndModal);
}

void TFlashContext::Stop() {
    // Leaving through Escape can stop on an odd count, with the highlighted picture still up.
    exerciseScreen->flashPhase = 0;
    exerciseScreen->DrawOperationPanel(2);
}
