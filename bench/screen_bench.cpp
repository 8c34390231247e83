// Speed of the drawing layer: the per-frame fill and display update, and a
// line of text in each kind of font.
#include <benchmark/benchmark.h>
#include <SDL/SDL.h>

#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/screen.h"
#include "tools/lib/bitmapfont.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kLine = "The kangaroo jumps 7 steps: 12 + 7 = 19, well done!";

// A 1024x768 16-bit video mode (on the dummy driver when benchmarking).
TScreen* VideoScreen() {
    // Null means there is no video; callers test for it and delete the screen they get.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    return new TScreen(1024, 768, 16, 0);
}

void BM_FillViewportAndShow(benchmark::State& state) {
    TScreen* s = VideoScreen();
    if (!s) {
        state.SkipWithError("no video mode");
        return;
    }
    uint32_t colour = 1;
    for (auto _ : state) {
        s->FillViewport(colour);
        s->ShowChanged();
        // Cycles through 1 to 31 (31 % 31 + 1 = 1), so no frame repeats the fill value of the one
        // before.
        colour = colour % 31 + 1;
    }
    // An item is one pixel, 786,432 per pass.
    state.SetItemsProcessed(state.iterations() * 1024 * 768);
    delete s;
}
BENCHMARK(BM_FillViewportAndShow)->Unit(benchmark::kMicrosecond);

// Times one line of text in a font that the caller still owns and closes afterwards. Either
// pointer may be null; the run is then reported as an error.
void DrawLine(benchmark::State& state, TFont* font) {
    TScreen* s = VideoScreen();
    if (!s || !font) {
        state.SkipWithError("no video mode or font");
        delete s;
        return;
    }
    s->font = font;
    s->pen = s->MapColour(15);
    s->vAlign = kAlignTop;
    for (auto _ : state) {
        s->DrawText(20, 300, kLine);
        s->ShowChanged();
    }
    state.SetLabel(std::to_string(s->TextWidth(kLine)) + " px wide");
    // Detach the font first, so that the screen's destructor does not find the caller's font
    // there.
    s->font = nullptr;
    delete s;
}

void BM_DrawTextTrueType(benchmark::State& state) {
    TFont* font = OpenFont(kFace, int(state.range(0)));
    DrawLine(state, font);
    CloseFont(font);
}
BENCHMARK(BM_DrawTextTrueType)->Arg(16)->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_DrawTextBitmap(benchmark::State& state) {
    std::string error;
    // Rendering and loading happen once, outside the timed loop. bytes lives until after
    // CloseFont, so a font that refers to it stays valid.
    const std::vector<uint8_t> bytes = RenderTrueTypeFont(kFace, int(state.range(0)), 32, 255, &error);
    TFont* font = LoadBitmapFont(bytes.data(), bytes.size());
    DrawLine(state, font);
    CloseFont(font);
}
BENCHMARK(BM_DrawTextBitmap)->Arg(16)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace
