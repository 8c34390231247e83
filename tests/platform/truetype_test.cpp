/*
 * Checks TrueType text from opening a face to the pixels on screen. The fixture opens a face and
 * hangs it on a small offscreen screen; the tests then set pen, alignment and clip on that screen,
 * draw, and read back the pixels and the changed rectangle. Later tests cover the renders a face
 * keeps between draws, opens that fail, a face living longer than its screen, and the cache that
 * shares faces by file and size.
 */
#include <gtest/gtest.h>
#include <SDL/SDL_ttf.h>

#include <string>
#include <vector>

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
    // Closes whatever font_ holds by then, so a test that swaps faces must store the new one
    // there; those tests null the pointer right after CloseFont so that a failure before the next
    // OpenFont cannot close a face twice.
    void TearDown() override {
        CloseFont(font_);
        OffscreenTest::TearDown();
    }
    // Asks SDL_ttf itself, so expected boxes don't rest on the measures under test. The cast is
    // unchecked and holds because font_ comes from OpenFont on a TrueType file.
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
        // Empties the changed rectangle after the fill; otherwise the comparison at the end of the
        // loop would see the whole screen and not the text alone.
        s->ShowChanged();
        s->pen = s->MapColour(15);
        s->hAlign = c.h;
        s->vAlign = c.v;
        s->DrawText(c.x, c.y, text);
        int x = c.x, y = c.y;
        // The expected box, with w = 60 and h = 19 as an example: centred on 100 it spans columns
        // 71 to 130, right-aligned at 150 it spans 92 to 151, bottom-aligned at 70 it spans rows
        // 52 to 70, and in the middle at 40 rows 32 to 50.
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
    // The ramp would make entry 255 white as well; changing it leaves index 15 as the one exact
    // white, so pixels can't land on a twin of the pen colour.
    grey[255] = SDL_Color{250, 0, 0, 0};
    SDL_SetPalette(surface_, SDL_LOGPAL, grey, 0, 256);
    font_ = OpenFont(kFace, 14);
    ASSERT_NE(font_, nullptr);
    s->font = font_;
    s->pen = 15;
    s->vAlign = kAlignTop;
    s->DrawText(2, 2, "Tiger 7");
    // Every pixel that isn't index 0 counts as ink, so a single blended edge pixel would make the
    // two counts differ.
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
    // The changed rectangle is cut to the clip's columns, both ends included, while its rows are
    // those of the text from y = 5.
    EXPECT_TRUE(SameRect(s->changed, TRect{20, 5, 40, 5 + RenderedHeight() - 1}));
}

// A face keeps its last renders; a text drawn again, right away or after
// enough others to push it out, looks exactly as the first time, in its own
// colour, on a blended and on a palette screen.
TEST_F(TrueTypeTest, TextsDrawnAgainLookAsTheFirstTime) {
    for (int bpp : {16, 8}) {
        SCOPED_TRACE(std::to_string(bpp) + " bits");
        CloseFont(font_);
        font_ = nullptr;
        Make(200, 80, bpp);
        if (bpp == 8) {
            SDL_Color entries[256];
            for (int i = 0; i < 256; ++i) entries[i] = SDL_Color{Uint8(i), Uint8(255 - i), Uint8(i / 2), 0};
            SDL_SetPalette(surface_, SDL_LOGPAL, entries, 0, 256);
        }
        font_ = OpenFont(kFace, 16);
        ASSERT_NE(font_, nullptr);
        s->font = font_;
        s->vAlign = kAlignTop;
        // The first two differ in pen alone, the first and third in the order of the same two
        // digits, so a kept render has to be matched by both text and colour.
        struct Case { const char* text; uint32_t pen; } cases[] = {
            {"17", bpp == 8 ? 200u : 0xFFFFu}, {"17", bpp == 8 ? 40u : 0xF800u},
            {"71", bpp == 8 ? 200u : 0xFFFFu}, {"Jump to the right", bpp == 8 ? 40u : 0xF800u},
        };
        // Clears the screen, draws one case and returns all 16000 pixels row by row, so a stray
        // pixel anywhere breaks the comparison.
        auto drawn = [&](const Case& c) {
            s->FillRect(0, 0, 199, 79, 0);
            s->pen = c.pen;
            s->DrawText(5, 5, c.text);
            std::vector<uint32_t> px;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 200; ++x) px.push_back(s->GetPixel(x, y));
            return px;
        };
        std::vector<std::vector<uint32_t>> first;
        for (const Case& c : cases) first.push_back(drawn(c));
        EXPECT_NE(first[0], first[1]) << "the colour tells the renders apart";
        EXPECT_NE(first[0], first[2]) << "the text tells the renders apart";
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "kept" : "pushed out");
            // Twice as many distinct texts as a face keeps, so none of the first four renders can
            // still be there and the next loop has to render them afresh.
            if (round == 1)
                for (size_t i = 0; i < 2 * TTrueTypeFont::kKeptRenders; ++i)
                    drawn(Case{("other " + std::to_string(i)).c_str(), cases[i % 2].pen});
            for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
                EXPECT_EQ(drawn(cases[i]), first[i]) << cases[i].text;
        }
    }
}

// Long texts in numbers: what a face keeps stays within its bounds.
TEST_F(TrueTypeTest, KeptRendersStayWithinTheirBounds) {
    auto* face = static_cast<TTrueTypeFont*>(font_);
    // The number added to each text makes it new to the face, so every draw asks for another wide
    // render and presses on both the count and the byte limit.
    const std::string longText(300, 'W');
    for (int i = 0; i < 200; ++i) {
        s->DrawText(0, 40, (longText + std::to_string(i)).c_str());
        ASSERT_LE(face->KeptRenders(), TTrueTypeFont::kKeptRenders);
        ASSERT_LE(face->KeptBytes(), TTrueTypeFont::kKeptBytes);
    }
    EXPECT_GT(face->KeptRenders(), 0u);
}

TEST(TrueTypeFont, UnreadableFilesAndSizesGiveNull) {
    EXPECT_EQ(OpenFont("/nonexistent/menu.ttf", 16), nullptr);
    EXPECT_EQ(OpenFont("/proc/self/exe", 16), nullptr) << "not a font";
    EXPECT_EQ(OpenFont(kFace, 0), nullptr);
    EXPECT_EQ(OpenFont(nullptr, 16), nullptr);
    // A name the font library would read as a printf format (found by
    // fuzzing the help pages' font faces): refused, not written through.
    EXPECT_EQ(OpenFont("fonts/%n%n%n%s%s.ttf", 16), nullptr);
}

TEST(TrueTypeFont, OutlivesTheScreen) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* surf = SDL_CreateRGBSurface(SDL_SWSURFACE, 50, 20, 16, 0xF800, 0x07E0, 0x001F, 0);
    auto* scr = new TScreen(surf, 50, 20);
    TFont* f = OpenFont(kFace, 12);
    ASSERT_NE(f, nullptr);
    scr->font = f;
    scr->DrawText(0, 19, "ok");
    // Shows that a render was kept at all; without this the zero after the screen's deletion would
    // prove nothing.
    EXPECT_EQ(static_cast<TTrueTypeFont*>(f)->KeptRenders(), 1u);
    delete scr;   // the engine stays up while a face is open
    // A render holds on to the surface it was drawn on: none is kept past
    // the screen.
    EXPECT_EQ(static_cast<TTrueTypeFont*>(f)->KeptRenders(), 0u);
    EXPECT_GT(f->TextWidth("still measurable"), 0);
    CloseFont(f);
    SDL_FreeSurface(surf);
}

// The font cache opens each file and size once, remembers what cannot be
// opened, and lets go of everything at teardown (the screen's font too).
TEST_F(TrueTypeTest, CacheOpensEachFaceOnce) {
    // Starts from an empty cache, whatever ran before. Faces from CachedFont belong to the cache
    // and are not passed to CloseFont here.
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
    // Puts the fixture's own face back before the cache closes its faces; TearDown closes font_
    // separately.
    s->font = font_;
    CloseCachedFonts();
}

}  // namespace
