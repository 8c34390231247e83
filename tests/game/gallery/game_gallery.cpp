// Screenshots of the exercise screen, to look at: every level with every
// animal at 640x480, 800x600 and 1024x768, and a few moments of a game (the
// counter bubble, the typed answer with the help button, the result flash,
// the continue dialog, a help message).
//   game_gallery DATA_DIR OUTPUT_PREFIX
// Plays each shot as a real game (dummy video, no mixer, game clock driven
// by the program) in a scratch folder linking DATA_DIR, and writes
// OUTPUT_PREFIX-<resolution>-<shot>.bmp.
#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/app.h"
#include "core/clock.h"
#include "core/commands.h"
#include "core/context.h"
#include "core/display.h"
#include "core/event.h"
#include "game/controls/answerfield.h"
#include "game/scene/cangaroo.h"
#include "game/play/dorvacontext.h"
#include "game/play/dorvagame.h"
#include "game/model/usersettings.h"
#include "platform/screen.h"

namespace {

// Runs real games one after another, with a function in the place of the player. Play() starts a
// game with the given settings, and GalleryApp calls that function from HandleEvent(), where it
// reads the state of the game, pushes keys with Key() and takes pictures with Save(), until it
// posts kCmdQuit. Each such call also moves the clock on by 10, and nothing else does, so the
// games do not depend on real time. `now` runs on from one game to the next; `resolution` is set
// by main() and read by both Play() and Save().
uint32_t now = 100000;
std::string prefix;
int resolution = 1;

// Puts the press and the release in the queue together; the game reads them in later passes. The
// character goes with the press only, as in SDL's own key events.
void Key(SDLKey sym, uint16_t unicode = 0) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.unicode = unicode;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.type = SDL_KEYUP;
    e.key.keysym.unicode = 0;
    SDL_PushEvent(&e);
}

// True once the last key has worked its way through: no command or key in this event, nothing
// waiting in SDL's queue, no posted command left. The queue is only peeked at, so nothing is taken
// from the game.
bool Quiet(const TEvent* e) {
    return e->command == 0 && !(e->keyFlags & (kKeyDown | kKeyUp)) &&
           SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_ALLEVENTS) == 0 && !CommandsPending();
}

void Save(const std::string& shot) {
    const char* res[4] = {"", "640", "800", "1024"};
    std::string path = prefix + "-" + res[resolution] + "-" + shot + ".bmp";
    if (SDL_SaveBMP(screen->surface, path.c_str()) != 0) fprintf(stderr, "cannot write %s\n", path.c_str());
}

// The child: looks at the screen at the start of every loop iteration.
using Child = std::function<void(TDorvaContext* s, TCangaroo* a, const TEvent* e)>;

class GalleryApp : public TApp {
public:
    Child child;
    long iterations = 0;
    GalleryApp() : TApp("DORVA2", "resource.bin", "dorva.str") {}
    void HandleEvent(TEvent* e) override {
        TApp::HandleEvent(e);
        TDorvaContext* s = nullptr;
        // Searches upwards for a game that has started and has its exercise screen up. Until one
        // is found the child gets null for both screen and animal, so it has to test them.
        for (TContext* c = above; c && !s; c = c->above)
            if (auto* game = dynamic_cast<TDorvaGameContext*>(c); game && game->started) s = dynamic_cast<TDorvaContext*>(game->above);
        child(s, s ? s->animal.get() : nullptr, e);
        now += 10;
        // Stops a game that never reaches its shot, after 100000 calls or 1000000 ms of game time.
        if (++iterations > 100000) PostCommand(kCmdQuit);
    }
};

void Play(const UserSettings& settings, Child child) {
    FILE* f = fopen("config.ini", "w");
    const char* res[4] = {"", "640x480", "800x600", "1024x768"};
    fprintf(f, "[global]\nRESOLUTION=%s\nFULLSCREEN=0\nAUDIO=0\n", res[resolution]);
    fclose(f);
    currentSettings = settings;
    strcpy(currentUserName, "Gallery");
    SelectResolution(1);
    GalleryApp* app = new GalleryApp();
    application = app;
    // The same seed for every game, so what is drawn with rand() does not change from run to run.
    srand(4);
    app->child = std::move(child);
    SetAbove(app, new TDorvaGameContext(currentSettings, demoMode != 0));
    Run(app);
    delete app;
    application = nullptr;
}

// Shoots the first moment the animal waits for the child, then leaves.
void Waiting(const UserSettings& settings, const std::string& shot) {
    bool done = false;
    Play(settings, [&](TDorvaContext* s, TCangaroo* a, const TEvent* e) {
        if (done) return;
        if (a && s->motion.State() == kStateWaiting && s->motion.Ready() && Quiet(e) && GameTicks() - s->exerciseStart > 300) {
            Save(shot);
            done = true;
            PostCommand(kCmdQuit);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: game_gallery DATA_DIR OUTPUT_PREFIX\n");
        return 2;
    }
    // Made absolute, because a relative link target would be looked up from the scratch folder.
    char* full = realpath(argv[1], nullptr);
    if (!full) return 1;
    std::string data = full;
    free(full);
    prefix = argv[2];
    // The chdir() below would otherwise send a relative prefix into the folder that is deleted at
    // the end.
    if (prefix[0] != '/') {
        char cwd[4096];
        prefix = std::string(getcwd(cwd, sizeof cwd) ? cwd : ".") + "/" + prefix;
    }
    char tmpl[] = "/tmp/dorva_gallery_XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::string folder = tmpl;
    for (const char* name : {"resource.bin", "wave.bin", "dorva.str", "fonts", "music", "ESERCIZI.TXT"})
        if (symlink((data + "/" + name).c_str(), (folder + "/" + name).c_str()) != 0) return 1;
    if (chdir(folder.c_str()) != 0) return 1;
    // The last 0 leaves a driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetTimeSource([] { return now; });
    SetLoopSleep([](uint32_t) {});

    for (resolution = 1; resolution <= 3; ++resolution) {
        for (int level = 1; level <= 4; ++level)
            for (int animal = 1; animal <= 3; ++animal) {
                UserSettings s = defaultSettings;
                s.level = level;
                s.character = animal;
                s.musicOn = 0;
                s.backgroundStyle = animal == 2 ? 3 : 1;   // a landscape now and then
                Waiting(s, "level" + std::to_string(level) + "-animal" + std::to_string(animal));
            }

        // A division with remainder after its first jump: the bubble.
        UserSettings div = defaultSettings;
        div.musicOn = 0;
        div.level = 3;
        for (int i = 0; i < 5; ++i) div.opEnabled[i] = i == 4;
        bool jumped = false, shot = false;
        Play(div, [&](TDorvaContext* s, TCangaroo* a, const TEvent* e) {
            if (shot || !a) return;
            if (s->motion.State() == kStateWaiting && s->motion.Ready() && Quiet(e)) {
                // The first quiet moment sends the jump; the second, when the animal waits again,
                // takes the picture.
                if (!jumped) {
                    Key(SDLK_LEFT);
                    jumped = true;
                } else {
                    Save("bubble");
                    shot = true;
                    PostCommand(kCmdQuit);
                }
            }
        });

        // Level 4: a wrong typed answer, then the help button and a typed
        // answer half written; then the right answer's flash and the
        // continue dialog.
        UserSettings typed = defaultSettings;
        typed.musicOn = 0;
        typed.level = 4;
        typed.character = 2;
        for (int i = 0; i < 5; ++i) typed.opEnabled[i] = i == 0;
        std::string keys;
        // Step 0 types a wrong answer, 1 half of a new one, 2 takes the picture and types the
        // right one, 3 waits for the flash, 4 for the continue dialog. With a target of 7 the keys
        // are 8 and Return, then 1, then backspace, 7 and Return.
        int step = 0;
        uint32_t flashAt = 0;
        Play(typed, [&](TDorvaContext* s, TCangaroo* a, const TEvent* e) {
            if (!Quiet(e)) return;
            if (!keys.empty()) {
                // One key per quiet pass, so each is handled before the next is pushed. For digits
                // and backspace the SDL key number equals the character code.
                char c = keys[0];
                keys.erase(0, 1);
                if (c == '\r')
                    Key(SDLK_RETURN, 13);
                else
                    Key(static_cast<SDLKey>(c), static_cast<uint16_t>(c));
                return;
            }
            if (ModalDepth() > 0) {
                if (step == 3 && s && s->flashPhase == 2) {
                    Save("flash");
                    // Starts the wait for the continue dialog, which gets its picture more than
                    // 6000 ticks later.
                    flashAt = GameTicks();
                    step = 4;
                } else if (step == 4 && GameTicks() - flashAt > 6000) {
                    Save("continue");
                    step = 5;
                    PostCommand(kCmdQuit);
                }
                return;
            }
            if (!a || s->motion.State() != kStateWaiting || !s->motion.Ready() || !s->answer || !s->answer->editable) return;
            if (step == 0) {
                keys = std::to_string(s->placement.targetNumber + 1) + "\r";
                step = 1;
            } else if (step == 1) {
                keys = "1";
                step = 2;
            } else if (step == 2) {
                Save("typed-with-help");
                keys = std::string(1, '\b') + std::to_string(s->placement.targetNumber) + "\r";
                step = 3;
            }
        });

        // The help message after the third mistake.
        UserSettings wrong = defaultSettings;
        wrong.musicOn = 0;
        wrong.level = 2;
        int mistakes = 0;
        bool messageShot = false;
        Play(wrong, [&](TDorvaContext* s, TCangaroo* a, const TEvent* e) {
            if (messageShot || !Quiet(e)) return;
            if (ModalDepth() > 0) {
                Save("help-message");
                messageShot = true;
                PostCommand(kCmdQuit);
                return;
            }
            // Return without a single jump is the mistake; it is pressed once per wait, three
            // times at most.
            if (a && s->motion.State() == kStateWaiting && s->motion.Ready() && mistakes < 3) {
                Key(SDLK_RETURN, 13);
                ++mistakes;
            }
        });
    }
    // Leaves the folder before it is deleted. rm takes away the links, not the data they point to.
    if (chdir("/") != 0) return 1;
    std::system(("rm -rf '" + folder + "'").c_str());
    return 0;
}
