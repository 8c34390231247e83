// What the animal of the exercise screen is doing, and what it may do next:
// its states, the moves between them and their timing, in one place. The
// screen asks it to act (jump, confirm, solve alone) and reads its state;
// the sprite only draws and animates what it is told.
#pragma once
#include <cstdint>

class TCangaroo;

// States of the animal during an exercise.
enum : int16_t {
    kStateIdle = 0,
    kStateWaiting = 1,      // waits for a command of the child
    kStateJumping = 2,
    kStateSelfMoving = 3,   // after a pause the animal solves the exercise
    kStateSuccess = 4,
    kStateMistake = 5,
    kStateCounting = 6,     // the counter bubble opens
    kStateClosing = 7,      // the bubble closes, then the state before resumes
    kStatePause = 8,
    kStateShown = 9,        // after a demonstrated success: a message, then again
    kStateStepping = 10,    // guided attempt: only the expected command counts
    kStateFinished = 11,
    kStateAgain = 12,
};

class TAnimalMotion {
public:
    // What the screen does for the animal.
    class Listener {
    public:
        virtual ~Listener() = default;
        // After every change of state (the command panel shows readiness).
        virtual void AnimalStateChanged() = 0;
        // Solving alone, after its pause: the screen makes the next move
        // (its pace through OwnMoveDue).
        virtual void AnimalOwnMove() = 0;
        // The demonstrated success has been watched long enough.
        virtual void AnimalShownOver() = 0;
    };

    // What one step left for the screen to do.
    enum class Outcome { None, Finished, Again };

    // A new sprite starts idle with no mistakes; null detaches. Neither is
    // owned.
    void Attach(TCangaroo* animal, Listener* listener);

    int16_t State() const { return state_; }
    int16_t PreviousState() const { return previous_; }
    // Waits for the child's command (freely or in a guided try).
    bool Ready() const { return state_ == kStateWaiting || state_ == kStateStepping; }
    bool IsBusy() const { return !Ready(); }
    // Moves and the confirmation are taken (the child's or its own).
    bool AcceptsMoves() const { return state_ == kStateWaiting || state_ == kStateSelfMoving; }
    int16_t Mistakes() const { return mistakes_; }
    void ForgetMistakes() { mistakes_ = 0; }
    void SetTarget(int32_t target) { target_ = target; }
    // The numbers a jump may land on.
    void SetRange(int32_t lowest, int32_t highest) {
        lowest_ = lowest;
        highest_ = highest;
    }

    // Requests. Jumps and the confirmation are ignored unless moves are
    // taken; a jump off the range is refused (the screen shakes); facing
    // the other way first only turns.
    void JumpLeft() { Jump(false); }
    void JumpRight() { Jump(true); }
    void Confirm();
    void TurnAround();
    // The guided try's move: turns if needed and jumps, range unchecked.
    void GuidedJump(bool right);
    // Solves the exercise alone; with `thenShow` the success is followed by
    // a message and another try.
    void SolveAlone(bool thenShow);
    // True (and the pace restarts) once `ms` passed since the last own move.
    bool OwnMoveDue(uint32_t ms);

    // Moves to `state` (records the one before).
    void Enter(int16_t state);
    void ReturnToPrevious();
    // Solving alone: the pause before each own move, then the move.
    // `scripted`: someone else makes the moves.
    void Think(bool scripted);
    // One step of the running state.
    Outcome Advance();

private:
    enum class JumpPhase { Start, Crouch, Flight };
    enum class BubblePhase { Start, Running };

    TCangaroo* animal_ = nullptr;
    Listener* listener_ = nullptr;
    int16_t state_ = kStateIdle;
    int16_t previous_ = kStateIdle;
    int16_t mistakes_ = 0;
    int32_t target_ = 0;
    int32_t lowest_ = INT32_MIN, highest_ = INT32_MAX;
    JumpPhase jumpPhase_ = JumpPhase::Start;
    BubblePhase bubblePhase_ = BubblePhase::Start;
    int32_t stateEvents_ = 0;     // events seen in the pause and the shown state
    int32_t animationStep_ = 0;   // events seen in the success and the mistake
    uint32_t ownMoveTimer_ = 0;

    void Jump(bool right);
    bool CloseBubbleFirst();
    void Jumping();
    void Succeeding();
    void Erring();
    void Counting();
    void Closing();
    void Shown();
};
