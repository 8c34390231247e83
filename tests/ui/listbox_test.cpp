// List boxes and file list boxes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/dstring.h"
#include "base/filelist.h"
#include "ui/uicommands.h"
#include "support.h"
#include "ui/dialog.h"
#include "ui/listbox.h"
#include "ui/scrollbar.h"

using namespace uitest;

namespace {

// Exercises list boxes, and file list boxes that fill themselves from a directory, through a
// dialog that receives keys and mouse events. The box works on the fixture's string list and
// current number through pointers, so the tests read the choice directly from the fixture and the
// scroll position from the box. The current row counts from 1 with 0 for none, while top counts
// from 0 and is shared with the scroll bar. Strings are normally added before the box is made,
// because later additions need an explicit range update.
class ListBoxTest : public ::testing::Test {
protected:
    Env env;
    TDialog* d = nullptr;
    TStringList names;
    int32_t current = 0;
    void SetUp() override {
        env.Make(640, 480, FontKind::Menu);
        d = new TDialog(0, 0, 600, 460, NoCloseButton);
    }
    // Runs before the fixture's members are destroyed, so the box is gone before the list and the
    // number it points to.
    void TearDown() override {
        delete d;
        TakeCommands();
    }
    // Appends and never clears, with numbering starting at 1 each time: Fill(3) followed by
    // Fill(20) leaves 23 strings.
    void Fill(int n) {
        for (int i = 1; i <= n; ++i) names.Append(new dstring(("Name " + std::to_string(i)).c_str()));
    }
    // A box of exactly `rows` rows.
    TListBox* Make(int rows) {
        int rh = env.font->LineSkip() + 2;
        TListBox* b = new TListBox(50, 50, 300, 50 + 5 + rows * rh, 0, &current, &names);
        d->Insert(b);
        d->SelectControl(b);
        return b;
    }
    void Send(TEvent e) { d->HandleEvent(&e); }
    // Middle of a visible row, counted from 0 at the top of the box and not from the start of the
    // list.
    int RowY(TListBox* b, int row) { return b->y1 + 3 + row * b->rowHeight + b->rowHeight / 2; }
};

TEST_F(ListBoxTest, ShrinksToWholeRowsAndTakesAScrollBar) {
    Fill(3);
    int rh = env.font->LineSkip() + 2;
    // Asks for five and a half rows; the box must give up the half row by moving its bottom edge
    // up.
    TListBox* b = new TListBox(50, 50, 300, 50 + 5 + 5 * rh + rh / 2, 0, &current, &names);
    d->Insert(b);
    EXPECT_EQ(b->rowHeight, rh);
    EXPECT_EQ(b->visibleRows, 5);
    EXPECT_EQ(b->y2, 50 + 5 + 5 * rh);
    ASSERT_NE(b->scrollBar, nullptr);
    // This is the box's current child view, not the fixture's row number of the same name.
    EXPECT_EQ(b->current, b->scrollBar);
    EXPECT_EQ(b->scrollBar->x2, 300);
    EXPECT_FALSE(b->scrollBar->state & Framed);
    EXPECT_EQ(b->textArea.x2, b->scrollBar->x1);
    // The maximum is held at 0; strings less rows would be -2.
    EXPECT_EQ(b->scrollBar->max, 0);   // 3 strings in 5 rows
}

TEST_F(ListBoxTest, RowsAreDrawnWithCurrentHighlightAndEmptyBlackRows) {
    Fill(3);
    // Row number 2 is the second visible row, index 1 in the pixel checks below.
    current = 2;
    TListBox* b = Make(5);
    b->Redraw();
    int x = b->textArea.x1 + 5;
    EXPECT_EQ(env.Px(x, RowY(b, 0)), RolePixel(kRoleBlack));
    EXPECT_EQ(env.Px(x, RowY(b, 1)), RolePixel(kRoleCursor));
    EXPECT_EQ(env.Px(x, RowY(b, 3)), RolePixel(kRoleBlack));
    EXPECT_EQ(env.Px(x, RowY(b, 4)), RolePixel(kRoleBlack));
    // Text of non-current rows in grey 191, of the current one in white.
    auto has = [&](int row, uint32_t v) {
        for (int xx = b->textArea.x1 + 10; xx < b->textArea.x1 + 60; ++xx)
            for (int y = b->y1 + 3 + row * b->rowHeight; y < b->y1 + 3 + (row + 1) * b->rowHeight; ++y)
                if (env.Px(xx, y) == v) return true;
        return false;
    };
    EXPECT_TRUE(has(0, RolePixel(kRoleText)));
    EXPECT_TRUE(has(1, RolePixel(kRoleRowText)));
    EXPECT_FALSE(has(3, RolePixel(kRoleText)));
    // Inactive: the current row turns brown.
    d->SetState(Active, false);
    // No redraw is asked for here, so the change of state must repaint the row by itself.
    EXPECT_EQ(env.Px(x, RowY(b, 1)), RolePixel(kRoleRowOff));
}

TEST_F(ListBoxTest, KeysMoveAndScroll) {
    Fill(20);
    current = 1;
    TListBox* b = Make(5);
    // Scrolling moves just far enough to show the current row. Going down, the row ends up last,
    // so row 11 of 5 visible gives top 6; going up it ends up first, so row 7 gives top 6 as well.
    // Paging from 16 stops at 20, the last string, with top 15.
    struct Step {
        uint32_t key;
        int current, top;
    } steps[] = {{281, 6, 1}, {281, 11, 6}, {274, 12, 7}, {280, 7, 6}, {273, 6, 5},
                 {281, 11, 6}, {281, 16, 11}, {281, 20, 15}, {281, 20, 15}, {280, 15, 14}};
    for (const Step& s : steps) {
        Send(Key(kKeyDown, s.key));
        EXPECT_EQ(current, s.current) << "key " << s.key;
        EXPECT_EQ(b->top, s.top) << "key " << s.key;
    }
    EXPECT_EQ(b->scrollBar->max, 15);
    // The scroll bar edits top directly.
    b->scrollBar->Decrement();
    // The last step left top at 14, so one decrement gives 13.
    EXPECT_EQ(b->top, 13);
}

// Drawing only reads: a list filled after the box is made scrolls once the
// filler updates the range, not as a side effect of a redraw.
TEST_F(ListBoxTest, RangeFollowsTheFillerNotTheDrawing) {
    Fill(3);
    TListBox* b = Make(5);
    Fill(20);
    // Drawing must not resize the box either, so its corners are kept for comparison.
    const int bounds[4] = {b->x1, b->y1, b->x2, b->y2};
    b->Redraw();
    EXPECT_EQ(b->scrollBar->max, 0);
    EXPECT_EQ(b->x1, bounds[0]);
    EXPECT_EQ(b->y1, bounds[1]);
    EXPECT_EQ(b->x2, bounds[2]);
    EXPECT_EQ(b->y2, bounds[3]);
    b->UpdateRange();
    EXPECT_EQ(b->scrollBar->max, 23 - 5);
}

TEST_F(ListBoxTest, EmptyListKeepsNoCurrentRow) {
    TListBox* b = Make(5);
    // With no strings there is no row 1 to move to, so neither arrows nor paging may leave 0.
    for (uint32_t k : {274u, 273u, 281u, 280u}) {
        Send(Key(kKeyDown, k));
        EXPECT_EQ(current, 0) << k;
        EXPECT_EQ(b->top, 0) << k;
    }
}

TEST_F(ListBoxTest, ClickPicksARowAndDoubleClickAccepts) {
    Fill(20);
    current = 0;
    TListBox* b = Make(5);
    // Row 10 becomes the last of five visible rows, hence top 5. A click on visible row 2 then
    // means 5 + 2 + 1 = 8.
    b->SetCurrent(10);
    EXPECT_EQ(b->top, 5);
    int x = b->textArea.x1 + 20;
    Send(Mouse(x, RowY(b, 2), kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(current, 8);
    EXPECT_TRUE(TakeCommands().empty());
    Send(Mouse(x, RowY(b, 2), kMouseLeftReleased));
    Send(Mouse(x, RowY(b, 2), kMouseLeftPressed | kMouseLeftHeld | kMouseLeftDouble));
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdAccept});
    // The release ends this press, so that the next one starts a drag of its own.
    Send(Mouse(x, RowY(b, 2), kMouseLeftReleased));
    // Dragging below the box scrolls one row per auto-repeat tick.
    Send(Mouse(x, RowY(b, 4), kMouseLeftPressed | kMouseLeftHeld));
    EXPECT_EQ(current, 10);
    // Each repeat below the box advances the current row by one, from 10 to 12, and top follows to
    // 12 - 5 = 7.
    Send(Mouse(x, b->y2 + 20, kMouseLeftHeld | kMouseLeftRepeat));
    Send(Mouse(x, b->y2 + 20, kMouseLeftHeld | kMouseLeftRepeat));
    EXPECT_EQ(current, 12);
    EXPECT_EQ(b->top, 7);
    Send(Mouse(x, b->y2 + 20, kMouseLeftReleased));
    EXPECT_FALSE(b->state & Dragging);
    // Enter accepts.
    Send(Key(kKeyDown, 13));
    EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdAccept});
}

TEST_F(ListBoxTest, LongTextIsCutToTheRow) {
    names.Append(new dstring(std::string(200, 'W').c_str()));
    current = 1;
    TListBox* b = Make(3);
    b->Redraw();
    // Nothing but the band right of the text area's inner margin.
    for (int y = b->y1 + 3; y < b->y1 + 3 + b->rowHeight; ++y) {
        // The row is current, so its band has the cursor colour; another colour in this column
        // would mean that the text ran into the right margin.
        EXPECT_EQ(env.Px(b->textArea.x2 - 3, y), RolePixel(kRoleCursor)) << y;
    }
}

// Adds a temporary directory holding three matching files, one of them with a capital extension,
// plus a file of another type and a folder named like a text file. A count of 3 therefore shows
// that case is ignored and that folders are left out.
class FileListBoxTest : public ListBoxTest {
protected:
    std::string dir;
    void SetUp() override {
        ListBoxTest::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place.
        char tmpl[] = "/tmp/dorva_flb_XXXXXX";
        dir = mkdtemp(tmpl);
        for (const char* n : {"Storia.txt", "Music.txt", "notes.doc", "Zeta.TXT"}) {
            FILE* f = fopen((dir + "/" + n).c_str(), "w");
            fclose(f);
        }
        mkdir((dir + "/folder.txt").c_str(), 0700);
    }
    void TearDown() override {
        // The dialog goes first; after that the files and the folder must be removed before the
        // directory, since rmdir only takes empty ones.
        ListBoxTest::TearDown();
        for (const char* n : {"Storia.txt", "Music.txt", "notes.doc", "Zeta.TXT"}) unlink((dir + "/" + n).c_str());
        rmdir((dir + "/folder.txt").c_str());
        rmdir(dir.c_str());
    }
};

TEST_F(FileListBoxTest, BufferNamesTheCurrentFile) {
    struct Case {
        const char* start;
        // A value of -1 means the file must be found; it is then checked by name, so the test does
        // not depend on the sort order.
        int current;
        const char* after;
    } cases[] = {{"storia", 0, ""}, {"Storia.txt", -1, "Storia.txt"}, {"STORIA.TXT", -1, "Storia.txt"},
                 {"missing.txt", 0, ""}, {"", 0, ""}};
    for (const Case& c : cases) {
        char buffer[64];
        snprintf(buffer, sizeof buffer, "%s", c.start);
        // The start name must match a whole file name, apart from case: "STORIA.TXT" is found and
        // rewritten as "Storia.txt", while "storia" lacks the extension, so no row is chosen and
        // the buffer is emptied.
        TFileListBox* f = new TFileListBox(50, 50, 300, 200, 0, buffer, sizeof buffer, dir.c_str(), ".txt", 0x2);
        d->Insert(f);
        EXPECT_EQ(f->Count(), 3) << c.start;
        EXPECT_STREQ(buffer, c.after) << c.start;
        if (c.current >= 0) EXPECT_EQ(f->ownCurrent, c.current) << c.start;
        else EXPECT_STREQ(f->files->StringAt(f->ownCurrent - 1), "Storia.txt");
        d->Delete(f);
    }
}

TEST_F(FileListBoxTest, MovingCopiesTheNameWithinTheBuffer) {
    // Room for five characters and the terminator, so a name such as "Music.txt" would be cut to
    // "Music".
    char buffer[6] = "";
    TFileListBox* f = new TFileListBox(50, 50, 300, 200, 0, buffer, sizeof buffer, dir.c_str(), ".txt", 0x2 | 0x40);
    d->Insert(f);
    d->SelectControl(f);
    Send(Key(kKeyDown, 274));
    EXPECT_EQ(f->ownCurrent, 1);
    EXPECT_EQ(std::string(buffer), std::string(f->files->StringAt(0)).substr(0, 5));
    // Going back to no row must also clear the name, or the buffer would still point to a file.
    f->SetCurrent(0);
    EXPECT_STREQ(buffer, "");
}

}  // namespace
