// The keypad of level 4 with switches: where its keys lie, what a switch
// press on each key types into the answer field, the screen's buttons it
// borrows into its scanning order and gives back, and how it looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/archivegroups.h"
#include "tests/game/controlscreen.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "game/controls/answerfield.h"
#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/controls/cont.h"
#include "game/controls/controllink.h"
#include "game/controls/instrbtn.h"
#include "game/controls/panelbutton.h"
#include "game/controls/scannumber.h"
#include "ui/button.h"

using namespace controltest;

namespace {

// Sets up an answer field with its keypad, as used with switches, plus the instruction and help
// buttons the keypad can borrow. Switch presses go to the field, whose keypad moves a mark over
// the keys and types the marked one into the text. SetEditable opens and closes the keypad, and
// the borrowed buttons are its children only between the two. The tests follow the mark through
// current, the typed text, done and value, the commands posted, and the group each lent button
// belongs to.
class KeypadTest : public ControlScreenAt {
protected:
    TControlLink link;
    TCangaroo* animal = nullptr;
    TAnimalMotion motion;   // only its readiness: no sprite attached
    SDL_Surface* instructionFace = nullptr;
    SDL_Surface* panel = nullptr;
    TInstrBtn* instruction = nullptr;
    TCont* help = nullptr;
    AnswerField* field = nullptr;

    void SetUp() override {
        ControlScreenAt::SetUp();
        if (IsSkipped()) return;
        link.exercise = &exercise;
        // Must be set before the field is made: a field built while this is 0 has no keypad at
        // all.
        currentSettings.control.switchControl = 1;
        animal = new TCangaroo(4, TCangaroo::AnswerByNumber);
        motion.Enter(kStateWaiting);
        link.animal = animal;
        link.motion = &motion;
        instructionFace = LoadImage(nullptr, static_cast<uint16_t>(kGroupInstructionButton + ResolutionIndex), 0);
        panel = LoadImage(nullptr, static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex), 12);
        int top = screenHeight - panel->h;
        instruction = new TInstrBtn(screenWidth - instructionFace->w, top - instructionFace->h, screenWidth - 1,
                                    top - 1, instructionFace, nullptr, nullptr, nullptr, &link);
        help = new TCont(TRect{screenWidth - panel->w + 1, top, screenWidth + 1, screenHeight - 1}, kHelpPictures, 'a',
                         kCmdSwitchToButtons, panel);
        field = new AnswerField(ScaleToScreen(300), screenHeight - ScaleToScreen(40), env.font, &link);
    }
    void TearDown() override {
        // The field goes first, so a keypad still open can hand the lent buttons back to owners
        // that exist. Tests that delete one of these objects themselves set its pointer to null,
        // which makes the delete here do nothing.
        delete field;
        delete help;
        delete instruction;
        delete animal;
        if (instructionFace) SDL_FreeSurface(instructionFace);
        if (panel) SDL_FreeSurface(panel);
        ControlScreenAt::TearDown();
    }
    TScanNumber* Keypad() { return field->keypad; }
    // A switch press as the screen hands it to the answer field.
    bool Switch(uint32_t bits) {
        TEvent e = Switches(bits);
        return field->HandleEvent(&e);
    }
};

TEST_P(KeypadTest, KeysLieInTheirRowsAndColumns) {
    TScanNumber* pad = Keypad();
    ASSERT_NE(pad, nullptr);
    ASSERT_NE(pad->background, nullptr);
    EXPECT_EQ(pad->x1, 0);
    EXPECT_EQ(pad->y1, screenHeight - pad->background->h);
    struct Layout {
        int left, top, extra;
    } layouts[] = {{29, 14, 1}, {27, 12, 0}, {30, 14, 1}};
    // The table has one row per resolution, and ResolutionIndex counts from 1.
    const Layout& lay = layouts[ResolutionIndex - 1];
    int kw = pad->keys[0]->normalImage->w, kh = pad->keys[0]->normalImage->h;
    // Rows are a key's height plus a small scaled extra apart, while columns are separated by a
    // fixed scaled gap.
    int step = kh + ScaleToScreen(lay.extra), gap = ScaleToScreen(5);
    int left = ScaleToScreen(lay.left), top = pad->y1 + ScaleToScreen(lay.top);
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Three keys to a row: k = 7 lies in row 2, column 1, and k = 10 in row 3, column 1. The
        // thirteenth key, Enter, is checked apart below.
        int row = k < 9 ? k / 3 : 3, col = k < 9 ? k % 3 : k - 9;
        TImage4Button* key = pad->keys[k];
        EXPECT_EQ(key->x1, left + col * (kw + gap));
        // The far corner is the left edge plus the full picture width, not one less as for the
        // instruction button; drawing and centring have to reckon with that.
        EXPECT_EQ(key->x2, key->x1 + kw);
        EXPECT_EQ(key->y1, top + row * step);
        EXPECT_EQ(key->y2, key->y1 + kh);
        EXPECT_LT(key->x2, pad->x1 + pad->background->w);
        EXPECT_EQ(key->hotKey, 0);
        EXPECT_EQ(key->pressedImage, key->focusedImage);
    }
    TImage4Button* enter = pad->keys[12];
    EXPECT_EQ(enter->x1, ScaleToScreen(48));
    EXPECT_EQ(enter->x2, ScaleToScreen(48) + enter->normalImage->w);
    // Enter stands alone in the fifth row, with a left edge of its own that does not come from the
    // table.
    EXPECT_EQ(enter->y1, top + 4 * step);
    EXPECT_LT(enter->y2, screenHeight);
    EXPECT_LT(enter->x2, pad->background->w);
}

TEST_P(KeypadTest, EachKeyTypesItsCharacter) {
    const char expected[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '0', SDLK_BACKSPACE, SDLK_RETURN};
    for (int k = 0; k < TScanNumber::kKeys; ++k)
        EXPECT_EQ(KeypadKeyCode(Keypad()->keys[k]->command), expected[k]) << k;
    // Commands that belong to no key give 0. The borrowed buttons sit in the same scan, so their
    // commands must not be taken for characters.
    EXPECT_EQ(KeypadKeyCode(kCmdReadExercise), 0);
    EXPECT_EQ(KeypadKeyCode(kCmdSwitchToButtons), 0);
}

TEST_P(KeypadTest, TwoSwitchesTypeAnAnswer) {
    field->SetEditable(true);
    ASSERT_TRUE(Keypad()->open);
    // 7: six steps from 1, then select.
    for (int i = 0; i < 6; ++i) Switch(kSwitchStepPressed);
    EXPECT_EQ(Keypad()->current, Keypad()->keys[6]);
    TEvent e = Switches(kSwitchSelectPressed);
    EXPECT_TRUE(field->HandleEvent(&e));
    EXPECT_STREQ(field->text, "7");
    // A press that typed something is used up: its flag and command are cleared, so nothing
    // handling the event later can act on it again.
    EXPECT_EQ(e.switchFlags, 0u);
    EXPECT_EQ(e.command, 0);
    // Backspace, then minus at the start: "-" after "7" is refused.
    for (int i = 0; i < 3; ++i) Switch(kSwitchStepPressed);   // minus
    Switch(kSwitchSelectPressed);
    EXPECT_STREQ(field->text, "7");
    Switch(kSwitchStepPressed);
    Switch(kSwitchStepPressed);   // Backspace
    Switch(kSwitchSelectPressed);
    EXPECT_STREQ(field->text, "");
    Switch(kSwitchStepPressed);   // Enter: nothing on an empty field
    Switch(kSwitchSelectPressed);
    EXPECT_EQ(field->done, 0);
    // With thirteen keys the scan wraps: from 12, eight steps give 20, and 20 - 13 = 7, the key
    // for 8.
    for (int i = 0; i < 8; ++i) Switch(kSwitchStepPressed);   // around to 8 (nothing borrowed)
    EXPECT_EQ(Keypad()->current, Keypad()->keys[7]);
    Switch(kSwitchSelectPressed);   // 8
    // Typing does not move the mark, so the same key could be typed again at once.
    EXPECT_EQ(Keypad()->current, Keypad()->keys[7]);
    for (int i = 0; i < 5; ++i) Switch(kSwitchStepPressed);   // Enter
    EXPECT_EQ(Keypad()->current, Keypad()->keys[12]);
    Switch(kSwitchSelectPressed);
    EXPECT_EQ(field->done, 1);
    EXPECT_EQ(field->value, 8);
    EXPECT_FALSE(Keypad()->open) << "a complete answer closes the keypad";
    EXPECT_TRUE(TakeCommands().empty()) << "nothing reaches the animal as a move";
}

// The decision for direction switches: they move the mark, the first
// switch types the marked key as with one or two switches.
TEST_P(KeypadTest, DirectionSwitchesMoveTheMarkAndTheFirstSwitchTypes) {
    currentSettings.control.directionSwitches = 1;
    field->SetEditable(true);
    Switch(kSwitchRightPressed);
    // Down moves one key on in the scanning order, not one row down: after Right and Down the mark
    // is on keys[2], where a row step would give keys[4]. Up and Left likewise go one back.
    Switch(kSwitchDownPressed);
    EXPECT_EQ(Keypad()->current, Keypad()->keys[2]);
    Switch(kSwitchLeftPressed);
    Switch(kSwitchSelectPressed);
    EXPECT_STREQ(field->text, "2");
    Switch(kSwitchUpPressed);
    EXPECT_EQ(Keypad()->current, Keypad()->keys[0]);
    Switch(kSwitchSelectPressed);
    EXPECT_STREQ(field->text, "21");
    Switch(kSwitchStepPressed);   // no step switch among direction switches
    EXPECT_EQ(Keypad()->current, Keypad()->keys[0]);
    // Twelve moves from keys[0] end on keys[12], Enter, which completes the answer 21.
    for (int i = 0; i < 12; ++i) Switch(kSwitchRightPressed);
    Switch(kSwitchSelectPressed);
    EXPECT_EQ(field->done, 1);
    EXPECT_EQ(field->value, 21);
    EXPECT_TRUE(TakeCommands().empty());
}

TEST_P(KeypadTest, BorrowedButtonsJoinTheScanWhileOpenAndGoBack) {
    OpenVoice();
    SetExercise(2, 4, 3, 12);
    // Borrow only tells the field which buttons it may lend; they join the keypad's children when
    // it opens.
    field->Borrow(instruction, help);
    EXPECT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys) << "lent only while open";
    field->SetEditable(true);
    ASSERT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys + 2);
    EXPECT_EQ(help->button->Group(), Keypad());
    EXPECT_EQ(instruction->Group(), Keypad());
    // Order: the keys, the help button, the instruction button.
    Keypad()->FocusPrevious();
    // Going back from the first key wraps to the last child. The order is thirteen keys, then
    // help, then instruction, so one step back gives instruction and two give help.
    EXPECT_EQ(Keypad()->current, instruction);
    // The handler returns false because nothing was typed, yet the press did its work: the
    // exercise is read aloud and the mark moves on.
    EXPECT_TRUE(Switch(kSwitchSelectPressed) == false);
    EXPECT_TRUE(SoundBusy()) << "the instruction entry reads aloud";
    EXPECT_EQ(Keypad()->current, Keypad()->keys[0]) << "and the scan moves on";
    Keypad()->FocusPrevious();
    Keypad()->FocusPrevious();
    EXPECT_EQ(Keypad()->current, help->button);
    Switch(kSwitchSelectPressed);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdSwitchToButtons}) << "the help entry switches to the buttons";
    // Closing gives them back: the help button to its dialog, focused there.
    field->SetEditable(false);
    EXPECT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys);
    EXPECT_EQ(help->button->Group(), help);
    EXPECT_EQ(help->ChildCount(), 1);
    // The instruction button had no group before it was lent, so it goes back to none, while the
    // help button returns to its dialog.
    EXPECT_EQ(instruction->Group(), nullptr);
    // Open again: lent again; deleting the field leaves both alive.
    field->SetEditable(true);
    EXPECT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys + 2);
    // Deletes the field while the buttons are lent: the keypad must give them back rather than
    // destroy them with its own keys. The redraws below would touch freed memory if it did not.
    delete field;
    field = nullptr;
    EXPECT_EQ(help->button->Group(), help);
    EXPECT_EQ(instruction->Group(), nullptr);
    help->Redraw();
    instruction->Redraw();
}

TEST_P(KeypadTest, DestroyingALentButtonsOwnerWhileLentIsSafe) {
    field->Borrow(instruction, help);
    field->SetEditable(true);
    // The opposite order of destruction: a lent button that goes away has to leave the keypad's
    // children, or the keypad would keep a pointer to a dead view.
    delete help;   // takes its button along
    help = nullptr;
    delete instruction;   // leaves the keypad's list
    instruction = nullptr;
    EXPECT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys);
    // The field still remembers both pointers. Without clearing them, the next opening would try
    // to lend buttons that no longer exist.
    field->Borrow(nullptr, nullptr);   // what the screen does after such a change
    field->SetEditable(false);
    field->SetEditable(true);
    EXPECT_EQ(Keypad()->ChildCount(), TScanNumber::kKeys);
}

TEST_P(KeypadTest, ItCoversTheCornerWhileOpenAndPutsItBackWhenClosed) {
    auto before = env.Grab(0, screenHeight - Keypad()->background->h, Keypad()->background->w - 1, screenHeight - 1);
    field->SetEditable(true);
    field->Draw();
    // The marked key shows its focused face.
    TImage4Button* one = Keypad()->keys[0];
    auto after = env.Grab(0, screenHeight - Keypad()->background->h, Keypad()->background->w - 1, screenHeight - 1);
    EXPECT_FALSE(after == before);
    // Samples the middle pixel of the focused picture to compare it with the same spot on the
    // screen.
    int fx = one->focusedImage->w / 2, fy = one->focusedImage->h / 2;
    // SDL wants a surface locked while its pixels are read directly. The copy takes only as many
    // bytes as a pixel has, so v starts at 0.
    SDL_LockSurface(one->focusedImage);
    uint32_t v = 0;
    memcpy(&v, static_cast<uint8_t*>(one->focusedImage->pixels) + fy * one->focusedImage->pitch +
                   fx * one->focusedImage->format->BytesPerPixel,
           one->focusedImage->format->BytesPerPixel);
    SDL_UnlockSurface(one->focusedImage);
    uint8_t r, g, b;
    SDL_GetRGB(v, one->focusedImage->format, &r, &g, &b);
    // The face is centred on its key. With x1 = 29, x2 = 69 and a picture 40 wide, the middle is
    // 49, the picture starts at 29, and adding fx = 20 gives 49 again.
    int cx = (one->x1 + one->x2 + 1) / 2 - one->focusedImage->w / 2 + fx;
    int cy = (one->y1 + one->y2 + 1) / 2 - one->focusedImage->h / 2 + fy;
    // The colour goes through r, g and b because the picture and the screen may store pixels in
    // different formats.
    EXPECT_EQ(env.Px(cx, cy), Rgb(r, g, b));
    field->SetEditable(false);
    EXPECT_TRUE(env.Grab(0, screenHeight - Keypad()->background->h, Keypad()->background->w - 1, screenHeight - 1) ==
                before);
}

TEST_P(KeypadTest, AKeyThatLosesTheMarkLooksAsDrawnAfresh) {
    field->SetEditable(true);
    field->Draw();
    TPanelButton* one = Keypad()->keys[0];
    Switch(kSwitchStepPressed);
    auto moved = env.Grab(one->x1, one->y1, one->x2, one->y2);
    // A full redraw serves as the reference: if the key kept any trace of the mark after the step,
    // the two pictures would differ.
    Keypad()->Redraw();
    EXPECT_TRUE(env.Grab(one->x1, one->y1, one->x2, one->y2) == moved);
}

TEST_P(KeypadTest, ClosedItOnlyKeepsTime) {
    Now() += 1234;
    TEvent e = Switches(kSwitchSelectPressed);
    Keypad()->HandleEvent(&e);
    // A closed keypad still brings its timer up to the present but leaves the event's flags alone,
    // so the press remains for others to use.
    EXPECT_EQ(Keypad()->timer, Now());
    EXPECT_EQ(e.switchFlags, kSwitchSelectPressed);
    EXPECT_EQ(e.keyFlags, 0u);
    EXPECT_FALSE(Switch(kSwitchSelectPressed));
    EXPECT_STREQ(field->text, "");
}

TEST_P(KeypadTest, WithoutSwitchesThereIsNoKeypad) {
    currentSettings.control.switchControl = 0;
    // A field of its own is needed, as the fixture's was built with switches on and already has a
    // keypad. Lending to it must leave the help button in its dialog.
    AnswerField plain(10, 10, env.font, &link);
    EXPECT_EQ(plain.keypad, nullptr);
    plain.SetEditable(true);
    plain.Borrow(instruction, help);
    EXPECT_EQ(help->button->Group(), help);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, KeypadTest, ::testing::Values(640, 800, 1024));

}  // namespace
