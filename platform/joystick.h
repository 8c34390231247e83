// The joystick read as two buttons and four directions. One joystick is open
// at a time (the one of the current external device); it is polled, never
// waited on.
#pragma once
#include <cstdint>

// State bits of ReadJoystick.
constexpr uint32_t kJoyButton0Pressed = 0x1;    // went down since the last read
constexpr uint32_t kJoyButton0Down = 0x2;
constexpr uint32_t kJoyButton0Released = 0x4;   // went up since the last read
constexpr uint32_t kJoyButton1Pressed = 0x8;
constexpr uint32_t kJoyButton1Down = 0x10;
constexpr uint32_t kJoyButton1Released = 0x20;
constexpr uint32_t kJoyLeft = 0x40;    // axis 0 below -kJoyDeadZone
constexpr uint32_t kJoyRight = 0x80;   // axis 0 above kJoyDeadZone
constexpr uint32_t kJoyUp = 0x100;     // axis 1 below -kJoyDeadZone
constexpr uint32_t kJoyDown = 0x200;   // axis 1 above kJoyDeadZone

// Axis values from -kJoyDeadZone to kJoyDeadZone (inclusive) are the centre.
constexpr int32_t kJoyDeadZone = 16384;
constexpr int32_t kJoyNone = -1;   // TJoystick::status: no such joystick

struct TJoystick {
    int32_t status = 0;        // 0 usable, kJoyNone
    void* handle = nullptr;    // the source's handle, null when not open
    uint8_t button0Down = 0;   // button states at the last read
    uint8_t button1Down = 0;
    int32_t axisCount = 0;
    int32_t buttonCount = 0;
};

// Where joysticks come from: SDL's joystick subsystem, or a stand-in.
class TJoystickSource {
public:
    virtual ~TJoystickSource() = default;
    virtual int Count() = 0;               // joysticks attached
    virtual void* Open(int index) = 0;     // 0-based; null on failure
    virtual void Close(void* handle) = 0;
    virtual int Axes(void* handle) = 0;
    virtual int Buttons(void* handle) = 0;
    virtual void Update() = 0;             // fetches the current states
    virtual int Axis(void* handle, int axis) = 0;
    virtual bool Button(void* handle, int button) = 0;
};

// SDL's joystick subsystem comes up when first needed rather than at start:
// RequestJoysticks asks for it (config JOYSTICK=1), and the first count of
// SDL's joysticks, or OpenRequestedJoysticks, brings it up. Without a
// request there are none.
void RequestJoysticks();
void OpenRequestedJoysticks();

// Replaces the source (tests); null restores SDL's. Not owned.
void SetJoystickSource(TJoystickSource* source);

// Opens joystick n (1..4) as the process-wide joystick, closing the one open
// before. Check `status` of the result: kJoyNone when n is outside 1..4 or
// fewer than n joysticks are attached.
TJoystick* OpenJoystick(int n);
// The kJoy... bits of the open joystick; 0 when none is usable.
uint32_t ReadJoystick();
void CloseJoystick();
// The open joystick, or null.
TJoystick* CurrentJoystick();
