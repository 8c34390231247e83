// The per-pupil settings record: difficulty, general options and controls.
#pragma once
#include <cstddef>
#include <cstdint>

// Files hold the record byte for byte as laid out here; this only matches the
// little-endian disk layout on a little-endian host.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "little-endian host required");

// External-control and scanning options: the last 36 bytes of UserSettings.
struct ControlSettings {
    uint8_t switchControl;       // 1: the child uses external switches
    uint8_t pad0[3];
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

// Stored and copied whole (160 bytes). Ranges are those the dialogs keep;
// records read from files may hold anything, and the generator copes.
struct UserSettings {
    uint8_t reserved0;
    uint8_t logExercises;
    uint8_t showJumpCounter;
    uint8_t alwaysFaceRight;
    uint8_t speechOn;
    uint8_t effectsOn;
    uint8_t musicOn;
    uint8_t opEnabled[5];        // by operation code
    int32_t character;           // 1..3, 1 the kangaroo
    int32_t backgroundStyle;     // 1 plain colour, 2..4 picture 0..2, 5 random picture
    int32_t backgroundColour;    // palette index for style 1
    int32_t level1Stretch;       // 1: 0..10, 2: 0..20, 3: 10..20
    int32_t level;               // 1..4
    int32_t exercisesPerGame;    // 1..50
    int32_t rangeMin[5];         // -100..0; only entries 0 and 1 are edited
    int32_t rangeMax[5];         // 10..100; bounds the product / the dividend for ops 2..4
    int32_t maxStep[2];          // largest second operand of addition, subtraction
    uint8_t mulTables[10];       // entry k-1: table of k
    uint8_t divisors[10];        // entry k-1: divisor k, exact division
    uint8_t remDivisors[10];     // entry k-1: divisor k, division with remainder
    uint8_t demoFamilies[4];
    uint8_t randomMusic;
    uint8_t pad0;
    int32_t musicNumber;         // 1..9, used when randomMusic is 0
    ControlSettings control;
};

static_assert(sizeof(ControlSettings) == 36, "ControlSettings is 36 bytes");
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

static_assert(sizeof(UserSettings) == 160, "UserSettings is 160 bytes");
static_assert(offsetof(UserSettings, logExercises) == 1, "layout");
static_assert(offsetof(UserSettings, musicOn) == 6, "layout");
static_assert(offsetof(UserSettings, opEnabled) == 7, "layout");
static_assert(offsetof(UserSettings, character) == 12, "layout");
static_assert(offsetof(UserSettings, backgroundStyle) == 16, "layout");
static_assert(offsetof(UserSettings, backgroundColour) == 20, "layout");
static_assert(offsetof(UserSettings, level1Stretch) == 24, "layout");
static_assert(offsetof(UserSettings, level) == 28, "layout");
static_assert(offsetof(UserSettings, exercisesPerGame) == 32, "layout");
static_assert(offsetof(UserSettings, rangeMin) == 36, "layout");
static_assert(offsetof(UserSettings, rangeMax) == 56, "layout");
static_assert(offsetof(UserSettings, maxStep) == 76, "layout");
static_assert(offsetof(UserSettings, mulTables) == 84, "layout");
static_assert(offsetof(UserSettings, divisors) == 94, "layout");
static_assert(offsetof(UserSettings, remDivisors) == 104, "layout");
static_assert(offsetof(UserSettings, demoFamilies) == 114, "layout");
static_assert(offsetof(UserSettings, randomMusic) == 118, "layout");
static_assert(offsetof(UserSettings, musicNumber) == 120, "layout");
static_assert(offsetof(UserSettings, control) == 124, "layout");

inline constexpr ControlSettings defaultControlSettings = {
    0, {0, 0, 0}, 1, 1, 0, {0, 0, 0}, 1, 0, 10, 150, 0, 0, 0, 0};

// The record every program start begins with.
inline constexpr UserSettings defaultSettings = {
    0, 0, 0, 0, 1, 1, 1,
    {1, 1, 1, 1, 1},
    1, 1, 255, 1, 1, 10,
    {0, 0, 0, 0, 0},
    {100, 100, 100, 100, 100},
    {10, 10},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {0, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1},
    1, 0, 1,
    defaultControlSettings};
