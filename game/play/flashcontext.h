// The result flash: while a solved exercise is read aloud, its operation
// panel blinks between the normal and the highlighted picture.
#pragma once
#include <cstdint>
#include "core/context.h"

class TDorvaContext;

class TFlashContext : public TContext {
public:
    // The panel changes picture every kToggleMs of game time, kToggles
    // times (4 s), however fast or slow the loop goes.
    static constexpr uint32_t kToggleMs = 200;
    static constexpr int kToggles = 20;

    TDorvaContext* exerciseScreen;   // not owned
    uint32_t timer = 0;              // game time the flash began
    int16_t toggles = 0;             // picture changes so far

    explicit TFlashContext(TDorvaContext* exerciseScreen);
    void Start() override;
    // Esc asks whether to leave; the answer ends the game through the
    // screen's quitGame.
    void HandleEvent(TEvent* e) override;
    void Stop() override;
};
