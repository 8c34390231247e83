// What the controls of the exercise screen read of the screen that holds
// them. The screen owns one, keeps it current and hands its address to
// every control.
#pragma once
#include <cstdint>

class TAnimalMotion;
class TCangaroo;
class TDataFile;
struct TExercise;
class TTree;

struct TControlLink {
    TCangaroo* animal = nullptr;   // null while no animal stands on the line
    const TAnimalMotion* motion = nullptr;   // what the animal does
    TTree* tree = nullptr;         // level 1 only
    uint8_t demonstration = 0;     // typed answers are not logged
    uint32_t exerciseStart = 0;    // game time the current exercise began
    // The game's activity journal, owned by the game; null: nothing is
    // logged. Records are written only when its journalEnabled is set.
    TDataFile* journal = nullptr;
    const TExercise* exercise = nullptr;   // the screen's current exercise
};

// The animal waits for a command and the tree (if any) stands still; a null
// link counts as ready.
bool ControlsReady(const TControlLink* link);
// The animal is solving the exercise by itself.
bool AnimalSolving(const TControlLink* link);
// Reads the link's exercise aloud (nothing without one).
void ReadExerciseAloud(const TControlLink* link);
