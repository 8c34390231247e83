/*
 * Loads bitmap fonts built in memory and checks what text drawn with them leaves on an offscreen
 * surface. The fixture makes a surface s with a block font as its default, so a test draws, then
 * compares the ink's bounding box, the ink count or the picture itself, and often s->changed, with
 * values worked out by hand. Drawing goes through s->font, which tests swap for fonts of their own
 * and CloseFont can reset. The last two tests feed the loader damaged bytes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "offscreen.h"
#include "platform/font.h"
#include "tools/lib/bitmapfont.h"

namespace {

constexpr uint32_t kInk = 0x1234;

TGlyphImage Solid(int w, int h) { return TGlyphImage{w, std::vector<uint8_t>(size_t(w) * h, 1)}; }

// 'A'..'C', 10 x 8, every pixel set.
std::vector<uint8_t> BlockFont() { return MakeFixedFont('A', 8, 10, {Solid(10, 8), Solid(10, 8), Solid(10, 8)}); }

TFont* Load(const std::vector<uint8_t>& bytes) { return LoadBitmapFont(bytes.data(), bytes.size()); }

class BitmapTextTest : public OffscreenTest {
protected:
    void SetUp() override {
        Make(160, 100);
        font_ = Load(BlockFont());
        ASSERT_NE(font_, nullptr);
        s->font = font_;
        s->pen = kInk;
    }
    // Runs even when SetUp stopped at its assertion; font_ is then null, which CloseFont accepts.
    // The font goes before the base class because closing it can still write s->font.
    void TearDown() override {
        CloseFont(font_);
        OffscreenTest::TearDown();
    }
    // ShowChanged after the fill empties s->changed, which the fill has just grown; without it the
    // next draw's changed rectangle could not be compared with the text box alone.
    void Clear() {
        s->FillRect(0, 0, s->width - 1, s->height - 1, 0);
        s->ShowChanged();
    }
    TFont* font_ = nullptr;
};

TEST_F(BitmapTextTest, AnchorsPlaceTheTextBox) {
    // Corners are inclusive: three 10-pixel glyphs from x = 100 end at 129, and 8 rows from y = 50
    // end at 57. Right-aligned text ends at 101, one pixel past the anchor; bottom-aligned text
    // ends on the anchor row itself, 43 to 50.
    struct Case { uint8_t h, v; TRect box; } cases[] = {
        {kAlignLeft, kAlignTop, {100, 50, 129, 57}},
        {kAlignRight, kAlignTop, {72, 50, 101, 57}},    // width 30 at x = 100 starts at 72
        {kAlignCenter, kAlignTop, {86, 50, 115, 57}},
        {kAlignLeft, kAlignBottom, {100, 43, 129, 50}},
        {kAlignLeft, kAlignMiddle, {100, 48, 129, 55}},
        {kAlignLeft, 7, {100, 50, 129, 57}},            // any other value: top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("hAlign " + std::to_string(c.h) + " vAlign " + std::to_string(c.v));
        Clear();
        s->hAlign = c.h;
        s->vAlign = c.v;
        s->DrawText(100, 50, "ABC");
        EXPECT_TRUE(SameRect(InkBox(), c.box)) << RectText(InkBox());
        EXPECT_EQ(CountAll(kInk), 30 * 8);
        EXPECT_TRUE(SameRect(s->changed, c.box)) << RectText(s->changed);
    }
}

TEST_F(BitmapTextTest, CharactersOutsideTheRangeAreSkippedWithoutMoving) {
    EXPECT_EQ(s->TextWidth("AB"), 20);
    // The literal is split because a hex escape swallows all hex digits that follow, so \xE9B
    // would be read as one escape. Of the five characters just A and B are in the font: 2 x 10 =
    // 20.
    EXPECT_EQ(s->TextWidth("A\x01Z\xE9" "B"), 20);
    s->vAlign = kAlignTop;
    s->DrawText(5, 5, "A\x01Z\xE9" "B");
    EXPECT_TRUE(SameRect(InkBox(), TRect{5, 5, 24, 12}));
    EXPECT_EQ(CountAll(kInk), 20 * 8);
}

TEST_F(BitmapTextTest, NothingWithoutFontOrText) {
    s->DrawText(5, 5, "");
    s->DrawText(5, 5, nullptr);
    s->DrawText(5, 5, "\x01\x02");   // nothing drawable
    s->font = nullptr;
    s->DrawText(5, 5, "ABC");
    EXPECT_EQ(s->TextWidth("ABC"), 0);
    EXPECT_EQ(s->LineSkip(), 0);
    EXPECT_EQ(CountAll(kInk), 0);
    EXPECT_EQ(s->changed.x1, kEmptyRect);
}

TEST_F(BitmapTextTest, TextIsCutToTheClip) {
    s->vAlign = kAlignTop;
    // The clip's right edge is inclusive: columns 5 to 14 hold exactly the A, while B and C fall
    // outside.
    s->SetClip(0, 0, 14, 99);
    s->DrawText(5, 5, "ABC");
    EXPECT_TRUE(SameRect(InkBox(), TRect{5, 5, 14, 12}));
    EXPECT_TRUE(SameRect(s->changed, TRect{5, 5, 14, 12}));
    s->DrawText(-100000, 5, "ABC");   // far off: nothing, no overflow
    EXPECT_EQ(CountAll(kInk), 10 * 8);
}

TEST_F(BitmapTextTest, CloseFontClearsTheDefaultFont) {
    TFont* other = Load(BlockFont());
    s->font = other;
    CloseFont(other);
    EXPECT_EQ(s->font, nullptr);
    s->font = font_;
    CloseFont(nullptr);
    EXPECT_EQ(s->font, font_);
}

// Kind 0 with rows of 10 bits: two bytes per row, the second holding the
// two last columns.
TEST_F(BitmapTextTest, FixedWidthRowsArePaddedToWholeBytes) {
    std::vector<uint8_t> bytes = {0xB4, 0xF7, 0, 0, 0, 0, 0, 'A', 2, 0, 3, 10, 3, 10};
    // Bits run from the left, highest first: 0xFF 0xC0 is ten set pixels. Each glyph takes 9 bytes
    // though its three rows use 6, so B starts at byte 9, and its 0x40 is column 1 of B, drawn at
    // x = 11.
    const uint8_t rows[2][9] = {
        {0xFF, 0xC0, 0x80, 0x40, 0x00, 0x80, 0, 0, 0},    // glyph 'A', then 3 unused bytes
        {0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0},    // glyph 'B'
    };
    // Glyphs lie height x bytes-per-row apart; rows two bytes apart.
    for (const auto& g : rows) bytes.insert(bytes.end(), g, g + 9);
    TFont* f = Load(bytes);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TextWidth("AB"), 20);
    EXPECT_EQ(f->LineSkip(), 3);
    EXPECT_EQ(f->Ascent(), 0);
    s->font = f;
    s->vAlign = kAlignTop;
    s->DrawText(0, 0, "AB");
    // Row bits of glyph A as drawn: row 0 all ten, row 1 columns 0 and 9,
    // row 2 column 8 (the first byte of row 2 is at offset 2, not 1).
    std::string got;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 20; ++x) got += s->GetPixel(x, y) == kInk ? '#' : '.';
        got += '\n';
    }
    EXPECT_EQ(got,
              "##########.#........\n"
              "#........#..........\n"
              "........#...........\n");
    CloseFont(f);
}

TEST_F(BitmapTextTest, ProportionalGlyphsAdvanceByTheirOwnWidth) {
    // 'x' 3 wide: a diagonal; 0xE0 9 wide: only the last column.
    TGlyphImage narrow{3, {1, 0, 0, 0, 1, 0, 0, 0, 1}};
    TGlyphImage wide{9, std::vector<uint8_t>(27, 0)};
    for (int y = 0; y < 3; ++y) wide.pixels[y * 9 + 8] = 1;
    std::vector<TGlyphImage> glyphs;
    glyphs.push_back(narrow);
    // A glyph is found by its distance from the first character, so the 103 codes from 'y' to 0xDF
    // need blank fillers to bring the wide glyph to 0xE0.
    for (int c = 'y'; c < 0xE0; ++c) glyphs.push_back(TGlyphImage{2, std::vector<uint8_t>(6, 0)});
    glyphs.push_back(wide);
    TFont* f = Load(MakeProportionalFont('x', 3, 2, glyphs));
    ASSERT_NE(f, nullptr);
    // 3 + 9 + 3 = 15. A code above 0x7F is negative where char is signed, so this also checks that
    // it is looked up as an unsigned value.
    EXPECT_EQ(f->TextWidth("x\xE0x"), 15);
    EXPECT_EQ(f->Ascent(), 2);
    EXPECT_EQ(f->LineSkip(), 3);
    s->font = f;
    s->vAlign = kAlignTop;
    s->DrawText(0, 0, "x\xE0x");
    std::string got;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 15; ++x) got += s->GetPixel(x, y) == kInk ? '#' : '.';
        got += '\n';
    }
    EXPECT_EQ(got,
              "#..........##..\n"
              ".#.........#.#.\n"
              "..#........#..#\n");
    EXPECT_TRUE(SameRect(s->changed, TRect{0, 0, 14, 2}));
    CloseFont(f);
}

TEST(BitmapFontBytes, MalformedFontsAreRefused) {
    const std::vector<uint8_t> good = BlockFont();
    std::vector<uint8_t> prop = MakeProportionalFont('a', 4, 3, {Solid(5, 4), Solid(12, 4)});
    TFont* fixture = Load(prop);
    ASSERT_NE(fixture, nullptr);
    CloseFont(fixture);
    // In the proportional font the second glyph's offset sits at bytes 14 and 15. Its data begins
    // at 21: glyphs start at 16, and the first takes a width byte and four one-byte rows. Writing
    // 200 there therefore changes the second glyph's width. A fixed width of 255 would need 32
    // bytes per row.
    struct Case { const char* what; std::vector<uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"wrong magic", [&] { auto b = good; b[0] = 0; return b; }()},
        {"unknown kind", [&] { auto b = good; b[6] = 2; return b; }()},
        {"fixed: last glyph cut", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"fixed: more glyphs than bytes", [&] { auto b = good; b[8] = 4; return b; }()},
        {"fixed: huge count", [&] { auto b = good; b[8] = 0xFF; b[9] = 0xFF; return b; }()},
        {"fixed: rows wider than stored", [&] { auto b = good; b[13] = 255; return b; }()},
        {"proportional: table cut", [&] { auto b = prop; b[8] = 200; return b; }()},
        {"proportional: offset past end", [&] { auto b = prop; b[14] = 0xFF; b[15] = 0x7F; return b; }()},
        {"proportional: glyph wider than bytes", [&] { auto b = prop; b[16 + 1 + 4] = 200; return b; }()},
        {"proportional: last glyph cut", std::vector<uint8_t>(prop.begin(), prop.end() - 1)},
    };
    for (const Case& c : cases) {
        TFont* f = LoadBitmapFont(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(f, nullptr) << c.what;
        CloseFont(f);
    }
    EXPECT_EQ(LoadBitmapFont(nullptr, 100), nullptr);
}

// Truncated and scrambled copies either load or are refused; what loads
// draws every character without reading outside its bytes (checked by the
// sanitizer build).
TEST_F(BitmapTextTest, DamagedFontBytesNeverCrash) {
    std::vector<TGlyphImage> glyphs;
    for (int i = 0; i < 40; ++i) glyphs.push_back(Solid(1 + i % 11, 6));
    const std::vector<uint8_t> good = MakeProportionalFont(' ', 6, 5, glyphs);
    std::string all;
    for (int c = 1; c < 256; ++c) all += char(c);
    std::mt19937 rng(7);
    int loaded = 0;
    for (int round = 0; round < 600; ++round) {
        std::vector<uint8_t> bytes = good;
        // The first 200 rounds cut the font: the remainder is below good.size(), so at least one
        // byte goes and nothing at all may be left. Later rounds keep the length and overwrite up
        // to four bytes.
        if (round < 200) {
            bytes.resize(rng() % good.size());
        } else {
            for (int k = 0; k < 1 + round % 4; ++k) bytes[rng() % bytes.size()] = uint8_t(rng());
        }
        TFont* f = LoadBitmapFont(bytes.data(), bytes.size());
        if (!f) continue;
        ++loaded;
        s->font = f;
        s->TextWidth(all.c_str());
        s->DrawText(0, 50, all.c_str());
        CloseFont(f);
    }
    s->font = font_;
    // Without this, a loader that refused every copy would pass without drawing once.
    EXPECT_GT(loaded, 0);
}

}  // namespace
