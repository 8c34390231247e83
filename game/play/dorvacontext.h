// The exercise screen: the number line with the animal, the instruction,
// the operation panel and the command buttons. It runs one exercise after
// another, checks every answer, helps after repeated mistakes and asks the
// game to end when all exercises are done.
#pragma once
#include <cstdint>
#include <memory>
#include <SDL/SDL.h>
#include "core/context.h"
#include "game/model/gamecommands.h"
#include "game/controls/controllink.h"
#include "game/model/exercise.h"
#include "game/model/usersettings.h"
#include "platform/screen.h"
#include "platform/font.h"
#include "game/scene/animalmotion.h"
#include "game/scene/exercisepanels.h"

class AnswerField;
class LandscapeLayer;
class NumberLine;
class TCangaroo;
class TCommands;
class TCont;
class TInstrBtn;
class TTree;
struct TEvent;

class TDorvaContext : public TContext, protected TAnimalMotion::Listener {
public:
    UserSettings settings;          // the pupil's, given when the game is made
    uint8_t rebuild = 0;            // sprites and panels must be (re)made
    int16_t exerciseCount = 0;      // started in this game; repeats not counted
    int32_t answerX = 0, answerY = 0;
    TExercise exercise;             // the current exercise
    Placement placement;            // the current exercise on the line
    TExercisePanels panels;         // the band under the line
    TAnimalMotion motion;           // what the animal does

    // What lives on the screen.
    std::unique_ptr<NumberLine> line;
    std::unique_ptr<LandscapeLayer> landscape;
    std::unique_ptr<TCangaroo> animal;
    std::unique_ptr<TTree> tree;
    std::unique_ptr<TInstrBtn> instruction;
    std::unique_ptr<TCommands> commands;
    std::unique_ptr<AnswerField> answer;
    std::unique_ptr<TCont> helpButton;
    TFontPtr answerFont;
    TFontPtr labelFont;
    TFontPtr textFont;
    TControlLink link;              // what the controls read of the screen

    uint8_t treeShown = 0;
    uint8_t instructionShown = 0;
    uint8_t exerciseDone = 0;       // ended with its result
    uint8_t repeatExercise = 0;     // must be played again
    uint8_t quitGame = 0;           // the game must end
    uint8_t switchedToButtons = 0;  // a typed exercise is answered with the buttons
    int32_t flashPhase = 0;         // operation picture shown: 0 or 2
    uint32_t exerciseStart = 0;     // game time the exercise started
    uint8_t demonstration = 0;      // set by the demonstration: no journal, no help messages
    uint8_t demoScript = 0;         // the demonstration's script moves the animal itself
    uint8_t idleTimeout = 0;        // stepping state: nothing done for a while
    uint32_t idleTimer = 0;

    explicit TDorvaContext(const UserSettings& pupil);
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
    SDL_Surface* savedPointer_ = nullptr;   // the pointer before the game's
    SDL_Surface* gamePointer_ = nullptr;    // owned
    bool pointerSet_ = false;
    bool running_ = false;        // between Start and Stop: messages may be shown

    void AnimalStateChanged() override;
    void AnimalOwnMove() override;
    void AnimalShownOver() override;

    void CreateSprites();
    void FreeSprites();
    void FreeScreen();
    void RunCommand(TEvent* e);
    void FollowTree();
    void EditAnswerAgain();
    void SwitchToButtons();
    void StepGuided(TEvent* e);
    // Parts of starting an exercise.
    void ChooseHelp(int level);
    void ShowAnswerParts(int level);
    void ShowHelpButton(bool byNumber);
};

// The normal game: the child answers, the screen helps.
class TDorvaNormalContext : public TDorvaContext {
public:
    using TDorvaContext::TDorvaContext;
    void HandleEvent(TEvent* e) override;
    void StartExercise() override;

private:
    void AfterExercise(int level);
};
