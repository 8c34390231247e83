/*
 * Checks what TScreen draws by reading pixels back from a surface in memory. Each test starts with
 * the fixture's 64 x 48 surface of 16 bits, or asks Make for another size or depth, then draws and
 * compares the pixels and often the rectangle `changed`. Drawing is cut to the clip, and calls
 * that mark add only the part left over to `changed`. That rectangle keeps growing until
 * ShowChanged empties it, so tests call ShowChanged between steps to see the effect of one call
 * alone. Rectangles include both corners, so a width is x2 - x1 + 1.
 */
#include <gtest/gtest.h>

#include "core/display.h"
#include "offscreen.h"
#include "platform/screen.h"

namespace {

// Colour number 15 (255, 255, 255) as a 565 pixel: all sixteen bits set.
constexpr uint32_t kWhite565 = 0xFFFF;

TEST_F(OffscreenTest, StartsWithWholeAreaAndNothingChanged) {
    Make(100, 80);
    EXPECT_TRUE(SameRect(s->viewport, TRect{0, 0, 99, 79}));
    EXPECT_TRUE(SameRect(s->clip, s->viewport));
    // An empty `changed` is recognised by x1 alone, here and in the tests below; the other three
    // sides are not looked at.
    EXPECT_EQ(s->changed.x1, kEmptyRect);
    EXPECT_EQ(s->palettised, 0);
    EXPECT_EQ(s->font, nullptr);
    EXPECT_EQ(s->lockCount, 0u);
}

// Every screen sets the display metrics to its own size, so the layout
// figures screens read can never disagree with the surface they draw on.
TEST_F(OffscreenTest, DisplayMetricsFollowTheScreen) {
    // The scale is the width over 640 in lowest terms: 1024/640 is 8/5 and 800/640 is 5/4. A
    // screen smaller than 640 x 480 keeps scale 1/1 and index 1.
    struct Case {
        int w, h, index, num, den;
    } cases[] = {
        {1024, 768, 3, 8, 5}, {640, 480, 1, 1, 1}, {800, 600, 2, 5, 4}, {100, 80, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Make(c.w, c.h);
        EXPECT_EQ(screenWidth, s->width);
        EXPECT_EQ(screenHeight, s->height);
        EXPECT_EQ(ResolutionIndex, c.index);
        EXPECT_EQ(scaleNum, c.num);
        EXPECT_EQ(scaleDen, c.den);
    }
}

TEST_F(OffscreenTest, DrawingAreaIsCentredOnALargerSurface) {
    // The fixture's screen and surface must go before surface_ is replaced, or the old surface
    // would leak. TearDown frees the new one, by which time the local screen is already gone.
    Drop();
    surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 40, 16, 0xF800, 0x07E0, 0x001F, 0);
    TScreen small(surface_, 30, 20);
    // Half of what is left over on each axis: (50 - 30) / 2 and (40 - 20) / 2 are both 10.
    EXPECT_EQ(small.originX, 10);
    EXPECT_EQ(small.originY, 10);
    small.FillRect(0, 0, 0, 0, 15);
    Uint16* px = static_cast<Uint16*>(surface_->pixels);
    // The pitch is in bytes and a pixel takes two, so this is column 10 of surface row 10, where
    // the drawing area's (0, 0) must land.
    EXPECT_EQ(px[10 * surface_->pitch / 2 + 10], kWhite565);
}

TEST_F(OffscreenTest, FillRectIsInclusiveInAnyCornerOrder) {
    struct Case { int x1, y1, x2, y2; } cases[] = {
        {5, 6, 14, 9}, {14, 9, 5, 6}, {14, 6, 5, 9}, {5, 9, 14, 6}, {7, 7, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(TRect{c.x1, c.y1, c.x2, c.y2}));
        s->FillRect(0, 0, 63, 47, 0);
        s->FillRect(c.x1, c.y1, c.x2, c.y2, 15);
        // Both corners belong to the rectangle: 5..14 by 6..9 is 10 x 4 = 40 pixels, and the case
        // with equal corners is one pixel.
        const int w = std::abs(c.x2 - c.x1) + 1, h = std::abs(c.y2 - c.y1) + 1;
        EXPECT_EQ(CountAll(kWhite565), w * h);
        EXPECT_TRUE(SameRect(InkBox(), TRect{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2),
                                             std::max(c.y1, c.y2)}));
    }
    EXPECT_EQ(s->changed.x1, kEmptyRect) << "FillRect does not mark";
}

TEST_F(OffscreenTest, FillsAreCutToTheClip) {
    s->SetClip(10, 10, 19, 14);
    s->FillRectMarked(0, 0, 63, 47, 15);
    EXPECT_EQ(CountAll(kWhite565), 10 * 5);
    EXPECT_TRUE(SameRect(InkBox(), TRect{10, 10, 19, 14}));
    EXPECT_TRUE(SameRect(s->changed, TRect{10, 10, 19, 14}));

    s->ShowChanged();
    s->FillRectMarked(30, 30, 40, 40, 8);   // wholly outside
    EXPECT_EQ(s->changed.x1, kEmptyRect);
    // The white pixels are counted again because a fill that ignored the clip could have painted
    // over them; 50 is still the 10 x 5 from before.
    EXPECT_EQ(CountAll(kWhite565), 50);

    s->ResetClip();
    EXPECT_TRUE(SameRect(s->clip, s->viewport));
    s->FillViewport(15);
    EXPECT_EQ(CountAll(kWhite565), 64 * 48);
    EXPECT_TRUE(SameRect(s->changed, s->viewport));
}

TEST_F(OffscreenTest, ClipIsKeptInsideTheDrawingArea) {
    // Each side is limited on its own: -20 and -5 become 0, 500 becomes 63, and 30 already fits
    // and stays. That leaves rows 0..30, hence the 31 below.
    s->SetClip(-20, -5, 500, 30);
    EXPECT_TRUE(SameRect(s->clip, TRect{0, 0, 63, 30}));
    s->FillRect(-100, -100, 1000, 1000, 15);
    EXPECT_EQ(CountAll(kWhite565), 64 * 31);
    s->SetClip(100, 100, 200, 200);   // wholly outside: nothing can be drawn
    s->FillRectMarked(0, 0, 63, 47, 8);
    // PutPixel has to respect the empty clip too: a pixel written at (0, 0) would take one away
    // from the white count.
    s->PutPixel(0, 0, 1);
    EXPECT_EQ(CountAll(kWhite565), 64 * 31);
    EXPECT_EQ(s->changed.x1, kEmptyRect);
}

TEST_F(OffscreenTest, MarkChangedIntersectsWithTheClipInclusively) {
    // `expect` is read only when `empty` is false, so the empty cases leave it at zeros.
    struct Case { TRect mark; bool empty; TRect expect; } cases[] = {
        {{12, 12, 15, 15}, false, {12, 12, 15, 15}},
        {{0, 0, 63, 47}, false, {10, 10, 20, 20}},
        {{0, 0, 10, 10}, false, {10, 10, 10, 10}},     // one shared pixel
        {{20, 0, 30, 12}, false, {20, 10, 20, 12}},    // one shared column
        {{0, 0, 9, 47}, true, {}},
        {{21, 21, 40, 40}, true, {}},
        {{15, 15, 12, 12}, true, {}},                  // reversed: empty
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RectText(c.mark));
        // Marks add up, so without this the rectangle of the previous case would be merged into
        // this one.
        s->ShowChanged();
        s->SetClip(10, 10, 20, 20);
        s->MarkChanged(c.mark.x1, c.mark.y1, c.mark.x2, c.mark.y2);
        if (c.empty) {
            EXPECT_EQ(s->changed.x1, kEmptyRect);
        } else {
            EXPECT_TRUE(SameRect(s->changed, c.expect)) << RectText(s->changed);
        }
    }
}

TEST_F(OffscreenTest, ChangedGrowsToTheBoundingBoxAndShowChangedEmptiesIt) {
    s->MarkChanged(5, 6, 7, 8);
    s->MarkChanged(30, 2, 31, 3);
    // One box around both marks, including pixels neither of them touched: x from 5 to 31, y from
    // 2 to 8.
    EXPECT_TRUE(SameRect(s->changed, TRect{5, 2, 31, 8}));
    s->ShowChanged();
    EXPECT_EQ(s->changed.x1, kEmptyRect);
    s->ShowChanged();
    EXPECT_EQ(s->changed.x1, kEmptyRect);
    s->ShowRect(0, 0, 10, 10);   // offscreen: nothing to show, nothing marked
    EXPECT_EQ(s->changed.x1, kEmptyRect);
}

TEST_F(OffscreenTest, ColourNumbersMapToTheFixedTableOnlyWithoutPalette) {
    struct Case { uint32_t n; uint8_t r, g, b; } cases[] = {
        {1, 63, 63, 63}, {8, 255, 0, 0}, {15, 255, 255, 255}, {21, 4, 4, 255}, {31, 180, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Both sides are rounded to the surface's 565 format in the same way, so the table's full
        // 8-bit components can be compared exactly.
        EXPECT_EQ(s->MapColour(c.n), s->MapRGB(c.r, c.g, c.b));
    }
    EXPECT_EQ(s->MapColour(0), 0u);
    // The table ends at 31; a larger number passes through as a pixel value.
    EXPECT_EQ(s->MapColour(32), 32u);
    s->FillRect(0, 0, 0, 0, 15);
    EXPECT_EQ(s->GetPixel(0, 0), kWhite565);

    Make(16, 16, 8);
    EXPECT_EQ(s->palettised, 1);
    // With a palette the number is already the pixel value, so 15 is stored as 15 and not as
    // white.
    EXPECT_EQ(s->MapColour(15), 15u);
    s->FillRect(0, 0, 3, 3, 15);
    EXPECT_EQ(s->GetPixel(2, 2), 15u);
}

TEST_F(OffscreenTest, PenDrawingUsesTheRawPixelValue) {
    s->pen = 15;   // a dark blue on 565, not colour number 15
    s->FrameRect(2, 2, 9, 9);
    EXPECT_EQ(s->GetPixel(2, 2), 15u);
    EXPECT_EQ(s->GetPixel(9, 5), 15u);
    EXPECT_EQ(s->GetPixel(5, 5), 0u);
    // An 8 x 8 frame has four sides of 8 pixels that share their corners: 4 * 8 - 4 = 28, the same
    // as 4 * 7.
    EXPECT_EQ(CountAll(15), 4 * 7);
    EXPECT_TRUE(SameRect(s->changed, TRect{2, 2, 9, 9}));
}

TEST_F(OffscreenTest, PutAndGetPixel) {
    s->PutPixel(3, 4, 0x1234);
    EXPECT_EQ(s->GetPixel(3, 4), 0x1234u);
    EXPECT_TRUE(SameRect(s->changed, TRect{3, 4, 3, 4}));
    // Reading outside gives 0, which cannot be told from a pixel that really is 0.
    EXPECT_EQ(s->GetPixel(-1, 0), 0u);
    EXPECT_EQ(s->GetPixel(64, 0), 0u);
    s->PutPixel(-1, 0, 0x1234);   // outside: ignored
    // Column 64 is one past the last. Unchecked, this write would land just behind the final pixel
    // of the surface.
    s->PutPixel(64, 47, 0x1234);
    EXPECT_EQ(CountAll(0x1234), 1);
    EXPECT_EQ(s->lockCount, 0u);
}

TEST_F(OffscreenTest, PenDrawingWorksOnEveryDepth) {
    for (int bpp : {8, 16, 24, 32}) {
        SCOPED_TRACE(bpp);
        Make(40, 30, bpp);
        // At 8 bits the pen is a palette index; at the other depths it is a packed colour, which
        // MapRGB works out for the surface's masks.
        const uint32_t ink = bpp == 8 ? 200 : s->MapRGB(10, 200, 30);
        s->pen = ink;
        s->Line(0, 0, 39, 29);
        s->PutPixel(39, 0, ink);
        s->FillEllipse(20, 15, 5, 3);
        EXPECT_EQ(s->GetPixel(0, 0), ink);
        EXPECT_EQ(s->GetPixel(39, 29), ink);
        EXPECT_EQ(s->GetPixel(39, 0), ink);
        EXPECT_EQ(s->GetPixel(25, 15), ink);
        // Matters most at 24 bits, where a pixel is three bytes and a wider write would spill into
        // the next one.
        EXPECT_EQ(s->GetPixel(38, 0), 0u) << "neighbour bytes untouched";
        EXPECT_EQ(s->GetPixel(26, 15), 0u);
    }
}

TEST_F(OffscreenTest, LockNests) {
    s->Lock();
    s->Lock();
    // Lock and Unlock keep a count, so a drawing call may lock again while its caller already
    // holds the lock.
    EXPECT_EQ(s->lockCount, 2u);
    s->Unlock();
    s->Unlock();
    s->Unlock();   // one too many is harmless
    EXPECT_EQ(s->lockCount, 0u);
}

// An image whose pixel (x, y) is 100 + y * w + x.
SDL_Surface* Numbered(const TScreen& on, int w, int h) {
    // The image takes the screen's format, so the 16-bit writes below fit only a 16-bit screen.
    // The caller frees it.
    SDL_Surface* img = on.CreateSurface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint16*>(img->pixels)[y * img->pitch / 2 + x] = Uint16(100 + y * w + x);
    return img;
}

TEST_F(OffscreenTest, BlitCopiesTheImageAndMarksIt) {
    SDL_Surface* img = Numbered(*s, 5, 4);
    s->Blit(10, 20, img);
    EXPECT_EQ(s->GetPixel(10, 20), 100u);
    // Screen (14, 23) is image pixel (4, 3), the last one: 100 + 15 + 4 = 119.
    EXPECT_EQ(s->GetPixel(14, 23), 100u + 3 * 5 + 4);
    EXPECT_EQ(s->GetPixel(15, 20), 0u);
    EXPECT_TRUE(SameRect(s->changed, TRect{10, 20, 14, 23}));

    s->ShowChanged();
    // The centre is half the size rounded down, so the 5 x 4 image starts at (40 - 2, 30 - 2) and
    // ends at (42, 31).
    s->BlitCentered(40, 30, img);   // centre (2, 2) at (40, 30)
    EXPECT_EQ(s->GetPixel(38, 28), 100u);
    EXPECT_EQ(s->GetPixel(40, 30), 100u + 2 * 5 + 2);
    EXPECT_TRUE(SameRect(s->changed, TRect{38, 28, 42, 31}));
    SDL_FreeSurface(img);
}

TEST_F(OffscreenTest, BlitIsCutAtTheClipAndTheScreenEdges) {
    SDL_Surface* img = Numbered(*s, 5, 4);
    s->Blit(-2, -1, img);
    // Two columns and one row are cut off, so image pixel (2, 1), value 107, arrives at (0, 0) and
    // a 3 x 3 part remains.
    EXPECT_EQ(s->GetPixel(0, 0), 100u + 1 * 5 + 2);
    EXPECT_TRUE(SameRect(s->changed, TRect{0, 0, 2, 2}));
    s->ShowChanged();
    s->SetClip(30, 30, 31, 31);
    s->Blit(29, 29, img);
    // The window is the whole 5 x 4 place the image would take; only the 2 x 2 pixels inside the
    // clip may have been written.
    EXPECT_EQ(Count(0, 29, 29, 33, 32), 20 - 4);
    EXPECT_EQ(s->GetPixel(30, 30), 100u + 1 * 5 + 1);
    EXPECT_TRUE(SameRect(s->changed, TRect{30, 30, 31, 31}));
    s->ShowChanged();
    // SDL_Rect holds positions in signed 16 bits, where 40000 would turn into -25536. The test for
    // "outside" has to come before any such narrowing.
    s->Blit(40000, 40000, img);   // far outside: nothing, no wrap-around
    s->Blit(-40000, 3, img);
    EXPECT_EQ(s->changed.x1, kEmptyRect);
    SDL_FreeSurface(img);
}

TEST_F(OffscreenTest, BlitPartCopiesASubRectangle) {
    SDL_Surface* img = Numbered(*s, 5, 4);
    // The order is source corner (1, 2), size 3 x 2, then target corner (7, 8), so image pixel (1,
    // 2), value 111, comes first.
    s->BlitPart(1, 2, 3, 2, 7, 8, img);
    EXPECT_EQ(s->GetPixel(7, 8), 100u + 2 * 5 + 1);
    EXPECT_EQ(s->GetPixel(9, 9), 100u + 3 * 5 + 3);
    EXPECT_EQ(Count(0, 6, 7, 10, 10), 20 - 6);
    EXPECT_TRUE(SameRect(s->changed, TRect{7, 8, 9, 9}));
    s->ShowChanged();
    // From (3, 3) the image has two columns and one row left, so the 10 x 10 request shrinks to 2
    // x 1 and only that is marked.
    s->BlitPart(3, 3, 10, 10, 0, 0, img);   // part reaching past the image
    EXPECT_EQ(s->GetPixel(0, 0), 100u + 3 * 5 + 3);
    EXPECT_EQ(s->GetPixel(1, 0), 100u + 3 * 5 + 4);
    EXPECT_TRUE(SameRect(s->changed, TRect{0, 0, 1, 0}));
    SDL_FreeSurface(img);
}

// Keyed pictures of the screen's own format are copied by the drawing layer
// itself; the result must be the library's keyed blit, pixel for pixel,
// whatever the width (whole blocks of eight and the rest), the share of
// keyed pixels, the clip and the drawing area's place on the surface.
TEST_F(OffscreenTest, KeyedBlitsMatchTheLibrarysOwn) {
    // No picture pixel takes this value by accident: the others run from 40000 to at most 44622,
    // below 0xF81F (63519).
    constexpr Uint16 kKey = 0xF81F;
    enum Pattern { kNoneKeyed, kAllKeyed, kEveryOther, kScattered, kKeyedEdges };
    struct Case {
        int w, h;
        Pattern pattern;
        int x, y;            // where the picture goes
        TRect clip;          // drawing-area coordinates
        bool centred;        // drawing area inside a larger surface
    } cases[] = {
        {1, 1, kNoneKeyed, 3, 4, {0, 0, 63, 47}, false},
        {8, 3, kAllKeyed, 3, 4, {0, 0, 63, 47}, false},
        {9, 5, kEveryOther, 0, 0, {0, 0, 63, 47}, false},
        {16, 4, kScattered, 7, 9, {0, 0, 63, 47}, false},
        {23, 7, kKeyedEdges, 30, 20, {0, 0, 63, 47}, false},
        {40, 12, kScattered, -5, -3, {0, 0, 63, 47}, false},
        {40, 12, kScattered, 50, 40, {0, 0, 63, 47}, false},
        {33, 10, kKeyedEdges, 4, 6, {10, 8, 27, 12}, false},
        {17, 9, kEveryOther, 2, 2, {0, 0, 29, 19}, true},
        {64, 48, kScattered, 0, 0, {0, 0, 29, 19}, true},
    };
    // A fixed start gives the same scattered pattern on each run, so a failure can be repeated.
    unsigned seed = 12345;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " pattern " + std::to_string(c.pattern) +
                     " at " + std::to_string(c.x) + "," + std::to_string(c.y));
        if (c.centred) {
            Drop();
            surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 40, 16, 0xF800, 0x07E0, 0x001F, 0);
            s = new TScreen(surface_, 30, 20);
            screen = s;
        } else {
            Make(64, 48);
        }
        // A background that differs everywhere, so a pixel written where
        // the key was shows.
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x)
                static_cast<Uint16*>(surface_->pixels)[y * surface_->pitch / 2 + x] = Uint16(7 * x + 311 * y + 1);
        SDL_Surface* img = s->CreateSurface(c.w, c.h);
        ASSERT_NE(img, nullptr);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                seed = seed * 1103515245u + 12345u;
                bool keyed = false;
                switch (c.pattern) {
                case kNoneKeyed: break;
                case kAllKeyed: keyed = true; break;
                case kEveryOther: keyed = (x + y) % 2 == 0; break;
                // Uses the upper bits of the seed; remainders 0, 1 and 2 of ten are keyed, about
                // three pixels in ten.
                case kScattered: keyed = (seed >> 16) % 10 < 3; break;
                // The first three columns, the last four and the top row are keyed, so at width 23
                // only columns 3..18 are drawn.
                case kKeyedEdges: keyed = x < 3 || x >= c.w - 4 || y == 0; break;
                }
                static_cast<Uint16*>(img->pixels)[y * img->pitch / 2 + x] = keyed ? kKey : Uint16(40000 + x + 97 * y);
            }
        s->SetColourKey(img, kKey);

        // The copy has to be taken before the screen draws, so that both blits start from the same
        // background.
        SDL_Surface* expected = SDL_ConvertSurface(surface_, surface_->format, SDL_SWSURFACE);
        ASSERT_NE(expected, nullptr);
        // SDL wants surface coordinates and a size, while the clip has drawing-area coordinates
        // and inclusive corners: 0..29 in the centred case becomes start 10, width 30.
        SDL_Rect cut = {Sint16(c.clip.x1 + s->originX), Sint16(c.clip.y1 + s->originY),
                        Uint16(c.clip.x2 - c.clip.x1 + 1), Uint16(c.clip.y2 - c.clip.y1 + 1)};
        SDL_SetClipRect(expected, &cut);
        SDL_Rect at = {Sint16(c.x + s->originX), Sint16(c.y + s->originY), 0, 0};
        SDL_BlitSurface(img, nullptr, expected, &at);

        s->SetClip(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2);
        s->Blit(c.x, c.y, img);
        // Compares the whole surface, not just the picture's place, so a pixel written outside the
        // clip or in the border around a centred area is found too.
        for (int y = 0; y < surface_->h; ++y)
            for (int x = 0; x < surface_->w; ++x)
                ASSERT_EQ(static_cast<Uint16*>(surface_->pixels)[y * surface_->pitch / 2 + x],
                          static_cast<Uint16*>(expected->pixels)[y * expected->pitch / 2 + x])
                    << "surface pixel " << x << "," << y;
        EXPECT_EQ(s->lockCount, 0u);
        SDL_FreeSurface(expected);
        SDL_FreeSurface(img);
    }
}

TEST_F(OffscreenTest, GrabRectSavesWhatBlitPutsBack) {
    SDL_Surface* img = Numbered(*s, 6, 5);
    s->Blit(20, 10, img);
    SDL_Surface* saved = s->CreateSurface(6, 5);
    s->GrabRect(20, 10, saved);
    s->FillRect(0, 0, 63, 47, 0);
    s->Blit(30, 30, saved);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) ASSERT_EQ(s->GetPixel(30 + x, 30 + y), 100u + y * 6 + x) << x << "," << y;

    // A grab across the edge keeps the part that lies on the surface in place.
    s->FillRect(0, 0, 63, 47, 0);
    s->Blit(0, 0, img);
    // Fills the image with a value of its own, so that pixels the grab leaves alone can be
    // recognised.
    SDL_FillRect(saved, nullptr, 7);
    s->GrabRect(-2, -1, saved);
    EXPECT_EQ(static_cast<Uint16*>(saved->pixels)[0], 7);
    // Saved pixel (2, 1) matches screen (0, 0), value 100. Saved (0, 0) would come from (-2, -1),
    // off the surface, and keeps its 7.
    EXPECT_EQ(static_cast<Uint16*>(saved->pixels)[1 * saved->pitch / 2 + 2], 100);
    SDL_FreeSurface(saved);
    SDL_FreeSurface(img);
}

TEST_F(OffscreenTest, CreateSurfaceMatchesTheScreen) {
    SDL_Surface* img = s->CreateSurface(7, 3);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 7);
    EXPECT_EQ(img->format->BitsPerPixel, 16);
    EXPECT_EQ(img->format->Rmask, surface_->format->Rmask);
    SDL_FreeSurface(img);
    EXPECT_EQ(s->CreateSurface(0, 5), nullptr);

    Make(8, 8, 8);
    // Four bytes per entry, the first three being red, green and blue; entry 15 starts at byte 60.
    uint8_t entries[1024] = {};
    entries[4 * 15 + 0] = 250;
    entries[4 * 15 + 1] = 240;
    entries[4 * 15 + 2] = 230;
    // The palette must be set before CreateSurface, which gives the new image the screen's
    // colours.
    s->SetPalette(entries);
    img = s->CreateSurface(2, 2);
    ASSERT_NE(img->format->palette, nullptr);
    EXPECT_EQ(img->format->palette->colors[15].r, 250);
    EXPECT_EQ(img->format->palette->colors[15].b, 230);
    SDL_FreeSurface(img);
}

TEST_F(OffscreenTest, ColourKeyFromAValueOrACorner) {
    SDL_Surface* img = Numbered(*s, 4, 3);
    // The corner keys stand for the pixel found there: in this 4 x 3 image 100, 103, 108 (100 + 2
    // * 4) and 111. Any other number is the key itself.
    struct Case { uint32_t key; bool set; uint32_t expect; } cases[] = {
        {kKeyNone, false, 0},
        {kKeyTopLeft, true, 100},
        {kKeyTopRight, true, 103},
        {kKeyBottomLeft, true, 108},
        {kKeyBottomRight, true, 111},
        {42, true, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Takes the last case's key away, so a call that sets nothing cannot pass on an old one.
        SDL_SetColorKey(img, 0, 0);
        s->SetColourKey(img, c.key);
        EXPECT_EQ((img->flags & SDL_SRCCOLORKEY) != 0, c.set);
        if (c.set) {
            EXPECT_EQ(img->format->colorkey, c.expect);
        }
    }
    // A null image must be accepted; there is nothing to compare, the call just has to return.
    s->SetColourKey(nullptr, kKeyTopLeft);
    SDL_FreeSurface(img);
}

}  // namespace
