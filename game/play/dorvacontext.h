// The exercise screen: the number line with the animal, the instruction,
// the operation panel and the command buttons. It runs one exercise after
// another, checks every answer, helps after repeated mistakes and asks the
// game to end when all exercises are done.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "core/context.h"
#include "game/model/gamecommands.h"
#include "game/controls/controllink.h"
#include "game/model/exercise.h"
#include "game/scene/progressapples.h"
#include "platform/screen.h"

class AnswerField;
class LandscapeLayer;
class NumberLine;
class TCangaroo;
class TCommands;
class TCont;
class TFont;
class TInstrBtn;
class TTree;
class TView;
struct TEvent;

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

class TDorvaContext : public TContext {
public:
    uint8_t rebuild = 0;            // sprites and panels must be (re)made
    int16_t exerciseCount = 0;      // started in this game; repeats not counted
    int32_t answerX = 0, answerY = 0;
    TExercise exercise;             // the current exercise
    Placement placement;            // the current exercise on the line
    TFont* stepFont = nullptr;      // owned: the jump length on the home
    SDL_Surface* bottomPanel = nullptr;              // owned
    SDL_Surface* instructionPictures[3] = {};        // owned
    SDL_Surface* operationPictures[3] = {};          // owned: normal, empty, highlighted
    SDL_Surface* panelPictures[2] = {};              // owned: command panel, empty panel

    // What lives on the screen (all owned).
    NumberLine* line = nullptr;
    LandscapeLayer* landscape = nullptr;
    TCangaroo* animal = nullptr;
    TTree* tree = nullptr;
    TInstrBtn* instruction = nullptr;
    TCommands* commands = nullptr;
    AnswerField* answer = nullptr;
    TCont* helpButton = nullptr;
    TFont* answerFont = nullptr;
    TFont* labelFont = nullptr;
    TFont* textFont = nullptr;
    TControlLink link;              // what the controls read of the screen

    uint8_t treeShown = 0;
    uint8_t instructionShown = 0;
    uint8_t exerciseDone = 0;       // ended with its result (state 11)
    uint8_t repeatExercise = 0;     // must be played again (state 12)
    uint8_t quitGame = 0;           // the game must end
    uint8_t switchedToButtons = 0;  // a typed exercise is answered with the buttons
    int32_t flashPhase = 0;         // operation picture shown: 0 or 2
    uint32_t exerciseStart = 0;     // game time the exercise started
    uint8_t demonstration = 0;      // set by the demonstration: no journal, no help messages
    uint8_t demoScript = 0;         // the demonstration's script moves the animal itself
    uint8_t idleTimeout = 0;        // stepping state: nothing done for a while
    uint32_t idleTimer = 0;

    int32_t panelTop = 0;           // bottom of the instruction button
    TRect instructionRect;
    TRect commandRect;

    TDorvaContext();
    ~TDorvaContext() override;

    void Start() override;
    void HandleEvent(TEvent* e) override;
    void Idle() override;
    void Stop() override;
    virtual void StartExercise();
    virtual void PrepareExercise();
    virtual void DrawScreen();
    virtual void DrawBottomPanel();
    // 0 the operation, 1 with the result, 2 with result and remainder.
    virtual void DrawOperationPanel(int show);
    virtual void FlashResult();

    // Shared with the demonstration.
    void StartExerciseShared();
    // Moves the animal to a new state (records the old one, clears the
    // readiness, redraws the command panel when it is used).
    void SetState(int16_t state);
    // The animal's state machine for one event, then the command it carries.
    void RunAnimal(TEvent* e);
    // The command panel area: the panel with its buttons, or the empty one.
    void DrawCommandArea();
    // The exercise is over (solved or given up): continue dialog, then the
    // sprites are rebuilt for the next one.
    void FinishExercise();
    // Records 7 and 8 of an answer given with the confirm button.
    void LogAnswerGiven(int32_t answer);
    void DeleteAnswerField();
    // Help message n over this screen with the current exercise, while the
    // screen runs (between Start and Stop).
    void ShowMessage(int n);
    // Takes the help button off the screen (the empty panel is drawn).
    void HideHelpButton();
    // The instruction button, and the help button while it is shown, join
    // the keypad's scanning order.
    void LendToKeypad();
    // A typed answer was finished with Enter: right sends the animal to
    // solve it, wrong starts the mistake. The event is used up.
    void TakeTypedAnswer(TEvent* e);

protected:
    SDL_Surface* savedPointer_ = nullptr;
    SDL_Surface* gamePointer_ = nullptr;
    bool pointerSet_ = false;
    bool running_ = false;        // between Start and Stop: messages may be shown
    int32_t stateEvents_ = 0;     // events seen in states 8 and 9
    int32_t animationStep_ = 0;   // events seen in states 4 and 5
    uint32_t solveTimer_ = 0;     // pace of the animal's own moves
    int32_t commandPanelX_ = 0;

    void CreateSprites();
    void FreeSprites();
    void Solve();
    void RunCommand(TEvent* e);
    void ReturnToPrevious();
    void FollowTree();
    void EditAnswerAgain();
    void MoveLeftOrRight(bool right);
    void StepGuided(TEvent* e);
};

// The normal game: the child answers, the screen helps.
class TDorvaNormalContext : public TDorvaContext {
public:
    TProgressApples progress;   // the game's exercises, shown in the sky

    void HandleEvent(TEvent* e) override;
    void StartExercise() override;
    void DrawScreen() override;
    // The exercise ends (solved, or given up after the fourth mistake): its
    // apple is earned when it was right at the first try.
    void NoteExerciseEnd(bool solved);
    // The game is over: the praise screen, then the game context ends it.
    void EndGame();
};
