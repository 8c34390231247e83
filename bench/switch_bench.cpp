// Translating switches runs once per loop pass: its cost per device kind, on
// stand-ins for the joystick and the serial port (the real devices add one
// system call each: SDL's joystick update, one modem-line query).
#include <benchmark/benchmark.h>

#include "core/clock.h"
#include "core/event.h"
#include "platform/extdev.h"
#include "tests/platform/switchfakes.h"

namespace {

void BM_TranslateSwitches(benchmark::State& state) {
    switchtest::FakeJoysticks joysticks;
    switchtest::FakeSerial serial;
    SetJoystickSource(&joysticks);
    SetSerialSource(&serial);
    uint32_t now = 1000;
    SetTimeSource([&now] { return now; });
    ControlSettings s = defaultControlSettings;
    s.switchControl = 1;
    s.inputDevice = static_cast<int32_t>(state.range(0));
    s.switchCount = 1;
    s.directionSwitches = s.inputDevice != kDeviceSerialBox;
    s.holdTime = 3;
    TExtDev* dev = BuildExtDev(s);
    TEvent e;
    uint32_t pass = 0;
    for (auto _ : state) {
        ClearEvent(&e);
        ++pass;
        now += 1;
        // Now and then a press, a release, a movement.
        bool down = (pass / 500) % 2;
        serial.lines = down ? kLineCTS : 0;
        joysticks.button[0] = down;
        e.keyFlags = (pass % 500 == 0) ? (down ? kKeyDown : kKeyUp) : 0;
        e.keySym = e.keyFlags ? SDLK_SPACE : 0;
        e.mouseMoved = pass % 7 == 0;
        e.mouseX = 300 + static_cast<int>(pass % 40);
        e.mouseY = 200;
        e.mouseFlags = down ? kMouseLeftHeld : 0;
        TranslateSwitches(dev, &e);
        benchmark::DoNotOptimize(e.switchFlags);
    }
    delete dev;
    CloseDeviceHandles();
    SetTimeSource(nullptr);
    SetJoystickSource(nullptr);
    SetSerialSource(nullptr);
}
BENCHMARK(BM_TranslateSwitches)
    ->ArgName("device")
    ->Arg(kDeviceKeyboard)
    ->Arg(kDeviceMouse)
    ->Arg(kDeviceJoystick)
    ->Arg(kDeviceSerialBox)
    ->Arg(kDevicePlaceholder);

}  // namespace
