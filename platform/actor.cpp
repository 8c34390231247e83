/*
 * Draws sprites over the screen, keeps the pixels beneath them and plays frame animations from
 * step tables. A sprite is moved by restoring the background, changing position or picture, saving
 * the new background and drawing, in that order. TSubCursor does the same but collects the touched
 * area in its own rectangle, which ShowPointerChanges brings to the display for the pointer.
 */
#include "platform/actor.h"

#include <algorithm>

#include "core/clock.h"
#include "core/event.h"

TMouse* mouse = nullptr;
SDL_Surface* defaultPointer = nullptr;

namespace {

// Only x1 marks emptiness; the other three sides may hold old values.
bool IsEmpty(const TRect& r) { return r.x1 == kEmptyRect; }

// Blits onto the screen without growing the screen's changed rectangle.
void BlitUnmarked(int x, int y, SDL_Surface* image) {
    TRect keep = screen->changed;
    screen->Blit(x, y, image);
    screen->changed = keep;
}

}  // namespace

TActor::TActor(SDL_Surface* img) : image(img) {}

TActor::TActor(int nx, int ny) : x(nx), y(ny) {}

TActor::~TActor() {
    if (saved) SDL_FreeSurface(saved);
}

// Saves just the part inside the clip rectangle, whose right and bottom edges are inclusive. With
// x = -5, a width of 20 and a clip starting at 0, saveX is 0 and x2 is 14, so 15 columns are kept.
// A sprite wholly outside leaves saved null, and Restore then does nothing.
void TActor::SaveBackground() {
    if (!image || !screen) return;
    const TRect& clip = screen->clip;
    saveX = std::max(x, clip.x1);
    saveY = std::max(y, clip.y1);
    if (saved) {
        SDL_FreeSurface(saved);
        saved = nullptr;
    }
    int x2 = std::min(x + image->w - 1, clip.x2);
    int y2 = std::min(y + image->h - 1, clip.y2);
    if (saveX > x2 || saveY > y2) return;
    saved = screen->CreateSurface(x2 - saveX + 1, y2 - saveY + 1);
    if (saved) screen->GrabRect(saveX, saveY, saved);
}

void TActor::Show() {
    SaveBackground();
    Draw();
}

void TActor::Draw() {
    if (image && screen) screen->Blit(x, y, image);
}

void TActor::Restore() {
    if (saved && screen) screen->Blit(saveX, saveY, saved);
}

// Steps count from 1, so the table index is step - 1. After step 3 of 3 the count wraps to 1; with
// loops = 1 it becomes 0 instead, and the last picture stays where it is.
void TActor::Animate() {
    if (step == 0 || !Elapsed(lastStep, stepMs)) return;
    step++;
    if (step > stepCount) {
        step = 1;
        if (loops != 0 && ++loopsDone >= loops) {
            step = 0;
            return;
        }
    }
    const TAnimStep& r = steps[step - 1];
    MoveBy(r.dx, r.dy);
    if (frames) SetImage(frames[r.picture]);
    lastStep = GameTicks();
}

// Shows the first picture at once. The table and frames are kept by pointer and must outlive the
// animation. The moves flag decides only whether the first move is applied here; Animate applies
// the move of every step it takes.
void StartAnimation(TActor* actor, const TAnimStep* table, SDL_Surface* const* frames,
                    int32_t stepCount, uint32_t stepMs, int32_t loops) {
    // An empty table is no animation at all.
    if (!table || stepCount < 1) {
        StopAnimation(actor);
        return;
    }
    actor->steps = table;
    actor->frames = frames;
    actor->stepCount = stepCount;
    actor->stepMs = stepMs;
    actor->loops = loops;
    actor->step = 1;
    if (frames) actor->SetImage(frames[table[0].picture]);
    if (actor->moves == 1) actor->MoveBy(table[0].dx, table[0].dy);
    actor->loopsDone = 0;
    actor->lastStep = GameTicks();
}

void StopAnimation(TActor* actor) {
    actor->step = 0;
    actor->lastStep = 0;
    actor->loopsDone = 0;
    actor->steps = nullptr;
    actor->frames = nullptr;
    actor->stepCount = 0;
    actor->stepMs = 0;
    actor->loops = 0;
}

bool IsAnimating(const TActor* actor) { return actor->step != 0; }

// The old background must return before Animate moves the sprite, and the new one must be saved
// before drawing, or the sprite would be saved as background.
void AnimateOnScreen(TActor* actor) {
    if (!IsAnimating(actor)) return;
    actor->Restore();
    actor->Animate();
    actor->SaveBackground();
    actor->Draw();
}

TSubCursor::TSubCursor(int ox, int oy, SDL_Surface* img) : TActor(img), offsetX(ox), offsetY(oy) {
    changedRect.x1 = kEmptyRect;
}

void TSubCursor::GrowChanged(int x1, int y1, int x2, int y2) {
    if (!screen) return;
    const TRect& v = screen->viewport;
    x1 = std::max(x1, v.x1);
    y1 = std::max(y1, v.y1);
    x2 = std::min(x2, v.x2);
    y2 = std::min(y2, v.y2);
    if (x1 > x2 || y1 > y2) return;
    // The first area replaces the stale sides; later ones widen it: {10, 10, 20, 20} joined with
    // {15, 5, 30, 12} gives {10, 5, 30, 20}.
    if (IsEmpty(changedRect)) {
        changedRect = TRect{x1, y1, x2, y2};
        return;
    }
    changedRect.x1 = std::min(changedRect.x1, x1);
    changedRect.y1 = std::min(changedRect.y1, y1);
    changedRect.x2 = std::max(changedRect.x2, x2);
    changedRect.y2 = std::max(changedRect.y2, y2);
}

void TSubCursor::Draw() {
    if (!image || !screen) return;
    BlitUnmarked(x, y, image);
    GrowChanged(x, y, x + image->w - 1, y + image->h - 1);
}

void TSubCursor::Restore() {
    if (!saved || !screen) return;
    BlitUnmarked(saveX, saveY, saved);
    GrowChanged(saveX, saveY, saveX + saved->w - 1, saveY + saved->h - 1);
    // Unlike the base class, the saved pixels are used once, so a second Restore does nothing
    // until the background is saved again.
    SDL_FreeSurface(saved);
    saved = nullptr;
}

TMouse::TMouse(SDL_Surface* img) : TSubCursor(0, 0, img) {
    // The pointer translation moves and shows whichever sprite is the
    // process-wide pointer.
    SetPointerSpriteHooks(
        [](int px, int py) {
            if (mouse) mouse->MoveTo(px, py);
        },
        [] {
            if (mouse) mouse->visible = 1;
        });
    if (!screen) return;
    SetPointerOrigin(screen->originX, screen->originY);
    MoveTo(screen->width / 2, screen->height / 2);
    WarpPointer(screen->width / 2, screen->height / 2);
}

// The same two flags guard saving, drawing and restoring. Clear them only after Restore, or the
// drawn pointer stays on the screen.
void TMouse::SaveBackground() {
    if (visible && enabled) TSubCursor::SaveBackground();
}

void TMouse::Draw() {
    if (visible && enabled) TSubCursor::Draw();
}

void TMouse::Restore() {
    if (visible && enabled) TSubCursor::Restore();
}

// Hands back the old picture so that the caller can reinstate it; nothing is redrawn here.
SDL_Surface* SetPointerImage(SDL_Surface* img) {
    if (!mouse) return nullptr;
    SDL_Surface* previous = mouse->image;
    mouse->SetImage(img);
    return previous;
}

void ShowPointerChanges() {
    if (!mouse || !screen || IsEmpty(mouse->changedRect)) return;
    const TRect& r = mouse->changedRect;
    screen->ShowRect(r.x1, r.y1, r.x2, r.y2);
    mouse->changedRect.x1 = kEmptyRect;
}
