// The per-pupil settings record (difficulty, general options and controls)
// and the current user.
#pragma once
#include <cstddef>
#include <cstdint>
#include "platform/controlsettings.h"

// Stored and copied whole (160 bytes). Ranges are those the dialogs keep;
// records read from files may hold anything, and the generator copes.
// The levels of play (`UserSettings::level`).
enum : int32_t {
    kLevelCounting = 1,    // walking to a number, the apple tree counts along
    kLevelButtons = 2,     // the instruction, answered with the command buttons
    kLevelOperation = 3,   // the operation panel too, the result flashed
    kLevelTyped = 4,       // the result typed on the operation panel
};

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
    uint8_t language;            // the pupil's own language for the game: 0 the program's, else 1 + its index
    int32_t musicNumber;         // 1..9, used when randomMusic is 0
    ControlSettings control;
};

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
static_assert(offsetof(UserSettings, language) == 119, "layout");
static_assert(offsetof(UserSettings, musicNumber) == 120, "layout");
static_assert(offsetof(UserSettings, control) == 124, "layout");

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

// The current user: at most 20 characters and a terminating zero; empty at
// start-up.
extern char currentUserName[24];
// The current user's settings; holds defaultSettings at start-up.
extern UserSettings currentSettings;
// 1 while the main menu prepares or runs a demonstration instead of a game.
extern uint8_t demoMode;

// A record from a stored profile, the last-user file or another machine is
// outside input: every field is brought into the range the settings dialogs
// keep. Flags become 0/1; a choice outside its list (level, animal,
// background, stretch, music piece, device...) takes its default; numbers
// are clamped (exercisesPerGame 1..50, rangeMax 10..100, maxStep 1..100,
// rangeMin -100 .. rangeMax - 10, so level 1's stretch 10..20 stays); a
// table or divisor list with nothing chosen, which the dialogs never leave,
// gets its default set back. No operation or no demonstration family is a
// teacher's choice and stays (the main menu refuses to start then). Called
// wherever a record is loaded; the padding and reserved bytes are kept.
void BringSettingsIntoRange(UserSettings& settings);

// UserSettings::language: the game speaks the program's language.
inline constexpr uint8_t kPupilLanguageProgram = 0;
// The language of the pupil's game (texts and speech of the exercise
// screen, the lesson and its messages): the record's own when it names one
// of ours; 0, or a code this program does not know (a newer program's), is
// the program's language. The byte is kept as it is either way.
int PupilLanguage(const UserSettings& settings);
// The value that stores `language` (-1: the program's).
uint8_t PupilLanguageValue(int language);
