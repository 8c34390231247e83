/*
 * Opens real video modes through TScreen and checks what the constructor sets up: surface, screen
 * width, resolution index, clip and palette flag. Each case then draws, deletes the screen and
 * looks at the surface again. The last test makes opening fail and expects the program to end with
 * a message.
 */
#include <gtest/gtest.h>
#include <SDL/SDL.h>

#include <cstdlib>

#include "core/display.h"
#include "platform/screen.h"

namespace {

class VideoModeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

TEST_F(VideoModeTest, OpensTheModeAndClearsItAtTheEnd) {
    struct Case { int w, h, bpp; uint32_t flags; uint8_t palettised; } cases[] = {
        {640, 480, 16, SDL_FULLSCREEN, 0},
        {800, 600, 16, 0, 0},
        {640, 480, 8, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp));
        auto* s = new TScreen(c.w, c.h, c.bpp, c.flags);
        ASSERT_EQ(s->surface, SDL_GetVideoSurface());
        EXPECT_EQ(s->surface->w, c.w);
        EXPECT_EQ(screenWidth, c.w);
        EXPECT_EQ(ResolutionIndex, c.w == 800 ? 2 : 1);
        EXPECT_EQ(s->originX, 0);
        EXPECT_EQ(s->palettised, c.palettised);
        EXPECT_EQ(s->clip.x2, c.w - 1);
        EXPECT_EQ(s->font, nullptr);
        s->FillViewport(15);
        s->ShowChanged();
        EXPECT_EQ(s->changed.x1, kEmptyRect);
        s->ShowRect(-10, -10, 5000, 5000);   // cut to the surface
        EXPECT_NE(s->GetPixel(5, 5), 0u);
        // The video surface belongs to SDL, so this pointer outlives the TScreen and shows what
        // its destructor left behind.
        SDL_Surface* video = s->surface;
        delete s;
        SDL_LockSurface(video);
        // A byte offset within row 5: pixel 5 at 8 bits, half of pixel 2 at 16 bits.
        EXPECT_EQ(static_cast<Uint8*>(video->pixels)[5 * video->pitch + 5], 0) << "cleared to colour 0";
        SDL_UnlockSurface(video);
    }
}

TEST_F(VideoModeTest, NoVideoModeEndsTheProgramWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so the stopped video and changed environment don't reach
    // other tests.
    EXPECT_EXIT(
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            TScreen s(640, 480, 16, SDL_FULLSCREEN);
        },
        ::testing::ExitedWithCode(1), "Couldn't set video mode:");
}

}  // namespace
