// The scenery pictures of the built data folder, read through the program's
// own archive loader: apples hang on leaves at every resolution, the
// landscapes cover two screens and wrap without a seam.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL/SDL.h>
#include <gtest/gtest.h>

#include "generated/archivegroups.h"
#include "generated/artplaces.h"
#include "platform/joinfile.h"

namespace fs = std::filesystem;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(SDL_Surface* s, int x, int y) {
    SDL_LockSurface(s);
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    uint32_t v = 0;
    switch (s->format->BytesPerPixel) {
    case 1: v = *p; break;
    case 2: v = *reinterpret_cast<const uint16_t*>(p); break;
    case 3: v = p[0] | (p[1] << 8) | (p[2] << 16); break;
    default: v = *reinterpret_cast<const uint32_t*>(p); break;
    }
    SDL_UnlockSurface(s);
    uint8_t r, g, b;
    SDL_GetRGB(v, s->format, &r, &g, &b);
    return {r, g, b};
}

int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class SceneArt : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = getenv("DORVA_BINARY_DIR");
        fs::path file = fs::path(bin ? bin : "..") / "gamedata" / "resource.bin";
        if (!fs::exists(file)) GTEST_SKIP() << file << " is not built";
        archive = std::make_unique<TJoinFile>(file.string().c_str());
        ASSERT_GT(archive->ReadDirectory(), 0) << file;
    }
    Surface Picture(int id, int k) {
        Surface s(LoadImage(archive.get(), static_cast<uint16_t>(id), k));
        EXPECT_TRUE(s) << "entry (" << id << ", " << k << ")";
        return s;
    }
    std::unique_ptr<TJoinFile> archive;
};

// The apple places the program uses (generated/artplaces.h).
const auto& kPlaceX = kApplePlaceX;
const auto& kPlaceY = kApplePlaceY;
const int kScaleNum[3] = {4, 5, 8};  // ScaleToScreen: v * num / den
const int kScaleDen[3] = {4, 4, 5};

int Scale(int r, int v) { return v * kScaleNum[r] / kScaleDen[r]; }

TEST_F(SceneArt, EveryApplePlaceLiesOnTheCanopy) {
    for (int r = 0; r < 3; ++r) {
        Surface tree = Picture(kGroupTree + 1 + r, 0), apple = Picture(kGroupTree + 1 + r, 1);
        ASSERT_TRUE(tree && apple);
        // The canopy origin as the tree computes it: moved left when the
        // places would pass the picture's right edge.
        const int placesRight = *std::max_element(kPlaceX[r], kPlaceX[r] + 20) + apple->w;
        const int ox = std::min(Scale(r, 295) - tree->w, tree->w - placesRight), oy = Scale(r, 218) - tree->h;
        const Rgb sky = PixelAt(tree.get(), 0, 0);
        const Rgb leaf = PixelAt(tree.get(), ox + kPlaceX[r][0] + apple->w / 2, oy + kPlaceY[r][0] + apple->h / 2);
        ASSERT_GT(Distance(sky, leaf), 60) << "resolution " << r + 1;
        for (int i = 0; i < 20; ++i) {
            const int x = ox + kPlaceX[r][i], y = oy + kPlaceY[r][i];
            ASSERT_TRUE(x >= 0 && y >= 0 && x + apple->w <= tree->w && y + apple->h <= tree->h)
                << "resolution " << r + 1 << " place " << i << " outside the tree picture";
            // corners and centre of the apple's box show leaves
            for (int c = 0; c < 5; ++c) {
                const int px = c == 4 ? x + apple->w / 2 : x + (c & 1) * (apple->w - 1);
                const int py = c == 4 ? y + apple->h / 2 : y + (c >> 1) * (apple->h - 1);
                EXPECT_LT(Distance(PixelAt(tree.get(), px, py), leaf), 40)
                    << "resolution " << r + 1 << " place " << i << " pixel (" << px << ", " << py << ")";
            }
        }
    }
}

// The tree stands between the animal's home and the command panel: it may
// not be wider than that slot, or it would paint over the panel.
TEST_F(SceneArt, TheTreeFitsItsSlot) {
    const int screenW[3] = {640, 800, 1024};
    for (int r = 0; r < 3; ++r) {
        Surface tree = Picture(17 + r, 0), home = Picture(20 + r, 0), panel = Picture(32 + r, 12);
        ASSERT_TRUE(tree && home && panel);
        const int slot = (screenW[r] - panel->w + 1) - home->w;
        EXPECT_LE(tree->w, slot) << "resolution " << r + 1;
    }
}

TEST_F(SceneArt, LandscapesSpanTwoScreensAndWrapWithoutSeam) {
    const int screenW[3] = {640, 800, 1024};
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            Surface land = Picture(kGroupLandscapes + 1 + r, k);
            ASSERT_TRUE(land);
            const int w = land->w, h = land->h;
            EXPECT_GE(w, 2 * screenW[r] - 1) << "resolution " << r + 1 << " landscape " << k;
            auto columnDiff = [&](int a, int b) {
                long sum = 0;
                for (int y = 0; y < h; ++y) sum += Distance(PixelAt(land.get(), a, y), PixelAt(land.get(), b, y));
                return static_cast<double>(sum) / h;
            };
            // the last column runs on into the first like neighbouring columns do
            const double inner = std::max({columnDiff(w / 2, w / 2 + 1), columnDiff(w / 3, w / 3 + 1), 1.0});
            EXPECT_LT(columnDiff(w - 1, 0), 3 * inner + 20) << "resolution " << r + 1 << " landscape " << k;
            // sky is the program's own fill colour; the bottom row is ground
            const Rgb fill{181, 231, 244};
            EXPECT_EQ(Distance(PixelAt(land.get(), 0, 0), fill), 0) << "resolution " << r + 1 << " landscape " << k;
            int skyAtBottom = 0;
            for (int x = 0; x < w; ++x) skyAtBottom += Distance(PixelAt(land.get(), x, h - 1), fill) == 0;
            EXPECT_EQ(skyAtBottom, 0) << "resolution " << r + 1 << " landscape " << k;
        }
    }
}

}  // namespace
