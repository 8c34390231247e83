/*
 * Animates a small overlay on the screen: two circles and a bubble grow, show a number or an
 * arrow, and shrink again. The constructor places the points, copies the screen beneath them and
 * draws the first stage; after that the caller polls OpenStep, then calls StartClosing and polls
 * CloseStep. One step counter and one timer serve both directions, and DoOpenStep and DoCloseStep
 * turn the step into a stage for DrawStage.
 */
#include "game/scene/counterbubble.h"

#include <algorithm>
#include <cstdio>

#include "core/clock.h"
#include "core/display.h"
#include "generated/archivegroups.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "platform/font.h"
#include "platform/joinfile.h"

TCounterBubble::TCounterBubble(int32_t anchorX, int32_t v, int16_t op, TJoinFile* archive, TFont* f, int32_t headY)
    : value(v), operation(op), font(f) {
    LoadImages(archive, pictures, static_cast<uint16_t>(kGroupCounterBubble + ResolutionIndex), 0, kPictures,
               kKeyTopLeft);
    Layout(anchorX, headY);
    // The copy must come after Layout, which sets its rectangle, and before DoOpenStep, or the
    // first circle would be part of the restored background.
    SaveBackground();
    step = 1;
    timer = GameTicks();
    DoOpenStep();
}

TCounterBubble::~TCounterBubble() {
    for (SDL_Surface*& p : pictures) {
        if (p) SDL_FreeSurface(p);
        p = nullptr;
    }
    if (saved) SDL_FreeSurface(saved);
}

void TCounterBubble::SetPicture(int k, SDL_Surface* picture) {
    if (k < 0 || k >= kPictures) {
        // Ownership passes with the call even for a bad index, so the picture is freed here.
        if (picture) SDL_FreeSurface(picture);
        return;
    }
    if (pictures[k]) SDL_FreeSurface(pictures[k]);
    pictures[k] = picture;
}

void TCounterBubble::Layout(int32_t a, int32_t headY) {
    // An anchor in the left half puts the bubble on its right. For a = 100 at design scale the
    // centres are x = 140, 160 and 214, and the saved columns run from 130 to 274.
    side = a < ScaleToScreen(320) ? 1 : -1;
    int32_t t = ScaleToScreen(55);
    // Beside the head: the small circle at the face, the bubble a little
    // above it; never higher than the top of the sky allows.
    if (headY >= 0) t = std::max(t, headY + ScaleToScreen(kBesideHead));
    smallX = a + side * ScaleToScreen(40);
    smallY = t - ScaleToScreen(6);
    middleX = a + side * ScaleToScreen(60);
    middleY = t - ScaleToScreen(12);
    bubbleX = a + side * ScaleToScreen(114);
    bubbleY = t - ScaleToScreen(20);
    if (side > 0) {
        savedRect.x1 = smallX - ScaleToScreen(10);
        savedRect.x2 = bubbleX + ScaleToScreen(60);
    } else {
        savedRect.x1 = bubbleX - ScaleToScreen(60);
        savedRect.x2 = smallX + ScaleToScreen(10);
    }
    savedRect.y1 = bubbleY - ScaleToScreen(40);
    savedRect.y2 = bubbleY + ScaleToScreen(40);
}

void TCounterBubble::SaveBackground() {
    if (!screen) return;
    if (saved) SDL_FreeSurface(saved);
    saved = screen->CreateSurface(savedRect.x2 - savedRect.x1 + 1, savedRect.y2 - savedRect.y1 + 1);
    if (saved) screen->GrabRect(savedRect.x1, savedRect.y1, saved);
}

void TCounterBubble::RestoreBackground() {
    if (screen && saved) screen->Blit(savedRect.x1, savedRect.y1, saved);
}

void TCounterBubble::DrawStage(int stage) {
    if (!screen || stage < 1) return;
    if (stage > kFullStage) stage = kFullStage;
    if (pictures[0]) screen->BlitCentered(smallX, smallY, pictures[0]);
    if (stage >= 2 && pictures[1]) screen->BlitCentered(middleX, middleY, pictures[1]);
    // Stages 3 to 6 use pictures 1 to 4, so picture 1 serves both as the middle circle and as the
    // smallest bubble.
    if (stage >= 3 && pictures[stage - 2]) screen->BlitCentered(bubbleX, bubbleY, pictures[stage - 2]);
    if (stage == kFullStage) {
        if (value < 0)
            DrawArrow();
        else
            DrawValue();
    }
    screen->MarkChanged(savedRect.x1, savedRect.y1, savedRect.x2, savedRect.y2);
}

void TCounterBubble::DrawValue() {
    TTextState keep(screen);
    if (font) screen->font = font;
    screen->pen = screen->MapColour(0);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(value));
    if (screen->font) screen->DrawText(bubbleX, bubbleY, text);
}

// Jumps against the first direction: an arrow pointing the way the
// operation goes, since the bubble shows no negative numbers.
void TCounterBubble::DrawArrow() {
    int c = ScaleToScreen(5);
    TTextState keep(screen);
    screen->pen = screen->MapColour(0);
    screen->FillRect(bubbleX - c, bubbleY - 1, bubbleX + c, bubbleY + 1, 0);
    bool right = operation == OpAdd || operation == OpMul;
    int tip = right ? bubbleX + c + 1 : bubbleX - c - 1;
    for (int i = 0; i < c; ++i) {
        int lx = right ? tip - i : tip + i;
        screen->Line(lx, bubbleY - i, lx, bubbleY + i);
    }
}

void TCounterBubble::DoOpenStep() {
    // Odd steps draw: 1, 3, 5 up to 11 give stages 1, 2, 3 up to 6. Even steps draw nothing, so a
    // stage stays for two intervals, and step 12 speaks the number.
    if (step % 2 == 1 && step <= 2 * kFullStage - 1) DrawStage((step + 1) / 2);
    if (step == 2 * kFullStage && value >= 0 && !spoken_) {
        spoken_ = true;
        SayNumber(value);
    }
}

bool TCounterBubble::OpenStep() {
    if (closing) return false;
    if (step >= kOpenSteps) return true;
    uint32_t now = GameTicks();
    // Unsigned subtraction stays right when the tick counter wraps. The timer restarts from now
    // and a call takes one step at most, so late calls slow the animation but skip no stage.
    if (now - timer < kStepMs) return false;
    timer = now;
    ++step;
    DoOpenStep();
    return step >= kOpenSteps;
}

void TCounterBubble::StartClosing() {
    closing = true;
    step = 1;
    timer = GameTicks();
    DoCloseStep();
}

void TCounterBubble::DoCloseStep() {
    if (step % 2 == 1 && step < kCloseSteps) {
        // A smaller stage can't cover a larger one, so the background goes back first. Steps 1, 3,
        // 5, 7 and 9 draw stages 5, 4, 3, 2 and 1; step 11 leaves the bare background.
        RestoreBackground();
        DrawStage(kFullStage - (step + 1) / 2);
    } else if (step == kCloseSteps) {
        RestoreBackground();
    }
}

bool TCounterBubble::CloseStep() {
    if (!closing) return false;
    if (step >= kCloseSteps) return true;
    uint32_t now = GameTicks();
    if (now - timer < kStepMs) return false;
    timer = now;
    ++step;
    DoCloseStep();
    return step >= kCloseSteps;
}
