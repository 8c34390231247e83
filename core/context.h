// Contexts (screens and modes), the main loop and nested modal loops.
#pragma once
#include <cstdint>
#include <functional>

struct TEvent;

class TContext {
public:
    uint8_t started = 0;
    uint8_t consumed = 0;          // meaningful on the root only
    uint8_t quitRequested = 0;     // root only: a quit was taken from the queue
    TContext* below = nullptr;
    TContext* above = nullptr;     // owned

    TContext() = default;
    TContext(const TContext&) = delete;
    TContext& operator=(const TContext&) = delete;
    virtual ~TContext();           // deletes `above`

    virtual void Start() {}
    virtual void HandleEvent(TEvent*) {}
    virtual void Idle() {}
    virtual void Stop() {}
};

TContext* RootOf(TContext* ctx);
void StopPropagation(TContext* ctx);
void SetAbove(TContext* ctx, TContext* next);
// Replaces ctx by next; ctx is stopped and deleted: the caller must not
// touch its own fields afterwards.
void ReplaceWith(TContext* ctx, TContext* next);
// Runs `modal` in a nested loop over the root of `caller`'s chain until
// command 6 or 1, then deletes it. The chain between root and caller gets
// neither events nor idle steps meanwhile. Once a quit was asked (in this
// loop, one nested in it, or before it) it returns at once: `modal` is then
// deleted without being started.
void RunModal(TContext* caller, TContext* modal);
// A quit was asked in the chain of `ctx`: a handler that comes back from a
// modal loop checks it before it goes on.
bool QuitAsked(const TContext* ctx);
// How many nested modal loops are running now (0 in the main loop).
int ModalDepth();
// Replaces the loops' pause between iterations (default SDL_Delay); tests
// that drive the game clock themselves need no real waiting. Null restores.
void SetLoopSleep(std::function<void(uint32_t)> sleep);
// The main loop on the root of a chain, until command 1.
void Run(TContext* root);

// What the loops call at the end of every iteration to show the frame; it
// returns whether anything was sent (a loop where nothing happens for a
// while sleeps longer). Registered by the shell; null shows nothing.
void SetFramePresenter(std::function<bool()> present);
