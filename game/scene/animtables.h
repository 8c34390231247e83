// Step tables of the animals' animation sequences. The tables are artwork
// data (data/art/animals/steps.tsv, drawn together with the picture strips)
// and are compiled into the program at build time.
#pragma once
#include <cstdint>
#include "platform/actor.h"

enum class AnimSequence {
    Crouch,     // before a jump (characters 2 and 3 only)
    Success,    // the success leap
    Mistake1,   // mistake, first part
    Mistake2,   // mistake, second part
    Shift       // one move made before the second mistake part (character 1 only)
};

// The steps of one sequence for character 1..3, direction 0 (left) or 1
// (right) and resolution index 1..3. Returns null and sets *count to 0 when
// there is no such table (bad arguments, a crouch of character 1, a shift
// of characters 2 and 3). Shift has one step whose picture is -1 (none).
// count may be null.
const TAnimStep* GetAnimSteps(int character, int direction, int resolution, AnimSequence seq, int* count);

// Timing of the sequences: milliseconds per step and repetitions (0 never).
inline uint32_t AnimStepMs(AnimSequence seq) {
    switch (seq) {
    case AnimSequence::Crouch: return 40;
    case AnimSequence::Mistake1: return 500;
    default: return 100;
    }
}

inline int32_t AnimRepeats(int character, AnimSequence seq) {
    switch (seq) {
    case AnimSequence::Success: return 3;
    case AnimSequence::Mistake2: return character == 2 ? 7 : character == 3 ? 5 : 6;
    default: return 1;
    }
}
