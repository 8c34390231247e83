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

// Each animal's bottom panel (plus the resolution index).
constexpr uint16_t kHomeGroups[3] = {kGroupAnimal1Home, kGroupAnimal2Home, kGroupAnimal3Home};
constexpr int kPanelPicture = 12;   // then 13, the empty panel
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

constexpr int kPauseEvents = 20;
constexpr int kShownEvents = 30;
constexpr uint32_t kTypedSolveMs = 500;
constexpr uint32_t kButtonSolveMs = 800;
constexpr uint32_t kGuidedIdleMs = 10000;

int Level() {
    int l = currentSettings.level;
    return l >= 1 && l <= 4 ? l : 1;
}

int Character() {
    int c = currentSettings.character;
    return c >= 1 && c <= 3 ? c : 1;
}

int Operation(const TExercise& x) {
    int op = x.operation;
    return op >= OpAdd && op <= OpDivRem ? op : static_cast<int>(OpAdd);
}

// The command that brings the animal nearer to the target, or confirms.
int TowardsTarget(int32_t pos, int32_t target) {
    if (pos == target) return kCmdConfirm;
    return pos < target ? static_cast<int>(kCmdMoveRight) : static_cast<int>(kCmdMoveLeft);
}

// The commands of the command panel (the moves a child makes on the line).
bool IsChildsMove(int command) {
    return command == kCmdConfirm || command == kCmdMoveLeft || command == kCmdMoveRight || command == kCmdTurnAround;
}

void FreeSurface(SDL_Surface*& s) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

int Width(SDL_Surface* s, int fallback) { return s ? s->w : ScaleToScreen(fallback); }
int Height(SDL_Surface* s, int fallback) { return s ? s->h : ScaleToScreen(fallback); }

// The number as the operation panel writes it: a sign column, then three
// digits of its absolute value.
void PanelNumber(char* out, size_t size, int32_t v) {
    char digits[16];
    long long a = v < 0 ? -static_cast<long long>(v) : v;
    snprintf(digits, sizeof digits, "%3lld", a);
    snprintf(out, size, "%s%s", v < 0 ? "-" : " ", digits);
}

}  // namespace

TDorvaContext::TDorvaContext() { link.exercise = &exercise; }

TDorvaContext::~TDorvaContext() {
    FreeSprites();
    delete answerFont;
    delete labelFont;
    delete textFont;
    delete stepFont;
    FreeSurface(bottomPanel);
    for (SDL_Surface*& p : instructionPictures) FreeSurface(p);
    for (SDL_Surface*& p : operationPictures) FreeSurface(p);
    for (SDL_Surface*& p : panelPictures) FreeSurface(p);
    if (pointerSet_) SetPointerImage(savedPointer_);
    FreeSurface(gamePointer_);
}

void TDorvaContext::Start() {
    switchedToButtons = 0;
    exerciseCount = 0;
    rebuild = 1;
    // A game left in the middle of a failed exercise must not hand it on.
    repeatExercise = 0;
    exerciseDone = 0;
    quitGame = 0;

    answerFont = OpenFont("fonts/mono.ttf", ScaleToScreen(16));
    labelFont = OpenFont("fonts/mono.ttf", ScaleToScreen(16));
    textFont = OpenFont("fonts/verdana.ttf", ScaleToScreen(16));
    stepFont = OpenFont("fonts/verdana.ttf", ScaleToScreen(20));

    gamePointer_ = LoadImageKeyed(nullptr, kGroupPointers, kGamePointer, kPointerKey);
    if (gamePointer_ && mouse) {
        savedPointer_ = SetPointerImage(gamePointer_);
        pointerSet_ = true;
    }

    bottomPanel = LoadImage(nullptr, static_cast<uint16_t>(kHomeGroups[Character() - 1] + ResolutionIndex), 0);
    soundBase = SoundBaseFor(Character());

    int piece = currentSettings.randomMusic ? RandomRange(1, 3) : currentSettings.musicNumber;
    char music[64];
    snprintf(music, sizeof music, "music/Music%d.ogg", piece);
    if (LoadMusic(music)) PlayMusicLooped();

    LoadImages(nullptr, instructionPictures, static_cast<uint16_t>(kGroupInstructionButton + ResolutionIndex), 0, 3,
               kKeyTopLeft);
    LoadImages(nullptr, operationPictures, static_cast<uint16_t>(kGroupOperationPanel + ResolutionIndex), 0, 3,
               kKeyNone);
    LoadImages(nullptr, panelPictures, static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex), kPanelPicture, 2,
               kKeyNone);

    int w = screen ? screen->width : screenWidth, h = screen ? screen->height : screenHeight;
    int homeW = Width(bottomPanel, 180), homeH = Height(bottomPanel, 200);
    panelTop = h - homeH + Height(instructionPictures[0], 96);
    instructionRect = TRect{homeW, h - homeH, w - 1, panelTop};
    commandPanelX_ = w - Width(panelPictures[0], 261) + 1;
    commandRect = TRect{commandPanelX_, panelTop, w + 1, h - 1};
    running_ = true;

    StartExercise();
}

void TDorvaContext::HandleEvent(TEvent*) {}

void TDorvaContext::Idle() {}

void TDorvaContext::FreeSprites() {
    DeleteAnswerField();
    delete helpButton;
    helpButton = nullptr;
    delete commands;
    commands = nullptr;
    delete instruction;
    instruction = nullptr;
    delete tree;
    tree = nullptr;
    delete animal;
    animal = nullptr;
    delete line;
    line = nullptr;
    delete landscape;
    landscape = nullptr;
    link.animal = nullptr;
    link.tree = nullptr;
}

void TDorvaContext::Stop() {
    FreeSprites();
    HaltMusic();
    FreeMusic();
    delete answerFont;
    delete labelFont;
    delete textFont;
    delete stepFont;
    answerFont = labelFont = textFont = stepFont = nullptr;
    FreeSurface(bottomPanel);
    for (SDL_Surface*& p : instructionPictures) FreeSurface(p);
    for (SDL_Surface*& p : operationPictures) FreeSurface(p);
    for (SDL_Surface*& p : panelPictures) FreeSurface(p);
    if (pointerSet_) SetPointerImage(savedPointer_);
    pointerSet_ = false;
    FreeSurface(gamePointer_);
    running_ = false;
    quitGame = 0;
}

void TDorvaContext::StartExercise() {
    if (!repeatExercise) ++exerciseCount;
    PrepareExercise();
    StartExerciseShared();
}

void TDorvaContext::PrepareExercise() {
    int level = Level();
    treeShown = level == 1;
    instructionShown = level != 1;
    PlaceExercise(currentSettings, placement, exercise, repeatExercise != 0, link.journal);
}

void TDorvaContext::CreateSprites() {
    int level = Level();
    uint16_t flags = 0;
    if (level == 1) {
        flags = TCangaroo::UseCommands | TCangaroo::FreeWalk;
    } else {
        if (Operation(exercise) == OpDivRem || currentSettings.showJumpCounter) flags |= TCangaroo::ShowCounter;
        if (level <= 3) flags |= TCangaroo::UseCommands;
    }
    delete line;
    line = new NumberLine;
    line->CreateNumberLine(Height(bottomPanel, 200));
    if (currentSettings.backgroundStyle >= 2 && !landscape) {
        landscape = new LandscapeLayer(currentSettings.backgroundStyle, line->lineTop, line->unitWidth > 0
                                                                                          ? (screen ? screen->width : screenWidth)
                                                                                          : screenWidth);
        landscape->LoadPictures();
    }
    delete animal;
    animal = new TCangaroo(static_cast<int16_t>(level), flags);
    delete instruction;
    instruction = nullptr;
    if (level >= 2) {
        const TRect& r = instructionRect;
        instruction = new TInstrBtn(r.x1, r.y1, r.x2, r.y2, instructionPictures[0], instructionPictures[1],
                                    instructionPictures[2], textFont, &link);
    }
    delete commands;
    commands = nullptr;
    if (level == 2 || level == 3)
        commands = new TCommands(commandRect, &link, instruction, panelPictures[0]);
    link.animal = animal;
    // A keypad still scanning the old instruction button gets the new one.
    LendToKeypad();
}

void TDorvaContext::StartExerciseShared() {
    int level = Level();
    int w = screen ? screen->width : screenWidth, h = screen ? screen->height : screenHeight;
    int homeW = Width(bottomPanel, 180), homeH = Height(bottomPanel, 200);
    if (rebuild || !line || !animal) CreateSprites();
    rebuild = 0;

    // The line follows the range of this exercise's operation.
    line->labelFont = labelFont;
    line->landscape = landscape;
    line->UseSettings(currentSettings, Operation(exercise));
    animal->line = line;
    animal->jumpLength = placement.jumpLength;
    animal->operation = static_cast<int16_t>(Operation(exercise));

    if (level == 1) {
        delete tree;
        tree = new TTree(placement.startNumber, homeW, h - homeH);
        tree->slotRight = commandPanelX_ - 1;
        tree->Layout();
    }
    link.tree = tree;
    link.demonstration = demonstration;
    if (landscape) landscape->Reset();
    line->ResetNumberLine(placement);
    animal->PlaceAnimal(placement.startNumber, placement.facingRight != 0);

    bool scanning = currentSettings.control.switchControl != 0;
    if (level == 4 && animal->errorCount == 1) animal->flags |= TCangaroo::AnswerByNumber;
    if (!(level == 4 && animal->errorCount == 1) && animal->errorCount == 3 && animal->previousState != kStateShown) {
        if (!demonstration) {
            SayClip(soundBase + 1, kClipBeforeHelp);
            ShowMessage(kMessageHelp);
        }
        if (answer && scanning) answer->SetEditable(false);
        animal->flags |= TCangaroo::RepeatAfterSuccess | TCangaroo::AutoSolve;
        solveTimer_ = GameTicks();
        SetState(kStateSelfMoving);
    } else {
        int16_t before = animal->previousState;
        if (before == kStateShown || before == kStateFinished || (before == kStateMistake && animal->errorCount < 3))
            EditAnswerAgain();
        animal->flags &= ~TCangaroo::RepeatAfterSuccess;
        SetState(kStateWaiting);
    }

    DrawScreen();

    bool byNumber = (animal->flags & TCangaroo::AnswerByNumber) && animal->state != kStateSelfMoving;
    if (byNumber && !helpButton) {
        helpButton = new TCont(commandRect, kHelpPictures, kHotKeyA, kCmdSwitchToButtons, panelPictures[0]);
        helpButton->Open();
        LendToKeypad();
    }

    // The tree stands where the operation panel would be.
    if (level == 2) {
        if (operationPictures[1] && screen) screen->Blit(homeW, panelTop, operationPictures[1]);
    } else if (level >= 3) {
        DrawOperationPanel(0);
        // The box goes where this exercise's layout puts the result (the
        // long division puts it elsewhere).
        if (answer) {
            answer->x = answerX;
            answer->y = answerY;
        }
    }

    if (level == 4 && !(animal->flags & TCangaroo::AnswerByNumber) && !commands) {
        if (!answer) {
            answer = new AnswerField(answerX, answerY, answerFont, &link);
            LendToKeypad();
        } else {
            answer->Reset();
        }
        answer->SetEditable(true);
        answer->Draw();
    }

    if (level == 1 && tree) tree->DrawTree();
    if (animal->flags & TCangaroo::UseCommands) {
        if (!commands) commands = new TCommands(commandRect, &link, instruction, panelPictures[0]);
        DrawCommandArea();
    }
    if (byNumber && helpButton) {
        helpButton->visible = 1;
        LendToKeypad();
        helpButton->Redraw();
        if (answer) {
            answer->SetEditable(true);
            answer->Reset();
            answer->Draw();
        }
    } else {
        HideHelpButton();
    }

    repeatExercise = 0;
    exerciseDone = 0;
    if (level >= 2) SayExercise(Operation(exercise), exercise.a, exercise.b, exercise.c);
    exerciseStart = GameTicks();
    link.exerciseStart = exerciseStart;
    (void)w;
}

void TDorvaContext::DrawCommandArea() {
    if (!screen) return;
    int w = screen->width;
    if (commands && animal && (animal->flags & TCangaroo::UseCommands)) {
        commands->Redraw();
        return;
    }
    if (SDL_Surface* empty = panelPictures[1]) screen->Blit(PanelPictureX(empty), panelTop, empty);
    (void)w;
}

void TDorvaContext::DrawScreen() {
    if (!screen || !line) return;
    line->DrawBackground();
    DrawBottomPanel();
    line->DrawNumberLine();
    if (animal) {
        animal->Show();
        if (animal->bubble && animal->state != kStateCounting && animal->state != kStateClosing) {
            animal->bubble->SaveBackground();
            animal->bubble->DrawStage(TCounterBubble::kFullStage);
        }
    }
    if (SDL_Surface* empty = panelPictures[1]) screen->Blit(screen->width - empty->w + 1, panelTop, empty);
    // Setting the text drops what the button kept of the screen behind it;
    // with switch control the command panel draws the button as one of its
    // own, so the button must take the freshly drawn background first.
    if (instructionShown && instruction) instruction->SetText(exercise.text.c_str());
    DrawCommandArea();
    if (instructionShown && instruction) instruction->Redraw();
    if (answer && answer->editable) answer->Draw();
}

void TDorvaContext::DrawBottomPanel() {
    if (!screen || !bottomPanel) return;
    int h = screen->height;
    screen->Blit(0, h - bottomPanel->h, bottomPanel);
    static const int kAt[3][2] = {{78, 147}, {85, 147}, {84, 137}};
    int x = kAt[Character() - 1][0], y = kAt[Character() - 1][1];
    if (Character() == 3 && ResolutionIndex == 1) y = 133;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(placement.jumpLength));
    TTextState keep(screen);
    if (stepFont) screen->font = stepFont;
    screen->pen = screen->MapRGB(0, 0, 0);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    screen->DrawText(ScaleToScreen(x), h - bottomPanel->h + ScaleToScreen(y), text);
}

void TDorvaContext::DrawOperationPanel(int show) {
    if (!screen) return;
    int px = Width(bottomPanel, 180);
    int y0 = panelTop;
    int phase = flashPhase == 2 ? 2 : 0;
    if (SDL_Surface* p = operationPictures[phase]) screen->Blit(px, y0, p);
    int b = px + ScaleToScreen(140) / 2;
    int op = Operation(exercise);
    const TExercise& x = exercise;
    TTextState keep(screen);
    if (answerFont) screen->font = answerFont;
    screen->pen = screen->MapRGB(0, 0, 0);
    screen->vAlign = kAlignMiddle;
    char n1[24], n2[24], text[48];
    if (op != OpDivRem) {
        screen->hAlign = kAlignCenter;
        PanelNumber(n1, sizeof n1, x.a);
        snprintf(text, sizeof text, "%s %c", n1, operationSigns[op]);
        screen->DrawText(b, y0 + ScaleToScreen(38), text);
        PanelNumber(n2, sizeof n2, x.b);
        snprintf(text, sizeof text, "%s =", n2);
        screen->DrawText(b, y0 + ScaleToScreen(55), text);
        screen->Line(px + ScaleToScreen(35), y0 + ScaleToScreen(63), px + ScaleToScreen(135), y0 + ScaleToScreen(63));
        if (show) {
            PanelNumber(n1, sizeof n1, x.c);
            snprintf(text, sizeof text, "%s  ", n1);
            screen->DrawText(b, y0 + ScaleToScreen(76), text);
        }
        answerX = b - ScaleToScreen(6);
        answerY = y0 + ScaleToScreen(76);
    } else {
        screen->hAlign = kAlignRight;
        snprintf(text, sizeof text, "%d", static_cast<int>(x.a));
        screen->DrawText(b, y0 + ScaleToScreen(38), text);
        screen->hAlign = kAlignLeft;
        snprintf(text, sizeof text, "%d", static_cast<int>(x.b));
        screen->DrawText(b + ScaleToScreen(20), y0 + ScaleToScreen(38), text);
        screen->Line(b + ScaleToScreen(15), y0 + ScaleToScreen(30), b + ScaleToScreen(15), y0 + ScaleToScreen(80));
        screen->Line(b + ScaleToScreen(15), y0 + ScaleToScreen(50), px + ScaleToScreen(120), y0 + ScaleToScreen(50));
        if (show) {
            screen->hAlign = kAlignRight;
            snprintf(text, sizeof text, "%d", static_cast<int>(x.c));
            screen->DrawText(b + ScaleToScreen(50), y0 + ScaleToScreen(60), text);
            if (show == 2 && x.b != 0) {
                snprintf(text, sizeof text, "%d", static_cast<int>(x.a % x.b));
                screen->DrawText(b, y0 + ScaleToScreen(60), text);
            }
        }
        answerX = b + ScaleToScreen(20);
        answerY = y0 + ScaleToScreen(70);
    }
    if (SDL_Surface* p = operationPictures[0])
        screen->MarkChanged(px, y0, px + p->w - 1, y0 + p->h - 1);
}

void TDorvaContext::FlashResult() {
    SaySolved(Operation(exercise), exercise.a, exercise.b, exercise.c);
    RunModal(this, new TFlashContext(this));
}

void TDorvaContext::SetState(int16_t s) {
    if (!animal) return;
    animal->previousState = animal->state;
    animal->state = s;
    animal->subStep = 1;
    animationStep_ = 0;
    stateEvents_ = 0;
    animal->ready = (s == kStateWaiting || s == kStateStepping) ? 1 : 0;
    if (animal->flags & TCangaroo::UseCommands) DrawCommandArea();
}

void TDorvaContext::ReturnToPrevious() {
    int16_t back = animal->previousState;
    SetState(back);
    if (back == kStateSelfMoving) animal->flags |= TCangaroo::AutoSolve;
    if (back == kStateStepping) idleTimer = GameTicks();
}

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
    if (currentSettings.control.switchControl) answer->Reset();
}

void TDorvaContext::ShowMessage(int n) {
    if (running_)
        ::ShowMessage(this, n, exercise, placement.targetNumber, MessagePlaceBeside(animal, line ? line->lineTop : -1));
}

void TDorvaContext::DeleteAnswerField() {
    delete answer;
    answer = nullptr;
}


void TDorvaContext::LogAnswerGiven(int32_t value) {
    if (demonstration || !link.journal) return;
    LogAnswer(*link.journal, value);
    LogAnswerTime(*link.journal, GameTicks() - exerciseStart);
}

// The animal's own move: through the command panel as if the child had
// pressed the button, or by posting the command when there is none.
void TDorvaContext::Solve() {
    int32_t pos = animal->position, target = placement.targetNumber;
    if (!(animal->flags & TCangaroo::UseCommands) || !commands) {
        if (!Elapsed(solveTimer_, kTypedSolveMs)) return;
        solveTimer_ = GameTicks();
        PostCommand(TowardsTarget(pos, target));
        return;
    }
    if (tree && tree->motion != TTree::kNoMotion) return;
    if (!Elapsed(solveTimer_, kButtonSolveMs)) return;
    solveTimer_ = GameTicks();
    if (pos == target && (animal->flags & TCangaroo::SucceedOnArrival)) {
        SetState(kStateSuccess);
        return;
    }
    TButton* b = pos == target ? commands->confirm : pos < target ? commands->right : commands->left;
    if (!b) return;
    commands->SelectControl(b);
    b->Activate();
}

void TDorvaContext::MoveLeftOrRight(bool right) {
    int op = Operation(exercise);
    if (!currentSettings.alwaysFaceRight && (animal->facingRight != 0) != right) {
        animal->Turn();
        return;
    }
    animal->facingRight = right ? 1 : 0;
    int64_t next = static_cast<int64_t>(animal->position) + (right ? placement.jumpLength : -placement.jumpLength);
    if ((!right && next < currentSettings.rangeMin[op]) || (right && next > currentSettings.rangeMax[op]))
        animal->Refuse();
    else
        SetState(kStateJumping);
}

void TDorvaContext::RunCommand(TEvent* e) {
    int16_t s = animal->state;
    bool waiting = s == kStateWaiting || s == kStateSelfMoving;
    switch (e->command) {
    case kCmdConfirm:
        if (animal->flags & TCangaroo::FreeWalk) {
            if (waiting) SetState(kStateFinished);
            return;
        }
        if (waiting) {
            if (s == kStateWaiting && Level() != 1 && !demonstration)
                LogAnswerGiven(Operation(exercise) <= OpMul ? animal->position : animal->jumpCount);
            SetState(animal->position == placement.targetNumber ? kStateSuccess : kStateMistake);
        }
        ClearCommand(e);
        break;
    case kCmdMoveLeft:
    case kCmdMoveRight:
        if (waiting) MoveLeftOrRight(e->command == kCmdMoveRight);
        ClearCommand(e);
        break;
    case kCmdTurnAround:
        animal->Turn();
        ClearCommand(e);
        break;
    case kCmdSwitchToButtons: {
        animal->flags &= ~TCangaroo::AnswerByNumber;
        animal->flags |= TCangaroo::UseCommands;
        StopSounds();
        SayClip(kSoundGroupHelpSteps, kClipToButtons);
        ShowMessage(kMessageButtons);
        switchedToButtons = 1;
        if (!demonstration && link.journal) LogSwitchedToButtons(*link.journal);
        DeleteAnswerField();
        delete helpButton;
        helpButton = nullptr;
        delete commands;
        commands = new TCommands(commandRect, &link, instruction, panelPictures[0]);
        PostCommand(kCmdRedrawScreen);
        ClearCommand(e);
        break;
    }
    default:
        break;
    }
}

// The guided attempt of the demonstration: only the command that brings the
// animal nearer to the target counts; anything else marks a wrong try.
void TDorvaContext::StepGuided(TEvent* e) {
    int32_t pos = animal->position, target = placement.targetNumber;
    if (Level() == 1) FollowTree();
    bool treeIdle = !tree || tree->motion == TTree::kNoMotion;
    if ((animal->flags & TCangaroo::SucceedOnArrival) && pos == target && treeIdle) {
        SetState(kStateSuccess);
        return;
    }
    int expected = TowardsTarget(pos, target);
    if (e->command != 0) {
        if (e->command == expected) {
            if (expected == kCmdConfirm) {
                SetState(kStateSuccess);
            } else {
                bool right = expected == kCmdMoveRight;
                if (!currentSettings.alwaysFaceRight && (animal->facingRight != 0) != right) animal->Turn();
                animal->facingRight = right ? 1 : 0;
                SetState(kStateJumping);
            }
            ClearCommand(e);
        } else if (IsChildsMove(e->command)) {
            // Only the child's moves count as tries: quitting, pausing or
            // leaving must still reach the game and the program.
            repeatExercise = 1;
            ClearCommand(e);
        }
    }
    if (Elapsed(idleTimer, kGuidedIdleMs)) {
        idleTimeout = 1;
        idleTimer = GameTicks();
    }
}

void TDorvaContext::RunAnimal(TEvent* e) {
    if (!animal) return;
    int16_t s = animal->state;
    if (s == kStateWaiting || s == kStateSelfMoving) {
        if (Level() == 1) FollowTree();
        if (s == kStateSelfMoving && !SoundBusy()) {
            if (animal->previousState != kStatePause)
                SetState(kStatePause);
            else if (!demoScript)
                Solve();
        }
    }
    if (animal->state == kStateStepping)
        StepGuided(e);
    else
        RunCommand(e);

    switch (animal->state) {
    case kStateJumping:
        if ((animal->flags & TCangaroo::ShowCounter) && animal->previousState != kStateClosing) {
            SetState(kStateClosing);
            break;
        }
        if (animal->subStep == 1) {
            animal->Prepare();
            animal->subStep = 2;
        }
        if (animal->subStep == 2) {
            if (animal->Busy()) {
                animal->AnimationStep();
                break;
            }
            animal->StartJump();
            animal->subStep = 3;
        }
        if (animal->JumpStep()) {
            if (animal->flags & TCangaroo::ShowCounter)
                SetState(kStateCounting);
            else
                ReturnToPrevious();
        }
        break;
    case kStateSuccess:
        if ((animal->flags & TCangaroo::ShowCounter) && animal->previousState != kStateClosing) {
            SetState(kStateClosing);
            break;
        }
        if (++animationStep_ == 2) {
            animal->PlaySuccess();
        } else if (animationStep_ > 2) {
            if (animal->Busy())
                animal->AnimationStep();
            else
                SetState((animal->flags & TCangaroo::RepeatAfterSuccess) ? kStateShown : kStateFinished);
        }
        break;
    case kStateMistake:
        if ((animal->flags & TCangaroo::ShowCounter) && animal->previousState != kStateClosing) {
            SetState(kStateClosing);
            break;
        }
        if (++animationStep_ == 1) {
            animal->PlayMistake();
        } else if (animal->Busy()) {
            animal->AnimationStep();
        } else {
            ++animal->errorCount;
            SetState(kStateAgain);
        }
        break;
    case kStateCounting:
        if (animal->subStep == 1) {
            animal->OpenBubble();
            animal->subStep = 2;
        } else if (animal->BubbleStep()) {
            SetState((animal->flags & TCangaroo::AutoSolve) ? kStateSelfMoving : kStateWaiting);
        }
        break;
    case kStateClosing:
        if (animal->subStep == 1) {
            animal->CloseBubble();
            animal->subStep = 2;
        }
        if (animal->BubbleStep()) ReturnToPrevious();
        break;
    case kStatePause:
        if (++stateEvents_ >= kPauseEvents) ReturnToPrevious();
        break;
    case kStateShown:
        if (++stateEvents_ >= kShownEvents) {
            if (!demonstration) {
                SayClip(kSoundGroupHelpSteps, kClipAfterHelp);
                ShowMessage(kMessageShown);
            }
            animal->Show();
            animal->flags &= ~(TCangaroo::AutoSolve | TCangaroo::RepeatAfterSuccess);
            SetState(kStateAgain);
        }
        break;
    case kStateFinished:
        exerciseDone = 1;
        break;
    case kStateAgain:
        repeatExercise = 1;
        break;
    default:
        break;
    }
}

void TDorvaContext::HideHelpButton() {
    if (!helpButton || !helpButton->visible) return;
    helpButton->visible = 0;
    LendToKeypad();
    DrawCommandArea();
}

void TDorvaContext::LendToKeypad() {
    // A hidden help button must not be scanned: the keypad would draw it
    // over the panel and a press would switch to the buttons.
    if (answer) answer->Borrow(instruction, helpButton && helpButton->visible ? helpButton : nullptr);
}

void TDorvaContext::FinishExercise() {
    HideHelpButton();
    if (Level() >= 3) FlashResult();
    if (!quitGame) {
        RunModal(this, new TContContext(commandRect, kContinuePictures, kHotKeySpace, kCmdCloseDialog, panelPictures[0]));
    }
    exerciseDone = 1;
    delete tree;
    tree = nullptr;
    delete commands;
    commands = nullptr;
    delete animal;
    animal = nullptr;
    link.animal = nullptr;
    link.tree = nullptr;
    rebuild = 1;
}

void TDorvaContext::TakeTypedAnswer(TEvent* e) {
    HideHelpButton();
    if (currentSettings.control.switchControl) {
        answer->SetEditable(false);
        DrawBottomPanel();
    }
    if (answer->value == exercise.c) {
        animal->flags |= TCangaroo::AutoSolve;
        solveTimer_ = GameTicks();
        SetState(kStateSelfMoving);
        DrawOperationPanel(1);
    } else {
        animal->Restore();
        animal->MoveTo(animal->StandingX(animal->position), animal->groundY);
        animal->Show();
        SetState(kStateMistake);
    }
    ClearKeyPart(e);
    ClearCommand(e);
}

void TDorvaNormalContext::HandleEvent(TEvent* e) {
    if (above) return;
    int level = Level();
    if (!quitGame) {
        if (exerciseDone) {
            if (level == 1) {
                EndGame();
            } else {
                NoteExerciseEnd(true);
                FinishExercise();
            }
        } else if (repeatExercise && animal && animal->errorCount >= 4) {
            // The fourth mistake: the child moves on.
            repeatExercise = 0;
            NoteExerciseEnd(false);
            FinishExercise();
        }
    }
    // The program is ending (a quit during the flash or the continue
    // dialog): nothing new starts, nothing more is said.
    if (QuitAsked(this)) return;
    if (!quitGame) {
        if (exerciseDone) {
            if (level == 1)
                quitGame = 1;
            else if (exerciseCount < currentSettings.exercisesPerGame)
                StartExercise();
            else
                EndGame();
        } else if (repeatExercise) {
            StartExercise();
        }
    }

    if (!quitGame && level == 4 && animal && !(animal->flags & TCangaroo::UseCommands) && answer) {
        bool typing = answer->editable != 0;
        if (typing) {
            answer->HandleEvent(e);
            if (answer->done) {
                TakeTypedAnswer(e);
            }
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
        if (level == 1 && tree) tree->TreeStep();
    }

    // The game is over: the child's input goes nowhere until the game
    // context ends the game (commands pass: quitting must still work).
    if (quitGame) {
        ClearKeyPart(e);
        ClearMousePart(e);
        PostCommand(kCmdGameOver);
    }
}
