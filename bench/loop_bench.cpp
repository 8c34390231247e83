// Work of one loop iteration outside the screens: pumping the event record
// and presenting a frame, on a still screen and with a moving pointer.
#include <benchmark/benchmark.h>

#include <SDL/SDL.h>

#include "core/event.h"
#include "platform/actor.h"
#include "platform/frame.h"
#include "platform/screen.h"

namespace {

void BM_PumpEventNothingHappens(benchmark::State& state) {
    SDL_Init(SDL_INIT_VIDEO);
    ResetInputState();
    TEvent e;
    for (auto _ : state) {
        PumpEvent(&e);
        benchmark::DoNotOptimize(e.mouseX);
    }
    SDL_Quit();
}
BENCHMARK(BM_PumpEventNothingHappens);

// An 800x600 offscreen drawing area with the pointer on it.
class Scene {
public:
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, 800, 600, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_Surface* arrow = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 24, 16, 0xF800, 0x07E0, 0x001F, 0);
    TMouse* pointer = nullptr;
    Scene() {
        screen = new TScreen(target, 800, 600);
        SDL_FillRect(arrow, nullptr, 0xFFFF);
        pointer = new TMouse(arrow);
        mouse = pointer;
        ForcePresent();
        PresentFrame();
    }
    ~Scene() {
        mouse = nullptr;
        delete pointer;
        delete screen;
        SDL_FreeSurface(arrow);
        SDL_FreeSurface(target);
    }
};

void BM_PresentStillFrame(benchmark::State& state) {
    Scene scene;
    for (auto _ : state) PresentFrame();
}
BENCHMARK(BM_PresentStillFrame);

void BM_PresentFrameWithPointerMoving(benchmark::State& state) {
    Scene scene;
    int x = 0;
    for (auto _ : state) {
        x = (x + 3) % 780;
        scene.pointer->MoveTo(x, 300);
        PresentFrame();
    }
}
BENCHMARK(BM_PresentFrameWithPointerMoving);

}  // namespace
