// Contexts (screens and modes), the main loop and nested modal loops.
#pragma once
#include <cstdint>

struct TEvent;
class TDialog;
class TApp;

class TContext {
public:
    uint8_t started = 0;
    uint8_t consumed = 0;          // meaningful on the root only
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

// A context that owns a stack of dialogs and posts `exitCommand` (when not 0)
// on every frame while its stack is empty.
class TMenuContext : public TContext {
public:
    TDialog* firstDialog = nullptr;   // owned (deleting it deletes the stack)
    TDialog* topDialog = nullptr;
    uint32_t exitCommand = 0;

    explicit TMenuContext(uint32_t exitCommand = 0);
    ~TMenuContext() override;
    void HandleEvent(TEvent* e) override;
    void Idle() override;
};

TContext* RootOf(TContext* ctx);
void StopPropagation(TContext* ctx);
void SetAbove(TContext* ctx, TContext* next);
// Replaces ctx by next; ctx is stopped and deleted: the caller must not
// touch its own fields afterwards.
void ReplaceWith(TContext* ctx, TContext* next);
// Runs ctx in a nested loop until command 6 or 1, then deletes it.
void RunModal(TApp* app, TContext* ctx);
void Run(TApp* app);

void OpenDialog(TMenuContext* menu, TDialog* dialog);
void CloseTopDialog(TMenuContext* menu);
void RedrawDialogs(TMenuContext* menu);

// One pointer-and-display step of a loop iteration (compose the pointer,
// show the changed rectangles, remove the pointer). Shared by Run/RunModal.
// Sends nothing when neither the screen nor the pointer changed since the
// last call.
void PresentFrame();
// Makes the next PresentFrame compose and show the pointer even when nothing
// changed (the window system repainted the window without it).
void ForcePresent();
