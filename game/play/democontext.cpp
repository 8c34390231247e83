/*
 * Runs the demonstration lesson as a script on top of the ordinary exercise screen. HandleEvent
 * passes each event to RunScript, which calls the step numbered scriptStep in the family's table,
 * and then lets the animal act on the same event. Steps are polled: one that is not ready returns
 * and is called again at the next event, and one that is finished calls NextStep. They wait for
 * silence, for repeatExercise (an attempt is over) or for exerciseDone (it was right). A family's
 * last step sets familyDone, upon which NextFamily starts the next chosen family or ends the
 * lesson.
 */
#include "game/play/democontext.h"

#include <SDL/SDL.h>

#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/clock.h"
#include "core/commands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/element.h"
#include "game/controls/answerfield.h"
#include "game/scene/cangaroo.h"
#include "game/controls/commandpanel.h"
#include "game/controls/cont.h"
#include "game/model/exercise.h"
#include "game/controls/infomessage.h"
#include "game/controls/instrbtn.h"
#include "game/scene/numberline.h"
#include "game/scene/speech.h"
#include "game/scene/tree.h"
#include "platform/audio.h"
#include "platform/screen.h"

// The pause of the division help goes through this pointer, so another function can stand in for
// the real delay.
void (*TDorvaDemoContext::wait)(uint32_t ms) = SDL_Delay;

namespace {

// Help messages of the lesson (first texts of group 10).
enum : int {
    // Where a text exists for two stretches, Top() or Bottom() picks it: the checks are for a top
    // of 10, else 20, and a bottom of 0, else 10. A new level 1 stretch would need texts and
    // checks of its own.
    kMsgCountUpTen = 70,
    kMsgCountUpTwenty = 410,
    kMsgBeforeDownFromZero = 80,
    kMsgBeforeDownFromTen = 420,
    kMsgChildUpTen = 90,
    kMsgChildUpTwenty = 460,
    kMsgChildDownZero = 100,
    kMsgChildDownTen = 440,
    kMsgWellCounted = 110,
    kMsgAllDone = 120,
    kMsgHintRight = 130,
    kMsgHintLeft = 140,
    kMsgHintConfirm = 150,
    kMsgWatchAgain = 160,
    kMsgIdleUpTen = 170,
    kMsgIdleUpTwenty = 430,
    kMsgIdleDownZero = 180,
    kMsgIdleDownTen = 450,
    kMsgWatch = 190,
    kMsgYourTurn = 200,
    kMsgMultiplication = 210,
    kMsgDivisionSecond = 220,
    kMsgWithButtons = 230,
    kMsgMulMistake = 250,
    kMsgDivMistake = 260,
    kMsgTour = 270,
    kMsgTypeIt = 280,
    kMsgRightFirstTry = 290,
    kMsgMistake = 300,
    kMsgHelpButton = 310,
    kMsgRightAfterMistakes = 320,
    kMsgDivisionFirst = 330,
    kMsgHelp = 50,
    kMsgShown = 60,
};

// Clips of the lesson's group (kSoundGroupDemo).
enum : int32_t {
    kClipWellDone = 15,
    kClipAllDone = 16,
    kClipHintStart = 17,
    kClipHintRight = 11,
    kClipHintLeft = 12,
    kClipHintOnIt = 13,
    kClipHintEnd = 4,
    kClipWatch = 21,
    kClipYourTurn = 22,
    kClipGood = 28,
    kClipNowYou = 14,
    kClipTour = 33,
    kClipTypeIt = 34,
    kClipRightFirst = 35,
    kClipRightFirstEnd = 36,
    kClipMistake = 37,
    kClipHelpButton = 38,
    kClipRightAfterMistakes = 39,
    kClipDivisionHelp = 40,
    // These four are handed to Phrase as arguments, not played through Say. The last two have the
    // same numbers as the right and left hints.
    kClipUpTo = 6,
    kClipDownTo = 7,
    kClipChildUp = 11,
    kClipChildDown = 12,
};

// Clips of group 11 the lesson shares with the exercise screen.
constexpr int32_t kClipBeforeHelp = 18;
constexpr int32_t kClipAfterHelp = 19;

// Phrases of the spoken-exercise table used by the lesson.
enum : int32_t {
    kPhraseMultiplication = 5,
    kPhraseMistake = 6,
    kPhraseDivision = 7,
    kPhraseCountTo = 8,
    kPhraseIdle = 9,
    kPhraseChildCounts = 10,
    kPhraseWatchAgain = 11,
};

constexpr int kWrongBeforeShowing = 3;
// Leads from a judging step back to the step where the animal solves the exercise alone: 5 to 2
// and 10 to 7 in the counting script, 5 to 2 in the second family's. Adding or removing steps
// between them means changing this number.
constexpr int kStepsBack = 3;
constexpr int kDemoRangeMax = 20;
constexpr int kDemoAddStep = 10;
constexpr int kMaxRedraws = 1000;     // settings that allow nothing else end the search
constexpr uint32_t kDivisionPauseMs = 300;

int ExerciseOperation(const TExercise& x) {
    int op = x.operation;
    return op >= OpAdd && op <= OpDivRem ? op : static_cast<int>(OpAdd);
}

// Announcements stop whatever is being read, so no two phrases overlap.
void Say(int32_t group, int32_t clip) {
    StopSounds();
    SayClip(group, clip);
}

void SayChain(std::initializer_list<SoundClip> clips) {
    StopSounds();
    TSoundChain chain;
    for (const SoundClip& c : clips) chain.Add(c.group, c.clip);
    SaySequence(chain);
}

void Phrase(int32_t type, int32_t a, int32_t b, int32_t c) {
    StopSounds();
    SayExercise(type, a, b, c);
}

// Unlike Phrase, this does not stop the sounds first: it is called right after an announcement,
// which would otherwise be cut off.
void ReadExercise(const TExercise& x) { SayExercise(ExerciseOperation(x), x.a, x.b, x.c); }

}  // namespace

TDorvaDemoContext::TDorvaDemoContext(const UserSettings& pupil) : TDorvaContext(pupil) { demonstration = 1; }

TDorvaDemoContext::~TDorvaDemoContext() = default;

// Begins with the first chosen family of the first three, or with family 1 when none of them is
// chosen. The fourth is not looked at, since the script enters it from the third, in AskToType.
void TDorvaDemoContext::Start() {
    demonstration = 1;
    family = 1;
    for (int f = 0; f < 3; ++f) {
        if (settings.demoFamilies[f]) {
            family = static_cast<int16_t>(f + 1);
            break;
        }
    }
    scriptStep = 1;
    demoScript = 0;
    scriptFlag = 0;
    typedAnswerStarted = 0;
    TDorvaContext::Start();
}

void TDorvaDemoContext::Stop() { TDorvaContext::Stop(); }

void TDorvaDemoContext::ApplyDifficulty() {
    UserSettings& s = settings;
    s.level = family;
    // A chosen family gets easy numbers in place of the pupil's: results up to 20, the default
    // tables and additions with a step of up to 10. If the family is not chosen, as when Start
    // falls back to family 1, the pupil's own ranges stay.
    if (family >= 1 && family <= 4 && s.demoFamilies[family - 1]) {
        memcpy(s.opEnabled, defaultSettings.opEnabled, sizeof s.opEnabled);
        memcpy(s.mulTables, defaultSettings.mulTables, sizeof s.mulTables);
        for (int op = 0; op < 5; ++op) {
            s.rangeMin[op] = 0;
            s.rangeMax[op] = kDemoRangeMax;
        }
        s.maxStep[OpAdd] = kDemoAddStep;
        s.demoFamilies[3] = defaultSettings.demoFamilies[3];
    }
    // Has to follow the copy of opEnabled above, which would switch the other operations on again.
    OnlyOperation(OpAdd);
}

// Leaves one operation for the next draw and also changes the current exercise's code at once,
// while its numbers stay those of the old operation until a new exercise is drawn.
void TDorvaDemoContext::OnlyOperation(int op) {
    for (int i = 0; i < 5; ++i) settings.opEnabled[i] = i == op ? 1 : 0;
    exercise.operation = static_cast<int16_t>(op);
}

void TDorvaDemoContext::StartExercise() {
    // The difficulty must be in place before the draw below, or the numbers would come from the
    // previous family's ranges.
    if (rebuild) ApplyDifficulty();
    if (!repeatExercise) PrepareExercise();
    StartExerciseShared();
    if (family == 1 && animal) animal->flags |= TCangaroo::SucceedOnArrival;
}

void TDorvaDemoContext::PrepareExercise() {
    TDorvaContext::PrepareExercise();
    // Counting draws no numbers, so a and b would not change and redrawing could not help.
    if (settings.level == kLevelCounting) return;
    // Ones make a poor example, and so does a product at the line's end.
    for (int tries = 1; tries < kMaxRedraws; ++tries) {
        // In the second family 4 x 5 = 20 is redrawn because it ends on the line's last number,
        // and so is 13 + 7. If the settings allow nothing better, the last draw is kept.
        bool dull = exercise.a == 1 || exercise.b == 1 ||
                    (family == 2 && exercise.c == settings.rangeMax[ExerciseOperation(exercise)]);
        if (!dull) break;
        TDorvaContext::PrepareExercise();
    }
}

// Clearing repeatExercise is what makes StartExercise draw new numbers; Restart sets it and so
// keeps the numbers and the placement.
void TDorvaDemoContext::NewExercise() {
    repeatExercise = 0;
    exerciseDone = 0;
    StartExercise();
}

void TDorvaDemoContext::Restart() {
    repeatExercise = 1;
    StartExercise();
}

void TDorvaDemoContext::SolveByItself() {
    if (!animal) return;
    motion.SolveAlone(true);
}

// Hands the turn to the child: the animal stops solving alone, the count of wrong tries and the
// idle clock start afresh, and the command panel is released. Callers do this after Restart or
// NewExercise, so that it applies to the attempt just started.
void TDorvaDemoContext::StepTheChild() {
    if (!animal) return;
    animal->flags &= ~(TCangaroo::AutoSolve | TCangaroo::RepeatAfterSuccess);
    motion.Enter(kStateStepping);
    retryCount = 0;
    idleTimeout = 0;
    idleTimer = GameTicks();
    holdCommands = 0;
}

// Brings the animal and the line back to the start of the same exercise without going through
// StartExercise, so the numbers and the count of wrong tries stay.
void TDorvaDemoContext::PutBackOnStart() {
    if (!animal || !line) return;
    animal->Restore();
    line->ResetNumberLine(placement);
    animal->PlaceAnimal(placement.startNumber, placement.facingRight != 0);
    DrawScreen();
    RedrawPanels();
}

bool TDorvaDemoContext::Silent() const { return !SoundBusy(); }

void TDorvaDemoContext::RedrawPanels() {
    if (!screen) return;
    if (family <= 2) {
        if (family == 2 && panels.Home()) panels.DrawEmptyOperation();
    } else {
        DrawOperationPanel(0);
    }
    if (instructionShown && instruction) instruction->Redraw();
}

void TDorvaDemoContext::HandleEvent(TEvent* e) {
    if (above) return;
    // The lesson is over but the posted kCmdGameOver may still be on its way; until then keys and
    // mouse are swallowed.
    if (ended_) {
        ClearKeyPart(e);
        ClearMousePart(e);
        return;
    }
    // Cleared for each event, so NextFamily runs only if a step of this very event finishes the
    // family.
    familyDone = 0;
    // Read before RunScript, because the division help may post a move during this event; a move
    // command that happens to be in hand now is not the one it posted.
    bool delivered = movePosted_ && (e->command == kCmdMoveRight || e->command == kCmdMoveLeft);
    RunScript(e);
    // A step may have ended the lesson or opened something above this screen, so the conditions
    // are checked again before the animal is used.
    if (above || !animal || ended_ || QuitAsked(this)) return;

    // Step 10 of families 3 and 4 is ChildTypes: there the command buttons wait until the
    // announcement has been spoken.
    bool panelHeld = holdCommands || (family >= 3 && scriptStep == 10 && !Silent());
    if ((animal->flags & TCangaroo::UseCommands) && !panelHeld && commands) commands->HandleEvent(e);
    RunAnimal(e);
    if (delivered) {
        movePosted_ = false;
        // A turn leaves the animal where it was: the next step still waits
        // for a pause.
        if (animal && motion.State() == kStateSelfMoving) motion.Enter(kStatePause);
    }
    if (!animal) return;
    // During the division help the panels are redrawn at each event, except while the animal has
    // its bubble or is counting or closing.
    bool bubbleShown = animal->bubble || motion.State() == kStateCounting || motion.State() == kStateClosing;
    if ((demoScript && !bubbleShown) || e->command == kCmdRedrawScreen) {
        if (e->command == kCmdRedrawScreen) {
            DrawScreen();
            if (helpButton && helpButton->visible) helpButton->Redraw();
            ClearCommand(e);
        }
        RedrawPanels();
    }
    if (settings.level == kLevelCounting && tree) tree->TreeStep();
    // Comes last, so the whole event is still handled with the old family's animal and exercise.
    if (familyDone) NextFamily();
}

void TDorvaDemoContext::NextFamily() {
    int next = 0;
    for (int f = family + 1; f <= 4; ++f) {
        if (settings.demoFamilies[f - 1]) {
            next = f;
            break;
        }
    }
    // Family 4 cannot be started from here, as it continues the script of family 3. If it is the
    // only one left, for instance after family 2, the lesson ends.
    if (next && next < 4) {
        family = static_cast<int16_t>(next);
        scriptStep = 1;
        scriptFlag = 0;
        retryCount = 0;
        readAgain = 0;
        demoScript = 0;
        holdCommands = 0;
        // Makes NewExercise apply the new family's difficulty before drawing.
        rebuild = 1;
        NewExercise();
        return;
    }
    ended_ = true;
    StopSounds();
    PostCommand(kCmdGameOver);
}

// True means the calling step must return at once, without restarting the exercise or moving the
// script on. When quitting was already asked for, nothing more is posted.
bool TDorvaDemoContext::LeftDuringFlash() {
    if (QuitAsked(this)) return true;
    if (!quitGame) return false;
    // "Yes" to the exit question while the result blinked: the lesson
    // ends as a game does.
    ended_ = true;
    StopSounds();
    PostCommand(kCmdGameOver);
    return true;
}

// The first two wrong tries bring a hint; the third sends the script back to the animal's own
// solution and starts the count again. The judging step passes putBack when the child should begin
// again from the start number; in the counting family the animal stays where it stands.
void TDorvaDemoContext::WrongCommand(std::initializer_list<SoundClip> hint, int hintMessage, bool putBack) {
    // The judging step reads this flag as a wrong try, so it is cleared to keep one mistake from
    // being counted again at the next event.
    repeatExercise = 0;
    if (++retryCount >= kWrongBeforeShowing) {
        Phrase(kPhraseWatchAgain, placement.targetNumber, 0, 0);
        ShowMessage(kMsgWatchAgain);
        retryCount = 0;
        scriptStep = static_cast<int16_t>(scriptStep - kStepsBack);
        if (putBack) Restart();
        return;
    }
    SayChain(hint);
    ShowMessage(hintMessage);
    if (putBack) PutBackOnStart();
    if (animal && motion.State() != kStateStepping) motion.Enter(kStateStepping);
    idleTimer = GameTicks();
}

// ---------------------------------------------------------------- family 1
// The animal counts up to the line's end with the apple tree, the child
// does it after; then the same downwards.

int32_t TDorvaDemoContext::Top() const { return settings.rangeMax[OpAdd]; }
int32_t TDorvaDemoContext::Bottom() const { return settings.rangeMin[OpAdd]; }

void TDorvaDemoContext::AnnounceCountingUp(TEvent*) {
    rebuild = 1;
    // Must come before Top() is read: ApplyDifficulty puts 20 into rangeMax[OpAdd], and placing a
    // level 1 exercise writes the end of the chosen stretch over it, 10 for stretch 1.
    NewExercise();
    Phrase(kPhraseCountTo, Top(), kClipUpTo, 0);
    ShowMessage(Top() == 10 ? kMsgCountUpTen : kMsgCountUpTwenty);
    NextStep();
}

void TDorvaDemoContext::CountAlone(TEvent*) {
    SolveByItself();
    NextStep();
}

void TDorvaDemoContext::AwaitTheCount(TEvent*) {
    if (!repeatExercise) return;
    // Keeps the command panel from reacting between the animal's count and the child's turn;
    // StepTheChild releases it.
    holdCommands = 1;
    NextStep();
}

void TDorvaDemoContext::ChildCountsUp(TEvent*) {
    repeatExercise = 0;
    // Restart does not clear this flag itself. If the animal's own count left it set, the judging
    // step would praise a child who has not moved yet.
    exerciseDone = 0;
    Phrase(kPhraseChildCounts, Top(), kClipChildUp, 0);
    ShowMessage(Top() == 10 ? kMsgChildUpTen : kMsgChildUpTwenty);
    Restart();
    StepTheChild();
    NextStep();
}

void TDorvaDemoContext::JudgeCountingUp(TEvent*) {
    if (exerciseDone) {
        Say(kSoundGroupDemo, kClipWellDone);
        ShowMessage(kMsgWellCounted);
        // Back down from the top to the line's lower end.
        placement.startNumber = Top();
        // This placement lasts through the countdown, because the later Restart calls skip
        // PrepareExercise, which would place the exercise upwards again.
        placement.facingRight = 0;
        placement.targetNumber = Bottom();
        NextStep();
    } else if (repeatExercise) {
        WrongCommand({{kSoundGroupDemo, kClipHintStart}, {kSoundGroupDemo, kClipHintRight},
                      {kSoundGroupDemo, kClipHintEnd}},
                     kMsgHintRight, false);
    } else if (idleTimeout) {
        // Cleared, and the clock restarted below, so the reminder comes once for each idle period
        // and not at every event.
        idleTimeout = 0;
        Phrase(kPhraseIdle, kClipChildUp, Top(), 0);
        ShowMessage(Top() == 10 ? kMsgIdleUpTen : kMsgIdleUpTwenty);
        idleTimer = GameTicks();
    }
}

void TDorvaDemoContext::AnnounceCountingDown(TEvent*) {
    Phrase(kPhraseCountTo, Bottom(), kClipDownTo, 0);
    ShowMessage(Bottom() == 0 ? kMsgBeforeDownFromZero : kMsgBeforeDownFromTen);
    NextStep();
}

void TDorvaDemoContext::ChildCountsDown(TEvent*) {
    repeatExercise = 0;
    exerciseDone = 0;
    Phrase(kPhraseChildCounts, Bottom(), kClipChildDown, 0);
    ShowMessage(Bottom() == 0 ? kMsgChildDownZero : kMsgChildDownTen);
    // The tree gets its apples back; the animal stands on the top again.
    Restart();
    StepTheChild();
    NextStep();
}

void TDorvaDemoContext::JudgeCountingDown(TEvent*) {
    if (exerciseDone) {
        exerciseDone = 0;
        // Looks at families 2 and 3 alone, as NextFamily can start no others from here; the
        // closing words are kept for a lesson that really ends.
        if (settings.demoFamilies[1] || settings.demoFamilies[2]) {
            Say(kSoundGroupDemo, kClipWellDone);
            ShowMessage(kMsgWellCounted);
        } else {
            Say(kSoundGroupDemo, kClipAllDone);
            ShowMessage(kMsgAllDone);
        }
        familyDone = 1;
    } else if (repeatExercise) {
        WrongCommand({{kSoundGroupDemo, kClipHintStart}, {kSoundGroupDemo, kClipHintLeft},
                      {kSoundGroupDemo, kClipHintEnd}},
                     kMsgHintLeft, false);
    } else if (idleTimeout) {
        idleTimeout = 0;
        Phrase(kPhraseIdle, kClipChildDown, Bottom(), 0);
        ShowMessage(Bottom() == 0 ? kMsgIdleDownZero : kMsgIdleDownTen);
        idleTimer = GameTicks();
    }
}

// ---------------------------------------------------------------- family 2
// An addition shown, then tried; a multiplication shown; the division with
// the scripted help; then multiplication and division with the buttons.

void TDorvaDemoContext::ShowAnAddition(TEvent*) {
    Say(kSoundGroupDemo, kClipWatch);
    ShowMessage(kMsgWatch);
    DrawScreen();
    RedrawPanels();
    ReadExercise(exercise);
    NextStep();
}

void TDorvaDemoContext::SolveOnceSilent(TEvent*) {
    // Lets the exercise be read to its end before the animal moves.
    if (!Silent()) return;
    SolveByItself();
    NextStep();
}

void TDorvaDemoContext::AwaitTheAddition(TEvent*) {
    if (!repeatExercise) return;
    repeatExercise = 0;
    NextStep();
}

void TDorvaDemoContext::ChildTriesAnAddition(TEvent*) {
    NewExercise();
    Say(kSoundGroupDemo, kClipYourTurn);
    ShowMessage(kMsgYourTurn);
    StepTheChild();
    NextStep();
}

void TDorvaDemoContext::JudgeTheAddition(TEvent*) {
    // No idle reminder is given in this step, so a timeout is simply dropped.
    idleTimeout = 0;
    if (exerciseDone) {
        // Choosing the operation first makes NewExercise draw a multiplication for the next step.
        OnlyOperation(OpMul);
        NewExercise();
        scriptFlag = 0;
        NextStep();
    } else if (repeatExercise && animal) {
        // The hint follows from where the child stopped: on 5 with target 8 it points right, on 10
        // it points left, and on 8 only the confirmation was lacking. The position is read before
        // WrongCommand puts the animal back.
        int32_t pos = animal->position, target = placement.targetNumber;
        if (pos < target)
            WrongCommand({{kSoundGroupDemo, kClipHintStart}, {kSoundGroupDemo, kClipHintRight},
                          {kSoundGroupDemo, kClipHintEnd}},
                         kMsgHintRight, true);
        else if (pos > target)
            WrongCommand({{kSoundGroupDemo, kClipHintStart}, {kSoundGroupDemo, kClipHintLeft},
                          {kSoundGroupDemo, kClipHintEnd}},
                         kMsgHintLeft, true);
        else
            WrongCommand({{kSoundGroupDemo, kClipHintOnIt}, {kSoundGroupDemo, kClipHintEnd}}, kMsgHintConfirm, true);
    }
}

void TDorvaDemoContext::ShowAMultiplication(TEvent*) {
    // The step is called at each event until the phrase has been spoken; scriptFlag lets it be
    // announced once and is cleared again for the next step that uses it.
    if (!scriptFlag) {
        scriptFlag = 1;
        Phrase(kPhraseMultiplication, exercise.a, exercise.b, exercise.c);
        ShowMessage(kMsgMultiplication);
    }
    if (!Silent()) return;
    scriptFlag = 0;
    SolveByItself();
    NextStep();
}

void TDorvaDemoContext::DrawADivision(TEvent*) {
    if (!Silent() || !repeatExercise) return;
    OnlyOperation(OpDiv);
    // A new exercise is drawn: the multiplication's numbers are no division.
    repeatExercise = 0;
    // The help jumps once beyond the dividend: it must stay on the line.
    PrepareExercise();
    // 18 : 3 is redrawn because one jump beyond the dividend would reach 21, while 16 : 4 just
    // fits with 20.
    for (int tries = 1; tries < kMaxRedraws && exercise.a + exercise.b > kDemoRangeMax; ++tries) PrepareExercise();
    Restart();
    NextStep();
}

void TDorvaDemoContext::StartTheDivisionHelp(TEvent*) {
    Say(kSoundGroupDemo, kClipWatch);
    ShowMessage(kMsgWatch);
    Restart();
    // From here DivisionHelp supplies the moves. Its counter and the posted-move flag are reset
    // before the animal starts, so the help begins with its first entry.
    demoScript = 1;
    divisionStep = 0;
    movePosted_ = false;
    if (animal) animal->flags |= TCangaroo::ShowCounter;
    SolveByItself();
    NextStep();
}

void TDorvaDemoContext::RunTheDivisionHelp(TEvent*) {
    if (demoScript) {
        // When the help is finished it clears demoScript; this step then waits until the animal
        // has completed the division before the child gets a multiplication.
        DivisionHelp();
    } else if (repeatExercise) {
        SayChain({{kSoundGroupDemo, kClipGood}, {kSoundGroupDemo, kClipNowYou}});
        ShowMessage(kMsgWithButtons);
        OnlyOperation(OpMul);
        if (animal && !settings.demoFamilies[3]) animal->flags &= ~TCangaroo::ShowCounter;
        NewExercise();
        holdCommands = 0;
        NextStep();
    }
}

void TDorvaDemoContext::ChildMultiplies(TEvent*) {
    if (!exerciseDone) {
        AfterAWrongAnswer(true);
        return;
    }
    SayChain({{kSoundGroupDemo, kClipGood}, {kSoundGroupDemo, kClipNowYou}});
    ShowMessage(kMsgWithButtons);
    // The division is judged on its own mistakes, so those of the multiplication must not bring
    // its third-mistake help forward.
    motion.ForgetMistakes();
    OnlyOperation(OpDiv);
    if (animal && !settings.demoFamilies[3]) animal->flags &= ~TCangaroo::ShowCounter;
    NewExercise();
    NextStep();
}

void TDorvaDemoContext::ChildDivides(TEvent*) {
    if (!exerciseDone) {
        AfterAWrongAnswer(false);
        return;
    }
    exerciseDone = 0;
    // With the third family still to come, the closing words would be too early; its first step
    // speaks instead.
    if (!settings.demoFamilies[2]) {
        Say(kSoundGroupDemo, kClipAllDone);
        ShowMessage(kMsgAllDone);
    }
    familyDone = 1;
}

// The child's multiplication or division with the buttons went wrong: what
// was wrong, or after the third time the animal shows it.
void TDorvaDemoContext::AfterAWrongAnswer(bool multiplying) {
    if (!repeatExercise || !animal) return;
    bool showHow = false;
    // The animal has just shown the solution, so this end of an attempt is no mistake of the
    // child's and gets the closing message of the help.
    if (motion.PreviousState() == kStateShown) {
        Say(kSoundGroupHelpSteps, kClipAfterHelp);
        ShowMessage(kMsgShown);
    } else if (motion.Mistakes() < kWrongBeforeShowing) {
        if (multiplying)
            Phrase(kPhraseMistake, exercise.b, exercise.a, placement.targetNumber);
        else
            Phrase(kPhraseMistake, exercise.c, exercise.b, 0);
        ShowMessage(multiplying ? kMsgMulMistake : kMsgDivMistake);
    } else if (multiplying) {
        Say(kSoundGroupHelpSteps, kClipBeforeHelp);
        ShowMessage(kMsgHelp);
        showHow = true;
    }
    // The screen solves it itself after the third mistake; after a later
    // one the message's promise is kept here.
    Restart();
    // Skipped when the restarted animal is already moving by itself, so the solution is not
    // started twice.
    if (showHow && animal && motion.State() != kStateSelfMoving) SolveByItself();
}

// The division help: every time the animal has had its pause, the next
// move or explanation.
void TDorvaDemoContext::DivisionHelp() {
    // While a posted move has not arrived, no other may follow; HandleEvent clears the flag and
    // brings the next pause.
    if (!animal || movePosted_) return;
    if (motion.State() != kStateSelfMoving || motion.PreviousState() != kStatePause || !Silent()) return;
    enum class Help { Nothing, Right, Left, ExplainFirst, ExplainSecond, Done };
    // What each pause of the help brings.
    static constexpr Help kHelp[] = {Help::Nothing,      Help::Right, Help::Right, Help::Nothing, Help::ExplainFirst,
                                     Help::Left,         Help::Left,  Help::Nothing, Help::ExplainSecond, Help::Done};
    // Counted before the table is read, so entry 0 is not used. For 12 : 4 the animal faces left
    // on 12: the first move right turns it, the second takes it to 16, and after the explanation
    // two moves left turn it and bring it back to 12.
    ++divisionStep;
    Help help = divisionStep < static_cast<int>(sizeof kHelp / sizeof kHelp[0]) ? kHelp[divisionStep] : Help::Nothing;
    switch (help) {
    case Help::Right:
    case Help::Left:
        PostCommand(help == Help::Right ? kCmdMoveRight : kCmdMoveLeft);
        movePosted_ = true;
        return;
    case Help::ExplainFirst:
        wait(kDivisionPauseMs);
        Say(kSoundGroupDemo, kClipDivisionHelp);
        ShowMessage(kMsgDivisionFirst);
        break;
    case Help::ExplainSecond:
        wait(kDivisionPauseMs);
        Phrase(kPhraseDivision, exercise.c, exercise.b, 0);
        ShowMessage(kMsgDivisionSecond);
        break;
    case Help::Done:
        // No new pause is entered here, so the animal goes on to solve the division by itself.
        demoScript = 0;
        return;
    case Help::Nothing:
        break;
    }
    // The next step waits for another pause.
    motion.Enter(kStatePause);
}

// ---------------------------------------------------------------- families 3 and 4
// Every operation shown once, then the child types the answer of a random
// one.

void TDorvaDemoContext::StartTheTour(TEvent*) {
    if (!scriptFlag) {
        scriptFlag = 1;
        Say(kSoundGroupDemo, kClipTour);
        ShowMessage(kMsgTour);
        DrawScreen();
        DrawOperationPanel(0);
        ReadExercise(exercise);
    }
    if (!Silent()) return;
    scriptFlag = 0;
    SolveByItself();
    NextStep();
}

// After the shown subtraction the multiplication is solved at once; the
// others wait for the next step.
void TDorvaDemoContext::FlashAndTakeTheNextOperation(TEvent*) {
    if (!repeatExercise) return;
    FlashResult();
    // Once the lesson is being left, no further exercise may be started.
    if (LeftDuringFlash()) return;
    int shown = ExerciseOperation(exercise);
    if (shown == OpAdd) {
        OnlyOperation(OpSub);
        Restart();
    } else if (shown == OpSub) {
        OnlyOperation(OpMul);
        Restart();
        SolveByItself();
    } else {
        // Here the restart comes before the change of operation, so it still runs as a
        // multiplication; the division's numbers are drawn by ShowTheNextOperation.
        Restart();
        OnlyOperation(OpDiv);
    }
    StopSounds();
    NextStep();
}

void TDorvaDemoContext::ShowTheNextOperation(TEvent*) {
    if (!scriptFlag) {
        scriptFlag = 1;
        // Draws within the one operation the step before has left enabled.
        NewExercise();
    }
    if (!Silent()) return;
    scriptFlag = 0;
    SolveByItself();
    NextStep();
}

void TDorvaDemoContext::FlashAndChooseForTheChild(TEvent*) {
    if (!repeatExercise) return;
    FlashResult();
    if (LeftDuringFlash()) return;
    OnlyOperation(RandomRange(OpAdd, OpDivRem));
    // The child is to type, so the animal stops taking commands from the panel before the panel
    // itself is removed and its area redrawn.
    if (animal) animal->flags &= ~TCangaroo::UseCommands;
    commands.reset();
    DrawCommandArea();
    NextStep();
}

void TDorvaDemoContext::AskToType(TEvent*) {
    Say(kSoundGroupDemo, kClipTypeIt);
    ShowMessage(kMsgTypeIt);
    // Turns family 3 into family 4 and so the level into typed answers. The script position
    // carries on, because both families share one table.
    family = static_cast<int16_t>(family + 1);
    settings.level = family;
    typedAnswerStarted = 1;
    // The child's own exercise of the operation just chosen.
    NewExercise();
    NextStep();
}

// ---------------------------------------------------------------- the scripts

void TDorvaDemoContext::NextStep() { ++scriptStep; }

// Each family's steps in order; a step moves on with NextStep, and a wrong
// try goes back a few steps to show it again.
void TDorvaDemoContext::RunScript(TEvent* e) {
    using T = TDorvaDemoContext;
    static constexpr Step kCounting[] = {
        &T::AnnounceCountingUp, &T::CountAlone,          &T::AwaitTheCount,   &T::ChildCountsUp,
        &T::JudgeCountingUp,    &T::AnnounceCountingDown, &T::CountAlone,      &T::AwaitTheCount,
        &T::ChildCountsDown,    &T::JudgeCountingDown};
    static constexpr Step kOperations[] = {
        &T::ShowAnAddition,       &T::SolveOnceSilent,     &T::AwaitTheAddition,     &T::ChildTriesAnAddition,
        &T::JudgeTheAddition,     &T::ShowAMultiplication, &T::DrawADivision,        &T::StartTheDivisionHelp,
        &T::RunTheDivisionHelp,   &T::ChildMultiplies,     &T::ChildDivides};
    // HandleEvent refers to ChildTypes by its position, 10; a step added or removed before it must
    // be reflected there.
    static constexpr Step kTour[] = {
        &T::StartTheTour,         &T::FlashAndTakeTheNextOperation, &T::ShowTheNextOperation,
        &T::FlashAndTakeTheNextOperation, &T::ShowTheNextOperation, &T::FlashAndTakeTheNextOperation,
        &T::ShowTheNextOperation, &T::FlashAndChooseForTheChild,    &T::AskToType,
        &T::ChildTypes};
    const Step* steps = family == 1 ? kCounting : family == 2 ? kOperations : kTour;
    int count = family == 1   ? static_cast<int>(std::size(kCounting))
                : family == 2 ? static_cast<int>(std::size(kOperations))
                              : static_cast<int>(std::size(kTour));
    // Steps are numbered from 1. A number outside the table does nothing, so the event just goes
    // on to the animal.
    if (scriptStep >= 1 && scriptStep <= count) (this->*steps[scriptStep - 1])(e);
}

// The child's turn of families 3 and 4: typed, or with the buttons after
// giving up typing.
void TDorvaDemoContext::ChildTypes(TEvent* e) {
    if (!animal) return;
    if (exerciseDone) {
        exerciseDone = 0;
        DrawOperationPanel(1);
        if (motion.Mistakes() == 0) {
            SayChain({{kSoundGroupDemo, kClipRightFirst}, {kSoundGroupDemo, kClipRightFirstEnd}});
            ShowMessage(kMsgRightFirstTry);
        } else {
            Say(kSoundGroupDemo, kClipRightAfterMistakes);
            ShowMessage(kMsgRightAfterMistakes);
        }
        familyDone = 1;
        return;
    }
    if (repeatExercise) {
        bool buttons = (animal->flags & TCangaroo::UseCommands) != 0;
        if (motion.PreviousState() == kStateShown) {
            Say(kSoundGroupHelpSteps, kClipAfterHelp);
            ShowMessage(kMsgShown);
        } else if (motion.Mistakes() < kWrongBeforeShowing) {
            // The second typing mistake offers the help button, which lets the child give up
            // typing; AnswerByNumber is what makes the end of this method pass events to it. The
            // first mistake gets the plain message, the third the announcement of help.
            if (motion.Mistakes() == 2 && !buttons) {
                Say(kSoundGroupDemo, kClipHelpButton);
                ShowMessage(kMsgHelpButton);
                animal->flags |= TCangaroo::AnswerByNumber;
            } else {
                Say(kSoundGroupDemo, kClipMistake);
                ShowMessage(kMsgMistake);
            }
        } else {
            Say(kSoundGroupHelpSteps, kClipBeforeHelp);
            ShowMessage(kMsgHelp);
        }
        // The same exercise is tried again, with its numbers unchanged.
        Restart();
        return;
    }
    // Typing counts only while the buttons are not in use. A finished answer ends the event here,
    // so the help button does not act on the same key or click.
    if (!(animal->flags & TCangaroo::UseCommands) && answer && answer->editable) {
        answer->HandleEvent(e);
        if (answer->done) {
            TakeTypedAnswer(e);
            return;
        }
    }
    if ((animal->flags & TCangaroo::AnswerByNumber) && helpButton && helpButton->visible && !holdCommands &&
        !animal->Busy())
        helpButton->HandleEvent(e);
}
