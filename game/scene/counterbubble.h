// The thought bubble over the animal that shows how many jumps it has made:
// it grows in six stages from a small circle to the full bubble with the
// count, and shrinks back the same way.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "platform/screen.h"

class TFont;
class TJoinFile;

class TCounterBubble {
public:
    static constexpr int kPictures = 7;   // 0 small circle, 1 middle circle, 1..4 bubble stages
    static constexpr int kFullStage = 6;
    static constexpr uint32_t kStepMs = 60;
    static constexpr int kBesideHead = 20;   // design pixels from the head's top to the circles' line
    static constexpr int kOpenSteps = 13;    // at the last one the bubble is open
    static constexpr int kCloseSteps = 11;   // at the last one it is gone

    SDL_Surface* pictures[kPictures] = {};   // owned
    int32_t side = 1;                        // +1 right of the animal, -1 left
    int32_t smallX = 0, smallY = 0;
    int32_t middleX = 0, middleY = 0;
    int32_t bubbleX = 0, bubbleY = 0;
    TRect savedRect{0, 0, -1, -1};           // inclusive corners
    SDL_Surface* saved = nullptr;            // owned: the screen under savedRect
    int32_t value = 0;
    int16_t operation = 0;                   // decides the arrow's direction
    TFont* font = nullptr;                   // not owned; null: the screen's font
    int32_t step = 0;                        // 1-based step of the current opening or closing
    bool closing = false;
    uint32_t timer = 0;

    // Loads the pictures (kGroupCounterBubble + ResolutionIndex, 0..6) keyed on the top-left
    // pixel from `archive` (null: the application's), lays the bubble out
    // around the animal's hotspot x `anchorX`, grabs the screen under it and
    // starts the opening at step 1 (stage 1 drawn). With the top of the
    // animal's picture `headY` the bubble hangs beside its head, where a
    // child looks; without it (-1) at the top of the sky.
    TCounterBubble(int32_t anchorX, int32_t value, int16_t operation, TJoinFile* archive = nullptr,
                   TFont* font = nullptr, int32_t headY = -1);
    TCounterBubble(const TCounterBubble&) = delete;
    TCounterBubble& operator=(const TCounterBubble&) = delete;
    ~TCounterBubble();

    // Replaces picture k (taking it); the layout does not depend on it.
    void SetPicture(int k, SDL_Surface* picture);
    // Centre points and saved rectangle for an animal hotspot at anchorX.
    void Layout(int32_t anchorX, int32_t headY = -1);
    // Copies the screen under savedRect (again).
    void SaveBackground();
    // Puts the copied screen back.
    void RestoreBackground();
    // Stage 1..6 over whatever is on screen (stage 6 with the value).
    void DrawStage(int stage);

    // Advances the opening by game time; call on every event. Returns true
    // from the last step on (the bubble is fully open and stays).
    bool OpenStep();
    // Starts shrinking (step 1: stage 5 drawn).
    void StartClosing();
    // Advances the closing; true once the background is back (the bubble
    // may then be deleted).
    bool CloseStep();

private:
    bool spoken_ = false;
    void DrawValue();
    void DrawArrow();
    void DoOpenStep();
    void DoCloseStep();
};
