#include "core/context.h"

#include <functional>

#include <SDL/SDL.h>

#include "core/commands.h"
#include "core/event.h"

TContext::~TContext() { delete above; }

TContext* RootOf(TContext* ctx) {
    while (ctx && ctx->below) ctx = ctx->below;
    return ctx;
}

void StopPropagation(TContext* ctx) {
    if (TContext* root = RootOf(ctx)) root->consumed = 1;
}

namespace {

TContext* TopOf(TContext* ctx) {
    while (ctx->above) ctx = ctx->above;
    return ctx;
}

// Stops every started context from the top of the chain down to (not
// including) `floor`; a null floor includes the root.
void StopDownTo(TContext* top, TContext* floor) {
    for (TContext* c = top; c && c != floor; c = c->below) {
        if (c->started) {
            c->started = 0;
            c->Stop();
        }
    }
}

// Offers one step to the chain from the root upwards until a context consumes
// it. A context that replaced itself has set `consumed`, so the walk never
// reads a deleted context.
template <typename Step>
void OfferToChain(TContext* root, Step step) {
    root->consumed = 0;
    for (TContext* c = root; c; c = c->above) {
        step(c);
        if (root->consumed) break;
    }
}

bool EndsModal(int32_t command) { return command == kCmdEndModal || command == kCmdQuit; }

// A quit taken from the queue is noted on the root before anybody handles
// it: a handler that would open a modal loop on this very event finds the
// quit asked and gets none.
void NoteQuit(TContext* root, const TEvent& e) {
    if (e.command == kCmdQuit) root->quitRequested = 1;
}

std::function<void(uint32_t)> sleeper;

// The loop sleeps 1 ms per iteration. After a stretch of iterations in which
// nothing at all happened (no event, no command, no input held, nothing
// shown) it sleeps longer, so that a still screen does not keep a core busy;
// the first thing that happens brings the short sleep back. The stretch is
// short (about 30 ms) so that a screen changing once in a while (a scanning
// focus stepping every second, a blinking panel) goes back to rest between
// its changes; anything that changes faster stays on the short sleep.
// Each wake-up of a resting loop costs some 100-200 us (the event pump, the
// X connection, the scheduler), so the rest is long enough to keep a still
// screen well under 1 % of a core, and short enough that the first key or
// click after a rest is answered within a frame or two.
class LoopPacer {
public:
    void Sleep(const TEvent& e, bool presented) {
        bool quiet = e.sdl.type == SDL_NOEVENT && e.command == 0 && e.keyFlags == 0 && e.mouseFlags == 0 &&
                     !e.mouseMoved && !presented && !CommandsPending();
        quietIterations = quiet ? quietIterations + 1 : 0;
        uint32_t ms = quietIterations > kQuietStretch ? kRestMs : 1;
        if (sleeper)
            sleeper(ms);
        else
            SDL_Delay(ms);
    }

private:
    static constexpr int kQuietStretch = 30;
    static constexpr Uint32 kRestMs = 40;
    int quietIterations = 0;
};

// Shows the frame the loop iteration drew; registered by the shell.
std::function<bool()> presenter;

bool Present() { return presenter ? presenter() : false; }

int modalDepth = 0;

}  // namespace

int ModalDepth() { return modalDepth; }

bool QuitAsked(const TContext* ctx) {
    const TContext* root = RootOf(const_cast<TContext*>(ctx));
    return root && root->quitRequested;
}

void SetLoopSleep(std::function<void(uint32_t)> sleep) { sleeper = std::move(sleep); }

void SetAbove(TContext* ctx, TContext* next) {
    if (ctx->above) {
        StopDownTo(TopOf(ctx), ctx);
        TContext* old = ctx->above;
        ctx->above = nullptr;
        delete old;
    }
    ctx->above = next;
    if (next) {
        next->below = ctx;
        if (!next->started) {
            next->started = 1;
            next->Start();
        }
    }
}

void ReplaceWith(TContext* ctx, TContext* next) {
    TContext* below = ctx->below;
    if (!below) return;
    StopPropagation(ctx);
    SetAbove(below, next);
}

void SetFramePresenter(std::function<bool()> present) { presenter = std::move(present); }

void Run(TContext* root) {
    root->started = 1;
    root->Start();
    TEvent e;
    ClearEvent(&e);
    LoopPacer pacer;
    root->quitRequested = 0;
    while (e.command != kCmdQuit) {
        PumpEvent(&e);
        NoteQuit(root, e);
        // The iteration that carries the quit still gives every context its
        // idle step; a quit met in a modal loop ends this one at once.
        bool ownQuit = e.command == kCmdQuit;
        OfferToChain(root, [&e](TContext* c) { c->HandleEvent(&e); });
        if (root->quitRequested && !ownQuit) break;
        OfferToChain(root, [](TContext* c) { c->Idle(); });
        if (root->quitRequested && !ownQuit) break;
        pacer.Sleep(e, Present());
    }
    StopDownTo(TopOf(root), nullptr);
}

void RunModal(TContext* caller, TContext* modal) {
    if (!modal) return;
    TContext* root = RootOf(caller);
    // Once a quit was asked, however, no modal loop may hold the program:
    // one that would start now never runs.
    if (!root || root->quitRequested) {
        delete modal;
        return;
    }
    StopPropagation(root);
    ++modalDepth;
    modal->Start();
    TEvent e;
    ClearEvent(&e);
    LoopPacer pacer;
    for (;;) {
        PumpEvent(&e);
        NoteQuit(root, e);
        root->HandleEvent(&e);
        modal->HandleEvent(&e);
        // A loop nested in this one may have ended with the quit.
        if (EndsModal(e.command) || root->quitRequested) break;
        root->Idle();
        modal->Idle();
        if (EndsModal(e.command) || root->quitRequested) break;
        pacer.Sleep(e, Present());
    }
    modal->Stop();
    delete modal;
    --modalDepth;
}
