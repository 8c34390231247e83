// The page viewer: a table of small pages checked on the laid-out runs and
// on the pixels drawn, the three real help pages at every resolution, the
// keys that scroll, and pages that are not what they should be.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/event.h"
#include "base/dstring.h"
#include "platform/font.h"
#include "support.h"
#include "ui/htmlviewer.h"
#include "ui/scrollbar.h"

using namespace uitest;

namespace {

// The runs of a page grouped by the line they were laid out on.
using Lines = std::vector<std::vector<const dHTMLstring*>>;

// Runs are grouped by adjacency: a new group opens when the line number differs from that of the
// run before, so runs of one line must stand together in the list. A group gets its first run as
// soon as it is opened, which is why back().back() always finds one. The pointers belong to the
// viewer and die with it at the next Show or Make.
Lines LinesOf(const THTMLViewer& v) {
    Lines lines;
    for (TElement* e = v.runs.first; e; e = e->next) {
        const dHTMLstring* r = static_cast<const dHTMLstring*>(e);
        if (lines.empty() || lines.back().back()->line != r->line) lines.emplace_back();
        lines.back().push_back(r);
    }
    return lines;
}

// A run may have no text at all, and building a std::string from null is undefined, so null is
// read as an empty text.
std::string Text(const dHTMLstring* r) { return r->Text() ? r->Text() : ""; }

// Puts one blank between runs, whatever the gap on the screen. The blank is added only once there
// is text, so an empty first run adds nothing: "two" and "x" give "two x".
std::string LineText(const std::vector<const dHTMLstring*>& line) {
    std::string s;
    for (const dHTMLstring* r : line) s += (s.empty() ? "" : " ") + Text(r);
    return s;
}

// Line breaks become single blanks here, so a wrapped page can be compared directly with its
// source as long as the source has one blank between words.
std::string AllText(const THTMLViewer& v) {
    std::string s;
    for (const auto& line : LinesOf(v)) s += (s.empty() ? "" : " ") + LineText(line);
    return s;
}

// One past the last column of the run, counted from the left of the text area. A run that ends
// exactly at clipWidth still fits.
int Right(const dHTMLstring* r) { return r->x + r->width; }

// Every run inside the text area, horizontally and from the top.
void ExpectInsideTextArea(const THTMLViewer& v, const std::string& what) {
    // The height is checked against the whole page and not against the visible part, because a
    // page may be longer than the viewer and scroll. There is no such allowance for the width.
    // EXPECT is used so that each run that sticks out is reported with its text.
    for (TElement* e = v.runs.first; e; e = e->next) {
        const dHTMLstring* r = static_cast<const dHTMLstring*>(e);
        EXPECT_GE(r->x, 0) << what << ": '" << Text(r) << "'";
        EXPECT_LE(Right(r), v.clipWidth) << what << ": '" << Text(r) << "' on line " << r->line;
        EXPECT_GE(r->y, 0) << what << ": '" << Text(r) << "'";
        EXPECT_LE(r->y + r->height, v.pageHeight) << what << ": '" << Text(r) << "'";
    }
}

// Each test works in its own temporary folder, with a link named fonts to the real fonts, and
// makes that folder the current one, so relative font paths lead to the real faces. Tests lay a
// page out with Show, look at the runs, then call Draw before they read pixels.
class HtmlViewerTest : public ::testing::Test {
public:   // the checks of the page table use it too
    Env env;
    std::string oldDir, dir;

    void SetUp() override {
        // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer
        // to a literal.
        char tmpl[] = "/tmp/dorva-viewer-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = std::string(tmpl) + "/";
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        // Kept before the folder is changed, since TearDown has to leave the temporary folder
        // before it deletes it.
        oldDir = cwd;
        // The fonts of the real data folder.
        const char* build = getenv("DORVA_BINARY_DIR");
        ASSERT_NE(build, nullptr);
        std::string fonts = std::string(build) + "/gamedata/fonts";
        ASSERT_EQ(access((fonts + "/arial.ttf").c_str(), R_OK), 0) << "build the data first";
        // The target of a symbolic link is resolved from the folder the link is in, so
        // DORVA_BINARY_DIR has to be an absolute path. The help page test also relies on that, as
        // it reads its files after the change of folder.
        ASSERT_EQ(symlink(fonts.c_str(), (dir + "fonts").c_str()), 0);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        Make(640, 480);
    }
    void TearDown() override {
        // The viewer goes before the environment it was built in, and Make keeps the same order.
        viewer.reset();
        env.Drop();
        ASSERT_EQ(chdir(oldDir.c_str()), 0);
        // Deleting the folder removes the link named fonts but not the fonts it points to.
        ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    // Drops the viewer first, because it was laid out for the old screen size. References returned
    // by an earlier Show are invalid from here on.
    void Make(int w, int h) {
        viewer.reset();
        env.Make(w, h, FontKind::Menu);
    }

    std::unique_ptr<THTMLViewer> viewer;

    // Lays out `page` in a viewer over most of the screen (or the given box).
    THTMLViewer& Show(const std::string& page, uint32_t options = 0, TRect box = {}) {
        // The stream is a temporary that is closed at the end of this statement, so the page is
        // completely written before the viewer opens it. Binary mode keeps line ends and odd bytes
        // as the test gave them.
        std::ofstream(dir + "page.htm", std::ios::binary) << page;
        // A negative x2 means that no box was given. At 640 by 480 the box becomes 20, 20, 619,
        // 459; both corners belong to it, which leaves 20 pixels free on every side.
        if (box.x2 < 0) box = TRect{20, 20, screenWidth - 21, screenHeight - 21};
        // The separate reset destroys the old viewer before the new one is built. With the next
        // line alone, both would exist for a moment, as reset takes an object that is already
        // constructed.
        viewer.reset();
        viewer.reset(new THTMLViewer(box.x1, box.y1, box.x2, box.y2, (dir + "page.htm").c_str(), options));
        return *viewer;
    }
    // Draws the viewer on a green screen (black is the ink of text).
    void Draw() {
        env.Clear(screen->MapRGB(0, 255, 0));
        viewer->Redraw();
    }
    // Pixels of value p inside a run's box on the screen.
    int Ink(const dHTMLstring* r, uint32_t p) {
        int n = 0;
        // Runs are placed relative to the page, so the corner of the text area is added and the
        // scroll position taken off. With clipRect.y1 at 30, a run at 500 on a page scrolled by
        // 480 is looked for at 50.
        int x0 = viewer->clipRect.x1 + r->x, y0 = viewer->clipRect.y1 + r->y - viewer->scrollY;
        for (int y = y0; y < y0 + r->height; ++y)
            for (int x = x0; x < x0 + r->width; ++x) n += env.Px(x, y) == p;
        return n;
    }
    uint32_t Black() { return 0; }
};

// The words are separated by single blanks and hold no tags, which the comparisons with AllText
// depend on.
const std::string kWords =
    "The animal jumps along the number line and the child counts every jump until it reaches the answer; "
    "after three mistakes a help message appears and the animal shows the way.";

// The check gets the fixture as well as the viewer, so that it can draw and count pixels. It runs
// while that viewer is still the current one.
struct PageCase {
    const char* name;
    std::string page;
    uint32_t options;
    std::function<void(HtmlViewerTest&, THTMLViewer&)> check;
};

// Every case runs at two resolutions, so the checks work out their expected positions from
// clipWidth, margin, run heights and ScaleToScreen rather than from fixed pixels.
TEST_F(HtmlViewerTest, SmallPagesLayOutAndDrawAsWritten) {
    const PageCase cases[] = {
        {"a page without tags is one wrapped paragraph", kWords + "\n" + kWords, 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_GE(lines.size(), 3u);
             // The newline between the two copies counts as a blank: it neither ends the line nor
             // glues the words together.
             EXPECT_EQ(AllText(v), kWords + " " + kWords);
             for (const auto& line : lines) {
                 EXPECT_EQ(line.front()->x, v.margin);
                 EXPECT_LE(Right(line.back()), v.clipWidth - v.margin);
             }
             // Each line takes as many words as fit: the next word would not.
             for (size_t k = 0; k + 1 < lines.size(); ++k) {
                 std::string next = LineText(lines[k + 1]);
                 // If the next line is a single word, find returns npos and substr takes the whole
                 // line.
                 std::string word = next.substr(0, next.find(' '));
                 const TFont* f = lines[k].back()->font;
                 // The word is measured with the blank before it. If the limit is 550, the line
                 // ends at 520 and the blank and word take 35, then 555 is too wide and the break
                 // was right. The comparison is strict because a word ending exactly at the limit
                 // would still fit.
                 EXPECT_GT(Right(lines[k].back()) + f->TextWidth((" " + word).c_str()), v.clipWidth - v.margin)
                     << "line " << k << " could have taken '" << word << "'";
             }
         }},
        {"Uno, br, Due are two lines; a tag that ends its source line ends the line", "Uno<br>Due\nTre <b>\nQuattro",
         0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 3u);
             EXPECT_EQ(LineText(lines[0]), "Uno");
             // The newline after Due is only a blank, so Tre joins that line. The newline after
             // the b tag is what puts Quattro on a line of its own.
             EXPECT_EQ(LineText(lines[1]), "Due Tre");
             EXPECT_EQ(LineText(lines[2]), "Quattro");
             EXPECT_GT(lines[1][0]->y, lines[0][0]->y);
         }},
        {"two br in a row leave an empty line", "Uno<br><br>Due", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             // An empty line is held as a run without text; otherwise LinesOf would not see it. It
             // takes the full height of a line, hence the distance of two heights below.
             ASSERT_EQ(lines.size(), 3u);
             EXPECT_EQ(LineText(lines[1]), "");
             EXPECT_EQ(lines[2][0]->y - lines[0][0]->y, 2 * lines[0][0]->height);
         }},
        {"ordered list without closing li: every item 1.", "<ol><li>Uno<li>Due<li>Tre</ol>", 0,
         [](HtmlViewerTest& t, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 3u);
             for (const auto& line : lines) {
                 // The number stays at 1 because it is the closing li that moves the count on, as
                 // the next case shows.
                 EXPECT_EQ(line[0]->listNumber, 1);
                 EXPECT_TRUE(line[0]->flags & kRunListItem);
                 EXPECT_EQ(line[0]->x, v.margin + ScaleToScreen(30));
             }
             t.Draw();
             // The numbers are drawn left of the items, inside the text area.
             const dHTMLstring* r = lines[1][0];
             // The strip searched for ink is 25 units wide and ends where the item begins. The
             // indent is 30 units, so the strip stays right of the margin.
             int y0 = v.clipRect.y1 + r->y, x0 = v.clipRect.x1 + r->x - ScaleToScreen(25);
             int ink = 0;
             for (int y = y0; y < y0 + r->height; ++y)
                 for (int x = x0; x < v.clipRect.x1 + r->x; ++x) ink += t.env.Px(x, y) == 0;
             EXPECT_GT(ink, 5);
         }},
        {"ordered list with closing li counts 1, 2, 3", "<ol><li>Uno</li><li>Due</li><li>Tre</li></ol>After", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 4u);
             for (int k = 0; k < 3; ++k) EXPECT_EQ(lines[k][0]->listNumber, k + 1);
             EXPECT_EQ(lines[3][0]->x, v.margin) << "the indent ends with the list";
             // Both flags must be gone, or text after the list would still be treated as part of
             // it.
             EXPECT_FALSE(lines[3][0]->flags & (kRunListItem | kRunNumberList));
         }},
        {"bullet list: a dot left of each item", "<ul><li>Uno</li><li>Due</li></ul>", 0,
         [](HtmlViewerTest& t, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 2u);
             t.Draw();
             for (const auto& line : lines) {
                 const dHTMLstring* r = line[0];
                 EXPECT_EQ(r->listNumber, 0);
                 EXPECT_TRUE(r->flags & kRunBulletList);
                 int cx = v.clipRect.x1 + r->x - ScaleToScreen(15), cy = v.clipRect.y1 + r->y + 2 * r->height / 3;
                 EXPECT_EQ(t.env.Px(cx, cy), 0u) << "no bullet at " << cx << "," << cy;
             }
         }},
        {"a first-level heading: 24 points, half a line above (not at the top) and below",
         "<h1>Top</h1>Text<h1>Middle</h1>End", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 4u);
             const dHTMLstring* top = lines[0][0];
             EXPECT_EQ(top->font, v.GetFont("arial", 24));
             EXPECT_EQ(top->y, v.margin) << "no space above the first line";
             int h = top->height;
             // The height of the text line stands on both sides, so this really checks its top.
             // With a margin of 10 and a heading 30 high, the text starts at 10 + 30 + 15 = 55.
             // The half is an integer division, so a heading 29 high leaves 14.
             EXPECT_EQ(lines[1][0]->y + lines[1][0]->height, v.margin + h + h / 2 + lines[1][0]->height);
             const dHTMLstring* mid = lines[2][0];
             int textBottom = lines[1][0]->y + lines[1][0]->height;
             EXPECT_EQ(mid->y, textBottom + h / 2) << "half a line above";
             EXPECT_EQ(lines[3][0]->y + lines[3][0]->height, mid->y + h + h / 2 + lines[3][0]->height)
                 << "half a line below";
             EXPECT_GT(h, lines[1][0]->height);
         }},
        {"a justified paragraph has straight edges on every line but its last",
         "<p align=justify>" + kWords + " <b>" + kWords + "</b> " + kWords + "</p>", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_GE(lines.size(), 4u);
             // The last line is left out, since it is not stretched. The bold part in the middle
             // makes some lines hold runs of different fonts, and these must reach the edge too.
             for (size_t k = 0; k + 1 < lines.size(); ++k) {
                 EXPECT_EQ(lines[k].front()->x, v.margin) << "line " << k;
                 EXPECT_NEAR(Right(lines[k].back()), v.clipWidth - v.margin, 1) << "line " << k;
             }
             EXPECT_EQ(AllText(v), kWords + " " + kWords + " " + kWords) << "no word lost or doubled";
         }},
        {"centre and right alignment", "<center>Mitte</center><br><p align=\"right\">Rechts</p><p align=left>Links</p>", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             // The br after the closing center adds no empty line, so there are three lines and
             // not four.
             ASSERT_EQ(lines.size(), 3u);
             const dHTMLstring* c = lines[0][0];
             // One pixel of tolerance, because halving an odd width rounds down on either side.
             EXPECT_NEAR(c->x + c->width / 2, v.clipWidth / 2, 1);
             EXPECT_EQ(Right(lines[1][0]), v.clipWidth - v.margin);
             EXPECT_EQ(lines[2][0]->x, v.margin);
         }},
        {"bold, italic and both pick their faces", "a <b>b <i>bi</i></b> <i>i</i>", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 1u);
             ASSERT_EQ(lines[0].size(), 4u);
             const char* faces[] = {"arial", "arialbd", "arialbi", "ariali"};
             for (int k = 0; k < 4; ++k) {
                 // GetFont returns null for a face it can't open, so without this check two nulls
                 // would pass as equal on the next line.
                 EXPECT_NE(lines[0][k]->font, nullptr) << faces[k];
                 EXPECT_EQ(lines[0][k]->font, v.GetFont(faces[k], 16)) << faces[k];
             }
         }},
        {"pre keeps blanks and lines, in the default font", "<pre>\n  a  b\n\nc</pre>after", 0,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             // The newline directly after the pre tag is dropped, while the empty line inside is
             // kept. Counting both would give five lines.
             ASSERT_EQ(lines.size(), 4u);
             EXPECT_EQ(Text(lines[0][0]), "  a  b");
             EXPECT_EQ(Text(lines[1][0]), "");
             EXPECT_EQ(Text(lines[2][0]), "c");
             EXPECT_EQ(lines[0][0]->font, screen->font);
             EXPECT_EQ(LineText(lines[3]), "after");
             EXPECT_EQ(lines[3][0]->font, v.GetFont("arial", 16)) << "the face comes back after pre";
         }},
        {"font face, size and colour, then back", "<font face=\"mono\" size=20 color=#FF0000>red</font> plain", 0,
         [](HtmlViewerTest& t, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 1u);
             const dHTMLstring* red = lines[0][0];
             EXPECT_EQ(red->font, v.GetFont("mono", 20));
             EXPECT_EQ(red->color, screen->MapRGB(255, 0, 0));
             EXPECT_EQ(lines[0][1]->font, v.GetFont("arial", 16));
             EXPECT_EQ(lines[0][1]->color, 0u);
             t.Draw();
             EXPECT_GT(t.Ink(red, screen->MapRGB(255, 0, 0)), 10);
             EXPECT_EQ(t.Ink(lines[0][1], screen->MapRGB(255, 0, 0)), 0);
         }},
        {"a missing face makes only its text invisible", "before <font face=nosuchface>hidden</font> after", 0,
         [](HtmlViewerTest& t, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_EQ(lines.size(), 1u);
             ASSERT_EQ(lines[0].size(), 3u);
             // Text in a missing face stays in the list as a run without font or width, so it is
             // still part of the page but takes no room and the text after it is laid out as
             // usual.
             EXPECT_EQ(lines[0][1]->font, nullptr);
             EXPECT_EQ(lines[0][1]->width, 0);
             t.Draw();
             EXPECT_GT(t.Ink(lines[0][0], 0), 10);
             EXPECT_GT(t.Ink(lines[0][2], 0), 10);
         }},
        {"bgcolor 000080 is shown with red and green raised to 4", "<body bgcolor=\"#000080\">x", 0,
         [](HtmlViewerTest& t, THTMLViewer& v) {
             // Red and green are 0 in the page and come out as 4; blue is 0x80, or 128, and stays
             // as it is.
             uint32_t expected = screen->MapRGB(4, 4, 128);
             EXPECT_EQ(v.background, expected);
             EXPECT_GT(expected, 31u);
             t.Draw();
             // The probe is near the bottom right corner, far from the single letter at the top
             // left.
             EXPECT_EQ(t.env.Px(v.clipRect.x2 - 1, v.clipRect.y2 - 1), expected);
         }},
        {"bgcolor of odd length or not hexadecimal is ignored",
         "<body bgcolor=#FFF8E><body bgcolor=12345G>x", 0,
         [](HtmlViewerTest&, THTMLViewer& v) { EXPECT_EQ(v.background, RolePixel(kRoleFace)); }},
        {"plain text: a 300-character line is cut between characters", std::string(300, 'x') + "\nnext", PlainText,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_GE(lines.size(), 3u);
             std::string joined;
             // Only the last line is left out, as it holds the text after the newline. Joining the
             // others without blanks shows that the cuts lose and add no character.
             for (size_t k = 0; k + 1 < lines.size(); ++k) joined += Text(lines[k][0]);
             EXPECT_EQ(joined, std::string(300, 'x'));
             EXPECT_EQ(Text(lines.back()[0]), "next");
             for (const auto& line : lines) EXPECT_LE(Right(line[0]), v.clipWidth - v.margin);
         }},
        {"plain text breaks after a hyphen, tags shown as they are", "<b>" + [] {
             std::string s;
             for (int k = 0; k < 60; ++k) s += "abc-";
             return s;
         }(),
         PlainText,
         [](HtmlViewerTest&, THTMLViewer& v) {
             Lines lines = LinesOf(v);
             ASSERT_GE(lines.size(), 2u);
             std::string joined;
             for (size_t k = 0; k < lines.size(); ++k) {
                 std::string t = Text(lines[k][0]);
                 if (k + 1 < lines.size()) {
                     // The last line is exempt because it ends where the text ends, not at a
                     // chosen break.
                     EXPECT_EQ(t.back(), '-') << t;
                 }
                 joined += t;
             }
             EXPECT_EQ(joined.substr(0, 7), "<b>abc-");
             // The b tag counts as 3 plain characters, and 60 times "abc-" makes 240.
             EXPECT_EQ(joined.size(), 3u + 240u);
         }},
    };
    for (int w : {640, 1024}) {
        Make(w, w * 3 / 4);
        for (const PageCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(w));
            THTMLViewer& v = Show(c.page, c.options);
            // An ASSERT that fails inside a check leaves only that lambda, so the bounds below are
            // still tested and the remaining cases still run.
            c.check(*this, v);
            ExpectInsideTextArea(v, c.name);
        }
    }
}

TEST_F(HtmlViewerTest, NothingIsDrawnOutsideTheTextArea) {
    std::string page = "<body bgcolor=#FFFF00><h1>" + kWords + "</h1><ul><li>" + kWords + "</ul>";
    for (int k = 0; k < 20; ++k) page += "<p>" + kWords + "</p>";
    // The box is far too small for the page, so there is text beyond its bottom edge that would
    // show if drawing were not clipped.
    THTMLViewer& v = Show(page, 0, TRect{100, 100, 400, 300});
    env.Clear(screen->MapRGB(0, 255, 0));
    v.Redraw();
    uint32_t outside = screen->MapRGB(0, 255, 0);
    // Only the focus frame lies one pixel outside the bounds.
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x)
            if (x < v.x1 - 1 || x > v.x2 + 1 || y < v.y1 - 1 || y > v.y2 + 1) {
                // ASSERT stops at the first stray pixel; a page drawn in the wrong place would
                // otherwise report thousands.
                ASSERT_EQ(env.Px(x, y), outside) << x << "," << y;
            }
    // Inside, the yellow page fills the text area exactly.
    uint32_t yellow = screen->MapRGB(255, 255, 0);
    EXPECT_EQ(env.Px(v.clipRect.x1, v.clipRect.y1), yellow);
    EXPECT_EQ(env.Px(v.clipRect.x2, v.clipRect.y2), yellow);
    EXPECT_NE(env.Px(v.clipRect.x1 - 1, v.clipRect.y1 - 1), yellow);
}

TEST_F(HtmlViewerTest, PageKeysAndTheBarScrollByPageAndStep) {
    std::string page;
    for (int k = 1; k <= 80; ++k) page += "Line " + std::to_string(k) + "<br>\n";
    THTMLViewer& v = Show(page);
    v.SetState(Focused, true);
    ASSERT_GT(v.pageHeight, v.clipHeight);
    // The largest scroll position shows the end of the page at the bottom of the view: a page of
    // 1500 in a view of 400 stops at 1100.
    EXPECT_EQ(v.scrollBar->max, v.pageHeight - v.clipHeight);
    EXPECT_EQ(v.scrollBar->page, v.clipHeight);
    // The steps run on one viewer and each starts where the last one ended. With a clipHeight of
    // 400 the positions are 400, 410, 10, then 0 and not -390, and 0 again. The page must be long
    // enough for the first two steps not to be stopped at the end.
    struct Step {
        uint32_t key;
        int expected;
    } steps[] = {
        {SDLK_PAGEDOWN, v.clipHeight},
        {SDLK_DOWN, v.clipHeight + 10},
        {SDLK_PAGEUP, 10},
        {SDLK_PAGEUP, 0},
        {SDLK_UP, 0},
    };
    for (const Step& s : steps) {
        TEvent e = Key(kKeyDown, s.key);
        v.HandleEvent(&e);
        EXPECT_EQ(v.scrollY, s.expected) << "key " << s.key;
    }
    // A hundred pages are more than the text has, so most of these keys move nothing. They must be
    // used up all the same, and a repeated key must count like a first press.
    for (int k = 0; k < 100; ++k) {
        TEvent e = Key(kKeyRepeat, SDLK_PAGEDOWN);
        v.HandleEvent(&e);
        EXPECT_EQ(e.keyCode, 0u) << "the key is used up";
    }
    EXPECT_EQ(v.scrollY, v.scrollBar->max);
    // The last line is then shown at the bottom of the text area.
    Draw();
    const dHTMLstring* last = static_cast<const dHTMLstring*>(v.runs.last);
    EXPECT_EQ(Text(last), "Line 80");
    EXPECT_GT(Ink(last, 0), 10);
    // The sum is the first row below the run, while clipRect.y2 is the last row of the text area,
    // hence the 1.
    EXPECT_LE(v.clipRect.y1 + last->y - v.scrollY + last->height, v.clipRect.y2 + 1);

    // Not focused, the page keys belong to someone else.
    v.SetState(Focused, false);
    TEvent e = Key(kKeyDown, SDLK_PAGEUP);
    v.HandleEvent(&e);
    EXPECT_EQ(v.scrollY, v.scrollBar->max);
    // The key code must survive as well, so that whoever gets the event next can still act on it.
    EXPECT_EQ(e.keyCode, static_cast<uint32_t>(SDLK_PAGEUP));
}

TEST_F(HtmlViewerTest, SavedTextHasOneLinePerLaidOutLine) {
    THTMLViewer& v = Show("<h2>Title</h2><p align=justify>" + kWords + "</p><ol><li>one</li><li><b>two</b> x</li></ol>");
    TStringList lines;
    v.TextLines(lines);
    ASSERT_EQ(lines.count, static_cast<int32_t>(LinesOf(v).size()));
    EXPECT_STREQ(lines.StringAt(0), "Title");
    std::string paragraph;
    for (int k = 1; k < lines.count - 2; ++k) paragraph += std::string(k > 1 ? " " : "") + lines.StringAt(k);
    EXPECT_EQ(paragraph, kWords);
    // Runs in different faces are joined by a blank, and the number of the list item is not part
    // of the text.
    EXPECT_STREQ(lines.StringAt(lines.count - 1), "two x");
}

// The three pages of the program, with its real fonts, at every resolution.
TEST_F(HtmlViewerTest, RealHelpPagesFitTheirTextArea) {
    const char* build = getenv("DORVA_BINARY_DIR");
    for (const char* page : {"title.htm", "menu.htm", "control.htm"}) {
        std::string path = std::string(build) + "/gamedata/help/" + page;
        ASSERT_EQ(access(path.c_str(), R_OK), 0) << path;
        for (int w : {640, 800, 1024}) {
            SCOPED_TRACE(std::string(page) + " at " + std::to_string(w));
            Make(w, w * 3 / 4);
            // The browser's viewer of the main menu's help: the dialog's
            // bounds less 10 pixels, less the title and the margins.
            auto S = ScaleToScreen;
            // If S left its numbers unchanged at 640 by 480, the box would be 30, 50, 609, 449.
            // The 11 is the 10 pixels plus one, because x2 and y2 are the last pixels inside.
            TRect box{10 + S(20), 10 + S(40), w - 11 - S(20), w * 3 / 4 - 11 - S(20)};
            viewer.reset(new THTMLViewer(box.x1, box.y1, box.x2, box.y2, path.c_str(), 0));
            THTMLViewer& v = *viewer;
            // A file that can't be read gives a page without runs, and every check below would
            // then pass without testing anything.
            ASSERT_GT(v.runs.count, 20);
            ExpectInsideTextArea(v, page);
            // A run without a font has no width and so passes the bounds check, which is why the
            // fonts are checked separately.
            for (TElement* e = v.runs.first; e; e = e->next)
                EXPECT_NE(static_cast<dHTMLstring*>(e)->font, nullptr) << "a face of the page is missing";
            Draw();
        }
    }
}

TEST_F(HtmlViewerTest, BrokenPagesNeverCrashOrLeaveTheTextArea) {
    std::string garbage;
    // The bytes come from a formula, so each run of the test sees the same garbage: k = 0 gives 0
    // and k = 1 gives 7919 % 256 = 239. The zero bytes are written to the file too, since the
    // string knows its length.
    for (int k = 0; k < 4000; ++k) garbage += static_cast<char>((k * 7919 + k / 3) % 256);
    const std::pair<const char*, std::string> pages[] = {
        {"unclosed tags", "<b><i><ul><li>one<ol><li>two<h1>three<p align=justify>" + kWords + "<font size=30>big"},
        {"closing tags without opening ones", "</p></ul></ol></font></center></h2></pre>" + kWords + "</li>"},
        {"unknown tags", "<table><tr><td>cell</td></tr></table><script>x</script><img src=a.png>text"},
        {"a tag never closed", "text <b unclosed\n\nand more"},
        {"a 300-character word", "<p align=justify>short " + std::string(300, 'w') + " end</p><center>" +
                                     std::string(300, 'c') + "</center>"},
        {"a missing face, an odd size, a path as face",
         "<font face=\"../../etc/passwd\" size=99999>x</font><font size=0>y</font><font face=>z</font>"},
        {"a face the font library could read as a format", "<font face=\"a%n%n%s%s\">x</font> y"},
        {"lists nested deeper than the page is wide", [] {
             std::string p;
             for (int k = 0; k < 40; ++k) p += k % 2 ? "<ol><li>n" : "<ul><li>b";
             return p + kWords;
         }()},
        {"binary garbage", garbage},
        {"nothing", ""},
    };
    for (int w : {640, 1024}) {
        Make(w, w * 3 / 4);
        for (const auto& [name, page] : pages) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(w));
            // Each page is also shown as plain text, where the tags are ordinary characters and
            // take the other way of breaking lines.
            for (uint32_t options : {0u, PlainText}) {
                THTMLViewer& v = Show(page, options);
                ExpectInsideTextArea(v, name);
                Draw();
                v.SetState(Focused, true);
                TEvent e = Key(kKeyDown, SDLK_PAGEDOWN);
                v.HandleEvent(&e);
                // Drawn a second time because the page key may have scrolled the page, and runs
                // cut by the top edge appear only then.
                Draw();
            }
        }
    }
    // The largest font three lists deep in a narrow box (found by fuzzing):
    // a letter wider than what the indent leaves takes room from the indent.
    for (int w : {640, 1024}) {
        Make(w, w * 3 / 4);
        THTMLViewer& deep = Show("<font size=95><ul><ol><ol>m W</ol></ol></ul>", 0, TRect{100, 100, 299, 300});
        ExpectInsideTextArea(deep, "a huge letter deep in lists at " + std::to_string(w));
        Draw();
    }
    // A face naming a path outside the fonts folder opens nothing.
    THTMLViewer& v = Show("x");
    // Followed from the fonts folder, this path would reach the real arial.ttf, so null shows that
    // the name itself is refused and not that the file is missing.
    EXPECT_EQ(v.GetFont("../fonts/arial", 16), nullptr);
    for (const char* odd : {"ari al", "arial.ttf", "%sarial", "arial\\x"}) EXPECT_EQ(v.GetFont(odd, 16), nullptr) << odd;
    EXPECT_NE(v.GetFont("ARIAL", 16), nullptr) << "faces are matched ignoring case";
    EXPECT_EQ(v.GetFont("ARIAL", 16), v.GetFont("arial", 16));
    // Pages share the application's fonts: the next page opens nothing
    // again, and the first page going leaves the font usable.
    TFont* arial = v.GetFont("arial", 16);
    const int width = arial->TextWidth("Number line");
    // This destroys the viewer that v refers to, so v must not be used any more. The font pointer
    // is kept on purpose: the same pointer and the same width show that the font outlived its
    // first page.
    THTMLViewer& next = Show("y");
    EXPECT_EQ(next.GetFont("arial", 16), arial);
    EXPECT_EQ(arial->TextWidth("Number line"), width);
}

TEST_F(HtmlViewerTest, AMissingFileShowsAnEmptyPage) {
    // The path is relative to the temporary folder, which has no folder of that name. The viewer
    // is still built and must be able to draw itself with no runs and nothing to scroll.
    viewer.reset(new THTMLViewer(20, 20, 600, 400, "no/such/file.htm", 0));
    EXPECT_EQ(viewer->runs.count, 0);
    EXPECT_EQ(viewer->scrollBar->max, 0);
    Draw();
}

}  // namespace
