// The result flash: while a solved exercise is read aloud, its operation
// panel blinks between the normal and the highlighted picture.
#pragma once
#include <cstdint>
#include "core/context.h"

class TDorvaContext;

class TFlashContext : public TContext {
public:
    static constexpr uint32_t kTickMs = 50;
    static constexpr int kTicksPerToggle = 4;
    static constexpr int kToggles = 20;

    TDorvaContext* exerciseScreen;   // not owned
    uint32_t timer = 0;
    int16_t ticks = 0;
    int16_t toggles = 0;

    explicit TFlashContext(TDorvaContext* exerciseScreen);
    void Start() override;
    // Esc asks whether to leave; the answer ends the game through the
    // screen's quitGame.
    void HandleEvent(TEvent* e) override;
    void Stop() override;
};
