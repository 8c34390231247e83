// The whole exercise screen redrawn (background, home, line, animal, command
// panel, instruction) at 1024x768 and 16 bits, with the real data of the
// build, against one raw blit of a full-screen surface in the same run: the
// redraw should cost at most five such blits.
#include <benchmark/benchmark.h>
#include <SDL/SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/display.h"
#include "game/play/dorvacontext.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

namespace {

// A 1024x768 16-bit offscreen screen over the built data folder, with its
// archive, strings and palette.
struct ExerciseScreen1024 {
    SDL_Surface* target = nullptr;
    SDL_Surface* picture = nullptr;   // what the raw blit copies
    TScreen* s = nullptr;
    TDorvaNormalContext* exercise = nullptr;
    unsigned char* strings = nullptr;
    std::string oldFolder;
    bool ready = false;

    ExerciseScreen1024() {
        const char* dir = getenv("DORVA_BINARY_DIR");
        std::string data = std::string(dir ? dir : ".") + "/gamedata";
        char cwd[4096];
        oldFolder = getcwd(cwd, sizeof cwd) ? cwd : ".";
        if (chdir(data.c_str()) != 0) return;
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 1024, 768, 16, 0xF800, 0x07E0, 0x001F, 0);
        picture = SDL_CreateRGBSurface(SDL_SWSURFACE, 1024, 768, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, 90, 160, 220));
        s = new TScreen(target, 1024, 768);
        screen = s;
        resources = new TJoinFile("resource.bin");
        if (resources->ReadDirectory() <= 0) return;
        size_t size = 0;
        strings = LoadStringTable("dorva.str", &size);
        if (strings) SetStringTable(strings, size);
        if (TJoinElement* entry = resources->LoadEntry(2, 0)) {
            for (int i = 0; i < 256 && 3 * i + 2 < static_cast<int>(entry->dataSize); ++i)
                memcpy(&palette[4 * i], &entry->data[3 * i], 3);
            resources->ReleaseEntry(entry);
        }
        // The default child at level 2: the command panel is on screen.
        currentSettings = defaultSettings;
        currentSettings.level = 2;
        currentSettings.musicOn = 0;
        exercise = new TDorvaNormalContext(currentSettings);
        exercise->Start();
        ready = exercise->animal != nullptr;
    }
    ~ExerciseScreen1024() {
        if (exercise) {
            exercise->Stop();
            delete exercise;
        }
        SetStringTable(nullptr, 0);
        delete[] strings;
        delete resources;
        resources = nullptr;
        delete s;
        screen = nullptr;
        if (target) SDL_FreeSurface(target);
        if (picture) SDL_FreeSurface(picture);
        if (chdir(oldFolder.c_str()) != 0) {
        }
    }
};

ExerciseScreen1024& Fixture() {
    static ExerciseScreen1024 f;
    return f;
}

void BM_RawFullScreenBlit1024(benchmark::State& state) {
    ExerciseScreen1024& f = Fixture();
    if (!f.target) {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state) {
        SDL_BlitSurface(f.picture, nullptr, f.target, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RawFullScreenBlit1024)->Unit(benchmark::kMicrosecond);

void BM_ExerciseDrawScreen1024(benchmark::State& state) {
    ExerciseScreen1024& f = Fixture();
    if (!f.ready) {
        state.SkipWithError("no built data folder (gamedata) with its archive");
        return;
    }
    for (auto _ : state) {
        f.exercise->DrawScreen();
        f.s->changed.x1 = kEmptyRect;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ExerciseDrawScreen1024)->Unit(benchmark::kMicrosecond);

}  // namespace
