// The game clock: milliseconds that stand still while the game is paused.
#pragma once
#include <cstdint>
#include <functional>

uint32_t GameTicks();
// True when more than `ms` game milliseconds have passed since `t`.
bool Elapsed(uint32_t t, uint32_t ms);
void PauseClock();
void ResumeClock();
bool ClockPaused();
// The millisecond source itself, which keeps running while the game is
// paused (input timing: key repeat, double presses).
uint32_t RealTicks();
// Replaces the millisecond source (default SDL_GetTicks); null restores it.
// Tests drive time with it instead of sleeping. Also resets the clock state.
void SetTimeSource(std::function<uint32_t()> source);
