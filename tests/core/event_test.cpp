// The event pump fed with synthetic SDL events and a scripted clock.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <csignal>

#include "core/clock.h"
#include "core/commands.h"
#include "core/event.h"

namespace {

// Runs the pump on a hand-set clock and NumLock state: tests push SDL events, move `now` and read
// the flags of the next record. Both sources read these members through `this`, so a change takes
// effect at the next pump call without any waiting.
class PumpTest : public ::testing::Test {
protected:
    uint32_t now = 1000;
    bool numLock = true;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetTimeSource([this] { return now; });
        SetNumLockSource([this] { return numLock; });
        ResetInputState();
        // SDL_Init may leave events of its own in the queue. They are drained here because a
        // leftover one would take the place of the test's event in the first record.
        SDL_Event drop;
        while (SDL_PollEvent(&drop)) {
        }
    }
    // The two source lambdas hold `this`, and the sources outlive the fixture, so they are put
    // back to null before the object goes away.
    void TearDown() override {
        ResetInputState();
        SetTimeSource(nullptr);
        SetNumLockSource(nullptr);
        SDL_Quit();
    }

    // A `unicode` of 0 stands for a key that gives no character, which makes the pump derive the
    // key code from `sym`. A failed ASSERT here leaves only this helper; the calling test goes on.
    void PushKey(uint8_t type, SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        SDL_Event ev = {};
        ev.type = type;
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        ev.key.keysym.sym = sym;
        ev.key.keysym.unicode = unicode;
        ev.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    void PushButton(uint8_t type, uint8_t button) {
        SDL_Event ev = {};
        ev.type = type;
        ev.button.button = button;
        ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&ev), 0);
    }
    // One call is one loop iteration: the record holds at most one SDL event and one command, plus
    // the held and repeat flags worked out from the clock.
    TEvent Pump() {
        TEvent e;
        PumpEvent(&e);
        return e;
    }
};

TEST_F(PumpTest, HeldKeyRepeatsAfter200msThenEvery50ms) {
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    TEvent e = Pump();
    EXPECT_EQ(e.keyFlags, kKeyDown);
    // 275 is SDLK_RIGHT. The event has no character, so the code falls back to the key symbol.
    EXPECT_EQ(e.keyCode, 275u);
    EXPECT_EQ(e.keySym, 275u);

    struct Step {
        uint32_t at;
        uint32_t flags;
    };
    // Limits are strict and each repeat restarts the count. The press is at 1000, so 1200 (200 ms)
    // is still quiet and 1201 repeats; from there 1251 (50 ms) is quiet and 1252 repeats. 1303 is
    // 51 ms after that and repeats once, but a second pump at the same time does not.
    const Step steps[] = {
        {1001, kKeyHeld},       {1200, kKeyHeld},  {1201, kKeyHeld | kKeyRepeat},
        {1240, kKeyHeld},       {1251, kKeyHeld},  {1252, kKeyHeld | kKeyRepeat},
        {1303, kKeyHeld | kKeyRepeat}, {1303, kKeyHeld},
    };
    for (const Step& s : steps) {
        now = s.at;
        e = Pump();
        EXPECT_EQ(e.keyFlags, s.flags) << "at " << s.at;
        EXPECT_EQ(e.keyCode, 275u) << "at " << s.at;
    }
    PushKey(SDL_KEYUP, SDLK_RIGHT);
    e = Pump();
    // The release record still names the key; only the record after it has an empty code.
    EXPECT_EQ(e.keyFlags, kKeyUp);
    EXPECT_EQ(e.keyCode, 275u);
    now = 2000;
    e = Pump();
    EXPECT_EQ(e.keyFlags, 0u);
    EXPECT_EQ(e.keyCode, 0u);
}

TEST_F(PumpTest, SecondKeyTakesOverAndAnyReleaseEndsRepeating) {
    PushKey(SDL_KEYDOWN, SDLK_RIGHT);
    Pump();
    PushKey(SDL_KEYDOWN, SDLK_a, 'a');
    TEvent e = Pump();
    EXPECT_EQ(e.keyFlags, kKeyDown);
    EXPECT_EQ(e.keyCode, static_cast<uint32_t>('a'));
    // The time counts from the press of the second key at 1000: 300 ms is past the 200 ms delay,
    // so one pump gives a repeat, and it carries the code of 'a', not of the arrow.
    now += 300;
    e = Pump();
    EXPECT_EQ(e.keyFlags, kKeyHeld | kKeyRepeat);
    EXPECT_EQ(e.keyCode, static_cast<uint32_t>('a'));
    EXPECT_EQ(e.keySym, static_cast<uint32_t>(SDLK_a));

    // Releasing the first key forgets the second one too.
    PushKey(SDL_KEYUP, SDLK_RIGHT);
    e = Pump();
    EXPECT_EQ(e.keyFlags, kKeyUp);
    EXPECT_EQ(e.keyCode, 275u);
    // 'a' was never released, yet 300 ms later there is neither a held nor a repeat flag: the pump
    // tracks a single key, and any key up clears it.
    now += 300;
    EXPECT_EQ(Pump().keyFlags, 0u);
}

TEST_F(PumpTest, KeyCodeWithoutCharacterFollowsNumLock) {
    struct Case {
        SDLKey sym;
        uint32_t on, off;
    };
    // With NumLock on, the keypad digits and the period give their characters; with it off they
    // give the navigation key's code, such as 277 (Insert) for 0 or 127 (Delete) for the period.
    // KP5 has no such twin and keeps its own symbol, 261. The operators, Enter and the keys
    // outside the keypad ignore NumLock.
    const Case cases[] = {
        {SDLK_KP_DIVIDE, '/', '/'}, {SDLK_KP_MULTIPLY, '*', '*'}, {SDLK_KP_MINUS, '-', '-'},
        {SDLK_KP_PLUS, '+', '+'},   {SDLK_KP_ENTER, 13, 13},      {SDLK_KP0, '0', 277},
        {SDLK_KP1, '1', 279},       {SDLK_KP2, '2', 274},         {SDLK_KP3, '3', 281},
        {SDLK_KP4, '4', 276},       {SDLK_KP5, '5', 261},         {SDLK_KP6, '6', 275},
        {SDLK_KP7, '7', 278},       {SDLK_KP8, '8', 273},         {SDLK_KP9, '9', 280},
        {SDLK_KP_PERIOD, '.', 127}, {SDLK_F1, 282, 282},          {SDLK_ESCAPE, 27, 27},
        {SDLK_PAUSE, 19, 19},       {SDLK_LEFT, 276, 276},
    };
    for (const Case& c : cases) {
        for (bool lock : {true, false}) {
            numLock = lock;
            PushKey(SDL_KEYDOWN, c.sym);
            TEvent e = Pump();
            EXPECT_EQ(e.keyCode, lock ? c.on : c.off) << "sym " << c.sym << " numlock " << lock;
            // The pushed event has no modifiers at all, so this bit can only come from the NumLock
            // source.
            EXPECT_EQ(e.keyMods & kModNumLock, lock ? kModNumLock : 0u) << "sym " << c.sym;
            PushKey(SDL_KEYUP, c.sym);
            e = Pump();
            // A key up is translated the same way, so press and release of one key match as long
            // as NumLock has not changed between them.
            EXPECT_EQ(e.keyCode, lock ? c.on : c.off) << "key up, sym " << c.sym << " numlock " << lock;
        }
    }
}

TEST_F(PumpTest, CharacterAndModifiersOfTheKeyEvent) {
    // Off, while the second event below carries KMOD_NUM, so the two disagree and the test can
    // tell which one the pump follows.
    numLock = false;
    PushKey(SDL_KEYDOWN, SDLK_RETURN, 13);
    TEvent e = Pump();
    EXPECT_EQ(e.keyCode, 13u);
    EXPECT_EQ(e.keySym, static_cast<uint32_t>(SDLK_RETURN));

    // The NumLock bit comes from the system state, not from the event.
    PushKey(SDL_KEYDOWN, SDLK_q, 17, static_cast<SDLMod>(KMOD_LCTRL | KMOD_NUM));
    e = Pump();
    // Ctrl+Q arrives as the control character 17, which wins over the symbol 'q' (113).
    EXPECT_EQ(e.keyCode, 17u);
    EXPECT_EQ(e.keyMods, static_cast<uint32_t>(KMOD_LCTRL));
    // The modifiers stay in later records.
    EXPECT_EQ(Pump().keyMods, static_cast<uint32_t>(KMOD_LCTRL));
}

TEST_F(PumpTest, DoublePressWithin250ms) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    TEvent e = Pump();
    EXPECT_EQ(e.mouseFlags, kMouseLeftPressed | kMouseLeftHeld);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_EQ(Pump().mouseFlags, kMouseLeftReleased);

    now += 200;
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    // 200 ms after the previous press, within the 250 ms limit. The double flag is added to the
    // ordinary press flags and does not replace them.
    EXPECT_EQ(Pump().mouseFlags, kMouseLeftPressed | kMouseLeftHeld | kMouseLeftDouble);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    Pump();

    now += 300;
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    // 300 ms after the second press, so this one counts as single again. The left button stays
    // down from here on, which is why the right button's records below also carry kMouseLeftHeld.
    EXPECT_EQ(Pump().mouseFlags, kMouseLeftPressed | kMouseLeftHeld);

    // The right button has its own bits.
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Pump().mouseFlags, kMouseLeftHeld | kMouseRightHeld | kMouseRightPressed);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT);
    EXPECT_EQ(Pump().mouseFlags, kMouseLeftHeld | kMouseRightReleased);
    now += 100;
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    // Only the double bit is checked, because the record also holds the left button's held bit and
    // the right button's press bits.
    EXPECT_EQ(Pump().mouseFlags & kMouseRightDouble, kMouseRightDouble);
}

TEST_F(PumpTest, HeldButtonTicks) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    Pump();
    struct Step {
        uint32_t at;
        uint32_t flags;
    };
    // Same timing as a held key: the first tick comes once more than 200 ms have passed since the
    // press at 1000, the next once more than 50 ms have passed since the tick at 1201.
    const Step steps[] = {
        {1200, kMouseLeftHeld}, {1201, kMouseLeftHeld | kMouseLeftRepeat},
        {1251, kMouseLeftHeld}, {1252, kMouseLeftHeld | kMouseLeftRepeat},
    };
    for (const Step& s : steps) {
        now = s.at;
        EXPECT_EQ(Pump().mouseFlags, s.flags) << "at " << s.at;
    }
}

TEST_F(PumpTest, MiddleButtonGivesNoFlags) {
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    TEvent e = Pump();
    // The raw SDL event still reaches the record, so a handler can see the middle button there
    // even though no flag is set.
    EXPECT_EQ(e.sdl.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(e.mouseFlags, 0u);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE);
    EXPECT_EQ(Pump().mouseFlags, 0u);
}

TEST_F(PumpTest, CommandsArriveOnePerRecordInOrder) {
    PostCommand(30);
    PostCommand(31);
    PushKey(SDL_KEYDOWN, SDLK_a, 'a');
    // The first record takes command 30 and the key press together; 31 has to wait for the next
    // pump, and a command of 0 then means the queue is empty.
    TEvent e = Pump();
    EXPECT_EQ(e.command, 30);
    EXPECT_EQ(e.keyFlags, kKeyDown);   // together with that iteration's event
    EXPECT_TRUE(CommandsPending());
    EXPECT_EQ(Pump().command, 31);
    EXPECT_FALSE(CommandsPending());
    EXPECT_EQ(Pump().command, 0);
}

// A signal that ends the program becomes one quit command, after the
// commands already queued; the process itself goes on until the loop ends.
TEST_F(PumpTest, QuitSignalsBecomeTheQuitCommand) {
    struct sigaction saved[3];
    const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
    // A null new action only reads the current one. Signal handlers belong to the whole process,
    // so they are saved here and restored at the end, or later tests would run with the quit
    // handlers in place.
    for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
    InstallQuitSignals();
    for (int sig : signals) {
        PostCommand(30);
        raise(sig);
        raise(sig);   // twice before the pump: still one quit
        // The quit was raised before this pump, but command 30 was queued earlier and comes out
        // first.
        EXPECT_EQ(Pump().command, 30) << sig;
        EXPECT_EQ(Pump().command, kCmdQuit) << sig;
        EXPECT_EQ(Pump().command, 0) << sig;
    }
    for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

TEST_F(PumpTest, EmptyRecordCarriesThePointerPosition) {
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 50;
    motion.motion.y = 60;
    // The filter is called directly, as SDL would call it. It stores the position and returns 0,
    // which tells SDL to drop the event, so motion never fills the queue.
    EXPECT_EQ(PointerMotionFilter(&motion), 0);

    TEvent e = Pump();
    EXPECT_EQ(e.sdl.type, SDL_NOEVENT);
    EXPECT_EQ(e.mouseX, 50);
    EXPECT_EQ(e.mouseY, 60);
    // The moved flag is reported once and then cleared, while the position stays in later records.
    EXPECT_EQ(e.mouseMoved, 1);

    e = Pump();
    EXPECT_EQ(e.mouseX, 50);
    EXPECT_EQ(e.mouseY, 60);
    EXPECT_EQ(e.mouseMoved, 0);
    EXPECT_EQ(e.keyFlags, 0u);
    EXPECT_EQ(e.mouseFlags, 0u);
    EXPECT_EQ(e.command, 0);
}

TEST_F(PumpTest, MotionFilterUsesOriginAndResyncShowsThePointer) {
    SDL_Event other = {};
    other.type = SDL_KEYDOWN;
    // Events other than motion get 1, which keeps them in the queue.
    EXPECT_EQ(PointerMotionFilter(&other), 1);

    // What the pointer sprite is told, through the hooks it registers.
    struct {
        // -1 is a position the test never sets, so the checks after the warp prove that the move
        // hook was called.
        int shown = 0, x = -1, y = -1;
    } sprite;
    SetPointerSpriteHooks(
        [&sprite](int x, int y) {
            sprite.x = x;
            sprite.y = y;
        },
        [&sprite] { sprite.shown++; });
    SetPointerOrigin(10, 20);
    RequestPointerResync();
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 110;
    motion.motion.y = 70;
    EXPECT_EQ(PointerMotionFilter(&motion), 0);
    int x = 0, y = 0;
    GetPointerPosition(&x, &y);
    // The origin is subtracted from the raw motion: 110 - 10 = 100 and 70 - 20 = 50.
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(sprite.shown, 1);
    // Only the first motion after regaining the mouse shows it again.
    EXPECT_EQ(PointerMotionFilter(&motion), 0);
    EXPECT_EQ(sprite.shown, 1);

    // A warp takes coordinates already relative to the origin: 7, 8 is stored and passed to the
    // sprite as it is, without subtracting 10, 20.
    WarpPointer(7, 8);
    EXPECT_EQ(sprite.x, 7);
    EXPECT_EQ(sprite.y, 8);
    GetPointerPosition(&x, &y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // The hooks refer to the local `sprite`, so they must be removed before it goes out of scope.
    SetPointerSpriteHooks(nullptr, nullptr);
    SetPointerOrigin(0, 0);
}

// Needs only the scripted clock, so SDL is not started.
class ClockTest : public ::testing::Test {
protected:
    uint32_t now = 0;
    void SetUp() override { SetTimeSource([this] { return now; }); }
    void TearDown() override { SetTimeSource(nullptr); }
};

TEST_F(ClockTest, ElapsedIsAnUnsignedDifference) {
    struct Case {
        uint32_t now, t, ms;
        bool elapsed;
    };
    // The difference must be greater than `ms`, not equal to it, and it survives the wrap of the
    // 32-bit counter: from 0xFFFFFFF0 to 5 is 21 ms, which is past 20 but not past 21.
    const Case cases[] = {
        {100, 50, 49, true},  {100, 50, 50, false},       {5, 0xFFFFFFF0u, 20, true},
        {5, 0xFFFFFFF0u, 21, false}, {0, 0, 0, false},    {1, 0, 0, true},
    };
    for (const Case& c : cases) {
        now = c.now;
        EXPECT_EQ(Elapsed(c.t, c.ms), c.elapsed) << "now " << c.now << " t " << c.t << " ms " << c.ms;
    }
}

TEST_F(ClockTest, GameTicksStandStillWhilePaused) {
    now = 1000;
    EXPECT_EQ(GameTicks(), 1000u);
    PauseClock();
    now = 1500;
    EXPECT_EQ(GameTicks(), 1000u);
    PauseClock();   // a second pause keeps the first start
    now = 1700;
    EXPECT_EQ(GameTicks(), 1000u);
    ResumeClock();
    // The pause ran from 1000 to 1700, so 700 ms are taken off from now on: at 1800 the game time
    // is 1100. Had the second pause moved the start to 1500, only 200 ms would be taken off.
    EXPECT_EQ(GameTicks(), 1000u);
    now = 1800;
    EXPECT_EQ(GameTicks(), 1100u);
    ResumeClock();   // not paused: nothing changes
    EXPECT_EQ(GameTicks(), 1100u);
    PauseClock();
    now = 2000;
    ResumeClock();
    // Pauses add up: 700 + 200 = 900 ms are taken off 2000.
    EXPECT_EQ(GameTicks(), 1100u);
}

}  // namespace

namespace {

// The switch bits: three per switch, in switch order, none shared; the
// pressed bits are the ones the switch devices and dialogs agree on.
TEST(SwitchBits, ThreePerSwitchInOrder) {
    const struct {
        int sw;
        uint32_t pressed, held, released;
    } table[] = {
        {kSwitchSelect, kSwitchSelectPressed, kSwitchSelectHeld, kSwitchSelectReleased},
        {kSwitchStep, kSwitchStepPressed, kSwitchStepHeld, kSwitchStepReleased},
        {kSwitchUp, kSwitchUpPressed, kSwitchUpHeld, kSwitchUpReleased},
        {kSwitchRight, kSwitchRightPressed, kSwitchRightHeld, kSwitchRightReleased},
        {kSwitchDown, kSwitchDownPressed, kSwitchDownHeld, kSwitchDownReleased},
        {kSwitchLeft, kSwitchLeftPressed, kSwitchLeftHeld, kSwitchLeftReleased},
    };
    // Indexed by the switch number, so the switch constants must run from 0 to 5 in this order.
    // Each value is the one before shifted by three bits, leaving room for held and released.
    const uint32_t expectedPressed[] = {0x1, 0x8, 0x40, 0x200, 0x1000, 0x8000};
    uint32_t seen = 0;
    for (const auto& t : table) {
        EXPECT_EQ(t.pressed, expectedPressed[t.sw]) << "switch " << t.sw;
        EXPECT_EQ(t.held, t.pressed << 1) << "switch " << t.sw;
        EXPECT_EQ(t.released, t.pressed << 2) << "switch " << t.sw;
        // `seen` gathers the bits of the rows so far; a bit already in it would belong to two
        // states.
        for (uint32_t bit : {t.pressed, t.held, t.released}) {
            EXPECT_EQ(seen & bit, 0u) << "switch " << t.sw;
            seen |= bit;
        }
    }
    // Six switches of three bits fill the low 18 bits without a gap.
    EXPECT_EQ(seen, 0x3FFFFu);
    EXPECT_EQ(kSwitchCount, 6);
}

}  // namespace
