#include "app/context.h"

#include <SDL/SDL.h>

#include "app/app.h"
#include "app/commands.h"
#include "app/event.h"
#include "platform/actor.h"
#include "platform/screen.h"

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
void OfferToChain(TApp* app, Step step) {
    app->consumed = 0;
    for (TContext* c = app; c; c = c->above) {
        step(c);
        if (app->consumed) break;
    }
}

bool EndsModal(int32_t command) { return command == kCmdEndModal || command == kCmdQuit; }

// What the display shows of the pointer since the last composed frame.
struct ShownPointer {
    bool valid = false;
    int x = 0, y = 0;
    SDL_Surface* image = nullptr;
    bool on = false;
};
ShownPointer shown;

// The loop sleeps 1 ms per iteration. After a stretch of iterations in which
// nothing at all happened (no event, no command, no input held, nothing
// shown) it sleeps longer, so that a still screen does not keep a core busy;
// the first thing that happens brings the short sleep back.
class LoopPacer {
public:
    void Sleep(const TEvent& e, bool presented) {
        bool quiet = e.sdl.type == SDL_NOEVENT && e.command == 0 && e.keyFlags == 0 && e.mouseFlags == 0 &&
                     !e.mouseMoved && !presented && !CommandsPending();
        quietIterations = quiet ? quietIterations + 1 : 0;
        SDL_Delay(quietIterations > kQuietStretch ? kRestMs : 1);
    }

private:
    static constexpr int kQuietStretch = 200;
    static constexpr Uint32 kRestMs = 20;
    int quietIterations = 0;
};

// Composes and shows one frame; false when nothing had to be sent.
bool ComposeFrame() {
    if (!screen) return false;
    bool screenChanged = screen->changed.x1 != kEmptyRect;
    bool pointerChanged = false;
    if (mouse) {
        bool on = mouse->visible && mouse->enabled && mouse->image;
        pointerChanged = !shown.valid || on != shown.on ||
                         (on && (mouse->x != shown.x || mouse->y != shown.y || mouse->image != shown.image));
    }
    // The display already shows this frame: send nothing.
    if (!screenChanged && !pointerChanged) return false;
    if (!mouse) {
        screen->ShowChanged();
        return true;
    }
    // The pointer is composed over the whole drawing area whatever clip the
    // screens left behind.
    TRect clip = screen->clip;
    screen->ResetClip();
    mouse->Show();
    screen->ShowChanged();
    ShowPointerChanges();
    mouse->Restore();
    screen->SetClip(clip.x1, clip.y1, clip.x2, clip.y2);
    shown.valid = true;
    shown.on = mouse->visible && mouse->enabled && mouse->image;
    shown.x = mouse->x;
    shown.y = mouse->y;
    shown.image = mouse->image;
    return true;
}

}  // namespace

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

void ForcePresent() { shown.valid = false; }

void PresentFrame() { ComposeFrame(); }

void Run(TApp* app) {
    app->started = 1;
    app->Start();
    TEvent e;
    ClearEvent(&e);
    LoopPacer pacer;
    app->quitRequested = 0;
    while (e.command != kCmdQuit) {
        PumpEvent(&e);
        OfferToChain(app, [&e](TContext* c) { c->HandleEvent(&e); });
        if (app->quitRequested) break;
        OfferToChain(app, [](TContext* c) { c->Idle(); });
        if (app->quitRequested) break;
        pacer.Sleep(e, ComposeFrame());
    }
    StopDownTo(TopOf(app), nullptr);
}

void RunModal(TApp* app, TContext* ctx) {
    if (!ctx) return;
    StopPropagation(app);
    ctx->Start();
    TEvent e;
    ClearEvent(&e);
    LoopPacer pacer;
    for (;;) {
        PumpEvent(&e);
        app->HandleEvent(&e);
        ctx->HandleEvent(&e);
        if (EndsModal(e.command)) break;
        app->Idle();
        ctx->Idle();
        if (EndsModal(e.command)) break;
        pacer.Sleep(e, ComposeFrame());
    }
    ctx->Stop();
    delete ctx;
    if (e.command == kCmdQuit) app->quitRequested = 1;
}
