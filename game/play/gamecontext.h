// The base of the number-line game's context: Escape asks whether to stop,
// the Pause key pauses, and command 8 prints the screen.
#pragma once
#include <cstdint>
#include "ui/menucontext.h"

class TGameContext : public TMenuContext {
public:
    uint8_t escAsksExit = 1;
    uint8_t pauseKeyPauses = 1;
    uint8_t exitAnswer = 0;   // 1 once the child confirmed the exit question

    TGameContext();
    // Stops every sound first: nothing of the game plays on after it.
    ~TGameContext() override;
    void HandleEvent(TEvent* e) override;
    void Idle() override;
};
