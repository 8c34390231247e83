// Switch devices and the translation of their switches: turns the chosen
// device (keys, mouse buttons and movement, joystick, serial switch box)
// into the six logical switches of the event record, with the pupil's hold
// time and, with a single switch, the automatic step that makes scanning
// possible.
//
// The process-wide external switch device is the device object built from
// the pupil's control settings, and the handles it reads (at most one
// joystick and one serial switch box open at a time). The game opens it when
// it starts and closes it when it ends; its screens translate every event
// through the event pump, which InstallSwitchTranslation sets up once.
#pragma once
#include <cstdint>
#include <functional>

#include "core/event.h"
#include "platform/controlsettings.h"

// Timing of the translation (game-clock milliseconds).
constexpr uint32_t kStepLeadMs = 200;        // the automatic step goes down this long before its interval ends
constexpr int32_t kMouseStepPixels = 10;     // a mouse movement must be longer than this to press a direction
constexpr uint32_t kMouseDirectionMs = 200;  // a direction stays pressed this long after its last movement
constexpr uint32_t kMouseRestMs = 100;       // a pointer still for this long starts a new movement

// A switch device object: one for the game, one for the switch test. Plain
// record; its handles are the process-wide ones below.
struct TExtDev {
    int32_t status = 0;          // 0 usable; not 0: opening failed, nothing is translated
    ControlSettings settings{};  // copy taken when built, brought into range
    int32_t lastMouseX = 0;      // mouse: where the current movement is measured from
    int32_t lastMouseY = 0;
    uint32_t moveSince[4] = {};  // mouse: last movement up, right, down, left; 0 none
    uint8_t wasDown[kSwitchCount] = {};   // each logical switch after the previous translation
    uint8_t isDown[kSwitchCount] = {};    // ... in this translation
    uint8_t keyDown[kSwitchCount] = {};   // keyboard: the key of each switch is down
    uint32_t downSince[2] = {};  // switch 0 / 1 first seen down in this press (real time); 0 not down
    uint32_t stepSince = 0;      // start of the automatic-step interval (real time); 0 not started
    uint32_t lastMoveTime = 0;   // mouse: last movement seen
};

// A new device object for `settings` (the caller owns it; check `status`).
// Closes any device handles still open and opens those it needs.
TExtDev* BuildExtDev(const ControlSettings& settings);

// The settings as a device uses them: brought into range, and without
// direction switches on the devices that have none (the serial box, the
// fifth device).
ControlSettings CorrectedControls(const ControlSettings& stored);
// What the controls of a screen follow: the current device's copy, or the
// corrected `stored` settings when no device is open.
ControlSettings ActiveControls(const ControlSettings& stored);

// Reads the device and writes the event's switchFlags (kSwitch... bits);
// keys and mouse input used as switches are erased from the event. Call it
// once per event, first thing in HandleEvent. Null or unusable devices and
// settings without switch control leave the event untouched.
void TranslateSwitches(TExtDev* dev, TEvent* e);

// Builds the current device from `settings` (closing any open before).
// False, and no current device, when the settings use no switches or the
// device cannot be opened: keyboard and mouse then work as usual.
bool OpenExternalDevice(const ControlSettings& settings);
// The current device, or null.
TExtDev* ExternalDevice();
// Closes the serial switch box and the joystick, in this order, and frees
// the current device object when there is one.
void CloseExternalDevice();
// Closes the serial switch box and the joystick only.
void CloseDeviceHandles();

// Has the event pump translate every event with the current device (none
// open: nothing), in the main loop and every modal loop alike. The switch
// test reads its own device on top of that: with no game running there is
// no current device, so it sees the raw keys.
void InstallSwitchTranslation();

// While `hold` answers true the automatic step does not go down (the focus
// stays where a word is being said); null: never held.
void SetScanHold(std::function<bool()> hold);
// The automatic step of `dev` (one switch, no directions): real
// milliseconds since its interval began, and the interval. False when the
// device does not scan by itself.
bool ScanInterval(const TExtDev* dev, uint32_t* elapsed, uint32_t* interval);
void RemoveSwitchTranslation();
