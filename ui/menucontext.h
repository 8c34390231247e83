// The menu context: a context that shows a stack of dialogs.
#pragma once
#include <cstdint>
#include "core/context.h"

class TDialog;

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

void OpenDialog(TMenuContext* menu, TDialog* dialog);
void CloseTopDialog(TMenuContext* menu);
void RedrawDialogs(TMenuContext* menu);
