// The command panel: where its buttons lie, what keys, clicks and switches
// post, that nothing acts while the animal is busy, and that the borrowed
// instruction button goes back to the screen.
#include <gtest/gtest.h>

#include <vector>

#include "generated/archivegroups.h"
#include "tests/game/controlscreen.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/controls/commandpanel.h"
#include "game/controls/controllink.h"
#include "game/controls/instrbtn.h"
#include "game/scene/tree.h"
#include "ui/button.h"

using namespace controltest;

namespace {

// Size and pixel depth are compared first, so that the row comparison cannot run past either
// picture. Rows are compared one by one because the pitch may include padding bytes whose content
// means nothing.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->BytesPerPixel != b->format->BytesPerPixel) return false;
    SDL_LockSurface(a);
    SDL_LockSurface(b);
    bool same = true;
    for (int y = 0; y < a->h && same; ++y)
        same = memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch, static_cast<uint8_t*>(b->pixels) + y * b->pitch,
                      a->w * a->format->BytesPerPixel) == 0;
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return same;
}

// A picture's pixel as the screen would show it.
uint32_t PictureAt(SDL_Surface* p, int x, int y) {
    // The picture may have another pixel format than the screen, so the raw value is taken apart
    // into red, green and blue and mapped again for the screen. Only BytesPerPixel bytes are
    // copied into the zeroed value, so the unused bytes stay 0.
    SDL_LockSurface(p);
    uint32_t v = 0;
    memcpy(&v, static_cast<uint8_t*>(p->pixels) + y * p->pitch + x * p->format->BytesPerPixel,
           p->format->BytesPerPixel);
    SDL_UnlockSurface(p);
    uint8_t r, g, b;
    SDL_GetRGB(v, p->format, &r, &g, &b);
    return screen->MapRGB(r, g, b);
}

// Holds what the exercise screen would supply to the panel: the link with exercise, animal and
// motion, the panel picture and the instruction button. The panel itself is made by Build, so each
// test can set its options first.
class CommandPanelTest : public ControlScreenAt {
protected:
    TControlLink link;
    TCangaroo* animal = nullptr;
    TAnimalMotion motion;   // only its readiness: no sprite attached
    SDL_Surface* panel = nullptr;
    SDL_Surface* instructionFace = nullptr;
    TInstrBtn* instruction = nullptr;
    TCommands* commands = nullptr;
    TRect rect;

    void SetUp() override {
        ControlScreenAt::SetUp();
        if (IsSkipped()) return;
        link.exercise = &exercise;
        panel = LoadImage(nullptr, static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex), 12);
        ASSERT_NE(panel, nullptr);
        instructionFace = LoadImage(nullptr, static_cast<uint16_t>(kGroupInstructionButton + ResolutionIndex), 0);
        animal = new TCangaroo(2, TCangaroo::UseCommands);
        // The waiting state counts as ready; tests switch to the pause state to make the animal
        // busy.
        motion.Enter(kStateWaiting);
        link.animal = animal;
        link.motion = &motion;
        // The exercise screen's panel rectangle.
        int top = screenHeight - panel->h;
        // The coordinates are inclusive, and the right side lies beyond the last visible column. A
        // panel 300 wide on a 640 screen would start at 341, so that its last column falls on 640
        // while the screen ends at 639.
        rect = TRect{screenWidth - panel->w + 1, top, screenWidth + 1, screenHeight - 1};
        // The instruction button stands at the left edge with its bottom row directly above the
        // panel's top, as large as its face.
        instruction = new TInstrBtn(0, top - instructionFace->h, instructionFace->w - 1, top - 1, instructionFace,
                                    nullptr, nullptr, nullptr, &link);
    }
    void TearDown() override {
        // The panel goes first: it may have borrowed the instruction button and must find it alive
        // to give it back. The pictures are freed last, after the controls that were made with
        // them.
        delete commands;
        delete instruction;
        delete animal;
        if (panel) SDL_FreeSurface(panel);
        if (instructionFace) SDL_FreeSurface(instructionFace);
        ControlScreenAt::TearDown();
    }
    // Options such as switch control must be set before this call, since the panel chooses its
    // children when it is made. The old panel is deleted first, so the instruction button is free
    // again when the new one wants it.
    void Build() {
        delete commands;
        commands = new TCommands(rect, &link, instruction, panel);
    }
    // Hands one event to the panel and returns the commands it posted. They are taken out of the
    // queue, so each call reports only its own.
    std::vector<int> Send(TEvent e) {
        commands->HandleEvent(&e);
        return TakeCommands();
    }
    // Joins what the press and the release post, so a test sees one command per keystroke
    // whichever half caused it.
    std::vector<int> Press(uint32_t code) {
        std::vector<int> a = Send(Key(kKeyDown, code));
        std::vector<int> b = Send(Key(kKeyUp, code));
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

TEST_P(CommandPanelTest, ButtonsLieSideBySideAsLargeAsTheirPictures) {
    for (int character : {1, 3}) {
        SCOPED_TRACE(character);
        currentSettings.character = character;
        Build();
        // The row starts at an offset that depends on the resolution index, and each next button
        // begins a scaled gap of 5 after the last one. A button ending at 140 puts the next at 141
        // + ScaleToScreen(5).
        int x = rect.x1 + ScaleToScreen(ResolutionIndex == 2 ? 30 : 37);
        int y = rect.y1 + ScaleToScreen(28) + (ResolutionIndex == 2 ? 0 : ScaleToScreen(5));
        for (TImage4Button* b : {commands->left, commands->confirm, commands->right}) {
            ASSERT_NE(b->normalImage, nullptr);
            EXPECT_EQ(b->x1, x);
            EXPECT_EQ(b->y1, y);
            EXPECT_EQ(b->x2 - b->x1 + 1, b->normalImage->w);
            EXPECT_EQ(b->y2 - b->y1 + 1, b->normalImage->h);
            x = b->x2 + 1 + ScaleToScreen(5);
        }
        EXPECT_LE(commands->right->x2, screenWidth - 1);
        EXPECT_LE(commands->right->y2, screenHeight - 1);
        // The confirm button's face depends on the character: picture 0 for character 1 and
        // picture 3 for character 3. The loaded copy belongs to the test and is freed after the
        // comparison.
        SDL_Surface* expected =
            LoadImage(nullptr, static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex), character == 1 ? 0 : 3);
        EXPECT_TRUE(SamePixels(commands->confirm->normalImage, expected));
        SDL_FreeSurface(expected);
        // Without switch control the instruction button is not borrowed, so there are three
        // children and the left button has the focus.
        EXPECT_EQ(commands->current, commands->left);
        EXPECT_EQ(commands->ChildCount(), 3);
    }
}

TEST_P(CommandPanelTest, DrawsThePanelPictureAtTheRightEdgeThenTheButtons) {
    Build();
    commands->Redraw();
    // The panel's top row lies right-aligned with the screen.
    int px = PanelPictureX(panel);
    EXPECT_EQ(px, screenWidth + 1 - panel->w);
    // Three columns are compared, the last visible one, the panel's first and its middle, each one
    // row below the top.
    for (int x : {screenWidth - 1, px, px + panel->w / 2})
        EXPECT_EQ(env.Px(x, rect.y1 + 1), PictureAt(panel, x - px, 1)) << x;
    // The focused left button shows its focused face, the others their
    // normal one.
    struct Face {
        TImage4Button* button;
        SDL_Surface* face;
    } faces[] = {{commands->left, commands->left->focusedImage},
                 {commands->confirm, commands->confirm->normalImage},
                 {commands->right, commands->right->normalImage}};
    for (const Face& f : faces) {
        ASSERT_NE(f.face, nullptr);
        // The same offset is used on the screen and in the picture, which works because a face is
        // drawn from its button's top-left corner.
        int dx = f.face->w / 2, dy = f.face->h / 4;
        EXPECT_EQ(env.Px(f.button->x1 + dx, f.button->y1 + dy), PictureAt(f.face, dx, dy));
    }
}

// The focused face's ring reaches past the normal face: a button that loses
// the focus looks exactly as one drawn afresh on the panel.
TEST_P(CommandPanelTest, NoFocusRingStaysBehind) {
    Build();
    commands->Redraw();
    TImage4Button* l = commands->left;
    commands->FocusNext();
    ASSERT_EQ(commands->current, commands->confirm);
    // This is what the focus change alone left on the screen. The full redraw after it is the
    // reference, and the two must match pixel for pixel.
    auto moved = env.Grab(l->x1, l->y1, l->x2, l->y2);
    commands->Redraw();
    EXPECT_TRUE(env.Grab(l->x1, l->y1, l->x2, l->y2) == moved);
}

TEST_P(CommandPanelTest, KeysAndClicksPostTheMovesWhileTheAnimalIsReady) {
    Build();
    EXPECT_EQ(Press(SDLK_LEFT), std::vector<int>{kCmdMoveLeft});
    EXPECT_EQ(Press(SDLK_RIGHT), std::vector<int>{kCmdMoveRight});
    EXPECT_EQ(Press(SDLK_RETURN), std::vector<int>{kCmdConfirm});   // Enter confirms wherever the focus is
    int cx = (commands->right->x1 + commands->right->x2) / 2, cy = (commands->right->y1 + commands->right->y2) / 2;
    // The button acts on the release inside it, so the press has to be sent first; its result is
    // not looked at.
    Send(Mouse(cx, cy, kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(Send(Mouse(cx, cy, kMouseLeftReleased)), std::vector<int>{kCmdMoveRight});

    // Busy: nothing now, only the timer moves; the presses are kept.
    motion.Enter(kStatePause);
    Now() += 500;
    // Each keystroke is a press and a release but is kept as a single entry, so three keys give a
    // queue of three.
    for (SDLKey k : {SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN}) EXPECT_TRUE(Press(k).empty()) << k;
    EXPECT_EQ(commands->timer, Now());
    EXPECT_EQ(commands->queued.size(), 3u);
    // Ready again: one at a time, in order, each once the last has reached
    // the animal; a press made meanwhile goes behind them.
    motion.Enter(kStateWaiting);
    // An empty event is enough to make the panel hand out a kept press. It then waits until its
    // own command comes past as an event, which here posts nothing, before it hands out the next.
    // The left key pressed during this joins the end, so the order is left, right, confirm, left.
    EXPECT_EQ(Send(TEvent{}), std::vector<int>{kCmdMoveLeft});
    EXPECT_TRUE(Send(Command(kCmdMoveLeft)).empty()) << "the last one is on its way";
    EXPECT_EQ(Send(Key(kKeyDown, SDLK_LEFT)), std::vector<int>{kCmdMoveRight});
    EXPECT_TRUE(Send(Command(kCmdMoveRight)).empty());
    EXPECT_EQ(Send(Key(kKeyUp, SDLK_LEFT)), std::vector<int>{kCmdConfirm});
    EXPECT_TRUE(Send(Command(kCmdConfirm)).empty());
    EXPECT_EQ(Send(TEvent{}), std::vector<int>{kCmdMoveLeft});
    EXPECT_TRUE(Send(TEvent{}).empty());
    // A few deep: more presses than that while busy are not kept.
    motion.Enter(kStatePause);
    // Three presses more than the queue holds; the size stays at kQueueDepth and the surplus is
    // dropped.
    for (size_t i = 0; i < TCommands::kQueueDepth + 3; ++i) Press(SDLK_RIGHT);
    EXPECT_EQ(commands->queued.size(), TCommands::kQueueDepth);
    commands->queued.clear();
    // While the animal shows the solution by itself, nothing is kept.
    animal->flags |= TCangaroo::AutoSolve;
    Press(SDLK_RIGHT);
    EXPECT_TRUE(commands->queued.empty());
    animal->flags &= ~TCangaroo::AutoSolve;
    motion.Enter(kStateWaiting);
    // The tree moving counts as busy too.
    TTree tree(3, 0, 0);
    link.tree = &tree;
    tree.motion = TTree::kFalls;
    // The animal itself is ready here, so only the moving tree can hold the press back.
    EXPECT_TRUE(Press(SDLK_RIGHT).empty());
    tree.motion = TTree::kNoMotion;
    EXPECT_EQ(Send(TEvent{}), std::vector<int>{kCmdMoveRight}) << "kept while the tree moved";
    EXPECT_EQ(Press(SDLK_RIGHT), std::vector<int>{kCmdMoveRight});
    // The tree is local to this test, so the link must forget it before it disappears; the panel
    // goes on using the link until TearDown.
    link.tree = nullptr;
}

TEST_P(CommandPanelTest, WithOneOrTwoSwitchesScanningVisitsTheInstructionButtonToo) {
    // Set before Build, because this is what brings in the fourth child and removes the Enter hot
    // key.
    currentSettings.control.switchControl = 1;
    OpenVoice();
    // Gives the instruction button an exercise to read aloud, for which the voice must be open.
    SetExercise(0, 5, 3, 8);
    Build();
    ASSERT_EQ(commands->ChildCount(), 4);
    EXPECT_EQ(instruction->Group(), commands);
    EXPECT_EQ(commands->confirm->hotKey, 0) << "no Enter hot key with switches";
    EXPECT_EQ(Press(SDLK_RETURN), std::vector<int>{kCmdMoveLeft}) << "Enter acts on the marked button only";
    EXPECT_EQ(Send(Switches(kSwitchSelectPressed)), std::vector<int>{kCmdMoveLeft});
    // A step moves the mark without posting anything. The scan runs left, confirm, right,
    // instruction and then left again, so two more steps from confirm reach the instruction
    // button.
    Send(Switches(kSwitchStepPressed));
    EXPECT_EQ(commands->current, commands->confirm);
    EXPECT_EQ(Send(Switches(kSwitchSelectPressed)), std::vector<int>{kCmdConfirm});
    Send(Switches(kSwitchStepPressed));
    Send(Switches(kSwitchStepPressed));
    ASSERT_EQ(commands->current, instruction);
    // Silence is checked first, so that the sound after the select can only come from the
    // instruction button. That button posts no command.
    EXPECT_FALSE(SoundBusy());
    EXPECT_TRUE(Send(Switches(kSwitchSelectPressed)).empty());
    EXPECT_TRUE(SoundBusy()) << "the exercise is read aloud";
    EXPECT_EQ(commands->current, commands->left) << "and the scan moves on";
    // Busy: switches do nothing now; they are read when it is ready again,
    // in order (a step, then the select on the button it reached).
    motion.Enter(kStatePause);
    // The step and the select are kept while the mark stays on left. Each empty event later
    // carries out one of them: the first moves the mark to confirm, the second posts kCmdConfirm.
    // In the wrong order the select would have posted kCmdMoveLeft.
    EXPECT_TRUE(Send(Switches(kSwitchStepPressed)).empty());
    EXPECT_TRUE(Send(Switches(kSwitchSelectPressed)).empty());
    EXPECT_EQ(commands->current, commands->left);
    motion.Enter(kStateWaiting);
    EXPECT_TRUE(Send(TEvent{}).empty());
    EXPECT_EQ(commands->current, commands->confirm);
    EXPECT_EQ(Send(TEvent{}), std::vector<int>{kCmdConfirm});
}

TEST_P(CommandPanelTest, WithDirectionSwitchesLeftAndRightMoveTheMark) {
    currentSettings.control.switchControl = 1;
    currentSettings.control.directionSwitches = 1;
    Build();
    // Three presses to the right go from left over confirm and right to the instruction button,
    // and one to the left goes back. In this mode the step switch no longer moves the mark.
    Send(Switches(kSwitchRightPressed));
    EXPECT_EQ(commands->current, commands->confirm);
    Send(Switches(kSwitchRightPressed));
    Send(Switches(kSwitchRightPressed));
    EXPECT_EQ(commands->current, instruction);
    Send(Switches(kSwitchLeftPressed));
    EXPECT_EQ(commands->current, commands->right);
    EXPECT_EQ(Send(Switches(kSwitchSelectPressed)), std::vector<int>{kCmdMoveRight});
    EXPECT_TRUE(Send(Switches(kSwitchStepPressed)).empty());
    EXPECT_EQ(commands->current, commands->right);
}

TEST_P(CommandPanelTest, ThePanelGivesTheInstructionButtonBack) {
    currentSettings.control.switchControl = 1;
    Build();
    // Three steps put the mark on the instruction button, so the panel is deleted while the
    // borrowed button has the focus.
    Send(Switches(kSwitchStepPressed));
    Send(Switches(kSwitchStepPressed));
    Send(Switches(kSwitchStepPressed));
    ASSERT_EQ(commands->current, instruction);
    delete commands;
    // Without this, Build and TearDown would delete the same panel a second time.
    commands = nullptr;
    // Still the screen's, unfocused and working.
    EXPECT_EQ(instruction->Group(), nullptr);
    EXPECT_FALSE(instruction->state & Focused);
    // Drawing must also work when the button belongs to no group.
    instruction->Redraw();
    // A panel made again borrows it again.
    Build();
    EXPECT_EQ(instruction->Group(), commands);
}

// Every test above runs once for each of these three screens, so expected positions have to be
// computed through ScaleToScreen or the pictures, not written as fixed pixels.
INSTANTIATE_TEST_SUITE_P(Resolutions, CommandPanelTest, ::testing::Values(640, 800, 1024));

}  // namespace
