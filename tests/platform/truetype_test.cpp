#include <gtest/gtest.h>
#include <SDL/SDL_ttf.h>

#include <string>

#include "offscreen.h"
#include "platform/font.h"

namespace {

const char* const kFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class TrueTypeTest : public OffscreenTest {
protected:
    void SetUp() override {
        Make(200, 80);
        font_ = OpenFont(kFace, 16);
        ASSERT_NE(font_, nullptr);
        s->font = font_;
    }
    void TearDown() override {
        CloseFont(font_);
        OffscreenTest::TearDown();
    }
    int RenderedHeight() const { return TTF_FontHeight(static_cast<TTrueTypeFont*>(font_)->Face()); }
    TFont* font_ = nullptr;
};

TEST_F(TrueTypeTest, MeasuresLikeTheFace) {
    EXPECT_TRUE(font_->IsTrueType());
    EXPECT_GT(font_->LineSkip(), 10);
    EXPECT_GT(font_->Ascent(), 8);
    EXPECT_LT(font_->Ascent(), font_->LineSkip());
    EXPECT_GT(s->TextWidth("WWW"), s->TextWidth("iii"));
    EXPECT_GT(s->TextWidth("\xE0\xE9\xFC"), 0) << "Latin-1 letters";
    EXPECT_EQ(s->TextWidth(""), 0);
}

TEST_F(TrueTypeTest, TextLandsInsideItsAnchoredBox) {
    const char* text = "Hello 42";
    const int w = s->TextWidth(text), h = RenderedHeight();
    struct Case { uint8_t h, v; int x, y; } cases[] = {
        {kAlignLeft, kAlignTop, 10, 10},
        {kAlignRight, kAlignTop, 150, 10},
        {kAlignCenter, kAlignMiddle, 100, 40},
        {kAlignLeft, kAlignBottom, 10, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hAlign " + std::to_string(c.h) + " vAlign " + std::to_string(c.v));
        s->FillRect(0, 0, 199, 79, 0);
        s->ShowChanged();
        s->pen = s->MapColour(15);
        s->hAlign = c.h;
        s->vAlign = c.v;
        s->DrawText(c.x, c.y, text);
        int x = c.x, y = c.y;
        if (c.h == kAlignCenter) x -= (w - 1) / 2;
        if (c.h == kAlignRight) x -= w - 2;
        if (c.v == kAlignBottom) y -= h - 1;
        if (c.v == kAlignMiddle) y -= (h - 1) / 2 - 1;
        const TRect box{x, y, x + w - 1, y + h - 1};
        const TRect ink = InkBox();
        ASSERT_LE(ink.x1, ink.x2) << "nothing drawn";
        EXPECT_GE(ink.x1, box.x1);
        EXPECT_GE(ink.y1, box.y1);
        EXPECT_LE(ink.x2, box.x2);
        EXPECT_LE(ink.y2, box.y2);
        EXPECT_GT(ink.x2 - ink.x1, w / 2) << "ink spans most of the width";
        EXPECT_GT(CountAll(0xFFFF), 20) << "blended text reaches full pen colour";
        EXPECT_TRUE(SameRect(s->changed, box)) << RectText(s->changed) << " vs " << RectText(box);
    }
}

TEST_F(TrueTypeTest, PalettisedScreenGetsSolidTextInThePenIndex) {
    CloseFont(font_);
    font_ = nullptr;
    Make(120, 40, 8);
    SDL_Color grey[256];
    for (int i = 0; i < 256; ++i) grey[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 0};
    grey[15] = SDL_Color{255, 255, 255, 0};
    grey[255] = SDL_Color{250, 0, 0, 0};
    SDL_SetPalette(surface_, SDL_LOGPAL, grey, 0, 256);
    font_ = OpenFont(kFace, 14);
    ASSERT_NE(font_, nullptr);
    s->font = font_;
    s->pen = 15;
    s->vAlign = kAlignTop;
    s->DrawText(2, 2, "Tiger 7");
    const int ink = 120 * 40 - CountAll(0);
    EXPECT_GT(ink, 30);
    EXPECT_EQ(CountAll(15), ink) << "solid text has one colour, no blending";
}

TEST_F(TrueTypeTest, ClippedTextStaysInTheClip) {
    s->pen = 0xFFFF;
    s->vAlign = kAlignTop;
    s->SetClip(20, 0, 40, 79);
    s->DrawText(0, 5, "Wide text that runs past the clip");
    const TRect ink = InkBox();
    EXPECT_GE(ink.x1, 20);
    EXPECT_LE(ink.x2, 40);
    EXPECT_TRUE(SameRect(s->changed, TRect{20, 5, 40, 5 + RenderedHeight() - 1}));
}

TEST(TrueTypeFont, UnreadableFilesAndSizesGiveNull) {
    EXPECT_EQ(OpenFont("/nonexistent/menu.ttf", 16), nullptr);
    EXPECT_EQ(OpenFont("/proc/self/exe", 16), nullptr) << "not a font";
    EXPECT_EQ(OpenFont(kFace, 0), nullptr);
    EXPECT_EQ(OpenFont(nullptr, 16), nullptr);
}

TEST(TrueTypeFont, OutlivesTheScreen) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 20, 16, 0xF800, 0x07E0, 0x001F, 0);
    auto* scr = new TScreen(surf, 50, 20);
    TFont* f = OpenFont(kFace, 12);
    ASSERT_NE(f, nullptr);
    scr->font = f;
    scr->DrawText(0, 19, "ok");
    delete scr;   // the engine stays up while a face is open
    EXPECT_GT(f->TextWidth("still measurable"), 0);
    CloseFont(f);
    SDL_FreeSurface(surf);
}

// The font cache opens each file and size once, remembers what cannot be
// opened, and lets go of everything at teardown (the screen's font too).
TEST_F(TrueTypeTest, CacheOpensEachFaceOnce) {
    CloseCachedFonts();
    TFont* a = CachedFont(kFace, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(CachedFont(kFace, 20), a);
    TFont* b = CachedFont(kFace, 30);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_GT(b->LineSkip(), a->LineSkip());
    EXPECT_EQ(CachedFont("/nonexistent/face.ttf", 20), nullptr);
    EXPECT_EQ(CachedFont("/nonexistent/face.ttf", 20), nullptr);
    EXPECT_EQ(CachedFont(nullptr, 20), nullptr);

    s->font = a;
    CloseCachedFonts();
    EXPECT_EQ(s->font, nullptr);
    TFont* again = CachedFont(kFace, 20);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(again->TextWidth("WWW"), 0);
    s->font = font_;
    CloseCachedFonts();
}

}  // namespace
