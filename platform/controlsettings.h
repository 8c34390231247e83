// External-control and scanning options of a pupil (stored as the last 36
// bytes of the settings record).
#pragma once
#include <cstddef>
#include <cstdint>

// Files hold the record byte for byte as laid out here; this only matches the
// little-endian disk layout on a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host required");

struct ControlSettings {
    uint8_t switchControl;       // 1: the child uses external switches
    // Both were padding once: an older record reads as both off, and an
    // older program keeps them as they are.
    uint8_t spokenScanning;      // 1: the scan focus says each item's name
    uint8_t scanTimer;           // 1: the focused item shows the time left before the focus moves
    uint8_t pad0;
    int32_t inputDevice;         // 1 keyboard, 2 mouse, 3 joystick, 4 serial box, 5 placeholder
    int32_t switchCount;         // 1 or 2
    uint8_t directionSwitches;   // 1: four direction switches as well
    uint8_t pad1[3];
    int32_t serialPort;          // 1..4
    int32_t holdTime;            // tenths of a second, 0..10
    int32_t scanTime;            // tenths of a second, 5..50
    int32_t pointerSpeed;        // stored only
    uint8_t pointerHold;         // stored only
    uint8_t pointerAccelerate;   // stored only
    uint8_t offerFifthDevice;    // 1: the control dialog offers device 5
    uint8_t pad2;
};

static_assert(sizeof(ControlSettings) == 36, "ControlSettings is 36 bytes");
static_assert(offsetof(ControlSettings, spokenScanning) == 1, "layout");
static_assert(offsetof(ControlSettings, scanTimer) == 2, "layout");
static_assert(offsetof(ControlSettings, inputDevice) == 4, "layout");
static_assert(offsetof(ControlSettings, switchCount) == 8, "layout");
static_assert(offsetof(ControlSettings, directionSwitches) == 12, "layout");
static_assert(offsetof(ControlSettings, serialPort) == 16, "layout");
static_assert(offsetof(ControlSettings, holdTime) == 20, "layout");
static_assert(offsetof(ControlSettings, scanTime) == 24, "layout");
static_assert(offsetof(ControlSettings, pointerSpeed) == 28, "layout");
static_assert(offsetof(ControlSettings, pointerHold) == 32, "layout");
static_assert(offsetof(ControlSettings, pointerAccelerate) == 33, "layout");
static_assert(offsetof(ControlSettings, offerFifthDevice) == 34, "layout");

// The controls every new record starts with: no switch control.
inline constexpr ControlSettings defaultControlSettings = {
    0, 0, 0, 0, 1, 1, 0, {0, 0, 0}, 1, 0, 10, 150, 0, 0, 0, 0};

// ControlSettings::inputDevice: where the switches come from.
constexpr int32_t kDeviceKeyboard = 1;
constexpr int32_t kDeviceMouse = 2;
constexpr int32_t kDeviceJoystick = 3;
constexpr int32_t kDeviceSerialBox = 4;
constexpr int32_t kDevicePlaceholder = 5;  // accepted and kept; delivers nothing
