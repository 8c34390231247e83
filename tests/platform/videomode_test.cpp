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
    int desktopW = 0, desktopH = 0;
    DesktopSize(&desktopW, &desktopH);
    ASSERT_GE(desktopW, 800) << "the test driver's desktop";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp));
        auto* s = new TScreen(c.w, c.h, c.bpp, c.flags);
        ASSERT_EQ(s->surface, SDL_GetVideoSurface());
        // Full screen keeps the desktop's size, the picture in its middle.
        const bool full = (c.flags & SDL_FULLSCREEN) != 0;
        EXPECT_EQ(s->surface->w, full ? desktopW : c.w);
        EXPECT_EQ(s->surface->h, full ? desktopH : c.h);
        EXPECT_EQ(screenWidth, c.w);
        EXPECT_EQ(ResolutionIndex, c.w == 800 ? 2 : 1);
        EXPECT_EQ(s->originX, full ? (desktopW - c.w) / 2 : 0);
        EXPECT_EQ(s->originY, full ? (desktopH - c.h) / 2 : 0);
        EXPECT_EQ(s->palettised, c.palettised);
        EXPECT_EQ(s->clip.x2, c.w - 1);
        EXPECT_EQ(s->font, nullptr);
        s->FillViewport(15);
        s->ShowChanged();
        EXPECT_EQ(s->changed.x1, kEmptyRect);
        s->ShowRect(-10, -10, 5000, 5000);   // cut to the surface
        EXPECT_NE(s->GetPixel(5, 5), 0u);
        SDL_Surface* video = s->surface;
        delete s;
        SDL_LockSurface(video);
        EXPECT_EQ(static_cast<Uint8*>(video->pixels)[5 * video->pitch + 5], 0) << "cleared to colour 0";
        SDL_UnlockSurface(video);
    }
}

// Full screen never asks for a mode the desktop is not in: the SDL 1.2
// layer on SDL2 then shows only the top-left part of a smaller picture,
// enlarged.
TEST(VideoSurfaceSize, FullScreenTakesTheDesktopsSizeWhenThePictureFits) {
    struct Case {
        int w, h;
        bool full;
        int desktopW, desktopH;
        int expectW, expectH;
    } cases[] = {
        {640, 480, true, 1920, 1080, 1920, 1080},
        {1024, 768, true, 1024, 768, 1024, 768},
        {640, 480, false, 1920, 1080, 640, 480},     // a window is the picture's size
        {1024, 768, true, 800, 600, 1024, 768},      // too small a desktop: its own size
        {800, 600, true, 0, 0, 800, 600},            // desktop unknown
    };
    for (const Case& c : cases) {
        SurfaceSize s = VideoSurfaceSize(c.w, c.h, c.full, c.desktopW, c.desktopH);
        EXPECT_EQ(s.width, c.expectW) << c.w << " on " << c.desktopW << (c.full ? " full" : " window");
        EXPECT_EQ(s.height, c.expectH) << c.w << " on " << c.desktopW << (c.full ? " full" : " window");
    }
}

TEST_F(VideoModeTest, NoVideoModeEndsTheProgramWithTheReason) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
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
