// The normal game's progress and its end: the apples in the sky and the
// praise screen. Kept apart from the exercise screen's state machine.
#include "core/display.h"
#include "game/model/usersettings.h"
#include "game/play/dorvacontext.h"
#include "game/play/praisescreen.h"
#include "game/scene/cangaroo.h"

namespace {
// Design pixels: the apples' size and their distance from the top-right corner.
constexpr int kAppleSize = 22;
constexpr int kAppleMargin = 10;
}  // namespace

void TDorvaNormalContext::StartExercise() {
    const bool fresh = !repeatExercise;
    skipAsked = false;
    if (fresh && exerciseCount == 0) {
        // Level 1 is one free walk: no row of exercises.
        progress.Reset(settings.level != kLevelCounting ? settings.exercisesPerGame : 0);
        progress.Layout(screenWidth - 1 - ScaleToScreen(kAppleMargin), ScaleToScreen(kAppleMargin / 2),
                        ScaleToScreen(kAppleSize));
    }
    if (fresh) progress.SetCurrent(exerciseCount);
    TDorvaContext::StartExercise();
}

void TDorvaNormalContext::DrawScreen() {
    TDorvaContext::DrawScreen();
    progress.Show(true);
}

void TDorvaNormalContext::NoteExerciseEnd(bool solved) {
    progress.Finish(exerciseCount - 1, solved && motion.Mistakes() == 0);
    progress.Show(false);
}

void TDorvaNormalContext::EndGame() {
    quitGame = 1;
    ShowPraise(this, progress, settings.level != kLevelCounting);
}
