/*
 * Answers questions about the animal, tree and exercise that a control link joins, accepting a
 * null link throughout.
 */
#include "numberline/controllink.h"

#include "numberline/cangaroo.h"
#include "numberline/exercise.h"
#include "numberline/speech.h"
#include "numberline/tree.h"

// Without a link there is nothing to wait for, but a link without an animal is not ready. A moving
// tree also holds the controls back.
bool ControlsReady(const TControlLink* link) {
    if (!link) return true;
    if (!link->animal || !link->animal->ready) return false;
    return !link->tree || link->tree->motion == TTree::kNoMotion;
}

bool AnimalSolving(const TControlLink* link) {
    return link && link->animal &&
           (link->animal->flags & (TCangaroo::AutoSolve | TCangaroo::RepeatAfterSuccess)) != 0;
}

void ReadExerciseAloud(const TControlLink* link) {
    if (!link || !link->exercise) return;
    const TExercise& x = *link->exercise;
    SayExercise(x.operation, x.a, x.b, x.c);
}
