// Draws the number-line scene offscreen with the real pictures, to look at:
// each animal mid-jump, with its counter bubble open (a count and an arrow),
// mid-leap and in its mistake, and a jump that scrolls the line.
//   scene_gallery WIDTH OUTPUT_PREFIX [film]   (run inside a built data folder)
// Writes OUTPUT_PREFIX-<scene>.bmp files; with "film" also every step of a
// jump of each animal both ways (OUTPUT_PREFIX-cN-film-DIR-STEP.bmp).
#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "generated/archivegroups.h"
#include "game/scene/cangaroo.h"
#include "game/scene/counterbubble.h"
#include "game/scene/landscape.h"
#include "game/scene/numberline.h"
#include "game/scene/tree.h"
#include "platform/config.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"
#include "screens/profile.h"

namespace {

// The one clock of the program: the time source installed in main returns it, and just the
// stepping code moves it. A picture therefore shows the same moment on each run, however slow the
// machine is.
uint32_t now = 1000;

// One number line with its landscape, label font and home picture. The constructor's order
// matters: the font and style are set before CreateNumberLine, the landscape reads lineTop after
// it, and ResetNumberLine comes last, once range and landscape are in place.
struct Scene {
    NumberLine line;
    LandscapeLayer* layer = nullptr;
    SDL_Surface* home = nullptr;
    TFont* labels = nullptr;
    int panelH = 0;

    Scene(int character, int style, int lo, int hi, int first) {
        static const int homes[3] = {kGroupAnimal1Home, kGroupAnimal2Home, kGroupAnimal3Home};
        // Characters count from 1, so character 2 takes homes[1]; ResolutionIndex is then added to
        // the group number. A character outside 1 to 3 would read past the array.
        home = LoadImage(nullptr, static_cast<uint16_t>(homes[character - 1] + ResolutionIndex), 0);
        // The panel is as high as the home picture. If that did not load, a scaled height of 200
        // stands in, and Draw fills the whole panel width with plain colour.
        panelH = home ? home->h : ScaleToScreen(200);
        labels = OpenFont("fonts/mono.ttf", ScaleToScreen(16));
        line.labelFont = labels;
        line.backgroundStyle = style;
        line.CreateNumberLine(panelH);
        layer = new LandscapeLayer(style, line.lineTop, screen->width);
        layer->LoadPictures();
        line.landscape = layer;
        line.SetRange(lo, hi);
        Placement p;
        p.firstVisible = first;
        // With first = 0 the line shows numbers from 0 and its start number is 2.
        p.startNumber = first + 2;
        line.ResetNumberLine(p);
    }
    // The scene owns the layer, the font and the surface; the line was handed plain pointers to
    // the first two, so neither may be used after the scene ends.
    ~Scene() {
        delete layer;
        delete labels;
        if (home) SDL_FreeSurface(home);
    }
    void Draw() {
        line.DrawBackground();
        line.DrawNumberLine();
        if (home) screen->Blit(0, screen->height - home->h, home);
        screen->FillRect(home ? home->w : 0, screen->height - panelH, screen->width - 1, screen->height - 1,
                         screen->MapRGB(235, 225, 200));
    }
};

// A failed write is only reported, so the remaining scenes are still drawn. Prefix "out" and name
// "c1-bubble" give out-c1-bubble.bmp.
void Save(SDL_Surface* s, const std::string& prefix, const std::string& name) {
    std::string path = prefix + "-" + name + ".bmp";
    if (SDL_SaveBMP(s, path.c_str()) != 0) fprintf(stderr, "cannot write %s\n", path.c_str());
}

// Steps the jump until `steps` 40 ms steps are done or it lands.
void Advance(TCangaroo& a, int steps) {
    for (int i = 0; i < steps && a.jumping; ++i) {
        // JumpStep takes no time argument, so the clock must move before the call. Four steps make
        // 160 ms of jump.
        now += 40;
        a.JumpStep();
    }
}

// Finishes a jump in fine 5 ms steps, and does nothing if the animal has already landed.
void Land(TCangaroo& a) {
    while (a.jumping) {
        now += 5;
        a.JumpStep();
    }
}

// Runs an animation for at most ms, or less if it ends sooner. A small value stops midway for a
// picture (250 gives up to 25 steps); a large one such as 5000 is a cap that lets it play out.
void Sequence(TCangaroo& a, uint32_t ms) {
    uint32_t end = now + ms;
    while (now < end && a.Busy()) {
        now += 10;
        a.AnimationStep();
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: scene_gallery WIDTH OUTPUT_PREFIX\n");
        return 2;
    }
    int w = atoi(argv[1]);
    // The height is chosen from the width as typed, before the next line turns unknown widths into
    // 640. So 1000, or text that atoi reads as 0, gives 640x480.
    int h = w == 1024 ? 768 : w == 800 ? 600 : 480;
    if (w != 800 && w != 1024) w = 640;
    SetDisplaySize(w, h);
    std::string prefix = argv[2];
    SDL_Init(SDL_INIT_VIDEO);
    SetTimeSource([] { return now; });
    resources = new TJoinFile("resource.bin");
    if (resources->ReadDirectory() <= 0) {
        fprintf(stderr, "no resource.bin here\n");
        return 1;
    }
    size_t size = 0;
    unsigned char* strings = LoadStringTable("dorva.str", &size);
    // The table is used from this buffer, so the buffer is kept until the end of main and freed
    // only after the table is detached.
    if (strings) SetStringTable(strings, size);
    // A 16-bit surface in memory with 5 bits of red, 6 of green and 5 of blue. All drawing through
    // screen lands here, and this is what Save writes.
    SDL_Surface* target = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    screen = new TScreen(target, w, h);
    if (TJoinElement* entry = resources->LoadEntry(kGroupPalette, 0)) {
        // Packs three bytes per colour into four-byte palette slots, leaving the fourth byte
        // alone. The bound needs all three bytes: 5 bytes of data fill colour 0 only, because
        // colour 1 would need byte 5.
        for (int i = 0; i < 256 && entry->data && 3 * i + 2 < static_cast<int>(entry->dataSize); ++i)
            memcpy(&palette[4 * i], &entry->data[3 * i], 3);
        resources->ReleaseEntry(entry);
    }
    // Waiting returns at once; time passes only where the loops add to now.
    TCangaroo::wait = [](uint32_t) {};

    bool film = argc > 3 && std::string(argv[3]) == "film";
    for (int c = 1; film && c <= 3; ++c) {
        currentSettings.character = c;
        currentSettings.alwaysFaceRight = 0;
        for (int right = 1; right >= 0; --right) {
            Scene scene(c, 1, -20, 20, 0);
            scene.Draw();
            TCangaroo a(2, 0);
            a.line = &scene.line;
            a.jumpLength = 2;
            // Rightward from 3 or leftward from 7, a jump of 2 aims at 5 both ways.
            a.PlaceAnimal(right ? 3 : 7, right != 0);
            std::string name = "c" + std::to_string(c) + "-film-" + (right ? "r" : "l") + "-";
            // One counter runs through standing, preparing and jumping, so the file numbers give
            // the order of the whole film.
            int k = 0;
            Save(target, prefix, name + std::to_string(k++));
            a.Prepare();
            while (a.Busy()) {
                now += 41;
                a.AnimationStep();
                Save(target, prefix, name + std::to_string(k++));
            }
            a.StartJump();
            while (a.jumping) {
                now += 40;
                a.JumpStep();
                Save(target, prefix, name + std::to_string(k++));
            }
        }
    }
    for (int c = 1; c <= 3; ++c) {
        std::string ch = "c" + std::to_string(c);
        currentSettings.character = c;
        currentSettings.alwaysFaceRight = 0;
        {
            // Mid-jump of three units to the right, then the bubble with 1.
            Scene scene(c, 1 + c, -5, 20, 0);
            scene.Draw();
            TCangaroo a(2, TCangaroo::ShowCounter);
            a.line = &scene.line;
            a.jumpLength = 3;
            a.operation = OpAdd;
            a.PlaceAnimal(2, true);
            a.Prepare();
            // The preparation has to be over before StartJump; 1000 ms is only the upper limit.
            Sequence(a, 1000);
            a.StartJump();
            Advance(a, 4);
            Save(target, prefix, ch + "-jump-rise");
            // One more step brings the jump to 200 ms.
            Advance(a, 1);
            Save(target, prefix, ch + "-jump-top");
            Land(a);
            a.OpenBubble();
            while (!a.BubbleStep()) now += 10;
            Save(target, prefix, ch + "-bubble");
            a.CloseBubble();
            while (!a.BubbleStep()) now += 10;
            // Back to the left: the count goes to 0, then an arrow.
            a.Turn();
            for (int j = 0; j < 2; ++j) {
                a.Prepare();
                Sequence(a, 1000);
                a.StartJump();
                // 100 steps are a limit, not a length: Advance stops at landing, and Land finishes
                // whatever is left.
                Advance(a, 100);
                Land(a);
            }
            a.OpenBubble();
            while (!a.BubbleStep()) now += 10;
            Save(target, prefix, ch + "-arrow");
        }
        {
            // A jump to the left near the edge: the line scrolls under it.
            Scene scene(c, 1 + c, -20, 20, 0);
            scene.Draw();
            TCangaroo a(2, 0);
            a.line = &scene.line;
            a.jumpLength = 2;
            // From 2, a jump of 2 to the left aims at 0, the first visible number, while the range
            // goes on to -20 and leaves room to scroll.
            a.PlaceAnimal(2, false);
            a.Prepare();
            Sequence(a, 1000);
            a.StartJump();
            Advance(a, 3);
            Save(target, prefix, ch + "-scroll");
            Land(a);
            Save(target, prefix, ch + "-scrolled");
        }
        {
            // Success leap at its top, the mistake, leftward with the
            // right-facing pictures.
            Scene scene(c, 1, 0, 20, 0);
            scene.Draw();
            TCangaroo a(2, 0);
            a.line = &scene.line;
            a.PlaceAnimal(5, false);
            a.PlaySuccess();
            Sequence(a, 250);
            Save(target, prefix, ch + "-success");
            // Lets the leap finish before the same animal is placed again for the mistake.
            Sequence(a, 5000);
            a.PlaceAnimal(5, true);
            a.PlayMistake();
            Sequence(a, 1100);
            Save(target, prefix, ch + "-mistake");
            Sequence(a, 5000);
            Save(target, prefix, ch + "-mistake-end");
        }
        {
            // Set before the scene and animal are built, and put back at the end of the block so
            // that later scenes start from 0.
            currentSettings.alwaysFaceRight = 1;
            Scene scene(c, 1 + c, 0, 20, 0);
            scene.Draw();
            TCangaroo a(2, 0);
            a.line = &scene.line;
            a.jumpLength = 4;
            a.PlaceAnimal(8, false);
            a.Prepare();
            Sequence(a, 1000);
            a.StartJump();
            Advance(a, 3);
            Save(target, prefix, ch + "-backwards");
            currentSettings.alwaysFaceRight = 0;
        }
    }
    {
        currentSettings.character = 1;
        Scene scene(1, 2, 0, 20, 0);
        scene.Draw();
        // The tree gets the line's upper limit of 20, the right edge of the home picture and the
        // top edge of the panel.
        TTree tree(20, scene.home ? scene.home->w : 0, h - scene.panelH);
        tree.DrawTree();
        TCangaroo a(1, 0);
        a.line = &scene.line;
        a.PlaceAnimal(7, true);
        Save(target, prefix, "tree");
    }
    // The screen goes before the surface it draws on. The scenes, with their pictures and fonts,
    // ended with their blocks, so nothing still needs the resources.
    delete screen;
    screen = nullptr;
    SDL_FreeSurface(target);
    delete resources;
    resources = nullptr;
    SetStringTable(nullptr, 0);
    delete[] strings;
    SDL_Quit();
    return 0;
}
