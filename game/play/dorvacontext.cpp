/*
 * Runs the exercise screen for a game: places an exercise, builds or reuses the number line,
 * animal and controls, and turns the child's commands or typed number into moves. For each event
 * the normal game first settles the last result in AfterExercise, then serves the answer field and
 * buttons, and last calls RunAnimal. RunAnimal reports back through exerciseDone and
 * repeatExercise, which the next event's AfterExercise reads to go on, repeat or end. Controls
 * share the current state through `link`, so its animal and tree pointers must follow every
 * rebuild. Start has to come first, because it loads the fonts and panels used by StartExercise.
 */
#include "game/play/dorvacontext.h"

#include <cstdio>
#include <cstdlib>

#include "generated/archivegroups.h"
#include "core/clock.h"
#include "core/commands.h"
#include "ui/uicommands.h"
#include "core/display.h"
#include "core/event.h"
#include "base/element.h"
#include "game/model/activitylog.h"
#include "game/controls/answerfield.h"
#include "game/scene/cangaroo.h"
#include "game/controls/commandpanel.h"
#include "game/controls/cont.h"
#include "game/scene/counterbubble.h"
#include "game/play/flashcontext.h"
#include "game/controls/instrbtn.h"
#include "game/scene/landscape.h"
#include "game/scene/numberline.h"
#include "game/controls/infomessage.h"
#include "game/scene/speech.h"
#include "game/scene/tree.h"
#include "game/model/usersettings.h"
#include "platform/actor.h"
#include "platform/audio.h"
#include "platform/font.h"
#include "platform/joinfile.h"

namespace {

constexpr int kHotKeySpace = SDLK_SPACE;
constexpr int kHotKeyA = 'A';
constexpr int kGamePointer = 10;
constexpr uint32_t kPointerKey = 24;

// Messages of the string file's group 10.
constexpr int kMessageHelp = 50;
constexpr int kMessageShown = 60;
constexpr int kMessageButtons = 400;
// Help-step phrases.
constexpr int kClipBeforeHelp = 18;   // group soundBase + 1
constexpr int kClipAfterHelp = 19;    // group 11
constexpr int kClipToButtons = 20;    // group 11

constexpr uint32_t kTypedSolveMs = 500;
constexpr uint32_t kButtonSolveMs = 800;
constexpr uint32_t kGuidedIdleMs = 10000;

// A level outside kLevelCounting to kLevelTyped falls back to counting, so the comparisons of
// levels below can rely on a value in that range.
int Level(const UserSettings& settings) {
    int l = settings.level;
    return l >= kLevelCounting && l <= kLevelTyped ? l : static_cast<int>(kLevelCounting);
}

int Character(const UserSettings& settings) {
    int c = settings.character;
    return c >= 1 && c <= 3 ? c : 1;
}

// Used to index rangeMin and rangeMax in RunCommand, so an operation outside OpAdd to OpDivRem
// must not get through; it becomes OpAdd.
int Operation(const TExercise& x) {
    int op = x.operation;
    return op >= OpAdd && op <= OpDivRem ? op : static_cast<int>(OpAdd);
}

// The command that brings the animal nearer to the target, or confirms.
int TowardsTarget(int32_t pos, int32_t target) {
    // With the target at 5, an animal on 3 gets kCmdMoveRight, one on 7 gets kCmdMoveLeft, and one
    // on 5 gets the confirm command.
    if (pos == target) return kCmdConfirm;
    return pos < target ? static_cast<int>(kCmdMoveRight) : static_cast<int>(kCmdMoveLeft);
}

// The commands of the command panel (the moves a child makes on the line).
bool IsChildsMove(int command) {
    return command == kCmdConfirm || command == kCmdMoveLeft || command == kCmdMoveRight || command == kCmdTurnAround;
}


}  // namespace

// The link points at this object's own exercise and motion members, so a control holding the link
// sees a newly placed exercise without being told. The pointers would be wrong in a copy of this
// object.
TDorvaContext::TDorvaContext(const UserSettings& pupil) : settings(pupil) {
    link.exercise = &exercise;
    link.motion = &motion;
}

TDorvaContext::~TDorvaContext() { FreeScreen(); }

// Runs from Stop and again from the destructor, so what it frees is reset or nulled for the second
// pass. Sprites go first because some of them were given raw pointers to the fonts and panel
// pictures released after them.
void TDorvaContext::FreeScreen() {
    FreeSprites();
    answerFont.reset();
    labelFont.reset();
    textFont.reset();
    panels.Free();
    // The earlier pointer image is put back before the game's own surface is freed, so that the
    // screen's pointer does not refer to a freed picture.
    if (pointerSet_) SetPointerImage(savedPointer_);
    pointerSet_ = false;
    if (gamePointer_) SDL_FreeSurface(gamePointer_);
    gamePointer_ = nullptr;
}

void TDorvaContext::Start() {
    switchedToButtons = 0;
    exerciseCount = 0;
    // Makes the first StartExerciseShared build its sprites from the current settings rather than
    // reuse any that exist.
    rebuild = 1;
    // A game left in the middle of a failed exercise must not hand it on.
    repeatExercise = 0;
    exerciseDone = 0;
    quitGame = 0;

    answerFont.reset(OpenFont("fonts/mono.ttf", ScaleToScreen(16)));
    labelFont.reset(OpenFont("fonts/mono.ttf", ScaleToScreen(16)));
    textFont.reset(OpenFont("fonts/verdana.ttf", ScaleToScreen(16)));

    gamePointer_ = LoadImageKeyed(nullptr, kGroupPointers, kGamePointer, kPointerKey);
    if (gamePointer_ && mouse) {
        savedPointer_ = SetPointerImage(gamePointer_);
        pointerSet_ = true;
    }

    panels.Load(Character(settings), screen ? screen->width : screenWidth, screen ? screen->height : screenHeight);
    soundBase = SoundBaseFor(Character(settings));

    int piece = settings.randomMusic ? RandomRange(1, 3) : settings.musicNumber;
    char music[64];
    snprintf(music, sizeof music, "music/Music%d.ogg", piece);
    if (LoadMusic(music)) PlayMusicLooped();
    // ShowMessage shows nothing while this is false, so it is set before the first exercise
    // starts.
    running_ = true;

    StartExercise();
}

void TDorvaContext::HandleEvent(TEvent*) {}

void TDorvaContext::Idle() {}

// The order follows who points at whom: the answer field borrows the help and instruction buttons,
// and the command panel was given the instruction button, so these users go before what they use.
// The motion is detached from the animal before the animal is deleted.
void TDorvaContext::FreeSprites() {
    DeleteAnswerField();
    helpButton.reset();
    commands.reset();
    instruction.reset();
    tree.reset();
    motion.Attach(nullptr, this);
    animal.reset();
    line.reset();
    landscape.reset();
    link.animal = nullptr;
    link.tree = nullptr;
}

void TDorvaContext::Stop() {
    FreeSprites();
    HaltMusic();
    FreeMusic();
    FreeScreen();
    running_ = false;
    quitGame = 0;
}

void TDorvaContext::StartExercise() {
    // A repeat does not count as a new exercise: if the third one fails, the count stays at 3
    // while it is tried again. StartExerciseShared clears the flag at its end, so it is still set
    // here and in PrepareExercise.
    if (!repeatExercise) ++exerciseCount;
    PrepareExercise();
    StartExerciseShared();
}

void TDorvaContext::PrepareExercise() {
    int level = Level(settings);
    treeShown = level == kLevelCounting;
    instructionShown = level != kLevelCounting;
    PlaceExercise(settings, placement, exercise, repeatExercise != 0, link.journal);
}

void TDorvaContext::CreateSprites() {
    int level = Level(settings);
    uint16_t flags = 0;
    // Counting walks freely with the command panel. The other levels up to kLevelOperation also
    // get the panel, while a typed exercise starts without UseCommands and gains it in
    // SwitchToButtons. Division shows the jump counter whatever the setting says, since the number
    // of jumps is what gets logged as its answer.
    if (level == kLevelCounting) {
        flags = TCangaroo::UseCommands | TCangaroo::FreeWalk;
    } else {
        if (Operation(exercise) == OpDivRem || settings.showJumpCounter) flags |= TCangaroo::ShowCounter;
        if (level <= kLevelOperation) flags |= TCangaroo::UseCommands;
    }
    line.reset();
    line = std::make_unique<NumberLine>();
    line->CreateNumberLine(panels.HomeHeight());
    // The landscape is kept from one exercise to the next and loaded once, until FreeSprites drops
    // it; a backgroundStyle below 2 has none.
    if (settings.backgroundStyle >= 2 && !landscape) {
        int width = line->unitWidth > 0 ? (screen ? screen->width : screenWidth) : screenWidth;
        landscape = std::make_unique<LandscapeLayer>(settings.backgroundStyle, line->lineTop, width);
        landscape->LoadPictures();
    }
    motion.Attach(nullptr, this);
    animal.reset();
    animal = std::make_unique<TCangaroo>(static_cast<int16_t>(level), flags);
    motion.Attach(animal.get(), this);
    instruction.reset();
    if (level >= kLevelButtons) {
        const TRect& r = panels.instructionRect;
        instruction = std::make_unique<TInstrBtn>(r.x1, r.y1, r.x2, r.y2, panels.InstructionPicture(0),
                                                  panels.InstructionPicture(1), panels.InstructionPicture(2),
                                                  textFont.get(), &link);
    }
    commands.reset();
    // The instruction button must already exist here, as the panel takes a pointer to it. The
    // counting level gets its panel later, in StartExerciseShared.
    if (level == kLevelButtons || level == kLevelOperation)
        commands = std::make_unique<TCommands>(panels.commandRect, &link, instruction.get(), panels.CommandPanel());
    link.animal = animal.get();
    // A keypad still scanning the old instruction button gets the new one.
    LendToKeypad();
}

// After three mistakes the animal shows the way (a typed exercise first
// offers the buttons); otherwise it waits for the child.
void TDorvaContext::ChooseHelp(int level) {
    // Picks the help from the number of mistakes. After the first one in a typed exercise
    // AnswerByNumber is set, which makes StartExerciseShared offer the switch to buttons; the
    // child may still type. After the third the animal solves the exercise itself, unless it has
    // just done so (kStateShown), in which case the child gets another try.
    bool scanning = settings.control.switchControl != 0;
    bool offerButtons = level == kLevelTyped && motion.Mistakes() == 1;
    if (offerButtons) animal->flags |= TCangaroo::AnswerByNumber;
    if (!offerButtons && motion.Mistakes() == 3 && motion.PreviousState() != kStateShown) {
        if (!demonstration) {
            SayClip(soundBase + 1, kClipBeforeHelp);
            ShowMessage(kMessageHelp);
        }
        // With switch control the field is locked while the animal moves by itself;
        // EditAnswerAgain opens it once the solution has been shown.
        if (answer && scanning) answer->SetEditable(false);
        motion.SolveAlone(true);
    } else {
        int16_t before = motion.PreviousState();
        if (before == kStateShown || before == kStateFinished || (before == kStateMistake && motion.Mistakes() < 3))
            EditAnswerAgain();
        animal->flags &= ~TCangaroo::RepeatAfterSuccess;
        motion.Enter(kStateWaiting);
    }
}

// The operation panel (or the tree's empty one) and the typed answer's box.
void TDorvaContext::ShowAnswerParts(int level) {
    if (level == kLevelButtons) {
        panels.DrawEmptyOperation();
    } else if (level >= kLevelOperation) {
        // Drawing the panel also sets answerX and answerY, so it has to happen before the answer
        // field is placed or created below.
        DrawOperationPanel(0);
        // The box goes where this exercise's layout puts the result (the
        // long division puts it elsewhere).
        if (answer) {
            answer->x = answerX;
            answer->y = answerY;
        }
    }
    // After SwitchToButtons the level is still typed and AnswerByNumber is cleared, so the test
    // for `commands` is what keeps a new field from appearing when the exercise is repeated. While
    // AnswerByNumber is set, ShowHelpButton resets and draws the existing field instead.
    if (level == kLevelTyped && !(animal->flags & TCangaroo::AnswerByNumber) && !commands) {
        if (!answer) {
            answer = std::make_unique<AnswerField>(answerX, answerY, answerFont.get(), &link);
            LendToKeypad();
        } else {
            answer->Reset();
        }
        answer->SetEditable(true);
        answer->Draw();
    }
}

void TDorvaContext::ShowHelpButton(bool byNumber) {
    if (!byNumber || !helpButton) {
        HideHelpButton();
        return;
    }
    // Set before LendToKeypad, which lends the button just when it is visible.
    helpButton->visible = 1;
    LendToKeypad();
    helpButton->Redraw();
    if (answer) {
        answer->SetEditable(true);
        answer->Reset();
        answer->Draw();
    }
}

void TDorvaContext::StartExerciseShared() {
    int level = Level(settings);
    // A repeat keeps the sprites, and with them the animal's flags, such as a switch to buttons
    // made during the first try. FinishExercise sets `rebuild`, so a new exercise starts with
    // fresh ones.
    if (rebuild || !line || !animal) CreateSprites();
    rebuild = 0;

    // The line follows the range of this exercise's operation.
    line->labelFont = labelFont.get();
    line->landscape = landscape.get();
    line->UseSettings(settings, Operation(exercise));
    animal->line = line.get();
    animal->jumpLength = placement.jumpLength;
    animal->operation = static_cast<int16_t>(Operation(exercise));
    motion.SetTarget(placement.targetNumber);

    if (level == kLevelCounting) {
        int h = screen ? screen->height : screenHeight;
        // The tree is made anew even for a repeat, so its apples start again from startNumber;
        // link.tree is refreshed right after, because the old pointer is dead.
        tree.reset();
        tree = std::make_unique<TTree>(placement.startNumber, panels.HomeWidth(), h - panels.HomeHeight());
        tree->slotRight = panels.commandPanelX - 1;
        tree->Layout();
    }
    link.tree = tree.get();
    link.demonstration = demonstration;
    if (landscape) landscape->Reset();
    line->ResetNumberLine(placement);
    animal->PlaceAnimal(placement.startNumber, placement.facingRight != 0);

    // Must come before the drawing and the byNumber test: it may set AnswerByNumber and it chooses
    // the motion state, and both decide which controls appear.
    ChooseHelp(level);
    DrawScreen();

    bool byNumber = (animal->flags & TCangaroo::AnswerByNumber) && motion.State() != kStateSelfMoving;
    if (byNumber && !helpButton) {
        helpButton = std::make_unique<TCont>(panels.commandRect, kHelpPictures, kHotKeyA, kCmdSwitchToButtons,
                                             panels.CommandPanel());
        helpButton->Open();
        LendToKeypad();
    }
    ShowAnswerParts(level);
    if (level == kLevelCounting && tree) tree->DrawTree();
    if (animal->flags & TCangaroo::UseCommands) {
        if (!commands)
            commands = std::make_unique<TCommands>(panels.commandRect, &link, instruction.get(), panels.CommandPanel());
        DrawCommandArea();
    }
    ShowHelpButton(byNumber);

    repeatExercise = 0;
    exerciseDone = 0;
    if (level >= kLevelButtons) SayExercise(Operation(exercise), exercise.a, exercise.b, exercise.c);
    // The answer time runs from here, after the screen is drawn; LogAnswerGiven subtracts this
    // from the current ticks.
    exerciseStart = GameTicks();
    link.exerciseStart = exerciseStart;
}

void TDorvaContext::DrawCommandArea() {
    if (!screen) return;
    if (commands && animal && (animal->flags & TCangaroo::UseCommands)) {
        commands->Redraw();
        return;
    }
    if (SDL_Surface* empty = panels.EmptyCommandPanel()) screen->Blit(PanelPictureX(empty), panels.panelTop, empty);
}

// Paints from back to front. The bubble saves what lies behind it before it is drawn, so the line
// and the animal must already be on the screen.
void TDorvaContext::DrawScreen() {
    if (!screen || !line) return;
    line->DrawBackground();
    DrawBottomPanel();
    line->DrawNumberLine();
    if (animal) {
        animal->Show();
        int16_t s = motion.State();
        if (animal->bubble && s != kStateCounting && s != kStateClosing) {
            animal->bubble->SaveBackground();
            animal->bubble->DrawStage(TCounterBubble::kFullStage);
        }
    }
    panels.DrawEmptyCommandPanel();
    // Setting the text drops what the button kept of the screen behind it;
    // with switch control the command panel draws the button as one of its
    // own, so the button must take the freshly drawn background first.
    if (instructionShown && instruction) instruction->SetText(exercise.text.c_str());
    DrawCommandArea();
    if (instructionShown && instruction) instruction->Redraw();
    if (answer && answer->editable) answer->Draw();
}

void TDorvaContext::DrawBottomPanel() { panels.DrawHome(placement.jumpLength); }

void TDorvaContext::DrawOperationPanel(int show) {
    if (!screen) return;
    panels.DrawOperation(exercise, show, flashPhase == 2, answerFont.get());
    answerX = panels.AnswerX();
    answerY = panels.AnswerY();
}

void TDorvaContext::FlashResult() {
    SaySolved(Operation(exercise), exercise.a, exercise.b, exercise.c);
    RunModal(this, new TFlashContext(this));
}

void TDorvaContext::AnimalStateChanged() {
    if (!animal) return;
    if (animal->flags & TCangaroo::UseCommands) DrawCommandArea();
    // Back to a guided try: the child's time starts again.
    if (motion.State() == kStateStepping) idleTimer = GameTicks();
}

void TDorvaContext::AnimalShownOver() {
    if (demonstration) return;
    SayClip(kSoundGroupHelpSteps, kClipAfterHelp);
    ShowMessage(kMessageShown);
}

// Brings the apple count to the animal's position one apple at a time, waiting while the tree is
// moving. With 5 apples and the animal on 7, one is added now and the next when a later event
// finds the tree still.
void TDorvaContext::FollowTree() {
    if (!tree || tree->motion != TTree::kNoMotion) return;
    if (animal->position < tree->appleCount)
        tree->DropApple();
    else if (tree->appleCount < animal->position)
        tree->AddApple();
}

void TDorvaContext::EditAnswerAgain() {
    if (!answer) return;
    answer->SetEditable(true);
    if (settings.control.switchControl) answer->Reset();
}

void TDorvaContext::ShowMessage(int n) {
    if (running_) ::ShowMessage(this, n, exercise, placement.targetNumber);
}

void TDorvaContext::DeleteAnswerField() { answer.reset(); }

void TDorvaContext::LogAnswerGiven(int32_t value) {
    if (demonstration || !link.journal) return;
    LogAnswer(*link.journal, value);
    LogAnswerTime(*link.journal, GameTicks() - exerciseStart);
}

// The animal's own move: through the command panel as if the child had
// pressed the button, or by posting the command when there is none.
void TDorvaContext::AnimalOwnMove() {
    // Without a panel the command is posted and comes back through RunCommand as a later event.
    // From 2 to a target of 4 the animal makes two moves right and then confirms; with
    // SucceedOnArrival and a panel, reaching 4 is already the success.
    int32_t pos = animal->position, target = placement.targetNumber;
    if (!(animal->flags & TCangaroo::UseCommands) || !commands) {
        if (motion.OwnMoveDue(kTypedSolveMs)) PostCommand(TowardsTarget(pos, target));
        return;
    }
    // In the counting level the apples must catch up before the next step, or the animal would run
    // ahead of the tree.
    if (tree && tree->motion != TTree::kNoMotion) return;
    if (!motion.OwnMoveDue(kButtonSolveMs)) return;
    if (pos == target && (animal->flags & TCangaroo::SucceedOnArrival)) {
        motion.Enter(kStateSuccess);
        return;
    }
    TButton* b = pos == target ? commands->confirm : pos < target ? commands->right : commands->left;
    if (!b) return;
    commands->SelectControl(b);
    b->Activate();
}

void TDorvaContext::SwitchToButtons() {
    animal->flags &= ~TCangaroo::AnswerByNumber;
    animal->flags |= TCangaroo::UseCommands;
    StopSounds();
    SayClip(kSoundGroupHelpSteps, kClipToButtons);
    ShowMessage(kMessageButtons);
    switchedToButtons = 1;
    if (!demonstration && link.journal) LogSwitchedToButtons(*link.journal);
    // The field goes before the help button because it may still hold a borrowed pointer to it.
    DeleteAnswerField();
    helpButton.reset();
    commands.reset();
    commands = std::make_unique<TCommands>(panels.commandRect, &link, instruction.get(), panels.CommandPanel());
    // Posted rather than drawn at once: HandleEvent redraws the whole screen when the command
    // arrives, including the operation panel.
    PostCommand(kCmdRedrawScreen);
}

void TDorvaContext::RunCommand(TEvent* e) {
    switch (e->command) {
    case kCmdConfirm:
        if (animal->flags & TCangaroo::FreeWalk) {
            motion.Confirm();
            return;
        }
        // Logged before Confirm, which may leave the waiting state tested here. Up to OpMul the
        // answer is the number the animal stands on; for division it is the count of jumps, so 12
        // divided in jumps of 3 logs 4.
        if (motion.State() == kStateWaiting && Level(settings) != kLevelCounting && !demonstration)
            LogAnswerGiven(Operation(exercise) <= OpMul ? animal->position : animal->jumpCount);
        motion.Confirm();
        ClearCommand(e);
        break;
    case kCmdMoveLeft:
    case kCmdMoveRight: {
        // The range of the operation shown now (the lesson may switch it).
        int op = Operation(exercise);
        motion.SetRange(settings.rangeMin[op], settings.rangeMax[op]);
        if (e->command == kCmdMoveRight)
            motion.JumpRight();
        else
            motion.JumpLeft();
        ClearCommand(e);
        break;
    }
    case kCmdTurnAround:
        motion.TurnAround();
        ClearCommand(e);
        break;
    case kCmdSwitchToButtons:
        SwitchToButtons();
        ClearCommand(e);
        break;
    default:
        break;
    }
}

// The guided attempt of the demonstration: only the command that brings the
// animal nearer to the target counts; anything else marks a wrong try.
void TDorvaContext::StepGuided(TEvent* e) {
    int32_t pos = animal->position, target = placement.targetNumber;
    if (Level(settings) == kLevelCounting) FollowTree();
    bool treeIdle = !tree || tree->motion == TTree::kNoMotion;
    // Success on arrival also waits for the tree, so that the last apple has finished moving
    // before the try ends.
    if ((animal->flags & TCangaroo::SucceedOnArrival) && pos == target && treeIdle) {
        motion.Enter(kStateSuccess);
        return;
    }
    int expected = TowardsTarget(pos, target);
    if (e->command != 0) {
        if (e->command == expected) {
            if (expected == kCmdConfirm)
                motion.Enter(kStateSuccess);
            else
                motion.GuidedJump(expected == kCmdMoveRight);
            ClearCommand(e);
        } else if (IsChildsMove(e->command)) {
            // Only the child's moves count as tries: quitting, pausing or
            // leaving must still reach the game and the program.
            repeatExercise = 1;
            ClearCommand(e);
        }
    }
    // Restarting the timer spaces the signals: a child who does nothing raises idleTimeout after
    // 10 seconds, and again 10 seconds later.
    if (Elapsed(idleTimer, kGuidedIdleMs)) {
        idleTimeout = 1;
        idleTimer = GameTicks();
    }
}

void TDorvaContext::RunAnimal(TEvent* e) {
    if (!animal) return;
    if (motion.AcceptsMoves() && Level(settings) == kLevelCounting) FollowTree();
    // The animal's own decision comes first, then the event's command, and Advance last, so that
    // its outcome includes what this event has changed. The outcome is just recorded in flags
    // here; AfterExercise acts on them at the next event.
    motion.Think(demoScript != 0);
    if (motion.State() == kStateStepping)
        StepGuided(e);
    else
        RunCommand(e);
    switch (motion.Advance()) {
    case TAnimalMotion::Outcome::Finished:
        exerciseDone = 1;
        break;
    case TAnimalMotion::Outcome::Again:
        repeatExercise = 1;
        break;
    case TAnimalMotion::Outcome::None:
        break;
    }
}

void TDorvaContext::HideHelpButton() {
    if (!helpButton || !helpButton->visible) return;
    // Hidden first, so that LendToKeypad withdraws it from the answer field; the command area is
    // then painted over the place where it stood.
    helpButton->visible = 0;
    LendToKeypad();
    DrawCommandArea();
}

void TDorvaContext::LendToKeypad() {
    // A hidden help button must not be scanned: the keypad would draw it
    // over the panel and a press would switch to the buttons.
    if (answer) answer->Borrow(instruction.get(), helpButton && helpButton->visible ? helpButton.get() : nullptr);
}

void TDorvaContext::FinishExercise() {
    HideHelpButton();
    if (Level(settings) >= kLevelOperation) FlashResult();
    // The child may quit during the flash, and then no continue button is shown.
    if (!quitGame) {
        RunModal(this, new TContContext(panels.commandRect, kContinuePictures, kHotKeySpace, kCmdCloseDialog,
                                        panels.CommandPanel()));
    }
    // Also needed after the fourth mistake, where the motion has not reported the exercise as
    // finished: AfterExercise then moves on to the next one instead of repeating.
    exerciseDone = 1;
    tree.reset();
    commands.reset();
    motion.Attach(nullptr, this);
    animal.reset();
    link.animal = nullptr;
    link.tree = nullptr;
    rebuild = 1;
}

void TDorvaNormalContext::StartExercise() { TDorvaContext::StartExercise(); }

// A correct number lets the animal walk the solution, and the exercise ends when the motion
// reports it finished. A wrong one enters kStateMistake and draws the animal 5 scaled pixels left
// of its number, without changing its position here.
void TDorvaContext::TakeTypedAnswer(TEvent* e) {
    HideHelpButton();
    if (settings.control.switchControl) {
        answer->SetEditable(false);
        DrawBottomPanel();
    }
    if (answer->value == exercise.c) {
        motion.SolveAlone(false);
        DrawOperationPanel(1);
    } else {
        animal->Restore();
        animal->MoveTo(line->NumberToX(animal->position) - ScaleToScreen(5), animal->groundY);
        animal->Show();
        motion.Enter(kStateMistake);
    }
    // HandleEvent passes the same event on to the buttons and RunAnimal, so the key and command
    // that completed the answer are removed.
    ClearKeyPart(e);
    ClearCommand(e);
}

// Moves on when the exercise is over: the next one, the same again, or
// the end of the game.
void TDorvaNormalContext::AfterExercise(int level) {
    // Works in two passes: the first closes the exercise, possibly through modal dialogs, and the
    // second starts the next one. The quit checks stand between them because the answer may change
    // while a dialog is open. With exercisesPerGame at 10, a count of 9 starts another exercise
    // and a count of 10 ends the game.
    if (!quitGame) {
        if (exerciseDone) {
            if (level == kLevelCounting)
                quitGame = 1;
            else
                FinishExercise();
        } else if (repeatExercise && animal && motion.Mistakes() >= 4) {
            // The fourth mistake: the child moves on.
            repeatExercise = 0;
            FinishExercise();
        }
    }
    // The program is ending (a quit during the flash or the continue
    // dialog): nothing new starts, nothing more is said.
    if (QuitAsked(this)) return;
    if (quitGame) return;
    if (exerciseDone) {
        if (level == kLevelCounting)
            quitGame = 1;
        else if (exerciseCount < settings.exercisesPerGame)
            StartExercise();
        else
            quitGame = 1;
    } else if (repeatExercise) {
        StartExercise();
    }
}

void TDorvaNormalContext::HandleEvent(TEvent* e) {
    // While another context, such as the flash or the continue dialog, lies above this one, the
    // exercise stands still.
    if (above) return;
    int level = Level(settings);
    AfterExercise(level);
    if (QuitAsked(this)) return;

    // The answer field sees the event before RunAnimal does. Once UseCommands is set by the switch
    // to buttons, this whole part is skipped.
    if (!quitGame && level == kLevelTyped && animal && !(animal->flags & TCangaroo::UseCommands) && answer) {
        bool typing = answer->editable != 0;
        if (typing) {
            answer->HandleEvent(e);
            if (answer->done) TakeTypedAnswer(e);
        }
        if (!answer->done && (animal->flags & TCangaroo::AnswerByNumber) && helpButton && helpButton->visible &&
            !animal->Busy())
            helpButton->HandleEvent(e);
    }

    if (!quitGame && animal) {
        if (instruction) instruction->HandleEvent(e);
        if (commands && (animal->flags & TCangaroo::UseCommands)) commands->HandleEvent(e);
        RunAnimal(e);
        if (e->command == kCmdRedrawScreen) {
            DrawScreen();
            if (helpButton && helpButton->visible) helpButton->Redraw();
            DrawOperationPanel(0);
            ClearCommand(e);
        }
        // Advances the tree's movement by one step per event; FollowTree and the animal's own
        // moves wait for it to come to rest.
        if (level == kLevelCounting && tree) tree->TreeStep();
    }

    // The game is over: the child's input goes nowhere until the game
    // context ends the game (commands pass: quitting must still work).
    if (quitGame) {
        ClearKeyPart(e);
        ClearMousePart(e);
        PostCommand(kCmdGameOver);
    }
}
