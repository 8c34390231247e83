// The base view: colour roles, bevelled box, captions, hot keys, drawing
// lock and pointer tracking.
#include <gtest/gtest.h>

#include "support.h"
#include "ui/dialog.h"
#include "ui/view.h"

using namespace uitest;

namespace {

// Checks the drawing and input rules that the controls share, mostly by reading single pixels
// after a call. The tests draw either through a TView, which adds the focus frame, or through
// DrawBevelBox and DrawCaption directly, and compare the result with colours mapped for the same
// 16-bit screen. Palette, colour roles and the drawing lock are global, so a test that changes one
// puts it back. This fixture runs without a font; the caption tests have a fixture of their own
// that loads one.
class ViewTest : public ::testing::Test {
protected:
    Env env;
    void SetUp() override { env.Make(640, 480, FontKind::None); }
    uint32_t RGB(int r, int g, int b) { return env.scr->MapRGB(r, g, b); }
    uint32_t White() { return RGB(255, 255, 255); }
    uint32_t Grey191() { return RGB(191, 191, 191); }
    uint32_t Grey127() { return RGB(127, 127, 127); }
    uint32_t Grey63() { return RGB(63, 63, 63); }
};

TEST_F(ViewTest, RolesMapThroughThePaletteAndFollowItsChanges) {
    EXPECT_EQ(RolePixel(kRoleFace), Grey191());
    EXPECT_EQ(RolePixel(kRoleFocus), RGB(255, 255, 0));
    EXPECT_EQ(RolePixel(kRoleCursor), RGB(255, 100, 0));
    EXPECT_EQ(RolePixel(kRoleAccent), RGB(0, 127, 255));
    // Palette index 3 changes: the role follows without any other call.
    palette[3 * 4] = 10;
    palette[3 * 4 + 1] = 200;
    palette[3 * 4 + 2] = 30;
    EXPECT_EQ(RolePixel(kRoleFace), RGB(10, 200, 30));
    // Puts index 3 back before the role itself is moved, so the next check depends on the role
    // table alone.
    FillTestPalette();
    SetColorRole(kRoleAccent, 8);
    EXPECT_EQ(RolePixel(kRoleAccent), RGB(255, 0, 0));
    // Index 22 is the accent's usual entry, the 0, 127, 255 checked at the top. The checks are
    // EXPECTs, so this line runs even after one of them fails.
    SetColorRole(kRoleAccent, 22);
}

TEST_F(ViewTest, SquareBevelRaisedOutlined) {
    // Bounds are inclusive: 10 to 29 is 20 pixels, ring 1 lies at 11 and 28, and ring 2 starts at
    // 12.
    TView v(10, 10, 29, 29, 0);
    v.Redraw();
    // Focus frame (not focused: face colour) overwrites the outline at the
    // bounds; the rings sit inside it.
    EXPECT_EQ(env.Px(10, 10), Grey191());
    EXPECT_EQ(env.Px(12, 11), White());       // top ring 1
    EXPECT_EQ(env.Px(11, 20), White());       // left ring 1
    EXPECT_EQ(env.Px(20, 28), Grey127());     // bottom ring 1
    EXPECT_EQ(env.Px(28, 20), Grey127());     // right ring 1
    // Where a light edge meets a dark one the corner belongs to neither and keeps the face colour.
    EXPECT_EQ(env.Px(28, 11), Grey191());     // corner pixels in the face
    EXPECT_EQ(env.Px(11, 28), Grey191());
    EXPECT_EQ(env.Px(20, 12), White());       // ring 2
    EXPECT_EQ(env.Px(20, 20), Grey191());     // face
    EXPECT_EQ(env.Px(30, 30), 0u);            // nothing outside
    // Redraw clears the mark once the view is on the screen.
    EXPECT_FALSE(v.state & Dirty);
}

TEST_F(ViewTest, BevelVariantsByState) {
    struct Case {
        uint32_t state;
        // One telling pixel per state. With an outline the first bevel ring lies at 11 and 28;
        // without it the ring moves out to 10.
        int x, y;
        int r, g, b;
    } cases[] = {
        {Active | Enabled | Outlined, 10, 10, 0, 0, 0},                 // outline
        {Active | Enabled | Outlined | Sunken, 15, 11, 127, 127, 127},  // top dark
        {Active | Enabled | Outlined | Pressed, 28, 15, 255, 255, 255}, // right light
        {Active | Enabled | DarkFace, 20, 20, 0, 0, 0},
        {Active | Outlined, 15, 11, 191, 191, 191},                     // disabled light
        {Active | Outlined, 20, 20, 127, 127, 127},                     // disabled face
        {Enabled | Outlined, 28, 15, 63, 63, 63},                       // inactive dark
        {Active | Enabled, 10, 15, 255, 255, 255},                      // ring 0 without outline
        {Active | Enabled | NoFill, 20, 20, 0, 0, 0},                   // face left alone
    };
    for (const Case& c : cases) {
        // Wipes the previous box. The NoFill row expects the cleared value in the middle, which an
        // older face would spoil.
        env.Clear();
        // Called directly, so no focus frame is painted over the outline.
        DrawBevelBox(10, 10, 29, 29, 2, c.state);
        EXPECT_EQ(env.Px(c.x, c.y), RGB(c.r, c.g, c.b)) << "state 0x" << std::hex << c.state << std::dec << " at "
                                                        << c.x << "," << c.y;
    }
}

TEST_F(ViewTest, RoundedBevelHasLitLeftAndDarkRightEdges) {
    DrawBevelBox(100, 100, 300, 200, 2, Active | Enabled | Rounded);
    // The samples on the long edges keep well away from the rounded corners, and those on the top
    // and bottom also avoid the middle at x = 200.
    EXPECT_EQ(env.Px(100, 150), White());       // left edge
    EXPECT_EQ(env.Px(300, 150), Grey127());     // right edge
    EXPECT_EQ(env.Px(150, 100), White());       // top edge left half
    EXPECT_EQ(env.Px(250, 200), Grey127());     // bottom edge right half
    EXPECT_EQ(env.Px(200, 150), Grey191());     // face
    EXPECT_EQ(env.Px(100, 100), 0u);            // corners stay round
    EXPECT_EQ(env.Px(300, 200), 0u);
}

TEST_F(ViewTest, DrawingLockSuppressesRedrawAndNeverGoesNegative) {
    TView v(10, 10, 29, 29, 0);
    LockDrawing();
    // The state changes and the view is marked Dirty, but the screen keeps its cleared pixels
    // while the lock is held.
    v.SetState(Sunken, true);
    EXPECT_EQ(env.Px(20, 20), 0u);
    EXPECT_TRUE(v.state & Dirty);
    UnlockDrawing();
    // One unlock too many. If the count fell to -1, the next LockDrawing would only bring it to 0
    // and suppress nothing.
    UnlockDrawing();
    EXPECT_EQ(DrawingLockCount(), 0);
    // Sunken is already set, so this call changes no bit, yet the box must be on the screen after
    // it.
    v.SetState(Sunken, true);
    EXPECT_EQ(env.Px(20, 20), Grey191());
    EXPECT_EQ(env.Px(15, 11), Grey127());
}

TEST_F(ViewTest, InvisibleViewIsNotDrawn) {
    TView v(10, 10, 29, 29, 0);
    // Clears the bit directly, so Redraw is the only call that could draw.
    v.state &= ~Visible;
    v.Redraw();
    EXPECT_EQ(env.Px(20, 20), 0u);
}

TEST_F(ViewTest, FocusFrameColourByState) {
    struct Case {
        // Yellow needs all three bits together; with any one missing the frame takes the face
        // colour.
        uint32_t state;
        int r, g, b;
    } cases[] = {
        {Active | Enabled | Focused, 255, 255, 0},
        {Enabled | Focused, 191, 191, 191},
        {Active | Focused, 191, 191, 191},
        {Active | Enabled, 191, 191, 191},   // face colour erases a frame
    };
    for (const Case& c : cases) {
        // The screen is not cleared between rows, so the second row also shows that the yellow
        // frame of the first is painted over.
        TView v(10, 10, 29, 29, 0);
        // Replaces just these three bits and keeps the rest of what the constructor set.
        v.state = (v.state & ~(Active | Enabled | Focused)) | c.state;
        v.Redraw();
        EXPECT_EQ(env.Px(20, 10), RGB(c.r, c.g, c.b)) << "state 0x" << std::hex << c.state;
    }
}

TEST(HotKeys, OfCaption) {
    struct Case {
        const char* text;
        // Letters come back in lower case. The result is 0 for no marker, a marker with nothing
        // after it, or no text at all.
        int key;
    } cases[] = {{"~Esci", 'e'}, {"Es~c~i", 'c'}, {"No marker", 0}, {"end~", 0}, {"~1 one", '1'}, {nullptr, 0}};
    for (const Case& c : cases) EXPECT_EQ(HotKeyOf(c.text), c.key) << (c.text ? c.text : "(null)");
}

TEST(HotKeys, MatchLettersBySymAndOthersByCode) {
    struct Case {
        int hotKey;
        // Letters compare by sym, so Shift makes no difference. Other keys compare by code: keypad
        // Enter has sym 271 but code 13 and matches 13, while keypad 1 without NumLock has code
        // 257 and does not match '1'.
        uint32_t code, sym;
        // A hot key of 0 means none, so it does not match even an event whose code is 0.
        bool match;
    } cases[] = {
        {'o', 'o', 'o', true},  {'o', 'O', 'o', true},   // with Shift
        {'O', 'o', 'o', true},  {'o', 'p', 'p', false},
        {27, 27, 27, true},     {13, 13, 271, true},     // keypad Enter
        {'1', '1', 257, true},  {'1', 257, 257, false},  // keypad 1 without NumLock
        {0, 0, 0, false},       {283, 283, 283, true},
    };
    for (const Case& c : cases) {
        TEvent e = Key(kKeyDown, c.code, 0, c.sym);
        EXPECT_EQ(MatchesHotKey(&e, c.hotKey), c.match) << "hot key " << c.hotKey << " code " << c.code << " sym "
                                                        << c.sym;
    }
}

class CaptionTest : public ::testing::Test {
protected:
    Env env;
    void SetUp() override { env.Make(640, 480, FontKind::Menu); }
    // Columns that hold a pixel of value v in rows y1..y2.
    std::vector<int> Columns(uint32_t v, int x1, int x2, int y1, int y2) {
        std::vector<int> out;
        for (int x = x1; x <= x2; ++x)
            for (int y = y1; y <= y2; ++y)
                if (env.Px(x, y) == v) {
                    out.push_back(x);
                    // One hit is enough, so a column is listed once and the list runs from left to
                    // right.
                    break;
                }
        return out;
    }
};

TEST_F(CaptionTest, HotKeyLetterColourFollowsState) {
    // The font is null when the face could not be opened, and the measuring below would then mean
    // nothing.
    ASSERT_NE(env.font, nullptr);
    uint32_t black = RolePixel(kRoleBlack), white = env.scr->MapRGB(255, 255, 255);
    uint32_t grey = env.scr->MapRGB(191, 191, 191);
    struct Case {
        uint32_t state;
        uint32_t hot;
    } cases[] = {{Active | Enabled, white}, {Enabled, grey}, {Active, black}};
    for (const Case& c : cases) {
        // Blue is none of the colours looked for, so the background cannot pass for a letter or
        // its shadow.
        env.Clear(env.scr->MapRGB(0, 0, 255));
        // The view only lends its state to DrawCaption; the text position is passed separately.
        TView v(0, 0, 10, 10, 0);
        v.state = c.state;
        env.scr->pen = black;
        env.scr->hAlign = kAlignLeft;
        env.scr->vAlign = kAlignTop;
        DrawCaption(&v, 10, 10, "~Wide");
        int wW = env.scr->TextWidth("W");
        // The W is drawn in the highlight, the rest in the pen.
        auto hot = Columns(c.hot, 10, 10 + wW, 10, 30);
        EXPECT_FALSE(hot.empty()) << "state " << c.state;
        // Starts one column past the W, so only the letters after the hot key are searched for the
        // pen colour.
        auto plain = Columns(black, 10 + wW + 1, 10 + CaptionWidth("~Wide"), 10, 30);
        EXPECT_FALSE(plain.empty());
        EXPECT_EQ(env.scr->pen, black);
        // A light letter keeps a shadow in the pen's colour below and right of
        // its strokes, or it would vanish on the light grey face.
        int shadowed = 0;
        for (int x = 10; x < 10 + wW; ++x)
            for (int y = 10; y < 30; ++y) shadowed += env.Px(x, y) == c.hot && env.Px(x + 1, y + 1) == black;
        // A disabled view draws its hot letter in the pen's own colour, where a shadow could not
        // be told apart.
        if (c.hot != black) {
            EXPECT_GT(shadowed, 3) << "state " << c.state;
        }
    }
}

TEST_F(CaptionTest, AlignmentAppliesToTheWholeCaption) {
    uint32_t black = env.scr->MapRGB(0, 0, 0), white = env.scr->MapRGB(255, 255, 255);
    int W = CaptionWidth("Ab~c~d");
    ASSERT_GT(W, 0);
    struct Case {
        uint8_t align;
        int x;
        // With W = 41 the caption starts at 100, at 300 - 20 = 280, or at 502 - 41 = 461.
        int left;
    } cases[] = {{kAlignLeft, 100, 100}, {kAlignCenter, 300, 300 - (W - 1) / 2}, {kAlignRight, 500, 502 - W}};
    for (const Case& c : cases) {
        env.Clear(white);
        TView v(0, 0, 10, 10, 0);
        env.scr->pen = black;
        env.scr->hAlign = c.align;
        env.scr->vAlign = kAlignTop;
        DrawCaption(&v, c.x, 50, "Ab~c~d");
        // DrawCaption has to hand the caller's alignment back unchanged.
        EXPECT_EQ(env.scr->hAlign, c.align);
        // If nothing were drawn, first would stay at 10000 and fail the last check of the row.
        int first = 10000, last = -1;
        for (int x = 0; x < 640; ++x)
            for (int y = 50; y < 50 + env.scr->LineSkip(); ++y)
                if (env.Px(x, y) != white) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        EXPECT_GE(first, c.left) << "align " << int(c.align);
        EXPECT_LE(last, c.left + W) << "align " << int(c.align);
        // Up to 3 px of blank before the first letter's stroke is allowed.
        EXPECT_LE(first, c.left + 3) << "align " << int(c.align);
    }
}

TEST_F(ViewTest, ClickInsideInclusiveBoundsFocuses) {
    TDialog d(0, 0, 100, 100, NoCloseButton);
    TView* a = new TView(10, 10, 29, 29, 0);
    TView* b = new TView(40, 10, 59, 29, 0);
    d.Insert(a);
    d.Insert(b);
    // The right bound is 29, so 30 is the first column outside.
    TEvent e = Mouse(30, 20, kMouseLeftPressed);
    a->HandleEvent(&e);
    EXPECT_FALSE(a->state & Focused);
    EXPECT_FALSE(a->state & Hover);
    e = Mouse(29, 20, kMouseLeftPressed);
    a->HandleEvent(&e);
    EXPECT_TRUE(a->state & Focused);
    EXPECT_EQ(d.current, a);
    e = Mouse(45, 20, kMouseLeftPressed);
    // Only b receives this event; a loses its focus through the dialog they share.
    b->HandleEvent(&e);
    EXPECT_EQ(d.current, b);
    EXPECT_FALSE(a->state & Focused);
}

TEST_F(ViewTest, HoverFocusSelectsOnEntry) {
    TDialog d(0, 0, 100, 100, NoCloseButton);
    TView* a = new TView(10, 10, 29, 29, 0);
    a->state |= HoverFocus;
    d.Insert(a);
    // No button flags: the pointer merely arrives over the view, and that alone must select it.
    TEvent e = Mouse(20, 20, 0);
    a->HandleEvent(&e);
    EXPECT_TRUE(a->state & Hover);
    EXPECT_EQ(d.current, a);
    // Leaving clears Hover. What becomes of the focus is not checked here.
    e = Mouse(50, 50, 0);
    a->HandleEvent(&e);
    EXPECT_FALSE(a->state & Hover);
}

}  // namespace
