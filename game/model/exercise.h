// The current exercise: drawing it from the settings, its instruction text,
// and where it lies on the number line. Nothing here draws.
#pragma once
#include <cstdint>
#include <string>
#include "game/model/usersettings.h"

class TDataFile;

// Operation codes; also the index into opEnabled, rangeMin and rangeMax.
constexpr int16_t OpAdd = 0;
constexpr int16_t OpSub = 1;
constexpr int16_t OpMul = 2;
constexpr int16_t OpDiv = 3;
constexpr int16_t OpDivRem = 4;
// The signs in code order: "+-x:" (the remainder division shares ':').
extern const char operationSigns[6];

// For OpAdd/OpSub: operands and result; OpMul: table, second factor,
// product; OpDiv/OpDivRem: dividend, divisor, quotient (the remainder of
// OpDivRem is a mod b).
struct TExercise {
    int16_t operation = OpAdd;
    int32_t a = 0, b = 0, c = 0;
    std::string text;       // instruction
    char line[20] = {};     // "a + b = c" for the activity log
};

// How an exercise sits on the line: the animal starts on startNumber, jumps
// by jumpLength and should end on targetNumber; the visible stretch begins at
// firstVisible and spans ten units.
struct Placement {
    int32_t startNumber = 0;
    int16_t jumpLength = 1;
    int32_t targetNumber = 0;
    int32_t firstVisible = 0;
    uint8_t facingRight = 1;
};

// Reads the five templates (line k = operation k) from `path`; a missing or
// empty line is taken from `fallbackPath` (null: none), else left empty.
// ReleaseExerciseTexts drops them.
void LoadExerciseTexts(const char* path = "ESERCIZI.TXT", const char* fallbackPath = nullptr);
// The templates of the language in use, English beneath.
void LoadLocalExerciseTexts();
void ReleaseExerciseTexts();
// The template of an operation; "" when none is loaded.
const char* ExerciseTemplate(int operation);

// Draws a new exercise into `exercise` with RandomRange, logs its line (kind 4)
// to `journal` when logExercises is set, and composes its instruction.
// Settings outside the ranges the dialogs keep are bounded here, so any
// record gives an exercise.
void GenerateExercise(const UserSettings& settings, TExercise& exercise, TDataFile* journal = nullptr);

// The template with its plural groups resolved and %A, %B replaced by
// a and b. A group is "[" singular "|" plural
// "]" and two more characters, the second 'A' or 'B' naming the deciding
// operand. At the first "[" that does not open such a group, resolving stops
// and the rest is shown as written.
std::string ComposeInstruction(const char* templ, int32_t a, int32_t b);
// The plural groups of `text` resolved, the numbers left in place: a group
// "[" singular "|" plural "]%X" takes its singular when the number X
// (A, B, C or T) is 1. Instructions and the help messages share it, so
// every language writes its singular and plural the same way.
std::string ResolvePlurals(const char* text, int32_t a, int32_t b, int32_t c, int32_t t);

// The placement part of preparing an exercise. Level 1: the free walk of
// level1Stretch (its ends are also written to rangeMin[0], rangeMax[0]).
// Other levels: draws an exercise unless `repeat` (the screen plays the
// current one again), then places it. The caller shows the tree (level 1)
// or the instruction.
void PlaceExercise(UserSettings& settings, Placement& placement, TExercise& exercise, bool repeat,
                   TDataFile* journal = nullptr);
