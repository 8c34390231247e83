// Sprites and the pointer drawn on an offscreen 16-bit screen.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include "core/clock.h"
#include "core/event.h"
#include "platform/actor.h"
#include "platform/frame.h"
#include "platform/screen.h"

namespace {

constexpr int kW = 64, kH = 48;

// Gives the tests a 64x48 screen over a surface they can read directly. The `screen` global points
// at a wrapper made for each test, and the surface stays the fixture's own: TearDown deletes the
// wrapper first and frees the surface last.
class SpriteTest : public ::testing::Test {
protected:
    SDL_Surface* target = nullptr;
    SDL_Surface* picture = nullptr;   // 4x4, all `ink`
    uint32_t paper = 0, ink = 0;
    // Milliseconds on the game clock; time stands still until a test adds to it, so animation
    // steps fall exactly where the test puts them.
    uint32_t now = 1000;

    void SetUp() override {
        target = SDL_CreateRGBSurface(SDL_SWSURFACE, kW, kH, 16, 0xF800, 0x07E0, 0x001F, 0);
        ASSERT_NE(target, nullptr);
        screen = new TScreen(target, kW, kH);
        paper = SDL_MapRGB(target->format, 0, 0, 255);
        ink = SDL_MapRGB(target->format, 255, 255, 0);
        SDL_FillRect(target, nullptr, paper);
        picture = MakePicture(4, 4, ink);
        // The clock function holds a pointer to this fixture, so TearDown has to take it out
        // before the fixture is gone.
        SetTimeSource([this] { return now; });
    }
    void TearDown() override {
        SetTimeSource(nullptr);
        SDL_FreeSurface(picture);
        delete screen;
        screen = nullptr;
        SDL_FreeSurface(target);
    }
    SDL_Surface* MakePicture(int w, int h, uint32_t colour) {
        SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
        SDL_FillRect(s, nullptr, colour);
        return s;
    }
    // The pitch is in bytes and a pixel takes two of them, so half the pitch is one row: with a
    // pitch of 128, pixel (3, 1) is at index 67.
    uint32_t Pixel(int x, int y) const {
        return static_cast<const Uint16*>(target->pixels)[y * target->pitch / 2 + x];
    }
    bool ChangedIsEmpty() const { return screen->changed.x1 == kEmptyRect; }
};

// The 4x4 picture at (10, 12) covers up to (13, 15) inclusive, so (14, 16) is the first pixel
// diagonally outside it and must keep the background.
TEST_F(SpriteTest, ShowThenRestorePutsTheBackgroundBack) {
    TActor actor(picture);
    actor.MoveTo(10, 12);
    actor.Show();
    EXPECT_EQ(Pixel(10, 12), ink);
    EXPECT_EQ(Pixel(13, 15), ink);
    EXPECT_EQ(Pixel(14, 16), paper);
    EXPECT_FALSE(ChangedIsEmpty());
    ASSERT_NE(actor.saved, nullptr);
    EXPECT_EQ(actor.saved->w, 4);

    // Emptied by hand, so that the rectangle checked below can only come from Restore.
    screen->changed.x1 = kEmptyRect;
    actor.Restore();
    EXPECT_EQ(Pixel(10, 12), paper);
    EXPECT_EQ(Pixel(13, 15), paper);
    EXPECT_EQ(screen->changed.x1, 10);
    EXPECT_EQ(screen->changed.y2, 15);
}

TEST_F(SpriteTest, SavedAreaIsCutToTheClip) {
    struct Case {
        int x, y;
        int savedW, savedH;   // 0: nothing saved
        int saveX, saveY;
    };
    // Clip (8, 8)-(39, 29).
    const Case cases[] = {
        {10, 10, 4, 4, 10, 10}, {6, 7, 2, 3, 8, 8},  {38, 28, 2, 2, 38, 28},
        {50, 10, 0, 0, 50, 10}, {10, 40, 0, 0, 10, 40}, {2, 2, 0, 0, 8, 8},
    };
    screen->SetClip(8, 8, 39, 29);
    for (const Case& c : cases) {
        TActor actor(picture);
        actor.MoveTo(c.x, c.y);
        actor.SaveBackground();
        EXPECT_EQ(actor.saveX, c.saveX) << "at " << c.x << "," << c.y;
        EXPECT_EQ(actor.saveY, c.saveY) << "at " << c.x << "," << c.y;
        // With nothing inside the clip there is no saved surface, yet the save position is still
        // moved up to the clip's left and top edge: (2, 2) gives (8, 8). Restore must then neither
        // draw nor mark anything.
        if (c.savedW == 0) {
            EXPECT_EQ(actor.saved, nullptr) << "at " << c.x << "," << c.y;
            screen->changed.x1 = kEmptyRect;
            actor.Restore();
            EXPECT_TRUE(ChangedIsEmpty()) << "at " << c.x << "," << c.y;
        } else {
            ASSERT_NE(actor.saved, nullptr) << "at " << c.x << "," << c.y;
            EXPECT_EQ(actor.saved->w, c.savedW) << "at " << c.x << "," << c.y;
            EXPECT_EQ(actor.saved->h, c.savedH) << "at " << c.x << "," << c.y;
        }
    }
    screen->ResetClip();
}

// A record is a picture number and a move in x and y. From (20, 20) the five ticks apply records
// 1, 2, 0, 1, 2: x gains 1 each time and y gains 10 at each record 2, which ends at (25, 40).
TEST_F(SpriteTest, AnimationOfThreeStepsPlaysTwiceThenStops) {
    SDL_Surface* frames[3] = {MakePicture(2, 2, ink), MakePicture(3, 3, ink), MakePicture(4, 4, ink)};
    const TAnimStep table[3] = {{0, 1, 0}, {1, 1, 0}, {2, 1, 10}};
    TActor actor(20, 20);
    StartAnimation(&actor, table, frames, 3, 10, 2);
    EXPECT_TRUE(IsAnimating(&actor));
    EXPECT_EQ(actor.image, frames[0]);
    EXPECT_EQ(actor.x, 20);   // `moves` is 0: the first record does not move

    now += 10;   // not more than stepMs
    actor.Animate();
    EXPECT_EQ(actor.image, frames[0]);

    const int expected[] = {1, 2, 0, 1, 2};
    for (int i = 0; i < 5; i++) {
        now += 11;
        actor.Animate();
        EXPECT_EQ(actor.image, frames[expected[i]]) << "tick " << i;
    }
    EXPECT_EQ(actor.x, 25);
    EXPECT_EQ(actor.y, 40);
    now += 11;
    actor.Animate();   // the second wrap ends it without moving
    EXPECT_FALSE(IsAnimating(&actor));
    EXPECT_EQ(actor.image, frames[2]);
    EXPECT_EQ(actor.x, 25);
    EXPECT_EQ(actor.loopsDone, 2);
    now += 100;
    actor.Animate();
    EXPECT_EQ(actor.x, 25);

    // The flag is read when the animation starts: record 0 is applied at once and takes x from 25
    // to 26.
    actor.moves = 1;
    StartAnimation(&actor, table, frames, 3, 10, 0);
    EXPECT_EQ(actor.x, 26);   // with `moves` the first record moves at once
    StopAnimation(&actor);
    EXPECT_FALSE(IsAnimating(&actor));
    EXPECT_EQ(actor.steps, nullptr);
    for (SDL_Surface* f : frames) SDL_FreeSurface(f);
}

// Both steps use the same picture, so only the move can change the pixels. The 4 pixel wide
// picture goes from x 4..7 to 12..15; the places do not overlap, so the old one must show
// background again.
TEST_F(SpriteTest, AnimateOnScreenRedrawsAtTheNewStep) {
    SDL_Surface* frames[2] = {picture, picture};
    const TAnimStep table[2] = {{0, 0, 0}, {1, 8, 0}};
    TActor actor(picture);
    actor.MoveTo(4, 4);
    StartAnimation(&actor, table, frames, 2, 10, 0);
    actor.Show();
    now += 11;
    AnimateOnScreen(&actor);
    EXPECT_EQ(Pixel(4, 4), paper);   // old place restored
    EXPECT_EQ(Pixel(12, 4), ink);    // drawn 8 pixels to the right
}

// The pointer keeps a changed rectangle of its own, apart from the screen's, so drawing it does
// not count as a change of the screen's content.
TEST_F(SpriteTest, PointerDrawsWithoutMarkingTheScreen) {
    TMouse pointer(picture);
    EXPECT_EQ(pointer.x, kW / 2);
    EXPECT_EQ(pointer.y, kH / 2);
    // The global is put back at the end because this pointer lives on the test's stack.
    TMouse* keep = mouse;
    mouse = &pointer;
    pointer.MoveTo(5, 6);
    pointer.Show();
    EXPECT_EQ(Pixel(5, 6), ink);
    EXPECT_TRUE(ChangedIsEmpty());
    EXPECT_EQ(pointer.changedRect.x1, 5);
    EXPECT_EQ(pointer.changedRect.y2, 9);
    pointer.Restore();
    EXPECT_EQ(Pixel(5, 6), paper);
    EXPECT_EQ(pointer.saved, nullptr);
    ShowPointerChanges();
    EXPECT_EQ(pointer.changedRect.x1, kEmptyRect);

    // Partly outside the drawing area: the rectangle is cut to it.
    pointer.MoveTo(kW - 2, -1);
    // At (62, -1) the picture covers x 62..65 and y -1..2; the screen ends at x 63 and starts at y
    // 0, so the rectangle begins at (62, 0) and its right edge is 63.
    pointer.Show();
    EXPECT_EQ(pointer.changedRect.x1, kW - 2);
    EXPECT_EQ(pointer.changedRect.y1, 0);
    EXPECT_EQ(pointer.changedRect.x2, kW - 1);
    pointer.Restore();
    ShowPointerChanges();

    // A hidden pointer is neither drawn nor saved, so the Restore that follows has nothing to put
    // back and leaves the rectangle empty.
    pointer.visible = 0;
    pointer.MoveTo(20, 20);
    pointer.Show();
    EXPECT_EQ(Pixel(20, 20), paper);
    EXPECT_EQ(pointer.saved, nullptr);
    pointer.Restore();
    EXPECT_EQ(pointer.changedRect.x1, kEmptyRect);

    SDL_Surface* other = MakePicture(2, 2, paper);
    // The call hands back the picture it replaces. That one is still the fixture's to free, and
    // the new one is freed here by the test.
    EXPECT_EQ(SetPointerImage(other), picture);
    EXPECT_EQ(pointer.image, other);
    SDL_FreeSurface(other);
    mouse = keep;
}

// The pointer translation below the platform moves and shows whichever
// sprite is the process-wide pointer.
TEST_F(SpriteTest, PointerFollowsWarpsAndResync) {
    // The input state outlives a single test, so it is reset before and after to keep a pending
    // resync from leaking into another one.
    ResetInputState();
    TMouse pointer(picture);
    TMouse* keep = mouse;
    mouse = &pointer;
    WarpPointer(7, 8);
    EXPECT_EQ(pointer.x, 7);
    EXPECT_EQ(pointer.y, 8);
    pointer.visible = 0;
    // After the request, the next motion event brings a hidden pointer back into view. The filter
    // is called directly here; for an SDL event filter, 0 means that the event is not queued.
    RequestPointerResync();
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 12;
    motion.motion.y = 13;
    EXPECT_EQ(PointerMotionFilter(&motion), 0);
    EXPECT_EQ(pointer.visible, 1);
    mouse = nullptr;   // without a pointer sprite the translation goes on alone
    WarpPointer(3, 4);
    EXPECT_EQ(pointer.x, 7);
    mouse = keep;
    ResetInputState();
}

TEST_F(SpriteTest, FrameComposesThePointerOnlyWhenSomethingChanged) {
    TMouse pointer(picture);
    TMouse* keep = mouse;
    mouse = &pointer;
    pointer.MoveTo(30, 30);
    // Filling with the background colour changes no pixel but marks the area, which gives
    // PresentFrame a reason to compose.
    screen->FillRectMarked(0, 0, 3, 3, paper);
    PresentFrame();
    EXPECT_TRUE(ChangedIsEmpty());
    EXPECT_EQ(Pixel(30, 30), paper);   // the pointer never stays on the surface
    EXPECT_NE(pointer.changedRect.x1, kEmptyRect);

    // Nothing drawn, nothing moved: nothing is composed or shown.
    TRect before = pointer.changedRect;
    pointer.changedRect.x1 = kEmptyRect;
    PresentFrame();
    EXPECT_EQ(pointer.changedRect.x1, kEmptyRect);

    pointer.changedRect = before;
    // A move alone is enough to compose a frame, though nothing on the screen is marked.
    // Afterwards the rectangle starts at 31 and not 30: the old place has been shown and dropped.
    pointer.MoveTo(31, 30);
    PresentFrame();
    EXPECT_EQ(pointer.changedRect.x1, 31);   // only the restore of this frame is pending
    EXPECT_EQ(Pixel(31, 30), paper);
    ForcePresent();
    mouse = keep;
}

}  // namespace
