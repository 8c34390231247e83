// Redrawing a full-screen dialog of 20 controls (the gallery scene) on the
// offscreen 16-bit screen, in each look; one 60 Hz frame is 16.7 ms. The
// picture book's redraw is to stay within 1.5 times the classic one's.
#include <benchmark/benchmark.h>

#include "ui/menucontext.h"
#include "ui/theme.h"
#include "tests/ui/gallery/scene.h"
#include "tests/ui/support.h"

static void RedrawFullScreenDialog(benchmark::State& state) {
    int w = static_cast<int>(state.range(0));
    uitest::Env env;
    env.Make(w, w * 3 / 4);
    UseTheme(static_cast<int>(state.range(1)));
    state.SetLabel(ThemeName(CurrentTheme()));
    {
        gallery::Values values;
        gallery::Pictures pictures;
        TMenuContext menu;
        gallery::Controls c = gallery::Build(values, pictures);
        OpenDialog(&menu, c.dialog);
        int controls = c.dialog->ChildCount();
        for (auto _ : state) {
            c.dialog->Redraw();
            env.scr->ShowChanged();
        }
        state.counters["controls"] = controls;
    }
    env.Drop();
}
BENCHMARK(RedrawFullScreenDialog)
    ->Args({1024, kThemeClassic})
    ->Args({1024, kThemePictureBook})
    ->Args({640, kThemeClassic})
    ->Args({640, kThemePictureBook})
    ->Unit(benchmark::kMillisecond);

// Greying (the picture book: veiling) and re-activating it, as opening and
// closing a dialog on top does.
static void GreyAndRestoreDialog(benchmark::State& state) {
    uitest::Env env;
    env.Make(1024, 768);
    UseTheme(static_cast<int>(state.range(0)));
    state.SetLabel(ThemeName(CurrentTheme()));
    {
        gallery::Values values;
        gallery::Pictures pictures;
        TMenuContext menu;
        gallery::Controls c = gallery::Build(values, pictures);
        OpenDialog(&menu, c.dialog);
        for (auto _ : state) {
            c.dialog->SetState(Active, false);
            c.dialog->SetState(Active, true);
        }
    }
    env.Drop();
}
BENCHMARK(GreyAndRestoreDialog)->Arg(kThemeClassic)->Arg(kThemePictureBook)->Unit(benchmark::kMillisecond);
