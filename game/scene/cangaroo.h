// The jumping animal of the exercise screen (the kangaroo or one of the two
// other animals): it stands on a number, turns, jumps along a sine arc by the
// jump length, refuses moves that would leave the range, plays its success
// and mistake sequences and shows the counter bubble. When it does what is
// up to the animal's state machine (animalmotion.h); every motion here is timed by
// the game clock, so the frame rate never changes the speed.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "platform/actor.h"

class NumberLine;
class TCounterBubble;
class TFont;
class TJoinFile;

class TCangaroo : public TActor {
public:
    // Behaviour bits of `flags`.
    enum : uint16_t {
        ShowCounter = 0x01,
        AutoSolve = 0x02,
        RepeatAfterSuccess = 0x04,
        UseCommands = 0x08,
        AnswerByNumber = 0x10,
        FreeWalk = 0x20,
        SucceedOnArrival = 0x40
    };
    static constexpr int kMaxPictures = 42;
    static constexpr uint32_t kJumpStepMs = 40;

    int16_t level = 1;
    uint16_t flags = 0;
    int32_t position = 0;
    uint8_t facingRight = 0;
    uint8_t initialFacingRight = 0;
    int32_t jumpCount = 0;
    int32_t frame = 0;

    int32_t character = 1;                     // 1..3
    uint8_t alwaysFaceRight = 0;               // always shows the right-facing pictures
    SDL_Surface* pictures[kMaxPictures] = {};  // owned
    int32_t pictureCount = 0;                  // 28 or 42
    int32_t picturesPerDirection = 6;          // 6 or 8
    int32_t groundY = 0;

    // Set by the exercise screen.
    NumberLine* line = nullptr;   // not owned
    int32_t jumpLength = 1;       // of the current placement
    int16_t operation = 0;        // of the current exercise (bubble arrow)

    // Jump data.
    int32_t jumpUnits = 0;
    int32_t jumpDistance = 0;
    int32_t jumpHeight = 0;
    double jumpProgress = 0;
    int16_t jumpStep = 0;
    double hotspotX = 0;          // during a jump: the sprite's x, not rounded
    int32_t baseX = 0, baseY = 0;
    int32_t prepDrift = 0;
    double thresholds[3] = {};
    int32_t landingTicks = 0;
    bool jumping = false;

    TCounterBubble* bubble = nullptr;   // owned
    TFont* bubbleFont = nullptr;        // not owned (the font cache's)
    uint32_t timer = 0;

    // Waits during the refused-move shake (default SDL_Delay); tests replace it.
    static void (*wait)(uint32_t ms);

    // Loads the picture strip of the current user's animal from `archive`
    // (null: the application's) and takes alwaysFaceRight from the user's
    // settings.
    TCangaroo(int16_t level, uint16_t flags, TJoinFile* archive = nullptr);
    ~TCangaroo() override;

    // Hotspot offsets of picture `frame` of the jump strip for direction
    // 0 (left) or 1 (right) at the current resolution (0 beyond the table).
    int32_t OffsetX(int direction, int frame) const;
    int32_t OffsetY(int frame) const;
    // 1 when the right-facing pictures are shown.
    int ShownDirection() const { return facingRight || alwaysFaceRight ? 1 : 0; }
    // The landing frame of the jump strip: 5 or 7.
    int LandingFrame() const { return character == 1 ? 5 : 7; }
    // Picture `frame` of the shown direction's set.
    SDL_Surface* FramePicture(int frame) const;

    // Stands on `number` facing the given way, marks it on the line, shown.
    void PlaceAnimal(int32_t number, bool facingRight);
    // Sets the hotspot the jump starts from (the standing picture's).
    void SetJumpBase();
    // Without Prepare before it, the jump starts from the standing picture
    // with no drift.
    void StartJump();
    // One step of the jump if its time has come; true on the call that lands
    // (the animal is then standing on `position` again).
    bool JumpStep();
    void Turn();
    // Shakes the screen: the move is not made. Blocks for about 150 ms.
    void Refuse();
    // Sets the jump base; then the crouch before a jump (characters 2 and 3;
    // the kangaroo jumps at once). StartJump follows once Busy() is false.
    void Prepare();
    void PlaySuccess();
    void PlayMistake();
    // True while an animation sequence runs.
    bool Busy() const;
    // Advances a running sequence on screen (restore, step, draw).
    void AnimationStep();

    // The counter bubble with jumpCount; BubbleStep then advances it and
    // returns true once it is fully open (opening) or gone (closing).
    void OpenBubble();
    void CloseBubble();
    bool BubbleStep();
    void Animate() override;

private:
    enum class Sequence { None, Crouch, Success, Mistake1, Mistake2 };
    Sequence sequence_ = Sequence::None;
    int32_t crouchStartX_ = 0;
    bool prepared_ = false;   // Prepare set the jump base (and the drift)
    void StartSequence(int which);
    void FollowLine();
};
