/*
 * Runs the animal's states one step per Advance call: a handler drives the sprite, polls whether
 * its motion is over and then enters the next state. A request such as Confirm merely enters a
 * state, and the work starts with the next Advance. previous_ remembers one state back, which lets
 * the pause and the closing bubble resume what they interrupted. Attach must come first, since
 * requests and steps do nothing without a sprite.
 */
#include "game/scene/animalmotion.h"

#include "core/clock.h"
#include "game/scene/cangaroo.h"
#include "game/scene/speech.h"

namespace {

// Counted in Advance calls, not milliseconds, so the length of the pause depends on how often the
// screen calls.
constexpr int kPauseEvents = 20;
constexpr int kShownEvents = 30;
// The success sequence starts on its second event (the first draws the
// animal standing on the target).
constexpr int kSuccessStartEvent = 2;

}  // namespace

// Sets the state directly rather than through Enter, so the listener is not told; the target and
// the range keep their earlier values.
void TAnimalMotion::Attach(TCangaroo* animal, Listener* listener) {
    animal_ = animal;
    listener_ = listener;
    state_ = previous_ = kStateIdle;
    mistakes_ = 0;
    jumpPhase_ = JumpPhase::Start;
    bubblePhase_ = BubblePhase::Start;
    stateEvents_ = animationStep_ = 0;
}

void TAnimalMotion::Enter(int16_t state) {
    previous_ = state_;
    state_ = state;
    jumpPhase_ = JumpPhase::Start;
    bubblePhase_ = BubblePhase::Start;
    animationStep_ = 0;
    stateEvents_ = 0;
    if (listener_) listener_->AnimalStateChanged();
}

void TAnimalMotion::ReturnToPrevious() {
    int16_t back = previous_;
    Enter(back);
    // Tests the copy because Enter has overwritten previous_ with the state just left, which is
    // how Think knows that the pause is over.
    if (back == kStateSelfMoving && animal_) animal_->flags |= TCangaroo::AutoSolve;
}

void TAnimalMotion::Jump(bool right) {
    if (!animal_ || !AcceptsMoves()) return;
    if (!animal_->alwaysFaceRight && (animal_->facingRight != 0) != right) {
        animal_->Turn();
        return;
    }
    animal_->facingRight = right ? 1 : 0;
    // Summed in 64 bits so a jump near the int32 limits cannot wrap round and pass the range
    // check. From 2 with length 3 and lowest 0, a left jump gives -1 and is refused.
    int64_t next = static_cast<int64_t>(animal_->position) + (right ? animal_->jumpLength : -animal_->jumpLength);
    if ((!right && next < lowest_) || (right && next > highest_))
        animal_->Refuse();
    else
        Enter(kStateJumping);
}

void TAnimalMotion::GuidedJump(bool right) {
    if (!animal_) return;
    if (!animal_->alwaysFaceRight && (animal_->facingRight != 0) != right) animal_->Turn();
    animal_->facingRight = right ? 1 : 0;
    Enter(kStateJumping);
}

void TAnimalMotion::Confirm() {
    if (!animal_ || !AcceptsMoves()) return;
    if (animal_->flags & TCangaroo::FreeWalk)
        Enter(kStateFinished);
    else
        Enter(animal_->position == target_ ? kStateSuccess : kStateMistake);
}

void TAnimalMotion::TurnAround() {
    if (animal_) animal_->Turn();
}

void TAnimalMotion::SolveAlone(bool thenShow) {
    if (!animal_) return;
    animal_->flags |= TCangaroo::AutoSolve;
    if (thenShow) animal_->flags |= TCangaroo::RepeatAfterSuccess;
    ownMoveTimer_ = GameTicks();
    Enter(kStateSelfMoving);
}

bool TAnimalMotion::OwnMoveDue(uint32_t ms) {
    if (!Elapsed(ownMoveTimer_, ms)) return false;
    ownMoveTimer_ = GameTicks();
    return true;
}

void TAnimalMotion::Think(bool scripted) {
    if (state_ != kStateSelfMoving || SoundBusy()) return;
    // Coming from anything but the pause, such as a jump, starts one; back from it, previous_ is
    // kStatePause and the move may be made.
    if (previous_ != kStatePause)
        Enter(kStatePause);
    else if (!scripted && listener_)
        listener_->AnimalOwnMove();
}

// With the counter shown, its bubble closes before anything else happens.
bool TAnimalMotion::CloseBubbleFirst() {
    // A state resumed after closing has previous_ at kStateClosing, which stops the bubble being
    // closed over and over. On true the state has changed, so the caller must return.
    if (!(animal_->flags & TCangaroo::ShowCounter) || previous_ == kStateClosing) return false;
    Enter(kStateClosing);
    return true;
}

void TAnimalMotion::Jumping() {
    if (CloseBubbleFirst()) return;
    if (jumpPhase_ == JumpPhase::Start) {
        animal_->Prepare();
        jumpPhase_ = JumpPhase::Crouch;
    }
    if (jumpPhase_ == JumpPhase::Crouch) {
        if (animal_->Busy()) {
            animal_->AnimationStep();
            return;
        }
        animal_->StartJump();
        jumpPhase_ = JumpPhase::Flight;
    }
    if (!animal_->JumpStep()) return;
    // With the counter, previous_ is kStateClosing by now, so going back would close the bubble
    // again; Counting picks the next state from AutoSolve instead.
    if (animal_->flags & TCangaroo::ShowCounter)
        Enter(kStateCounting);
    else
        ReturnToPrevious();
}

void TAnimalMotion::Succeeding() {
    if (CloseBubbleFirst()) return;
    if (++animationStep_ == kSuccessStartEvent) {
        animal_->PlaySuccess();
    } else if (animationStep_ > kSuccessStartEvent) {
        if (animal_->Busy())
            animal_->AnimationStep();
        else
            Enter((animal_->flags & TCangaroo::RepeatAfterSuccess) ? kStateShown : kStateFinished);
    }
}

void TAnimalMotion::Erring() {
    if (CloseBubbleFirst()) return;
    if (++animationStep_ == 1) {
        animal_->PlayMistake();
    } else if (animal_->Busy()) {
        animal_->AnimationStep();
    } else {
        ++mistakes_;
        Enter(kStateAgain);
    }
}

void TAnimalMotion::Counting() {
    if (bubblePhase_ == BubblePhase::Start) {
        animal_->OpenBubble();
        bubblePhase_ = BubblePhase::Running;
    } else if (animal_->BubbleStep()) {
        Enter((animal_->flags & TCangaroo::AutoSolve) ? kStateSelfMoving : kStateWaiting);
    }
}

void TAnimalMotion::Closing() {
    if (bubblePhase_ == BubblePhase::Start) {
        animal_->CloseBubble();
        bubblePhase_ = BubblePhase::Running;
    }
    // With no bubble BubbleStep is true at once, so closing then takes a single step.
    if (animal_->BubbleStep()) ReturnToPrevious();
}

void TAnimalMotion::Shown() {
    if (++stateEvents_ < kShownEvents) return;
    if (listener_) listener_->AnimalShownOver();
    animal_->Show();
    // Left set, AutoSolve would send the next counted jump into kStateSelfMoving instead of
    // waiting for the child.
    animal_->flags &= ~(TCangaroo::AutoSolve | TCangaroo::RepeatAfterSuccess);
    Enter(kStateAgain);
}

TAnimalMotion::Outcome TAnimalMotion::Advance() {
    if (!animal_) return Outcome::None;
    switch (state_) {
    case kStateJumping: Jumping(); break;
    case kStateSuccess: Succeeding(); break;
    case kStateMistake: Erring(); break;
    case kStateCounting: Counting(); break;
    case kStateClosing: Closing(); break;
    case kStatePause:
        if (++stateEvents_ >= kPauseEvents) ReturnToPrevious();
        break;
    case kStateShown: Shown(); break;
    // This and Again are reported on each call until another state is entered, and first on the
    // call after the one that entered them.
    case kStateFinished: return Outcome::Finished;
    case kStateAgain: return Outcome::Again;
    default: break;
    }
    return Outcome::None;
}
