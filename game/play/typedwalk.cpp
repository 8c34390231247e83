// After a right typed answer the animal walks to the result by itself, one
// jump at a time. A child who does not want to watch may skip the walk with
// Enter or the first switch: the animal then stands on the result at once
// and confirms it there, exactly as at the end of the walk.
#include <cstdlib>

#include "core/display.h"
#include "core/event.h"
#include "game/controls/answerfield.h"
#include "game/play/dorvacontext.h"
#include "game/scene/cangaroo.h"
#include "game/scene/numberline.h"

void TDorvaNormalContext::SkipWalk(TEvent* e) {
    if (!animal || !line || !answer || !answer->done || answer->value != exercise.c) return;
    if (!(animal->flags & TCangaroo::AutoSolve)) return;
    bool asked = (e->keyFlags & kKeyDown) && e->keyCode == SDLK_RETURN;
    if (settings.control.switchControl && (e->switchFlags & kSwitchSelectPressed)) asked = true;
    if (asked) {
        ClearKeyPart(e);
        e->switchFlags &= ~kSwitchSelectPressed;
        skipAsked = true;
    }
    // A jump in the air lands first.
    const int16_t state = motion.State();
    if (!skipAsked || (state != kStateSelfMoving && state != kStatePause)) return;
    skipAsked = false;
    const int32_t target = placement.targetNumber;
    if (animal->position == target) return;
    animal->Restore();
    // The result in the middle of the screen, as far as the range lets it.
    line->ScrollNumberLine(line->NumberToX(target) + line->unitWidth / 2 - screenWidth / 2.0);
    animal->PlaceAnimal(target, animal->facingRight != 0);
    const int32_t step = placement.jumpLength > 0 ? placement.jumpLength : 1;
    animal->jumpCount = std::abs(target - placement.startNumber) / step;
    DrawScreen();
    DrawOperationPanel(1);
}
