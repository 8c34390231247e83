/*
 * Answers the controls' questions about the scene through one link, which may be null, and speaks
 * the link's current exercise.
 */
#include "game/controls/controllink.h"

#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "game/scene/tree.h"

bool ControlsReady(const TControlLink* link) {
    if (!link) return true;
    // A link without an animal or motion is never ready, while a missing tree is simply not waited
    // for.
    if (!link->animal || !link->motion || !link->motion->Ready()) return false;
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
