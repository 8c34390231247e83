// The guided lesson on the exercise screen: a voice and help messages
// explain the number line while the animal shows how each kind of exercise
// is solved, then the child tries with a hint after every wrong command. Up
// to three families follow one another (counting with the apple tree;
// addition, multiplication and division; a tour of all operations ending
// with a typed answer). The lesson sets its own difficulty in the screen's
// copy of the pupil's settings, so the pupil's record is never written;
// nothing is logged.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "game/play/dorvacontext.h"
#include "game/scene/speech.h"
#include "game/model/usersettings.h"

class TDorvaDemoContext : public TDorvaContext {
public:
    int16_t family = 1;          // 1..4; also the level while it runs
    int16_t scriptStep = 1;
    int16_t retryCount = 0;      // wrong commands in the current guided try
    int16_t readAgain = 0;       // the next step reads the exercise aloud first
    uint8_t holdCommands = 0;    // the panel gets no events (the script acts)
    uint8_t familyDone = 0;
    uint8_t typedAnswerStarted = 0;
    uint8_t scriptFlag = 0;      // the current step's announcement was made
    int16_t divisionStep = 0;    // of the scripted division help

    // Waits of the division help (SDL_Delay; tests replace it).
    static void (*wait)(uint32_t ms);

    explicit TDorvaDemoContext(const UserSettings& pupil);
    ~TDorvaDemoContext() override;
    void Start() override;
    void HandleEvent(TEvent* e) override;
    void Stop() override;
    void StartExercise() override;
    void PrepareExercise() override;

private:
    bool ended_ = false;         // the game has been asked to end
    bool movePosted_ = false;    // the division help waits for its posted move

    void ApplyDifficulty();
    void OnlyOperation(int op);
    void NewExercise();
    void Restart();
    void SolveByItself();
    void StepTheChild();
    void PutBackOnStart();
    void RedrawPanels();
    void NextFamily();
    // After a result flash: the program is ending, or the exit question was
    // answered yes during the flash (the lesson is then ended).
    bool LeftDuringFlash();
    bool Silent() const;

    // The lesson's script: the current family's step `scriptStep`.
    using Step = void (TDorvaDemoContext::*)(TEvent* e);
    void RunScript(TEvent* e);
    void NextStep();
    int32_t Top() const;
    int32_t Bottom() const;
    // Counting with the tree.
    void AnnounceCountingUp(TEvent* e);
    void CountAlone(TEvent* e);
    void AwaitTheCount(TEvent* e);
    void ChildCountsUp(TEvent* e);
    void JudgeCountingUp(TEvent* e);
    void AnnounceCountingDown(TEvent* e);
    void ChildCountsDown(TEvent* e);
    void JudgeCountingDown(TEvent* e);
    // Addition, multiplication and division.
    void ShowAnAddition(TEvent* e);
    void SolveOnceSilent(TEvent* e);
    void AwaitTheAddition(TEvent* e);
    void ChildTriesAnAddition(TEvent* e);
    void JudgeTheAddition(TEvent* e);
    void ShowAMultiplication(TEvent* e);
    void DrawADivision(TEvent* e);
    void StartTheDivisionHelp(TEvent* e);
    void RunTheDivisionHelp(TEvent* e);
    void ChildMultiplies(TEvent* e);
    void ChildDivides(TEvent* e);
    void AfterAWrongAnswer(bool multiplying);
    void DivisionHelp();
    // The tour of all operations and the typed answer.
    void StartTheTour(TEvent* e);
    void FlashAndTakeTheNextOperation(TEvent* e);
    void ShowTheNextOperation(TEvent* e);
    void FlashAndChooseForTheChild(TEvent* e);
    void AskToType(TEvent* e);
    void ChildTypes(TEvent* e);
    // A wrong command in a guided try: the hint (the animal back on its
    // start when `putBack`), or after three the animal shows it again.
    void WrongCommand(std::initializer_list<SoundClip> hint, int hintMessage, bool putBack);
};
