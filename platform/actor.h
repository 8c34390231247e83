// Sprites and the pointer.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "base/element.h"
#include "platform/screen.h"

// One record of an animation table: picture index, then the move applied
// when the step is taken.
struct TAnimStep {
    int32_t picture;
    int32_t dx;
    int32_t dy;
};

// A picture drawn over the screen that can save and restore what lies
// under it and play a frame animation.
class TActor : public TElement {
public:
    int32_t x = 0, y = 0;
    int32_t saveX = 0, saveY = 0;
    SDL_Surface* image = nullptr;   // not owned
    SDL_Surface* saved = nullptr;   // owned
    int32_t step = 0;               // 1-based; 0 = not animating
    uint32_t lastStep = 0;
    int32_t loopsDone = 0;
    const TAnimStep* steps = nullptr;
    SDL_Surface* const* frames = nullptr;
    int32_t stepCount = 0;
    uint32_t stepMs = 0;
    int32_t loops = 0;              // 0 = endless
    uint8_t moves = 0;

    TActor() = default;
    explicit TActor(SDL_Surface* image);
    TActor(int x, int y);
    ~TActor() override;

    virtual void SetImage(SDL_Surface* img) { image = img; }
    virtual void MoveTo(int nx, int ny) { x = nx; y = ny; }
    virtual void MoveBy(int dx, int dy) { x += dx; y += dy; }
    virtual void SaveBackground();
    virtual void Show();
    virtual void Draw();
    virtual void Restore();
    virtual void Animate();
};

void StartAnimation(TActor* actor, const TAnimStep* table, SDL_Surface* const* frames,
                    int32_t stepCount, uint32_t stepMs, int32_t loops);
void StopAnimation(TActor* actor);
bool IsAnimating(const TActor* actor);
void AnimateOnScreen(TActor* actor);

// A sprite that keeps its own changed rectangle instead of marking the
// screen's, so it can be composed over a finished frame and removed again.
class TSubCursor : public TActor {
public:
    int32_t offsetX = 0, offsetY = 0;
    TRect changedRect;   // x1 == kEmptyRect: empty

    TSubCursor(int offsetX, int offsetY, SDL_Surface* image);
    void Draw() override;
    void Restore() override;
    void GrowChanged(int x1, int y1, int x2, int y2);
};

class TMouse : public TSubCursor {
public:
    uint8_t visible = 1;
    uint8_t enabled = 1;
    int32_t disableCount = 0;   // outstanding switch-off requests of screens

    explicit TMouse(SDL_Surface* image);
    void SaveBackground() override;
    void Draw() override;
    void Restore() override;
};

// The process-wide pointer sprite and its default picture (both made by the
// application object); screens that change the picture put this one back.
extern TMouse* mouse;
extern SDL_Surface* defaultPointer;

// Replaces the pointer picture; returns the previous one.
SDL_Surface* SetPointerImage(SDL_Surface* image);
// Shows the pointer's own changed rectangle and empties it.
void ShowPointerChanges();
