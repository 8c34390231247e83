// The game context's pause screen and exit question, run as the real nested
// loops over a frozen game: what they hold still while they run and what
// they give back exactly when they end.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/context.h"
#include "core/commands.h"
#include "ui/menucontext.h"
#include "game/play/gamecontext.h"
#include "game/controls/interrupt.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "platform/actor.h"
#include "platform/audio.h"
#include "ui/button.h"
#include "ui/projectstrings.h"
#include "ui/stddialogs.h"
#include "ui/support.h"

using namespace uitest;

namespace {

uint32_t now = 0;
// While an interrupting screen shows its default pointer picture, every
// reading of the clock moves it on this far: time passes only inside the
// modal loop.
uint32_t step = 0;
SDL_Surface* interruptPointer = nullptr;
int readings = 0;

class Interrupts : public ::testing::Test {
protected:
    Env env;
    ProjectStrings strings;
    TContext root;   // the bottom of the game's chain
    TMouse* keepMouse = nullptr;
    SDL_Surface* keepDefault = nullptr;
    TMouse* pointer = nullptr;
    SDL_Surface* arrow = nullptr;      // the default pointer picture
    SDL_Surface* gamePicture = nullptr;
    uint32_t paper = 0;

    static SDL_Surface* Picture(uint8_t r, uint8_t g, uint8_t b) {
        SDL_Surface* s = screen->CreateSurface(8, 8);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
        return s;
    }
    void SetUp() override {
        env.Make(640, 480);
        paper = env.scr->MapRGB(30, 140, 60);
        env.Clear(paper);
        now = 10000;
        step = 0;
        readings = 0;
        // A watchdog: a loop that never ends is stopped by a quit command.
        SetTimeSource([] {
            if (++readings == 20000) PostCommand(kCmdQuit);
            if (mouse && mouse->image == interruptPointer) now += step;
            return now;
        });
        arrow = Picture(255, 255, 255);
        interruptPointer = arrow;
        gamePicture = Picture(255, 0, 0);
        keepMouse = mouse;
        keepDefault = defaultPointer;
        pointer = new TMouse(gamePicture);
        mouse = pointer;
        defaultPointer = arrow;
        // The game's own state: its pointer picture, pointer off, anchors of
        // its own (the dialogs draw with the font the screen has).
        mouse->enabled = 0;
        mouse->disableCount = 1;
        env.scr->hAlign = kAlignRight;
        env.scr->vAlign = kAlignTop;
    }
    void TearDown() override {
        mouse = keepMouse;
        defaultPointer = keepDefault;
        delete pointer;
        SDL_FreeSurface(arrow);
        SDL_FreeSurface(gamePicture);
        SetAbove(&root, nullptr);
        TakeCommands();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SetTimeSource(nullptr);
    }
    static void PushKey(uint8_t type, SDLKey sym, uint16_t unicode = 0) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.unicode = unicode;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    // A key press and release as the child makes them inside the next
    // modal loop.
    static void Queue(SDLKey sym, uint16_t unicode = 0) {
        PushKey(SDL_KEYDOWN, sym, unicode);
        PushKey(SDL_KEYUP, sym, unicode);
    }
    // The key goes to the game, then the command it posted; the child's
    // answer (SDL key events) waits for the modal loop that command runs.
    void Press(TGameContext& game, uint32_t code, SDLKey answer, uint16_t unicode = 0) {
        TEvent e = Key(kKeyDown, code);
        game.HandleEvent(&e);
        std::vector<int> posted = TakeCommands();
        EXPECT_EQ(posted.size(), 1u);
        Queue(answer, unicode);
        for (int c : posted) {
            TEvent ce = Command(c);
            game.HandleEvent(&ce);
        }
    }
    // A game on top of the chain, as the main menu starts it.
    TGameContext& Game() {
        auto* game = new TGameContext();
        SetAbove(&root, game);
        return *game;
    }
    void ExpectGameStateBack() {
        EXPECT_EQ(mouse->image, gamePicture);
        EXPECT_EQ(mouse->enabled, 0);
        EXPECT_EQ(env.scr->font, env.font);
        EXPECT_EQ(env.scr->hAlign, kAlignRight);
        EXPECT_EQ(env.scr->vAlign, kAlignTop);
        EXPECT_LT(readings, 20000) << "the modal loop had to be stopped";
        EXPECT_EQ(root.quitRequested, 0);
    }
};

TEST_F(Interrupts, WhileAScreenInterruptsTheGameTheClockStandsAndThePointerIsTheDefault) {
    struct Case {
        const char* what;
        TMenuContext* ctx;
    } cases[] = {{"pause", new TPauseContext()}, {"exit question", nullptr}};
    uint8_t answer = 0;
    cases[1].ctx = new TWantExitContext(&answer);
    step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint32_t before = GameTicks();
        c.ctx->Start();
        now += 5000;
        EXPECT_EQ(GameTicks(), before);
        EXPECT_EQ(mouse->enabled, 1);
        EXPECT_EQ(mouse->image, arrow);
        ASSERT_NE(c.ctx->topDialog, nullptr);
        TView* focused = c.ctx->topDialog->current;
        ASSERT_NE(focused, nullptr);
        uint32_t yellow = env.scr->MapRGB(255, 255, 0);
        EXPECT_EQ(env.Px(focused->x1 + 5, (focused->y1 + focused->y2) / 2), yellow);
        c.ctx->Stop();
        now += 40;
        EXPECT_EQ(GameTicks(), before + 40);
        ExpectGameStateBack();
        delete c.ctx;
    }
}

TEST_F(Interrupts, PauseHoldsTimedStepsAndTheyResumeWithTheSameTimeLeft) {
    TGameContext& game = Game();
    // A sound heard for 1000 ms of game time (no mixer: it counts as
    // playing for its length) and a step due 500 ms from now.
    TSound sound;
    sound.spec.freq = 8000;
    sound.spec.format = AUDIO_S16;
    sound.spec.channels = 1;
    sound.length = 16000;
    PlaySound(&sound);
    ASSERT_TRUE(IsSoundPlaying());
    uint32_t dueFrom = GameTicks();
    step = 5000;
    uint32_t real = now;
    Press(game, SDLK_PAUSE, SDLK_PAUSE);
    EXPECT_GE(now - real, 5000u) << "the pause lasted longer than the sound";
    EXPECT_EQ(GameTicks(), dueFrom);
    EXPECT_TRUE(IsSoundPlaying());
    ExpectGameStateBack();
    EXPECT_TRUE(env.Grab(0, 0, 639, 479) == std::vector<uint32_t>(640 * 480, paper));
    now += 600;
    EXPECT_TRUE(Elapsed(dueFrom, 500));
    now += 1000;
    EXPECT_FALSE(IsSoundPlaying());
}

TEST_F(Interrupts, EscapeAsksAndOnlyYesSetsTheAnswer) {
    struct Case {
        const char* what;
        SDLKey key;
        uint16_t unicode;
        uint8_t answer;
    } cases[] = {
        {"no", SDLK_n, 'n', 0},
        {"escape again", SDLK_ESCAPE, 0, 0},
        {"enter: no is the default", SDLK_RETURN, 13, 0},
        {"yes", SDLK_y, 'y', 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGameContext& game = Game();
        TSound sound;
        sound.spec.freq = 8000;
        sound.spec.format = AUDIO_S16;
        sound.spec.channels = 1;
        sound.length = 16000;
        PlaySound(&sound);
        uint32_t before = GameTicks(), real = now;
        step = 5000;
        Press(game, SDLK_ESCAPE, c.key, c.unicode);
        EXPECT_EQ(game.exitAnswer, c.answer);
        EXPECT_GE(now - real, 5000u);
        EXPECT_EQ(GameTicks(), before);
        EXPECT_TRUE(IsSoundPlaying());
        ExpectGameStateBack();
        EXPECT_TRUE(env.Grab(0, 0, 639, 479) == std::vector<uint32_t>(640 * 480, paper));
        StopAllSounds();
    }
}

TEST_F(Interrupts, ThePauseClosesByPauseEnterClickOrTheSelectSwitch) {
    struct Case {
        const char* what;
        std::vector<TEvent> events;
    };
    std::vector<Case> cases;
    cases.push_back({"pause", {Key(kKeyDown, SDLK_PAUSE), Key(kKeyUp, SDLK_PAUSE)}});
    cases.push_back({"enter", {Key(kKeyDown, SDLK_RETURN), Key(kKeyUp, SDLK_RETURN)}});
    cases.push_back({"select switch", {Switches(kSwitchSelectPressed)}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TPauseDialog d(520, 420, 639, 479, SaveUnder | NoCloseButton);
        for (TEvent e : c.events) d.HandleEvent(&e);
        EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdCloseDialog});
    }
    TPauseDialog d(520, 420, 639, 479, SaveUnder | NoCloseButton);
    TView* b = d.current;
    ASSERT_NE(b, nullptr);
    TEvent press = Mouse((b->x1 + b->x2) / 2, (b->y1 + b->y2) / 2, kMouseLeftPressed | kMouseLeftHeld);
    TEvent release = Mouse((b->x1 + b->x2) / 2, (b->y1 + b->y2) / 2, kMouseLeftReleased);
    d.HandleEvent(&press);
    d.HandleEvent(&release);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdCloseDialog});
    TEvent esc = Key(kKeyDown, SDLK_ESCAPE);
    d.HandleEvent(&esc);
    EXPECT_TRUE(TakeCommands().empty()) << "no close button: Escape does not end the pause";
}

TEST_F(Interrupts, TheGameIgnoresEscapeAndPauseWhenTold) {
    TGameContext& game = Game();
    game.escAsksExit = 0;
    game.pauseKeyPauses = 0;
    for (SDLKey key : {SDLK_ESCAPE, SDLK_PAUSE}) {
        TEvent e = Key(kKeyDown, key);
        game.HandleEvent(&e);
        EXPECT_TRUE(TakeCommands().empty()) << key;
    }
}

TEST_F(Interrupts, LeavingTheGameSilencesIt) {
    auto* game = new TGameContext();
    TSound sound;
    sound.spec.freq = 8000;
    sound.spec.format = AUDIO_S16;
    sound.spec.channels = 1;
    sound.length = 16000;
    PlaySound(&sound);
    ASSERT_TRUE(IsSoundPlaying());
    delete game;
    EXPECT_FALSE(IsSoundPlaying());
}

}  // namespace
