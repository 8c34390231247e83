// The exercise-settings dialogs driven with the keyboard alone (and a few
// clicks): focus order, hot keys, Escape, values written at once, every
// refusal, and how each dialog looks at the three resolutions.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>
#include <string>
#include <vector>

#include "settings/addsubdialog.h"
#include "settings/diffselect.h"
#include "settings/familydialog.h"
#include "settings/level1dialog.h"
#include "settings/muldivdialog.h"
#include "settings/operdialog.h"
#include "game/model/gamecommands.h"
#include "settings/dialoglayout.h"
#include "settings/settingscommands.h"
#include "settingsfixture.h"

using namespace settingstest;

namespace {

// Runs every settings dialog at a screen width given as the test parameter, with SettingsFixture
// supplying the screen, the main dialog and the input. A test opens a dialog above mainDialog,
// sends keys or clicks, and then looks at currentSettings, which the controls change directly, so
// there is no confirming step to wait for. Commands that no dialog used up are looked for with
// Left, which shows what would reach the owner of the menu. Closing has to lead back to the dialog
// below, and a refusal puts a message on top that must be closed first.
class SettingsDialogs : public ::testing::TestWithParam<int>, public SettingsFixture {
protected:
    // The level-one dialog gets the address of this byte and writes 1 to it when the game is
    // started. It begins at 0 in every test, because each test has its own fixture object.
    uint8_t levelChosen = 0;
    void SetUp() override { Make(GetParam()); }
    void TearDown() override { Drop(); }

    TDiffSelectDialog* OpenMenu() {
        auto* d = new TDiffSelectDialog();
        Open(d);
        return d;
    }
    TMenuLine* Line(TDialog* d, int i) {
        TView* v = d->FirstChild();
        for (int k = 0; k <= i; ++k) v = TGroup::Next(v);   // the close button comes first
        return static_cast<TMenuLine*>(v);
    }
    // The cast is unchecked here as well: the group must hold only selector items, as the check
    // box and stretch groups do.
    TSelectorItem* Item(TGroup* g, int i) { return static_cast<TSelectorItem*>(g->children->At(i)); }
    TLevel1Dialog* OpenLevel1() {
        auto* d = new TLevel1Dialog(ScaleToScreen(380), ScaleToScreen(220), ScaleToScreen(600), ScaleToScreen(440),
                                    &levelChosen);
        Open(d);
        return d;
    }
    TFamilyDialog* OpenFamilies() {
        // Demonstration mode has to be on before the dialog opens, so that a test can see Escape
        // turn it off.
        demoMode = 1;
        auto* d = new TFamilyDialog(ScaleToScreen(160), ScaleToScreen(40), ScaleToScreen(400), ScaleToScreen(280));
        Open(d);
        return d;
    }
};

// Every dialog reached from the difficulty menu by keyboard: Down to its
// line and Enter, or its hot key; Escape comes back to the menu.
TEST_P(SettingsDialogs, DifficultyMenuOpensEveryDialogByArrowsAndByHotKey) {
    TDiffSelectDialog* menuDialog = OpenMenu();
    ExpectUniqueHotKeys(menuDialog, "difficulty menu");
    ASSERT_EQ(menuDialog->current, Line(menuDialog, 0));
    const int hotKeys[6] = {'o', 'a', 's', 'm', 'd', 'r'};
    for (int i = 0; i < 6; ++i) {
        // Arrows: Down i times from the first line, then Enter.
        menuDialog->SelectControl(Line(menuDialog, 0));
        for (int k = 0; k < i; ++k) Press(SDLK_DOWN);
        EXPECT_EQ(menuDialog->current, Line(menuDialog, i));
        Press(SDLK_RETURN);
        ASSERT_NE(Top(), menuDialog) << i;
        // Keeping this reference is sound after the dialog has gone, because type_info objects
        // live until the program ends. The dereferenced pointer gives the real class of the dialog
        // and not TDialog.
        const std::type_info& viaArrows = typeid(*Top());
        Escape();
        ASSERT_EQ(Top(), menuDialog) << i;
        // The hot key opens the same kind of dialog.
        Press(hotKeys[i]);
        ASSERT_NE(Top(), menuDialog) << i;
        // Comparing the types first shows that both ways lead to the same class; the switch then
        // tells apart dialogs that share a class by the settings they edit.
        EXPECT_EQ(typeid(*Top()), viaArrows) << i;
        TDialog* d = Top();
        switch (i) {
        case 0:
            EXPECT_NE(dynamic_cast<TOperDialog*>(d), nullptr);
            break;
        case 1:
        case 2: {
            auto* as = dynamic_cast<TDiffDialogAddSub*>(d);
            ASSERT_NE(as, nullptr);
            int index = i - 1;
            // Addresses are compared, not values, since two operations may hold equal numbers. It
            // also proves that the selector edits the live setting and no copy.
            EXPECT_EQ(as->smallest->valuePtr, &currentSettings.rangeMin[index]);
            EXPECT_EQ(as->largest->valuePtr, &currentSettings.rangeMax[index]);
            EXPECT_EQ(as->step->valuePtr, &currentSettings.maxStep[index]);
            break;
        }
        default: {
            auto* md = dynamic_cast<TDiffDialogMulDiv*>(d);
            ASSERT_NE(md, nullptr);
            int index = i - 3;
            uint8_t* tables[3] = {currentSettings.mulTables, currentSettings.divisors, currentSettings.remDivisors};
            EXPECT_EQ(md->table, tables[index]);
            EXPECT_EQ(md->largest->valuePtr, &currentSettings.rangeMax[2 + index]);
        }
        }
        Escape();
        ASSERT_EQ(Top(), menuDialog) << i;
        EXPECT_EQ(menuDialog->current, Line(menuDialog, i)) << "the chosen line keeps the focus";
    }
    // Up and Down stop at the ends.
    Press(SDLK_DOWN);
    // The loop ended on the last line, so one more Down has nowhere to go and must not wrap round.
    EXPECT_EQ(menuDialog->current, Line(menuDialog, 5));
    menuDialog->SelectControl(Line(menuDialog, 0));
    Press(SDLK_UP);
    EXPECT_EQ(menuDialog->current, Line(menuDialog, 0));
    // The close button is the first child but comes last in the Tab order.
    ExpectTabOrder(menuDialog,
                   {Line(menuDialog, 0), Line(menuDialog, 1), Line(menuDialog, 2), Line(menuDialog, 3),
                    Line(menuDialog, 4), Line(menuDialog, 5), menuDialog->closeButton},
                   "difficulty menu");
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    // The commands that open the dialogs must be used up by the menu itself; one left over would
    // reach the main dialog's owner.
    for (int c = kCmdOperationsDialog; c <= kCmdRemDivDialog; ++c) EXPECT_FALSE(Left(c)) << c;
}

TEST_P(SettingsDialogs, OperationsAreWrittenAtOnceAndKeptOnEscape) {
    auto* d = new TOperDialog(ScaleToScreen(140), ScaleToScreen(40), ScaleToScreen(460), ScaleToScreen(300));
    Open(d);
    ExpectUniqueHotKeys(d, "operations");
    TCheckBoxes* boxes = d->operations;
    ASSERT_EQ(boxes->ChildCount(), 5);
    EXPECT_EQ(d->current, boxes);
    EXPECT_EQ(boxes->current, Item(boxes, 0));
    ExpectTabOrder(d, {boxes, d->closeButton}, "operations");
    // Hot keys toggle the operation of their code.
    const int keys[5] = {'a', 's', 'm', 'd', 'r'};
    for (int op = 0; op < 5; ++op) {
        Press(keys[op]);
        // All five start switched on and each key turns off one more. After 'm', where op is 2,
        // the row reads 0, 0, 0, 1, 1.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(currentSettings.opEnabled[k], k <= op ? 0 : 1) << op << "," << k;
    }
    // Up to the first, Space switches it on again.
    for (int k = 0; k < 4; ++k) Press(SDLK_UP);
    // The last hot key also moved the focus to the fifth box, so the four presses of Up end on the
    // first.
    Press(SDLK_SPACE);
    EXPECT_EQ(currentSettings.opEnabled[0], 1);
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    const uint8_t expect[5] = {1, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) EXPECT_EQ(currentSettings.opEnabled[k], expect[k]);
}

TEST_P(SettingsDialogs, SubtractionRangesMoveByArrowsWithinTheirLimits) {
    // The values start near their limits, so a few presses reach them.
    currentSettings.rangeMin[1] = -3;
    currentSettings.rangeMax[1] = 99;
    auto* d = new TDiffDialogAddSub(ScaleToScreen(110), ScaleToScreen(140), ScaleToScreen(530), ScaleToScreen(340), 1);
    Open(d);
    ExpectUniqueHotKeys(d, "add/sub");
    EXPECT_EQ(d->current, d->step);
    ExpectTabOrder(d, {d->step, d->closeButton, d->smallest, d->largest}, "add/sub");
    // Going once round with Tab must end where it began, as the Right below is meant for the step
    // selector.
    EXPECT_EQ(d->current, d->step);
    Press(SDLK_RIGHT);
    EXPECT_EQ(currentSettings.maxStep[1], 11);
    // Each label's hot key focuses its selector.
    Press('s');
    EXPECT_EQ(d->current, d->smallest);
    Press(SDLK_LEFT);
    EXPECT_EQ(currentSettings.rangeMin[1], -4);
    // Ten steps from -4 would give 6, so the result 0 shows that the upper limit of the smallest
    // number holds.
    for (int k = 0; k < 10; ++k) Press(SDLK_RIGHT);
    EXPECT_EQ(currentSettings.rangeMin[1], 0);
    Press('l');
    EXPECT_EQ(d->current, d->largest);
    // The first press goes from 99 to 100 and the second must change nothing.
    Press(SDLK_RIGHT);
    Press(SDLK_RIGHT);
    EXPECT_EQ(currentSettings.rangeMax[1], 100);
    Press('j');
    EXPECT_EQ(d->current, d->step);
    // Addition is left alone; Escape keeps what was changed.
    EXPECT_EQ(currentSettings.rangeMin[0], 0);
    // Addition uses entry 0 of the same arrays, so a wrong index in the dialog would show here.
    EXPECT_EQ(currentSettings.maxStep[0], 10);
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    EXPECT_EQ(currentSettings.maxStep[1], 11);
}

TEST_P(SettingsDialogs, DivisionTableRefusesToCloseEmpty) {
    auto* d = new TDiffDialogMulDiv(ScaleToScreen(190), ScaleToScreen(20), ScaleToScreen(450), ScaleToScreen(440), 1);
    Open(d);
    ExpectUniqueHotKeys(d, "division");
    TCheckBoxes* numbers = d->numbers;
    ASSERT_EQ(numbers->ChildCount(), 10);
    // The defaults: "1" clear, "2" to "10" set.
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Item(numbers, k)->text, std::to_string(k + 1));
        EXPECT_EQ(Item(numbers, k)->IsChecked(), k != 0) << k;
    }
    EXPECT_EQ(d->current, d->largest);
    ExpectTabOrder(d, {d->largest, numbers, d->closeButton}, "division");
    Press(SDLK_LEFT);
    EXPECT_EQ(currentSettings.rangeMax[3], 99);
    // The label's hot key leads to the boxes; Down and Space clear them all.
    Press('d');
    EXPECT_EQ(d->current, numbers);
    // The focus enters on "1", which is already clear. Nine rounds of Down and Space therefore
    // switch off "2" to "10"; a Space on "1" would switch it on.
    for (int k = 1; k < 10; ++k) {
        Press(SDLK_DOWN);
        Press(SDLK_SPACE);
    }
    for (int k = 0; k < 10; ++k) EXPECT_EQ(currentSettings.divisors[k], 0) << k;
    Escape();
    EXPECT_TRUE(Refused(kTextNoTable));
    // The three are the main dialog, the division dialog and the message, so the refused dialog is
    // still open underneath.
    EXPECT_EQ(Depth(), 3);
    Escape();   // closes the message only
    EXPECT_EQ(Top(), d);
    // The close button has to be refused just as Escape is, or an empty table could be left with
    // the mouse.
    Click(d->closeButton);
    EXPECT_TRUE(Refused(kTextNoTable));
    Press(SDLK_RETURN);
    EXPECT_EQ(Top(), d);
    Press('d');
    // The group remembers its last box, so coming back by hot key lands on "10", which is entry 9.
    Press(SDLK_SPACE);   // one divisor is enough
    EXPECT_EQ(currentSettings.divisors[9], 1);
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    EXPECT_FALSE(Left(kCmdCloseRequest)) << "the close request never reaches the menu";
    // The other two tables belong to the same class of dialog and must stay untouched.
    EXPECT_EQ(currentSettings.mulTables[0], 0);
    EXPECT_EQ(currentSettings.remDivisors[0], 0);
}

TEST_P(SettingsDialogs, MultiplicationTableClosesWithOneTable) {
    // Cleared before the dialog opens, so the refusal depends on the settings as they are and not
    // on a change made in the dialog.
    for (int k = 0; k < 10; ++k) currentSettings.mulTables[k] = 0;
    auto* d = new TDiffDialogMulDiv(ScaleToScreen(190), ScaleToScreen(20), ScaleToScreen(450), ScaleToScreen(440), 0);
    Open(d);
    Escape();
    EXPECT_TRUE(Refused(kTextNoTable));
    Escape();
    Press('t');
    // The focus enters on the first box, so Space sets the table of 1.
    Press(SDLK_SPACE);
    EXPECT_EQ(currentSettings.mulTables[0], 1);
    Escape();
    EXPECT_EQ(Top(), mainDialog);
}

TEST_P(SettingsDialogs, LevelOneStretchStartsTheGameFromItsOwnButton) {
    TLevel1Dialog* d = OpenLevel1();
    ExpectUniqueHotKeys(d, "level 1");
    EXPECT_EQ(d->current, d->stretch);
    EXPECT_EQ(d->stretch->current, Item(d->stretch, 0));
    ExpectTabOrder(d, {d->stretch, d->start, d->closeButton}, "level 1");
    // Key and stored value differ: '1' stores 3 and '0' stores 1. The last pick leaves the first
    // item chosen, which the Down below starts from.
    const struct {
        int key, value;
    } picks[] = {{'2', 2}, {'1', 3}, {'0', 1}};
    for (auto p : picks) {
        Press(p.key);
        EXPECT_EQ(currentSettings.level1Stretch, p.value);
    }
    Press(SDLK_DOWN);
    EXPECT_EQ(currentSettings.level1Stretch, 2);
    // Escape returns without choosing the level.
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    EXPECT_EQ(levelChosen, 0);
    EXPECT_FALSE(Left(kCmdStartGame));
    // F10 chooses it and leaves the start command to the menu's context.
    d = OpenLevel1();
    // The dialog opened again puts the focus on the stored choice: a stretch of 2 is item 1.
    EXPECT_EQ(d->stretch->current, Item(d->stretch, 1));
    Press(SDLK_F10);
    EXPECT_EQ(levelChosen, 1);
    EXPECT_TRUE(Left(kCmdStartGame));
    // The start command only passes through; the dialog stays open until whoever handles the
    // command closes it.
    EXPECT_EQ(Top(), d);
    EXPECT_EQ(currentSettings.level1Stretch, 2);
}

TEST_P(SettingsDialogs, FamiliesRefuseToStartEmptyAndEscapeLeavesDemonstrationMode) {
    TFamilyDialog* d = OpenFamilies();
    ExpectUniqueHotKeys(d, "families");
    EXPECT_EQ(d->current, d->families);
    ExpectTabOrder(d, {d->families, d->start, d->closeButton}, "families");
    // All three families start switched on, so one press of each key clears them.
    for (int k : {'c', 'g', 'a'}) Press(k);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(currentSettings.demoFamilies[k], 0) << k;
    EXPECT_EQ(currentSettings.demoFamilies[3], 1) << "the fourth family is not edited";
    // The fourth family is still 1 at this point, yet the start is refused: only the three that
    // can be edited here count.
    Press(SDLK_F10);
    EXPECT_TRUE(Refused(kTextNoFamily));
    EXPECT_FALSE(Left(kCmdStartGame));
    Escape();
    EXPECT_EQ(Top(), d);
    // A refused start must not leave demonstration mode; only leaving the dialog does.
    EXPECT_EQ(demoMode, 1);
    // The start button by Tab and Enter: refused the same way.
    d->SelectControl(d->start);
    Press(SDLK_RETURN);
    EXPECT_TRUE(Refused(kTextNoFamily));
    Escape();
    Press('g');
    Press(SDLK_F10);
    EXPECT_EQ(Top(), d);
    EXPECT_TRUE(Left(kCmdStartGame));
    EXPECT_EQ(demoMode, 1);
    // The start command from F10 is still in the list and would make the last check for it fail.
    leftOver.clear();
    Escape();
    EXPECT_EQ(Top(), mainDialog);
    EXPECT_EQ(demoMode, 0);
    EXPECT_FALSE(Left(kCmdStartGame));
    EXPECT_EQ(currentSettings.demoFamilies[1], 1);
}

// The same dialogs with the mouse alone.
TEST_P(SettingsDialogs, MouseAloneOpensChangesAndCloses) {
    TDiffSelectDialog* menuDialog = OpenMenu();
    Click(Line(menuDialog, 4));   // division
    auto* md = dynamic_cast<TDiffDialogMulDiv*>(Top());
    ASSERT_NE(md, nullptr);
    // Box "1" is clear by default, so a single click on its mark must set the divisor.
    TSelectorItem* one = Item(md->numbers, 0);
    // A click is a press and a release sent apart, two pixels inside the mark so that the point
    // does not fall on its edge.
    Send(Mouse(one->markRect.x1 + 2, one->markRect.y1 + 2, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(one->markRect.x1 + 2, one->markRect.y1 + 2, kMouseLeftReleased));
    EXPECT_EQ(currentSettings.divisors[0], 1);
    // The right arrow of the selector: one step per press.
    TAnalogSel* bar = md->largest;
    Send(Mouse(bar->arrow1Rect.x1 + 2, bar->arrow1Rect.y1 + 2, kMouseLeftPressed | kMouseLeftHeld));
    Send(Mouse(bar->arrow1Rect.x1 + 2, bar->arrow1Rect.y1 + 2, kMouseLeftReleased));
    // One click ends on 99, the same value that one press of Left gives in the division test.
    EXPECT_EQ(currentSettings.rangeMax[3], 99);
    Click(md->closeButton);
    EXPECT_EQ(Top(), menuDialog);
    Click(menuDialog->closeButton);
    EXPECT_EQ(Top(), mainDialog);

    TFamilyDialog* fd = OpenFamilies();
    for (int k = 0; k < 3; ++k) Click(Item(fd->families, k));
    Click(fd->start);
    // An assertion and not an expectation, because the next line casts the top dialog to a message
    // without checking.
    ASSERT_TRUE(Refused(kTextNoFamily));
    Click(static_cast<TMessageDialog*>(Top())->okButton);
    EXPECT_EQ(Top(), fd);
    Click(fd->closeButton);
    EXPECT_EQ(Top(), mainDialog);
    EXPECT_EQ(demoMode, 0);
}

// How every dialog looks: nothing cut off or on top of something else, the
// focus shown, the hot-key letters lit; the pictures saved to look at.
TEST_P(SettingsDialogs, EveryDialogIsTidy) {
    struct Case {
        const char* name;
        // A function and not a finished dialog, so each is built only when its turn comes and the
        // one before has been closed.
        std::function<TDialog*()> make;
    } cases[] = {
        {"difficulty", [] { return new TDiffSelectDialog(); }},
        {"operations",
         [] { return new TOperDialog(ScaleToScreen(140), ScaleToScreen(40), ScaleToScreen(460), ScaleToScreen(300)); }},
        {"addition",
         [] {
             return new TDiffDialogAddSub(ScaleToScreen(110), ScaleToScreen(140), ScaleToScreen(530),
                                          ScaleToScreen(340), 0);
         }},
        {"subtraction",
         [] {
             return new TDiffDialogAddSub(ScaleToScreen(110), ScaleToScreen(140), ScaleToScreen(530),
                                          ScaleToScreen(340), 1);
         }},
        {"multiplication",
         [] {
             return new TDiffDialogMulDiv(ScaleToScreen(190), ScaleToScreen(20), ScaleToScreen(450),
                                          ScaleToScreen(440), 0);
         }},
        {"division",
         [] {
             return new TDiffDialogMulDiv(ScaleToScreen(190), ScaleToScreen(20), ScaleToScreen(450),
                                          ScaleToScreen(440), 1);
         }},
        {"remainder",
         [] {
             return new TDiffDialogMulDiv(ScaleToScreen(190), ScaleToScreen(20), ScaleToScreen(450),
                                          ScaleToScreen(440), 2);
         }},
        {"level1",
         [this] {
             // This case captures the fixture because the dialog keeps the address of levelChosen,
             // which has to outlive it.
             return new TLevel1Dialog(ScaleToScreen(380), ScaleToScreen(220), ScaleToScreen(600),
                                      ScaleToScreen(440), &levelChosen);
         }},
        {"families",
         [] {
             return new TFamilyDialog(ScaleToScreen(160), ScaleToScreen(40), ScaleToScreen(400), ScaleToScreen(280));
         }},
    };
    for (const Case& c : cases) {
        TDialog* d = c.make();
        Open(d);
        ExpectTidy(d, c.name);
        // Pictures are saved only when the variable is set, under names such as
        // settings_division_800, so the three widths do not overwrite each other.
        if (getenv("DORVA_SHOTS")) env.SaveBMP(std::string("settings_") + c.name + "_" + std::to_string(GetParam()));
        // Closed directly and not with Escape, so a dialog's own rules for closing play no part in
        // a test of its looks.
        CloseTopDialog(menu);
        ASSERT_EQ(Top(), mainDialog);
    }
}

// Each test above runs once for each width, and the number reaches SetUp through GetParam.
INSTANTIATE_TEST_SUITE_P(Resolutions, SettingsDialogs, ::testing::Values(640, 800, 1024));

}  // namespace
