/*
 * Shows the closing praise as a modal screen: a veil, a panel with two lines of text, the row of
 * apples and an OK button, with a spoken clip. ShowPraise runs the context, whose Start opens the
 * dialog and starts the stay timer. A press or the end of that time leads to Close, which posts
 * the command that shuts the dialog.
 */
#include "game/play/praisescreen.h"

#include <algorithm>

#include "core/clock.h"
#include "core/commands.h"
#include "core/display.h"
#include "core/event.h"
#include "game/controls/scenelook.h"
#include "game/scene/speech.h"
#include "platform/config.h"
#include "platform/extdev.h"
#include "platform/screen.h"
#include "ui/uicommands.h"

namespace {

constexpr int kTextGroupChild = 15;
constexpr int kTextWellDone = 10;
constexpr int kTextAllExercises = 11;
constexpr int kTextGameFinished = 12;
constexpr int kMessageTextGroup = 10;
constexpr int kOkTextNumber = 2;
// The spoken praise, in the voice of the animal (group soundBase + 1).
constexpr int32_t kClipPraise = 22;

}  // namespace

TPraiseDialog::TPraiseDialog(const TProgressApples& game, bool all)
    : TDialog(0, 0, screenWidth - 1, screenHeight - 1, SaveUnder | NoCloseButton), apples(game), allExercises(all) {
    const int cx = screenWidth / 2, cy = screenHeight / 2;
    // Half the panel's width, limited so that a scaled margin of 10 stays free on both sides of a
    // narrow screen.
    const int hw = std::min(ScaleToScreen(250), screenWidth / 2 - ScaleToScreen(10));
    panel[0] = cx - hw;
    panel[1] = cy - ScaleToScreen(150);
    panel[2] = cx + hw;
    panel[3] = cy + ScaleToScreen(150);
    // The apples in a row across the middle, as large as the width allows.
    const int n = static_cast<int>(apples.marks.size());
    if (n > 0) {
        // An apple with its quarter-size gap takes 5/4 of its size, hence the 4 / (5 * n).
        // Unscaled, with hw 250 and 10 apples, size is min(40, 36) = 36, step 45 and width 441, as
        // the last gap is dropped. Layout gets the row's right edge, here cx + 220.
        int size = std::min(ScaleToScreen(40), (2 * hw - ScaleToScreen(40)) * 4 / (5 * n));
        int step = size + size / 4;
        int width = n * step - size / 4;
        apples.Layout(cx - width / 2 + width - 1, cy - size / 2 + ScaleToScreen(4), size);
    }
    const int bw = ScaleToScreen(70), bh = ScaleToScreen(44);
    okButton = new TSceneButton(cx - bw, panel[3] - ScaleToScreen(16) - bh, cx + bw, panel[3] - ScaleToScreen(16),
                                GetText(kMessageTextGroup, kOkTextNumber), SDLK_RETURN, kCmdCloseDialog);
    Insert(okButton);
    LockDrawing();
    SelectControl(okButton);
    UnlockDrawing();
}

void TPraiseDialog::Draw() {
    if (!screen) return;
    DrawVeil(x1, y1, x2, y2);
    DrawScenePanel(panel[0], panel[1], panel[2], panel[3]);
    TTextState keep(screen);
    screen->pen = screen->MapRGB(58, 40, 28);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    const int cx = (panel[0] + panel[2]) / 2;
    // Without a title font the screen's current font stays in use.
    if (TFont* f = SceneTitleFont()) screen->font = f;
    screen->DrawText(cx, panel[1] + ScaleToScreen(44), GetText(kTextGroupChild, kTextWellDone));
    if (TFont* f = SceneTextFont()) screen->font = f;
    screen->DrawText(cx, panel[1] + ScaleToScreen(90),
                     GetText(kTextGroupChild, allExercises ? kTextAllExercises : kTextGameFinished));
    apples.Draw();
}

TPraiseContext::TPraiseContext(const TProgressApples& apples, bool all)
    : TMenuContext(kCmdEndModal), apples_(apples), allExercises_(all) {}

void TPraiseContext::Start() {
    OpenDialog(this, new TPraiseDialog(apples_, allExercises_));
    shownAt_ = GameTicks();
    SayClip(soundBase + 1, kClipPraise);
}

void TPraiseContext::Close() {
    // A press and the timeout can both get here; the flag lets only the first post the command.
    if (closing_) return;
    closing_ = true;
    PostCommand(kCmdCloseDialog);
}

// Any press ends it: a child should not have to find the one right key.
void TPraiseContext::HandleEvent(TEvent* e) {
    // The switches arrive translated, as in every loop.
    bool pressed = (e->keyFlags & kKeyDown) || (e->mouseFlags & kMouseLeftPressed);
    for (int s = 0; s < kSwitchCount && !pressed; ++s) pressed = (e->switchFlags & SwitchBit(s, kSwitchPressed)) != 0;
    // Events that carry a command go on to the base class, even with a press in them. A plain
    // press is cleared so that it is used only once.
    if (pressed && e->command == 0) {
        e->keyFlags = 0;
        e->mouseFlags = 0;
        e->switchFlags = 0;
        Close();
        return;
    }
    TMenuContext::HandleEvent(e);
}

void TPraiseContext::Idle() {
    TMenuContext::Idle();
    if (!closing_ && Elapsed(shownAt_, kStayMs)) Close();
}

namespace {
std::function<void(const TProgressApples&, bool)> praiseWatcher;
}  // namespace

void SetPraiseWatcher(std::function<void(const TProgressApples&, bool)> watcher) { praiseWatcher = std::move(watcher); }

void ShowPraise(TContext* caller, const TProgressApples& apples, bool allExercises) {
    if (!caller) return;
    if (praiseWatcher) praiseWatcher(apples, allExercises);
    RunModal(caller, new TPraiseContext(apples, allExercises));
    // The child may leave before the clip has ended.
    StopSounds();
}
