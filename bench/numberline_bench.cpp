// One scroll step of the number line at 1024x768: the background (sky and
// landscape) and the line with its labels, drawn offscreen at 16 bits.
#include <benchmark/benchmark.h>
#include <SDL/SDL.h>

#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/scene/cangaroo.h"
#include "game/scene/landscape.h"
#include "game/scene/numberline.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "screens/profile.h"

namespace {

const char* const kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

SDL_Surface* Solid(int w, int h, uint32_t rgb) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 255, rgb & 255));
    return s;
}

// A 1024x768 16-bit offscreen screen, the label font and the build's
// archive (when there is one).
struct Screen1024 {
    SDL_Surface* target = nullptr;
    TScreen* s = nullptr;
    TFont* font = nullptr;
    TJoinFile archive;
    bool real = false;

    static std::string ArchivePath() {
        const char* dir = getenv("DORVA_BINARY_DIR");
        return std::string(dir ? dir : ".") + "/gamedata/resource.bin";
    }
    Screen1024() : archive(ArchivePath().c_str()) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, 1024, 768, 16, 0xF800, 0x07E0, 0x001F, 0);
        s = new TScreen(target, 1024, 768);
        screen = s;
        font = OpenFont(kMono, ScaleToScreen(16));
        real = archive.ReadDirectory() > 0;
    }
    ~Screen1024() {
        delete font;
        delete s;
        screen = nullptr;
        SDL_FreeSurface(target);
    }
};

// Real pictures from the build's archive when there is one, else stand-ins
// of the same kind (keyed segments, an unkeyed landscape twice the screen wide).
void BM_ScrollStep1024(benchmark::State& state) {
    Screen1024 at;
    TScreen* s = at.s;
    TFont* font = at.font;
    TJoinFile& archive = at.archive;
    bool real = at.real;

    NumberLine line;
    line.labelFont = font;
    line.backgroundStyle = 2;
    if (!real || !line.CreateNumberLine(160, &archive)) {
        for (int k = 0; k < 4; ++k) {
            if (line.segmentImages[k]) SDL_FreeSurface(line.segmentImages[k]);
            line.segmentImages[k] = Solid(93, 40, 0x30A030 + k);
            s->SetColourKey(line.segmentImages[k], kKeyTopLeft);
        }
        line.SetGeometry(1024, 768, 160, 40);
    }
    LandscapeLayer layer(2, line.lineTop, 1024);
    if (!real || !layer.LoadPictures(&archive))
        for (int k = 0; k < 3; ++k) layer.SetPicture(k, Solid(2100, 300, 0x50A050));
    line.landscape = &layer;
    line.SetRange(-100, 100);
    Placement p;
    p.firstVisible = -100;
    line.ResetNumberLine(p);
    double dx = 7.5;
    for (auto _ : state) {
        if (line.ScrollNumberLine(dx) != 0) dx = -dx;
        line.DrawBackground();
        line.DrawNumberLine();
        s->ShowChanged();
    }
    state.SetLabel(real ? "archive pictures" : "stand-in pictures");
}
BENCHMARK(BM_ScrollStep1024)->Unit(benchmark::kMicrosecond);

uint32_t benchNow = 1000;

// One 40 ms step of the kangaroo's jump at 1024x768 with the real pictures:
// restore, move along the arc, scroll and redraw the line under it (it is
// held at the right margin, so every step scrolls), draw. Landings and new
// take-offs are not timed.
void BM_JumpStep1024(benchmark::State& state) {
    Screen1024 at;
    TScreen* s = at.s;
    TJoinFile& archive = at.archive;
    if (!at.real) {
        state.SkipWithError("no built archive");
        return;
    }
    SetTimeSource([] { return benchNow; });
    NumberLine line;
    line.labelFont = at.font;
    line.backgroundStyle = 2;
    line.CreateNumberLine(320, &archive);
    LandscapeLayer layer(2, line.lineTop, 1024);
    layer.LoadPictures(&archive);
    line.landscape = &layer;
    line.SetRange(-100000, 100000);
    Placement p;
    line.ResetNumberLine(p);
    line.DrawBackground();
    line.DrawNumberLine();
    currentSettings.character = 1;
    currentSettings.alwaysFaceRight = 0;
    TCangaroo animal(2, 0, &archive);
    animal.line = &line;
    animal.jumpLength = 10;
    animal.PlaceAnimal(8, true);
    animal.StartJump();
    int64_t steps = 0;
    for (auto _ : state) {
        if (!animal.jumping || animal.frame == animal.LandingFrame()) {
            state.PauseTiming();
            while (animal.jumping) {
                benchNow += 40;
                animal.JumpStep();
            }
            animal.StartJump();
            s->ShowChanged();
            state.ResumeTiming();
        }
        benchNow += 40;
        animal.JumpStep();
        s->ShowChanged();
        ++steps;
    }
    state.SetItemsProcessed(steps);
    state.SetLabel("line moved " + std::to_string(line.firstNumber) + " units");
    SetTimeSource(nullptr);
}
BENCHMARK(BM_JumpStep1024)->Unit(benchmark::kMicrosecond);

}  // namespace
