// The switch translation as sequences of events on an injected clock: what
// the device shows at each translation and the switch bits that must come
// out, for every device kind, hold time and arrangement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/event.h"
#include "platform/extdev.h"
#include "switchfakes.h"

namespace {

using switchtest::FakeJoysticks;
using switchtest::FakeSerial;

// Short names for the table columns.
constexpr uint32_t S0p = kSwitchSelectPressed, S0h = kSwitchSelectHeld, S0r = kSwitchSelectReleased;
constexpr uint32_t S1p = kSwitchStepPressed, S1h = kSwitchStepHeld, S1r = kSwitchStepReleased;
constexpr uint32_t Up_p = kSwitchUpPressed, Up_h = kSwitchUpHeld, Up_r = kSwitchUpReleased;
constexpr uint32_t Rt_p = kSwitchRightPressed, Rt_h = kSwitchRightHeld, Rt_r = kSwitchRightReleased;
constexpr uint32_t Dn_p = kSwitchDownPressed, Dn_h = kSwitchDownHeld;
constexpr uint32_t Lt_p = kSwitchLeftPressed, Lt_h = kSwitchLeftHeld, Lt_r = kSwitchLeftReleased;

// Hold and scan times count in tenths of a second: hold 3 is 300 ms, scan 10 a full second. Values
// are stored unchecked, so a table can pass ones that are out of range.
ControlSettings Settings(int device, int count, bool directions, int hold = 0, int scan = 10) {
    ControlSettings s = defaultControlSettings;
    s.switchControl = 1;
    s.inputDevice = device;
    s.switchCount = count;
    s.directionSwitches = directions ? 1 : 0;
    s.holdTime = hold;
    s.scanTime = scan;
    return s;
}

// One translation: the time, what the event or the device shows, and the
// switch bits expected. `passes` says whether the key or mouse input must
// still be in the event afterwards.
struct Step {
    // Joystick and Lines change the fakes, which keep that state until the next such step. The
    // other kinds fill in a single event and leave nothing behind in the device, apart from the
    // pointer position.
    enum Kind { Nothing, Key, Buttons, MoveTo, Joystick, Lines } kind;
    uint32_t t;
    uint32_t a = 0;   // key sym / mouse flags / joystick buttons (bit 0, bit 1) / lines
    uint32_t b = 0;   // key flags
    int x = 0, y = 0; // pointer position / axes
    uint32_t expect = 0;
    bool passes = false;
};

// These builders fill Step by position, so a field added in the middle of the struct would shift
// their values. The pass flag is checked for keys only, which is why just that builder takes it.
Step Quiet(uint32_t t, uint32_t expect) { return {Step::Nothing, t, 0, 0, 0, 0, expect}; }
Step Key(uint32_t t, uint32_t sym, uint32_t keyFlags, uint32_t expect, bool passes = false) {
    return {Step::Key, t, sym, keyFlags, 0, 0, expect, passes};
}
Step Mouse(uint32_t t, uint32_t flags, uint32_t expect) { return {Step::Buttons, t, flags, 0, 0, 0, expect}; }
Step MoveTo(uint32_t t, int x, int y, uint32_t expect) { return {Step::MoveTo, t, 0, 0, x, y, expect}; }
Step Joy(uint32_t t, uint32_t buttons, int ax, int ay, uint32_t expect) {
    return {Step::Joystick, t, buttons, 0, ax, ay, expect};
}
Step Box(uint32_t t, unsigned lines, uint32_t expect) { return {Step::Lines, t, lines, 0, 0, 0, expect}; }

// Steps must be in order of time, since each sets the clock to its own value. Every scenario gets
// a newly built device, so no switch state carries over from the one before.
struct Scenario {
    const char* name;
    ControlSettings settings;
    std::vector<Step> steps;
};

// The clock and both sources point into the fixture, so TearDown has to withdraw all three before
// it is destroyed. The device goes first, while the fakes can still take its close calls.
class TranslationTest : public ::testing::Test {
protected:
    uint32_t now = 1000;
    FakeJoysticks joysticks;
    FakeSerial serial;
    int pointerX = 300, pointerY = 200;

    void SetUp() override {
        SetTimeSource([this] { return now; });
        SetJoystickSource(&joysticks);
        SetSerialSource(&serial);
    }
    void TearDown() override {
        CloseExternalDevice();
        SetJoystickSource(nullptr);
        SetSerialSource(nullptr);
        SetTimeSource(nullptr);
    }

    // The event a loop pass would carry for this step (the fakes are set
    // to what the device shows).
    TEvent EventFor(const Step& s) {
        TEvent e;
        ClearEvent(&e);
        // Every event carries the pointer position, moved or not; only mouseMoved marks a
        // movement.
        e.mouseX = pointerX;
        e.mouseY = pointerY;
        switch (s.kind) {
        case Step::Key:
            e.keySym = s.a;
            e.keyCode = s.a;
            e.keyFlags = s.b;
            break;
        case Step::Buttons:
            e.mouseFlags = s.a;
            break;
        case Step::MoveTo:
            e.mouseMoved = 1;
            // The new position is remembered, so that later quiet steps show the pointer resting
            // there and not back at its start.
            e.mouseX = pointerX = s.x;
            e.mouseY = pointerY = s.y;
            break;
        case Step::Joystick:
            joysticks.button[0] = s.a & 1;
            joysticks.button[1] = s.a & 2;
            joysticks.axis[0] = s.x;
            joysticks.axis[1] = s.y;
            break;
        case Step::Lines:
            serial.lines = s.a;
            break;
        case Step::Nothing:
            break;
        }
        return e;
    }

    // Builds one device, feeds it the steps in order and compares the switch bits after each. A
    // scenario therefore depends on all its earlier steps, and when several fail the first is the
    // one to look at.
    void Run(const Scenario& sc) {
        SCOPED_TRACE(sc.name);
        // Scenarios of one test share the fixture, so the pointer goes back to its start each
        // time. The mouse tables count from here: y 189 is 11 pixels up from 200.
        pointerX = 300;
        pointerY = 200;
        WarpPointer(pointerX, pointerY);
        // The device is built directly and not made the program's current one, so it belongs to
        // this function, which deletes it and closes the handles in a separate call.
        TExtDev* dev = BuildExtDev(sc.settings);
        ASSERT_EQ(dev->status, 0);
        for (size_t i = 0; i < sc.steps.size(); ++i) {
            const Step& s = sc.steps[i];
            now = s.t;
            TEvent e = EventFor(s);
            // A copy from before the translation, since that call clears the key in place when a
            // switch uses it.
            TEvent before = e;
            TranslateSwitches(dev, &e);
            EXPECT_EQ(e.switchFlags, s.expect) << "step " << i << " at " << s.t;
            // A passed key must keep its flags and symbol. A consumed one must be wiped
            // completely, key code included, so that nothing later in the program acts on it as
            // well.
            if (s.kind == Step::Key) {
                EXPECT_EQ(e.keyFlags == before.keyFlags && e.keySym == before.keySym, s.passes)
                    << "step " << i << ": key " << (s.passes ? "must pass" : "must be consumed");
                if (!s.passes) {
                    EXPECT_EQ(e.keyFlags | e.keySym | e.keyCode, 0u) << "step " << i;
                }
            }
            // Holds even when no switch results: movement without direction switches, or below the
            // 10 pixel limit, is still taken out of the event.
            if (s.kind == Step::Buttons || s.kind == Step::MoveTo) {
                EXPECT_EQ(e.mouseFlags | e.mouseMoved, 0u) << "step " << i << ": mouse input must be consumed";
            }
        }
        delete dev;
        CloseDeviceHandles();
    }
};

TEST_F(TranslationTest, HoldTimeFiltersShortPresses) {
    // The limit is strict: with hold 3 a press at 1000 gives nothing at 1300 and pressed with held
    // at 1301. A press let go earlier gives no release either, because it never counted. While a
    // key is down the quiet steps carry no key, so the device itself has to remember it. Times
    // outside 0 to 10 are brought to the nearer end, so 99 behaves as 10 and -5 as 0.
    const Scenario scenarios[] = {
        {"hold 0: pressed and held at once, released once",
         Settings(kDeviceKeyboard, 2, false, 0),
         {Key(1000, SDLK_RETURN, kKeyDown, S0p | S0h), Key(1010, SDLK_RETURN, kKeyHeld, S0h),
          Key(1050, SDLK_RETURN, kKeyHeld | kKeyRepeat, S0h), Key(1060, SDLK_RETURN, kKeyUp, S0r),
          Quiet(1070, 0)}},
        {"hold 3: a press of 250 ms gives nothing at all",
         Settings(kDeviceKeyboard, 2, false, 3),
         {Key(1000, SDLK_RETURN, kKeyDown, 0), Quiet(1100, 0), Quiet(1250, 0), Key(1250, SDLK_RETURN, kKeyUp, 0),
          Quiet(1400, 0)}},
        {"hold 3: counts once more than 300 ms passed, held until release",
         Settings(kDeviceKeyboard, 2, false, 3),
         {Key(1000, SDLK_SPACE, kKeyDown, 0), Quiet(1300, 0), Quiet(1301, S1p | S1h), Quiet(1500, S1h),
          Key(1600, SDLK_SPACE, kKeyUp, S1r), Quiet(1700, 0)}},
        {"hold 3: a second press times its own hold",
         Settings(kDeviceKeyboard, 2, false, 3),
         {Key(1000, SDLK_RETURN, kKeyDown, 0), Quiet(1400, S0p | S0h), Key(1500, SDLK_RETURN, kKeyUp, S0r),
          Key(2000, SDLK_RETURN, kKeyDown, 0), Quiet(2300, 0), Quiet(2301, S0p | S0h)}},
        {"hold 10 (the most) on a serial box",
         Settings(kDeviceSerialBox, 2, false, 10),
         {Box(1000, kLineCTS, 0), Box(2000, kLineCTS, 0), Box(2001, kLineCTS, S0p | S0h), Box(2100, 0, S0r)}},
        {"out-of-range hold 99 works as 10",
         Settings(kDeviceKeyboard, 2, false, 99),
         {Key(1000, SDLK_RETURN, kKeyDown, 0), Quiet(2000, 0), Quiet(2001, S0p | S0h)}},
        {"negative hold works as 0",
         Settings(kDeviceKeyboard, 2, false, -5),
         {Key(1000, SDLK_RETURN, kKeyDown, S0p | S0h)}},
    };
    for (const Scenario& sc : scenarios) Run(sc);
}

// The pause and the exit question stop the game clock; the hold time runs
// on, so a held switch can still close or answer them.
TEST_F(TranslationTest, HoldTimeRunsWhileTheGameClockStands) {
    // The injected time goes on advancing with each step; only the game clock is stopped.
    PauseClock();
    // The same limit as with a running clock: 1300 is silent and 1301 counts. The serial box shows
    // its lines at every step, so the press needs no event.
    Run({"hold 3 while the game clock stands",
         Settings(kDeviceSerialBox, 2, false, 3),
         {Box(1000, kLineCTS, 0), Box(1300, kLineCTS, 0), Box(1301, kLineCTS, S0p | S0h), Box(1400, 0, S0r)}});
    // The pause is not part of the fixture, so it has to be undone here before other tests run.
    ResumeClock();
}

TEST_F(TranslationTest, AutomaticStepWithOneSwitch) {
    // The step is down for the last 200 ms of an interval. With scan 10, started at 1000, it goes
    // down at 1801 and up at 2001, and that last translation carries held and released together.
    // The next interval begins with the translation after it, at 2002, hence 2803 for the next
    // press. Scan 0 works as 5: down once more than 300 ms have passed, up after 500. A selection
    // restarts the interval when its press counts, not when it is let go: pressed at 1500, the
    // step follows at 2301.
    const Scenario scenarios[] = {
        {"scan 10: step down 800 ms into the interval, up at its end, then a new interval",
         Settings(kDeviceKeyboard, 1, false, 0, 10),
         {Quiet(1000, 0), Quiet(1500, 0), Quiet(1800, 0), Quiet(1801, S1p | S1h), Quiet(1900, S1h),
          Quiet(2000, S1h), Quiet(2001, S1h | S1r), Quiet(2002, 0), Quiet(2802, 0), Quiet(2803, S1p | S1h),
          Quiet(3002, S1h), Quiet(3003, S1h | S1r)}},
        {"a counted selection restarts the interval",
         Settings(kDeviceKeyboard, 1, false, 0, 10),
         {Quiet(1000, 0), Key(1500, SDLK_SPACE, kKeyDown, S0p | S0h), Key(1520, SDLK_SPACE, kKeyUp, S0r),
          Quiet(1801, 0), Quiet(2300, 0), Quiet(2301, S1p | S1h), Quiet(2501, S1h | S1r)}},
        {"a selection still filtered by the hold time does not restart it",
         Settings(kDeviceKeyboard, 1, false, 3, 10),
         {Quiet(1000, 0), Key(1500, SDLK_SPACE, kKeyDown, 0), Key(1600, SDLK_SPACE, kKeyUp, 0),
          Quiet(1801, S1p | S1h)}},
        {"scan 0 (out of range) steps as 5: every half second, never faster",
         Settings(kDeviceKeyboard, 1, false, 0, 0),
         {Quiet(1000, 0), Quiet(1300, 0), Quiet(1301, S1p | S1h), Quiet(1501, S1h | S1r), Quiet(1502, 0),
          Quiet(1803, S1p | S1h)}},
        {"scan 50: a step every five seconds",
         Settings(kDeviceMouse, 1, false, 0, 50),
         {Quiet(1000, 0), Quiet(5800, 0), Quiet(5801, S1p | S1h), Quiet(6001, S1h | S1r)}},
        {"no automatic step with two switches",
         Settings(kDeviceKeyboard, 2, false, 0, 5),
         {Quiet(1000, 0), Quiet(2000, 0), Quiet(5000, 0)}},
        {"no automatic step with direction switches",
         Settings(kDeviceKeyboard, 1, true, 0, 5),
         {Quiet(1000, 0), Quiet(2000, 0), Quiet(5000, 0)}},
    };
    for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TranslationTest, KeyboardKeysConsumedOrPassed) {
    // An event carries one key at most, so switches held together are kept by the device: with
    // Right still held, Down adds its bits to Right's held bit. A key that is no switch passes and
    // leaves the held ones alone. Which keys are switches depends on the settings: Enter selects
    // with two switches but passes with one, where Space selects. The keypad's Enter is a
    // different key and always passes here. The one-switch table uses scan 50, so that no
    // automatic step falls into it.
    const Scenario scenarios[] = {
        {"two switches: Enter and Space are switches, other keys pass",
         Settings(kDeviceKeyboard, 2, false),
         {Key(1000, SDLK_RETURN, kKeyDown, S0p | S0h), Key(1010, SDLK_RETURN, kKeyUp, S0r),
          Key(1020, SDLK_SPACE, kKeyDown, S1p | S1h), Key(1030, SDLK_SPACE, kKeyUp, S1r),
          Key(1040, 'a', kKeyDown, 0, true), Key(1050, SDLK_UP, kKeyDown, 0, true),
          Key(1060, SDLK_ESCAPE, kKeyDown, 0, true), Key(1070, SDLK_KP_ENTER, kKeyDown, 0, true)}},
        {"one switch: Space is the switch, Enter passes",
         Settings(kDeviceKeyboard, 1, false, 0, 50),
         {Key(1000, SDLK_SPACE, kKeyDown, S0p | S0h), Key(1010, SDLK_SPACE, kKeyHeld, S0h),
          Key(1020, SDLK_SPACE, kKeyUp, S0r), Key(1030, SDLK_RETURN, kKeyDown, 0, true),
          Key(1040, SDLK_LEFT, kKeyDown, 0, true)}},
        {"direction switches: the arrows are consumed, also while held",
         Settings(kDeviceKeyboard, 1, true),
         {Key(1000, SDLK_UP, kKeyDown, Up_p | Up_h), Key(1010, SDLK_UP, kKeyHeld | kKeyRepeat, Up_h),
          Key(1020, SDLK_UP, kKeyUp, Up_r), Key(1030, SDLK_RIGHT, kKeyDown, Rt_p | Rt_h),
          Key(1040, SDLK_DOWN, kKeyDown, Rt_h | Dn_p | Dn_h), Key(1050, SDLK_RIGHT, kKeyUp, Dn_h | Rt_r),
          Key(1060, SDLK_LEFT, kKeyDown, Dn_h | Lt_p | Lt_h), Key(1070, SDLK_SPACE, kKeyDown, S0p | S0h | Dn_h | Lt_h),
          Key(1080, SDLK_RETURN, kKeyDown, S0h | Dn_h | Lt_h, true)}},
        {"a key the device does not use keeps its switches as they are",
         Settings(kDeviceKeyboard, 2, false),
         {Key(1000, SDLK_RETURN, kKeyDown, S0p | S0h), Key(1010, 'x', kKeyDown, S0h, true),
          Key(1020, 'x', kKeyUp, S0h, true), Key(1030, SDLK_RETURN, kKeyUp, S0r)}},
    };
    for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TranslationTest, MouseButtonsAndMovement) {
    // Edges come from the held flags, so a held flag without a pressed one still starts a press,
    // and an event without either ends it. A direction needs more than 10 pixels and lets go once
    // more than 200 ms have passed since the last movement that counted, so 1150 lasts until 1351.
    // Small movements add up: from 200, steps of 3 pixels reach 12 at y 188. A rest starts the
    // count afresh: after resting at 194, y 188 is only 6 pixels away and y 183, at 11, counts.
    const Scenario scenarios[] = {
        {"one switch: either button", Settings(kDeviceMouse, 1, false, 0, 50),
         {Mouse(1000, kMouseLeftPressed | kMouseLeftHeld, S0p | S0h), Mouse(1010, kMouseLeftHeld, S0h),
          Mouse(1020, kMouseLeftReleased, S0r), Mouse(1030, kMouseRightPressed | kMouseRightHeld, S0p | S0h),
          Mouse(1040, 0, S0r)}},
        {"two switches: left selects, right steps", Settings(kDeviceMouse, 2, false),
         {Mouse(1000, kMouseLeftHeld, S0p | S0h), Mouse(1010, kMouseLeftHeld | kMouseRightHeld, S0h | S1p | S1h),
          Mouse(1020, kMouseRightHeld, S0r | S1h), Mouse(1030, 0, S1r)}},
        {"11 pixels up press up; up lets go 200 ms after the last such movement",
         Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 300, 189, Up_p | Up_h), Quiet(1100, Up_h), Quiet(1200, Up_h), Quiet(1201, Up_r),
          Quiet(1300, 0)}},
        {"a further movement keeps the direction pressed", Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 300, 189, Up_p | Up_h), MoveTo(1150, 300, 170, Up_h), Quiet(1300, Up_h), Quiet(1351, Up_r)}},
        {"exactly 10 pixels in each direction do nothing", Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 300, 190, 0), Quiet(1200, 0), MoveTo(1300, 310, 190, 0), Quiet(1500, 0),
          MoveTo(1600, 310, 200, 0), Quiet(1800, 0), MoveTo(1900, 300, 200, 0), Quiet(2100, 0)}},
        {"right, down and left", Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 311, 200, Rt_p | Rt_h), Quiet(1201, Rt_r), MoveTo(1300, 311, 211, Dn_p | Dn_h),
          MoveTo(1310, 290, 211, Dn_h | Lt_p | Lt_h), Quiet(1511, Lt_r | kSwitchDownReleased)}},
        {"a steady slow movement counts once it has gone more than 10 pixels", Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 300, 197, 0), MoveTo(1020, 300, 194, 0), MoveTo(1040, 300, 191, 0),
          MoveTo(1060, 300, 188, Up_p | Up_h), MoveTo(1080, 300, 185, Up_h)}},
        {"a pointer at rest starts the next movement from where it rests", Settings(kDeviceMouse, 1, true),
         {MoveTo(1000, 300, 194, 0), Quiet(1101, 0), MoveTo(1200, 300, 188, 0), MoveTo(1220, 300, 183, Up_p | Up_h)}},
        {"without direction switches movement gives nothing", Settings(kDeviceMouse, 2, false),
         {MoveTo(1000, 300, 100, 0), MoveTo(1010, 500, 100, 0)}},
    };
    for (const Scenario& sc : scenarios) Run(sc);
}

TEST_F(TranslationTest, JoystickAndSerialBox) {
    // With one switch both buttons or lines act as one, so passing from button 0 to button 1
    // without a gap is no release. With two, the same change releases one switch and presses the
    // other in a single translation. An axis may also jump from one end to the other, which
    // releases right and presses left at once. In the last table the stored directions are
    // dropped, so the single switch gets its automatic step. The selection at 2001 meets the end
    // of that step, which then shows released without held.
    const Scenario scenarios[] = {
        {"joystick, one switch: either button", Settings(kDeviceJoystick, 1, false, 0, 50),
         {Joy(1000, 1, 0, 0, S0p | S0h), Joy(1010, 3, 0, 0, S0h), Joy(1020, 2, 0, 0, S0h), Joy(1030, 0, 0, 0, S0r)}},
        {"joystick, two switches: button 0 selects, button 1 steps", Settings(kDeviceJoystick, 2, false),
         {Joy(1000, 1, 0, 0, S0p | S0h), Joy(1010, 2, 0, 0, S0r | S1p | S1h), Joy(1020, 0, 0, 0, S1r)}},
        {"joystick axes are the directions past the dead zone", Settings(kDeviceJoystick, 1, true),
         {Joy(1000, 0, 0, -16384, 0), Joy(1010, 0, 0, -16385, Up_p | Up_h), Joy(1020, 0, 16385, 0, Up_r | Rt_p | Rt_h),
          Joy(1030, 0, -32768, 32767, Rt_r | Lt_p | Lt_h | Dn_p | Dn_h)}},
        {"joystick axes give nothing without direction switches", Settings(kDeviceJoystick, 2, false),
         {Joy(1000, 0, -32768, -32768, 0)}},
        {"serial box, two switches: CTS selects, DSR steps", Settings(kDeviceSerialBox, 2, false),
         {Box(1000, kLineCTS, S0p | S0h), Box(1010, kLineCTS | kLineDSR, S0h | S1p | S1h), Box(1020, 0, S0r | S1r)}},
        {"serial box, one switch: either line", Settings(kDeviceSerialBox, 1, false, 0, 50),
         {Box(1000, kLineDSR, S0p | S0h), Box(1010, 0, S0r), Box(1020, kLineCTS, S0p | S0h)}},
        {"serial box with direction switches stored: only switches 0 and 1, and they step",
         Settings(kDeviceSerialBox, 1, true, 0, 10),
         {Box(1000, 0, 0), Key(1010, SDLK_UP, kKeyDown, 0, true), Box(1801, 0, S1p | S1h),
          Box(2001, kLineCTS, S0p | S0h | S1r), Box(2100, kLineCTS, S0h)}},
    };
    for (const Scenario& sc : scenarios) Run(sc);
}

// Covers every way to end up without a working device, each with its own settings; in all of them
// the events must go through to the program as they came.
TEST_F(TranslationTest, NothingIsTouchedWithoutAUsableDevice) {
    struct Case {
        const char* name;
        ControlSettings settings;
    } cases[] = {
        {"switch control off", [] {
             // Settings always turns switch control on, so this case has to switch it off
             // afterwards.
             ControlSettings s = Settings(kDeviceKeyboard, 2, true);
             s.switchControl = 0;
             return s;
         }()},
        {"placeholder device", Settings(kDevicePlaceholder, 2, false)},
        {"no joystick attached", Settings(kDeviceJoystick, 2, false)},
        {"serial port that does not open", Settings(kDeviceSerialBox, 2, false)},
        {"unknown device", Settings(9, 2, false)},
    };
    // Both fakes refuse for the whole test. The cases that use neither are not affected.
    joysticks.attached = 0;
    serial.openError = ENOENT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExtDev* dev = BuildExtDev(c.settings);
        // Four seconds in steps of 100 ms, long enough for a hold time or an automatic step to
        // show itself if either were still running.
        for (uint32_t t = 1000; t < 5000; t += 100) {
            now = t;
            TEvent e;
            ClearEvent(&e);
            e.keyFlags = kKeyDown;
            // Alternates between the two switch keys: 1000 gives Return, 1100 gives Space, and so
            // on.
            e.keySym = e.keyCode = (t / 100) % 2 ? SDLK_SPACE : SDLK_RETURN;
            e.mouseFlags = kMouseLeftPressed | kMouseLeftHeld;
            e.mouseMoved = 1;
            TEvent before = e;
            TranslateSwitches(dev, &e);
            // Compares the whole event, so a switch bit that was set or an input that was cleared
            // both fail.
            ASSERT_EQ(memcmp(&e, &before, sizeof e), 0) << "at " << t;
        }
        delete dev;
        TranslateSwitches(nullptr, nullptr);   // no device: nothing, not even the event is read
    }
}

// The screens' controls follow the settings the device really has: the
// serial box and the fifth device have no direction switches whatever the
// record says, with the device open or not.
TEST_F(TranslationTest, ControlsFollowTheDevicesCorrectedSettings) {
    // The keyboard case is the counterpart: it shows that stored directions survive where the
    // device has them, so a constant 0 would not pass.
    const struct Case {
        const char* name;
        ControlSettings stored;
        uint8_t directions;
    } cases[] = {
        {"keyboard with directions", Settings(kDeviceKeyboard, 2, true), 1},
        {"serial box, directions stored", Settings(kDeviceSerialBox, 2, true), 0},
        {"fifth device, directions stored", Settings(kDevicePlaceholder, 1, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With no device open the answer has to be worked out from the stored record alone.
        EXPECT_EQ(ActiveControls(c.stored).directionSwitches, c.directions) << "no device open";
        // The placeholder counts as opened too, although the test above shows that it translates
        // nothing.
        ASSERT_TRUE(OpenExternalDevice(c.stored));
        EXPECT_EQ(ActiveControls(c.stored).directionSwitches, c.directions) << "the device open";
        // Closed before the next case, whose first check needs to find no device open.
        CloseExternalDevice();
    }
}

}  // namespace
