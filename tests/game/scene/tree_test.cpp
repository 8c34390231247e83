#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "generated/archivegroups.h"
#include "generated/artplaces.h"
#include "game/scene/tree.h"
#include "platform/font.h"
#include "platform/config.h"
#include "platform/joinfile.h"
#include "platform/offscreen.h"
#include "tools/lib/strcompiler.h"

namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SDL_Surface* Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, r, g, b));
    return s;
}

uint32_t now = 1000;

class Tree : public OffscreenTest {
protected:
    void SetUp() override {
        SDL_Init(SDL_INIT_VIDEO);
        Make(640, 480);
        now = 1000;
        SetTimeSource([] { return now; });
    }
    void TearDown() override {
        delete tree;
        tree = nullptr;
        SetTimeSource(nullptr);
        Drop();
    }
    // A tree at the bottom band with stand-in pictures: tree 300x180 green,
    // apple 12x12 red, sign 120x150 white, ground apples blue.
    void Plant(int count) {
        delete tree;
        tree = new TTree(count, 140, 300, nullptr);
        Replace(tree->treePicture, Solid(300, 180, 0, 160, 0));
        Replace(tree->applePicture, Solid(12, 12, 255, 0, 0));
        Replace(tree->signPicture, Solid(120, 150, 255, 255, 255));
        Replace(tree->groundPictures[0], Solid(14, 10, 0, 0, 255));
        Replace(tree->groundPictures[1], Solid(16, 8, 0, 0, 200));
        tree->image = tree->applePicture;
        tree->Layout();
        tree->SetFonts(CachedFont(kSans, 60), CachedFont(kSans, 18));
    }
    static void Replace(SDL_Surface*& slot, SDL_Surface* p) {
        if (slot) SDL_FreeSurface(slot);
        slot = p;
    }
    int Apples() const {
        int n = 0;
        for (uint8_t f : tree->applePlaces) n += f != 0;
        return n;
    }
    // Steps of 30 ms until the motion ends (at most `limit` steps).
    int RunMotion(int limit = 100) {
        int steps = 0;
        while (tree->motion != TTree::kNoMotion && steps < limit) {
            now += 30;
            tree->TreeStep();
            ++steps;
        }
        return steps;
    }
    TTree* tree = nullptr;
};

TEST_F(Tree, CountsAreBoundedAndPlacesDistinct) {
    const struct {
        int count, want;
    } cases[] = {{0, 0}, {1, 1}, {7, 7}, {20, 20}, {25, 20}, {-3, 0}};
    for (const auto& c : cases) {
        srand(static_cast<unsigned>(c.count + 100));
        Plant(c.count);
        EXPECT_EQ(tree->appleCount, c.want) << "count " << c.count;
        EXPECT_EQ(Apples(), c.want) << "count " << c.count;
        EXPECT_EQ(tree->motion, TTree::kNoMotion);
    }
}

// The apple places are measured on the tree picture, from its top-left
// corner, as the table beside the pictures gives them.
TEST_F(Tree, CanopyOriginAndPlaces) {
    Plant(0);
    EXPECT_EQ(tree->canopyX, 140);
    EXPECT_EQ(tree->canopyY, 300);
    for (int p : {0, 7, 19}) {
        EXPECT_EQ(tree->PlaceX(p), 140 + kApplePlaceX[0][p]) << "place " << p;
        EXPECT_EQ(tree->PlaceY(p), 300 + kApplePlaceY[0][p]) << "place " << p;
    }
    EXPECT_EQ(tree->GroundY(), 300 + 180 - 50);
}

TEST_F(Tree, TwentyApplesGrowNoMoreZeroDropNone) {
    Plant(20);
    tree->AddApple();
    EXPECT_EQ(tree->appleCount, 20);
    EXPECT_EQ(tree->motion, TTree::kNoMotion);
    Plant(0);
    tree->DropApple();
    EXPECT_EQ(tree->appleCount, 0);
    EXPECT_EQ(tree->motion, TTree::kNoMotion);
}

TEST_F(Tree, AnAppleAppearsAndTheCountFollowsOnTheFifthEvent) {
    Plant(5);
    tree->TreeStep();   // speaks the first count
    tree->AddApple();
    EXPECT_EQ(tree->appleCount, 6);
    EXPECT_EQ(Apples(), 6);
    EXPECT_EQ(tree->motion, TTree::kAppears);
    tree->AddApple();   // one at a time
    EXPECT_EQ(tree->appleCount, 6);
    for (int i = 1; i <= 4; ++i) {
        tree->TreeStep();
        EXPECT_EQ(tree->motion, TTree::kAppears) << "event " << i;
    }
    tree->TreeStep();
    EXPECT_EQ(tree->motion, TTree::kNoMotion);
}

TEST_F(Tree, AFallingAppleSpeedsUpAndSettlesByGameTime) {
    Plant(3);
    tree->DropApple();
    EXPECT_EQ(tree->appleCount, 2);
    EXPECT_EQ(Apples(), 2);
    ASSERT_EQ(tree->motion, TTree::kFalls);
    int y0 = tree->y;
    tree->TreeStep();   // no time passed
    EXPECT_EQ(tree->y, y0);
    now += 29;
    tree->TreeStep();
    EXPECT_EQ(tree->y, y0);
    now += 1;
    tree->TreeStep();
    EXPECT_EQ(tree->y, y0 + 1);
    now += 30;
    tree->TreeStep();
    EXPECT_EQ(tree->y, y0 + 3);
    now += 30;
    tree->TreeStep();
    EXPECT_EQ(tree->y, y0 + 6);
    while (tree->motion == TTree::kFalls && now < 100000) {
        now += 30;
        tree->TreeStep();
    }
    ASSERT_EQ(tree->motion, TTree::kSettles);
    EXPECT_EQ(tree->y, tree->GroundY());
    int gx = tree->x, gy = tree->y;
    now += 30;
    tree->TreeStep();
    EXPECT_EQ(tree->image, tree->groundPictures[0]);
    EXPECT_EQ(tree->x, gx - 13);
    EXPECT_EQ(tree->y, gy + 2);
    now += 30;
    tree->TreeStep();
    EXPECT_EQ(tree->image, tree->groundPictures[1]);
    EXPECT_EQ(tree->y, gy + 3);
    now += 30;
    tree->TreeStep();
    EXPECT_EQ(tree->motion, TTree::kNoMotion);
}

// Ink (not white) in the inclusive rectangle.
int InkIn(TScreen* s, int x1, int y1, int x2, int y2) {
    uint32_t white = s->MapRGB(255, 255, 255);
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) n += s->GetPixel(x, y) != white;
    return n;
}

TEST_F(Tree, DrawsApplesAtTheirPlacesAndTheCount) {
    // Only the two counts drawn have a word; a long one for 0, a short one
    // for 20, so each shows by where its ink begins.
    std::vector<unsigned char> table;
    std::string error;
    ASSERT_TRUE(CompileStrings("13\t0\tnothing at all\n13\t20\tmany\n", "texts", table, error)) << error;
    SetStringTable(table.data(), table.size());
    for (int count : {0, 20}) {
        srand(11);
        Plant(count);
        s->FillRect(0, 0, 639, 479, 0);
        tree->DrawTree();
        uint32_t red = s->MapRGB(255, 0, 0), green = s->MapRGB(0, 160, 0);
        for (int p = 0; p < TTree::kPlaces; ++p) {
            uint32_t want = tree->applePlaces[p] ? red : green;
            EXPECT_EQ(s->GetPixel(tree->PlaceX(p) + 6, tree->PlaceY(p) + 6), want) << count << " apples, place " << p;
        }
        // The numeral in black on the white sign, left at +15, top at +10.
        uint32_t white = s->MapRGB(255, 255, 255);
        int sx = 140 + 300;
        int ink = 0, minX = 9999, minY = 9999;
        for (int y = 300; y < 380; ++y)
            for (int x = sx; x < sx + 120; ++x)
                if (s->GetPixel(x, y) != white) {
                    ++ink;
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                }
        EXPECT_GT(ink, 100) << count << " apples";
        EXPECT_GE(minX, sx + 15);
        EXPECT_LE(minX, sx + 25);
        EXPECT_GE(minY, 310);
        EXPECT_LE(minY, 330);
        // The word: right-aligned 20 px inside the sign's right edge, its
        // bottom 18 px above the sign's; wider for 0 than for 20.
        int right = sx + 120 - 20, bottom = 300 + 150 - 18;
        EXPECT_EQ(InkIn(s, right + 2, 380, sx + 119, 449), 0) << count << " apples";
        EXPECT_EQ(InkIn(s, sx, bottom + 2, sx + 119, 449), 0) << count << " apples";
        EXPECT_GT(InkIn(s, right - 30, bottom - 14, right - 1, bottom - 1), 20) << count << " apples";
        int wide = InkIn(s, sx, bottom - 14, right - 50, bottom - 1);
        if (count == 0)
            EXPECT_GT(wide, 20) << "the word for 0";
        else
            EXPECT_EQ(wide, 0) << "the word for 20";
        Save("tree_" + std::to_string(count));
    }
    SetStringTable(nullptr, 0);
}

TEST_F(Tree, RealPictures) {
    const char* dir = getenv("DORVA_BINARY_DIR");
    TJoinFile archive((std::string(dir ? dir : ".") + "/gamedata/resource.bin").c_str());
    if (archive.ReadDirectory() == 0) GTEST_SKIP() << "no gamedata/resource.bin in the build tree";
    SDL_Surface* panel = LoadImage(&archive, kGroupAnimal1Home + 1, 0);
    ASSERT_NE(panel, nullptr);
    int px = panel->w, py = 480 - panel->h;
    SDL_FreeSurface(panel);
    for (int count : {0, 20}) {
        delete tree;
        srand(5);
        tree = new TTree(count, px, py, &archive);
        ASSERT_NE(tree->treePicture, nullptr);
        ASSERT_NE(tree->applePicture, nullptr);
        ASSERT_NE(tree->signPicture, nullptr);
        tree->SetFonts(CachedFont(kSans, 60), CachedFont(kSans, 18));
        s->FillRect(0, 0, 639, 479, s->MapRGB(181, 231, 244));
        tree->DrawTree();
        for (int p = 0; p < TTree::kPlaces; ++p) {
            EXPECT_GE(tree->PlaceX(p), px) << "place " << p;
            EXPECT_LE(tree->PlaceX(p) + tree->applePicture->w, px + tree->treePicture->w) << "place " << p;
            EXPECT_LE(tree->PlaceY(p) + tree->applePicture->h, 480) << "place " << p;
        }
        // The numeral stands on the sign's board with room below it: the board
        // (followed down a column the numeral leaves free) ends at least 6
        // units below the numeral's lowest stroke.
        int sx = px + tree->treePicture->w, signBottom = py + tree->signPicture->h - 1;
        uint32_t board = s->GetPixel(sx + 110, py + 30), ink = s->MapRGB(0, 0, 0);
        int boardEnd = py + 30;
        while (boardEnd < signBottom && s->GetPixel(sx + 110, boardEnd + 1) == board) ++boardEnd;
        int numeralEnd = -1;
        for (int y = py; y <= boardEnd; ++y)
            for (int x = sx + 15; x < sx + 100; ++x)
                if (s->GetPixel(x, y) == ink) numeralEnd = y;
        ASSERT_GT(numeralEnd, py) << "count " << count;
        EXPECT_GE(boardEnd - numeralEnd, 6) << "count " << count;
        Save("tree_real_" + std::to_string(count));
    }
}

// The tree never paints beyond its slot: the command panel lies right of
// it and is not drawn again when an apple grows or falls.
TEST_F(Tree, NothingIsDrawnRightOfTheSlot) {
    srand(3);
    Plant(10);
    tree->slotRight = 339;   // the stand-in tree is 300 wide from x 140
    uint32_t panel = s->MapRGB(10, 20, 30);
    s->FillRect(0, 0, 639, 479, panel);
    tree->DrawTree();
    for (int i = 0; i < 6; ++i) {
        if (i % 2)
            tree->DropApple();
        else
            tree->AddApple();
        RunMotion();
    }
    EXPECT_EQ(Count(panel, 340, 300, 439, 479), 100 * 180) << "the panel's side of the slot is untouched";
    EXPECT_LT(Count(panel, 140, 300, 339, 479), 200 * 180 / 4) << "the tree itself is drawn";
}

// With the real pictures on the plain background (style 1, the default):
// the pictures' key colour and the sky they were drawn on never reach the
// screen, not around the tree and the sign, not around a falling apple.
TEST_F(Tree, RealPicturesOnThePlainBackground) {
    const char* dir = getenv("DORVA_BINARY_DIR");
    TJoinFile archive((std::string(dir ? dir : ".") + "/gamedata/resource.bin").c_str());
    if (archive.ReadDirectory() == 0) GTEST_SKIP() << "no gamedata/resource.bin in the build tree";
    SDL_Surface* home = LoadImage(&archive, 20, 0);
    ASSERT_NE(home, nullptr);
    int px = home->w, py = 480 - home->h;
    SDL_FreeSurface(home);
    srand(9);
    tree = new TTree(12, px, py, &archive);
    ASSERT_NE(tree->treePicture, nullptr);
    tree->SetFonts(CachedFont(kSans, 60), CachedFont(kSans, 18));
    uint32_t plain = s->MapRGB(255, 255, 255);
    s->FillRect(0, 0, 639, 479, plain);
    tree->DrawTree();
    uint32_t sky = s->MapRGB(181, 231, 244), key = s->MapRGB(255, 0, 255);
    int right = px + tree->treePicture->w + tree->signPicture->w - 1;
    EXPECT_EQ(Count(sky, px, py, right, 479), 0);
    EXPECT_EQ(Count(key, px, py, right, 479), 0);
    EXPECT_EQ(s->GetPixel(px, py), plain) << "the tree's corner shows the background";
    EXPECT_EQ(s->GetPixel(px + tree->treePicture->w, py), plain) << "the sign's corner shows the background";
    // A falling apple: its corner is transparent at every step.
    tree->DropApple();
    int corners = 0;
    while (tree->motion != TTree::kNoMotion && corners < 200) {
        now += 30;
        tree->TreeStep();
        if (tree->motion == TTree::kNoMotion || !tree->saved) break;
        SDL_LockSurface(tree->saved);
        uint32_t under = *static_cast<Uint16*>(tree->saved->pixels);
        SDL_UnlockSurface(tree->saved);
        EXPECT_EQ(s->GetPixel(tree->saveX, tree->saveY), under) << "step " << corners;
        ++corners;
    }
    EXPECT_GT(corners, 3);
    EXPECT_EQ(Count(key, px, py, right, 479), 0);
    Save("tree_plain");
}

}  // namespace
