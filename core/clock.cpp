/*
 * Game time is the millisecond source less all time spent paused; during a pause it is frozen at
 * the moment the pause began.
 */
#include "core/clock.h"

#include <SDL/SDL.h>

namespace {

std::function<uint32_t()> timeSource;
uint32_t pausedTotal = 0;
uint32_t pauseStart = 0;
bool paused = false;

}  // namespace

uint32_t RealTicks() { return timeSource ? timeSource() : SDL_GetTicks(); }

uint32_t GameTicks() { return (paused ? pauseStart : RealTicks()) - pausedTotal; }

// Unsigned subtraction survives the 32-bit wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
bool Elapsed(uint32_t t, uint32_t ms) { return static_cast<uint32_t>(GameTicks() - t) > ms; }

void PauseClock() {
    if (paused) return;
    pauseStart = RealTicks();
    paused = true;
}

void ResumeClock() {
    if (!paused) return;
    pausedTotal += RealTicks() - pauseStart;
    paused = false;
}

bool ClockPaused() { return paused; }

void SetTimeSource(std::function<uint32_t()> source) {
    timeSource = std::move(source);
    pausedTotal = 0;
    pauseStart = 0;
    paused = false;
}
