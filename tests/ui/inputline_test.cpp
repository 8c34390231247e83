// The one-line text input.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/uicommands.h"
#include "support.h"
#include "ui/dialog.h"
#include "ui/inputline.h"
#include "ui/theme.h"

using namespace uitest;

namespace {

// Drives a text input line the way a user would: keys and clicks go to a dialog, which passes them
// on to the selected line. The line edits the fixture's character buffer in place, so the tests
// read the result there and take the cursor and the first visible character from the line itself.
// The screen must be made before the dialog, and text meant to be present from the start is put
// into the buffer before Make. Pixel checks cover the cursor shape and the text colours. The click
// test builds its own screen for two themes.
class InputLineTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    char buffer[64] = {};
    void SetUp() override {
        env.Make(640, 480, FontKind::Menu);
        d = new TDialog(0, 0, 600, 460, NoCloseButton);
    }
    // The command queue outlives the dialog, so it is emptied here; a leftover accept command
    // would otherwise turn up in the next test.
    void TearDown() override {
        delete d;
        TakeCommands();
    }
    // Selecting the line matters as much as inserting it, since the dialog hands keys to its
    // current control. A small x2 gives a box narrow enough to scroll.
    TInputLine* Make(uint32_t maxLength, uint32_t classes, int x2 = 400) {
        TInputLine* l = new TInputLine(50, 50, x2, 80, 0, buffer, maxLength, classes);
        d->Insert(l);
        d->SelectControl(l);
        return l;
    }
    // The cast through unsigned char keeps bytes above 0x7f positive: with a signed char, \xe8
    // would otherwise widen to a huge key code instead of 232.
    void Type(const std::string& s) {
        for (char c : s) {
            TEvent e = Key(kKeyDown, static_cast<unsigned char>(c));
            d->HandleEvent(&e);
        }
    }
    void Press(uint32_t code, uint32_t mods = 0) {
        TEvent e = Key(kKeyDown, code, mods);
        d->HandleEvent(&e);
    }
};

// The classes are bits that add up. With 0x4 alone "a1-2,3" keeps only "123", while 0x4 with 0x800
// and 0x80 lets the minus and the comma of "-1,5" through. Class 0x40 stores small letters as
// capitals, so "abcXY1" becomes "ABCXY".
TEST_F(InputLineTest, CharacterClasses) {
    struct Case {
        uint32_t classes;
        const char* typed;
        const char* stored;
    } cases[] = {
        {0x1 | 0x2 | 0x10, "Ab 12c", "Ab c"},
        {0x40, "abcXY1", "ABCXY"},
        {0x4, "a1-2,3", "123"},
        {0x4 | 0x800 | 0x80, "-1,5", "-1,5"},
        {0x8, "a_b", "_"},
        {0x100, "l'a`", "'"},
        {0x100 | 0x400, "l'a", "`"},
        {0x200, "'`", "`"},
        {0x20, "a!?.;1 \xe8", "!?.;\xe8"},
        {0x2, "\x7f\x9f", ""},
    };
    for (const Case& c : cases) {
        // The buffer is emptied before the line is made, so each case starts without the text of
        // the one before.
        buffer[0] = 0;
        TInputLine* l = Make(30, c.classes);
        Type(c.typed);
        EXPECT_STREQ(buffer, c.stored) << "classes 0x" << std::hex << c.classes << " typed " << c.typed;
        d->Delete(l);
    }
}

TEST_F(InputLineTest, MaxLengthBackspaceDeleteAndCursorKeys) {
    TInputLine* l = Make(20, 0x2);
    // One letter more than the limit of 20; the last one must be dropped.
    Type(std::string(21, 'a'));
    EXPECT_EQ(strlen(buffer), 20u);
    EXPECT_EQ(l->cursor, 20u);
    Press(278);   // Home
    EXPECT_EQ(l->cursor, 0u);
    Press(8);     // Backspace at 0: nothing
    EXPECT_EQ(strlen(buffer), 20u);
    Press(127);   // Delete
    EXPECT_EQ(strlen(buffer), 19u);
    // After Delete 19 letters remain with the cursor at 0. Two steps right put it at 2, so the b
    // lands third, giving "aaba", and Backspace then takes out that same b.
    Press(275);
    Press(275);
    Type("b");
    EXPECT_EQ(std::string(buffer).substr(0, 4), "aaba");
    Press(8);
    EXPECT_EQ(std::string(buffer).substr(0, 3), "aaa");
    Press(279);   // End
    EXPECT_EQ(l->cursor, 19u);
    Press(275);
    EXPECT_EQ(l->cursor, 19u);
    Press(276);
    EXPECT_EQ(l->cursor, 18u);
    // Ctrl or Alt held: ignored.
    Press('a', 0x40);
    Press('a', 0x100);
    // At 19 of 20 characters a plain 'a' would still have fitted, so the unchanged length is due
    // to the modifiers and not to a full line.
    EXPECT_EQ(strlen(buffer), 19u);
    // Enter accepts.
    Press(13);
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdAccept});
    // Unknown keys are left in the event.
    TEvent e = Key(kKeyDown, 282);
    d->HandleEvent(&e);
    EXPECT_EQ(e.keyCode, 282u);
}

TEST_F(InputLineTest, OverwriteModeReplacesAndShowsAFullHeightCursor) {
    strcpy(buffer, "abc");
    TInputLine* l = Make(3, 0x2);
    uint32_t cursorColour = RolePixel(kRoleCursor);
    int cy = (l->y1 + l->y2) / 2;
    int f = env.scr->LineSkip();
    int ew = env.scr->TextWidth("a");
    // Counts cursor-coloured pixels in the first character cell, rows ya to yb inclusive. With a
    // line skip of 15, the lower half is the 8 rows from cy to cy + 7 and the upper half the 7
    // rows above cy.
    auto count = [&](int ya, int yb) {
        int n = 0;
        for (int y = ya; y <= yb; ++y)
            for (int x = l->x1 + 8; x < l->x1 + 8 + ew; ++x) n += env.Px(x, y) == cursorColour;
        return n;
    };
    l->Redraw();
    EXPECT_GT(count(cy, cy + f - f / 2 - 1), 0);   // insert: lower half only
    EXPECT_EQ(count(cy - f / 2, cy - 1), 0);
    Press(277);
    EXPECT_TRUE(l->options & Overwrite);
    EXPECT_GT(count(cy - f / 2, cy - 1), 0);
    Type("x");
    EXPECT_STREQ(buffer, "xbc");   // a full line still takes replacements
    // At the end there is no character under the cursor to replace, so the y would have to
    // lengthen a line already at its limit of 3 and is refused.
    Press(279);
    Type("y");
    EXPECT_STREQ(buffer, "xbc");
    Press(277);
    EXPECT_FALSE(l->options & Overwrite);
}

TEST_F(InputLineTest, LosingTheFocusResetsTheCursor) {
    strcpy(buffer, "hello");
    TInputLine* l = Make(20, 0x2);
    Press(279);
    EXPECT_EQ(l->cursor, 5u);
    // The focus is taken away directly, without selecting another control.
    l->SetState(Focused, false);
    EXPECT_EQ(l->cursor, 0u);
    EXPECT_EQ(l->firstVisible, 0u);
}

TEST_F(InputLineTest, VisibleRunKeepsTheCursorInView) {
    TInputLine* l = Make(60, 0x2 | 0x4, 150);
    // Room for text is the box width less a margin of 8 pixels on either side, 84 for a box from
    // 50 to 150.
    int avail = (l->x2 - l->x1) - 16;
    std::string text;
    for (int i = 0; i < 40; ++i) text += char('a' + i % 26);
    Type(text);
    l->Redraw();
    EXPECT_GT(l->firstVisible, 0u);
    std::string shown = text.substr(l->firstVisible, l->cursor - l->firstVisible);
    EXPECT_LT(env.scr->TextWidth(shown.c_str()), avail);
    // One more character would not fit.
    std::string more = text.substr(l->firstVisible - 1, l->cursor - l->firstVisible + 1);
    // Together with the check above this pins down firstVisible: the run up to the cursor fits,
    // and with one letter more it would come within a space's width of the limit or pass it.
    EXPECT_GE(env.scr->TextWidth(more.c_str()), avail - env.scr->TextWidth(" "));
    // Home brings the start back into view.
    Press(278);
    EXPECT_EQ(l->firstVisible, 0u);
    // Nothing drawn left of the text's start or beyond the box.
    EXPECT_EQ(env.Px(l->x2 + 1, (l->y1 + l->y2) / 2), 0u);
}

TEST_F(InputLineTest, TextColourByFocus) {
    strcpy(buffer, "WWW");
    TInputLine* l = Make(20, 0x2);
    // Both lines show the same buffer, so any difference in colour comes from the focus alone.
    TInputLine* other = new TInputLine(50, 100, 400, 130, 0, buffer, 20, 0x2);
    d->Insert(other);
    d->Redraw();
    auto has = [&](TInputLine* v, uint32_t c) {
        for (int x = v->x1 + 8; x < v->x1 + 40; ++x)
            for (int y = v->y1 + 3; y < v->y2 - 3; ++y)
                if (env.Px(x, y) == c) return true;
        return false;
    };
    EXPECT_TRUE(has(l, RolePixel(kRoleRowText)));
    EXPECT_TRUE(has(other, RolePixel(kRoleText)));
    EXPECT_FALSE(has(other, RolePixel(kRoleCursor)));
}

}  // namespace

// A click puts the caret at the letter boundary nearest the pointer, so that
// Backspace then deletes the letter before it.
TEST(InputLineClick, TheCaretGoesWhereTheClickIs) {
    for (int look : {kThemeClassic, kThemePictureBook}) {
        Env env;
        env.Make(640, 480, FontKind::Menu);
        UseTheme(look);
        char buffer[64] = "Anna Maria";
        TDialog d(0, 0, 600, 460, NoCloseButton);
        auto* l = new TInputLine(50, 50, 400, 80, 0, buffer, 60, kCharUpper | kCharLower | kCharSpace);
        d.Insert(l);
        d.SelectControl(l);
        d.Redraw();
        // The widths below must be measured in the line's own font, or the clicks would miss the
        // intended letter boundaries.
        l->UseFont();
        const int x0 = l->x1 + 8;   // where the text starts
        // One pixel past "Anna" is nearest to boundary 4. A click left of the text gives 0, and
        // one far to its right gives 10, the length of "Anna Maria".
        const struct {
            int x;
            uint32_t cursor;
        } cases[] = {{x0 + screen->TextWidth("Anna") + 1, 4}, {x0 + screen->TextWidth("Ann") + 1, 3},
                     {l->x1 + 2, 0}, {l->x2 - 2, 10}};
        for (const auto& c : cases) {
            TEvent e = Mouse(c.x, 65, kMouseLeftPressed);
            d.HandleEvent(&e);
            EXPECT_EQ(l->cursor, c.cursor) << ThemeName(look) << " at " << c.x;
        }
        TEvent e = Mouse(x0 + screen->TextWidth("Anna") + 1, 65, kMouseLeftPressed);
        d.HandleEvent(&e);
        TEvent back = Key(kKeyDown, SDLK_BACKSPACE);
        d.HandleEvent(&back);
        EXPECT_STREQ(buffer, "Ann Maria") << ThemeName(look);
        // The theme is global, so it is put back for the tests that follow.
        UseTheme(kThemeClassic);
    }
}
