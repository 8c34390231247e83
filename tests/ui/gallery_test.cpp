// The look of every control at 640x480 and 1024x768, active and greyed under
// a second dialog: key pixels of each control of the gallery scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/menucontext.h"
#include "gallery/scene.h"
#include "support.h"

using namespace uitest;

namespace {

class GalleryLook : public ::testing::TestWithParam<int> {
protected:
    Env env;
    // Expected colours go through the screen's own format, so they compare exactly with the pixels
    // read back, whatever rounding that format brings.
    uint32_t RGB(int r, int g, int b) { return env.scr->MapRGB(r, g, b); }
    void SetUp() override {
        int w = GetParam();
        env.Make(w, w * 3 / 4);
        env.Clear(RGB(40, 60, 90));
    }
    bool Any(const TView* v, uint32_t colour) { return Any(v->x1, v->y1, v->x2, v->y2, colour); }
    // The far edges belong to the rectangle, as with view coordinates, hence the <= in both loops.
    bool Any(int x1, int y1, int x2, int y2, uint32_t colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (env.Px(x, y) == colour) return true;
        return false;
    }
    // A pixel near the middle of a view whose x + y is odd (greyed).
    std::pair<int, int> OddNearCentre(const TView* v) {
        // Greying blackens pixels with odd x + y and leaves the others. A centre of 60,40 has an
        // even sum, so 61,40 is returned; the pixel to its right is then an even one.
        int x = (v->x1 + v->x2) / 2, y = (v->y1 + v->y2) / 2;
        if (((x + y) & 1) == 0) ++x;
        return {x, y};
    }
};

// Samples key pixels, opens the cover, samples mostly the same points for their greyed colours,
// then closes the cover and compares the whole screen.
TEST_P(GalleryLook, ActiveAndGreyed) {
    gallery::Values values;
    gallery::Pictures pictures;
    TMenuContext menu;
    gallery::Controls c = gallery::Build(values, pictures);
    OpenDialog(&menu, c.dialog);
    std::string at = std::to_string(GetParam());
    uint32_t black = RGB(0, 0, 0), white = RGB(255, 255, 255), grey191 = RGB(191, 191, 191);
    uint32_t grey127 = RGB(127, 127, 127), yellow = RGB(255, 255, 0), orange = RGB(255, 100, 0);
    uint32_t brown = RGB(180, 100, 0), red = RGB(220, 60, 40), blue = RGB(40, 120, 220);
    TDialog* d = c.dialog;
    // A spot of bare dialog face: x 300 lies between the left column, ending at 290, and the right
    // one, starting at 310; y 45 lies between the title and the buttons.
    int gapX = d->x1 + gallery::S(300), gapY = d->y1 + gallery::S(45);
    auto mid = [](const TView* v) { return std::make_pair((v->x1 + v->x2) / 2, (v->y1 + v->y2) / 2); };
    auto inkRight = [&](TView* v) {   // the analog selector's number
        return Any(v->x2 + gallery::S(10), v->y1, v->x2 + gallery::S(40), v->y2, black);
    };
    TSelectorItem* check0 = static_cast<TSelectorItem*>(c.checks->children->At(0));
    TSelectorItem* check1 = static_cast<TSelectorItem*>(c.checks->children->At(1));
    TSelectorItem* radio1 = static_cast<TSelectorItem*>(c.radios->children->At(1));
    auto markInk = [&](TSelectorItem* it) {
        const TRect& m = it->markRect;
        // Insets the search so that the outline of the mark does not count as ink: 3 pixels a side
        // at 640, 4 at 1024.
        int t = screenWidth / 320;
        return Any(m.x1 + t + 1, m.y1 + t + 1, m.x2 - t - 1, m.y2 - t - 1, black);
    };
    // Two full rows and half of the next, below a 3-pixel margin, which is the middle of the row
    // that values.pupil selects.
    int rowY = c.list->y1 + 3 + 2 * c.list->rowHeight + c.list->rowHeight / 2;   // row 3

    // Active.
    EXPECT_EQ(env.Px(gapX, gapY), grey191) << at;
    EXPECT_EQ(env.Px(c.ok->x1 + 5, mid(c.ok).second), yellow) << at;
    EXPECT_TRUE(Any(c.ok, white)) << at;   // hot-key letter
    EXPECT_EQ(env.Px(mid(d->closeButton).first, mid(d->closeButton).second), black) << at;
    auto pc = OddNearCentre(c.picture);
    EXPECT_EQ(env.Px(pc.first, pc.second), red) << at;
    auto p4 = OddNearCentre(c.picture4);
    EXPECT_EQ(env.Px(p4.first, p4.second), blue) << at;
    // A quarter of the way across, well clear of the sun, which is centred at three quarters.
    EXPECT_EQ(env.Px(c.image->x1 + (c.image->x2 - c.image->x1) / 4, c.image->y1 + gallery::S(12)),
              RGB(120, 190, 255))
        << at;
    EXPECT_EQ(env.Px(c.line1->x1 + 3, mid(c.line1).second), grey191) << at;
    EXPECT_TRUE(markInk(check0)) << at;
    EXPECT_FALSE(markInk(check1)) << at;
    EXPECT_EQ(env.Px((radio1->markRect.x1 + radio1->markRect.x2) / 2, (radio1->markRect.y1 + radio1->markRect.y2) / 2),
              black)
        << at;
    EXPECT_EQ(env.Px(c.name->x1 + 5, c.name->y1 + 5), black) << at;
    EXPECT_TRUE(Any(c.name, grey191)) << at;
    EXPECT_EQ(env.Px(c.list->textArea.x1 + 5, rowY), orange) << at;
    // ownCurrent counts from 1 and top is the number of rows scrolled away. With 5 and 2 the
    // highlight is at index 2, the third visible row.
    EXPECT_EQ(env.Px(c.files->textArea.x1 + 5, c.files->y1 + 3 + c.files->rowHeight / 2 +
                                                   (c.files->ownCurrent - 1 - c.files->top) * c.files->rowHeight),
              orange)
        << at;
    TRect in = c.colours->Inner();
    int wd = in.x2 - in.x1 + 1, hd = in.y2 - in.y1 + 1;
    // Middle of column 6, row 2 in a grid of 8 by 4, both counted from 0. Row by row that is cell
    // 2 * 8 + 6 = 22, the value Values gives colour.
    EXPECT_EQ(env.Px(in.x1 + 6 * wd / 8 + wd / 16, in.y1 + 2 * hd / 4 + hd / 8), RGB(0, 127, 255)) << at;
    EXPECT_TRUE(inkRight(c.speed)) << at;
    EXPECT_EQ(env.Px(c.scroll->trackEnd - 2, mid(c.scroll).second), grey127) << at;
    EXPECT_TRUE(Any(c.note, black)) << at;
    // Taken before the cover opens, as the reference for the comparison at the end.
    auto active = env.Grab(0, 0, env.scr->width - 1, env.scr->height - 1);

    // Greyed under a second dialog.
    TDialog* cover = gallery::Cover();
    OpenDialog(&menu, cover);
    // The gap and the Ok button lie above the cover, whose top edge is at 180 in the design, so
    // these samples show greying and not the cover itself.
    EXPECT_EQ(env.Px(gapX, gapY), grey127) << at;
    EXPECT_EQ(env.Px(c.ok->x1 + 5, mid(c.ok).second), grey191) << at;
    EXPECT_FALSE(Any(c.ok, white)) << at;
    pc = OddNearCentre(c.picture);
    EXPECT_EQ(env.Px(pc.first, pc.second), black) << at;
    // The even neighbour keeps its colour, which shows that the picture is dotted over and not
    // painted out.
    EXPECT_EQ(env.Px(pc.first + 1, pc.second), red) << at;
    p4 = OddNearCentre(c.picture4);
    EXPECT_EQ(env.Px(p4.first, p4.second), black) << at;
    EXPECT_EQ(env.Px(c.line1->x1 + 3, mid(c.line1).second), grey127) << at;
    EXPECT_EQ(env.Px(c.list->textArea.x1 + 5, rowY), brown) << at;
    EXPECT_EQ(env.Px(c.scroll->trackEnd - 2, mid(c.scroll).second), black) << at;
    EXPECT_TRUE(Any(c.name, grey127)) << at;
    EXPECT_EQ(env.Px(mid(cover).first - 10, cover->y1 + 1), white) << at;   // the cover is active

    // Closing it gives back exactly the active picture.
    CloseTopDialog(&menu);
    // Holds if the pixels under the cover come back and the greyed controls return to their active
    // look.
    EXPECT_TRUE(env.Grab(0, 0, env.scr->width - 1, env.scr->height - 1) == active) << at;
}

// The design size itself and a scale of 1.6, where S(300) becomes 480.
INSTANTIATE_TEST_SUITE_P(Resolutions, GalleryLook, ::testing::Values(640, 1024));

}  // namespace
