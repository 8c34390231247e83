// Stand-in pictures for the animal and its counter bubble at 640x480 and
// 1024x768: a small archive with the picture strips of the three animals and the seven
// bubble pictures, each a plain rectangle of its own colour whose top-left
// pixel is the transparency key. A test can then tell from any screen pixel
// which picture was drawn there.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/model/usersettings.h"
#include "platform/joinfile.h"
#include "platform/offscreen.h"
#include "screens/profile.h"
#include "tools/lib/joinwriter.h"

namespace standins {

struct Rgb {
    uint8_t r, g, b;
};

// All colours are exact in RGB 565, so a 16-bit screen keeps them.
constexpr Rgb kKey{248, 0, 248};
constexpr Rgb kBackground{200, 228, 248};
// Segments of the line: zero, marked, start, plain.
constexpr Rgb kSegment[4] = {{64, 64, 64}, {248, 200, 0}, {0, 120, 248}, {128, 128, 128}};
// Bubble pictures 0..6: small circle, middle circle / first bubble stage,
// then the growing bubble; 5 and 6 are never drawn.
constexpr Rgb kBubble[7] = {{248, 0, 0}, {0, 252, 0}, {0, 0, 248}, {248, 252, 0},
                            {248, 252, 248}, {96, 96, 96}, {96, 96, 96}};
constexpr int kBubbleSize[7][2] = {{8, 8}, {16, 16}, {30, 24}, {60, 40}, {90, 50}, {4, 4}, {4, 4}};
constexpr int kAnimalW = 60, kAnimalH = 70;

// Picture k of an animal strip (k < 42).
inline Rgb AnimalColour(int k) {
    return Rgb{static_cast<uint8_t>(8 + (k % 6) * 40), static_cast<uint8_t>(4 + (k / 6) * 32), 80};
}

inline void Put16(std::vector<unsigned char>& b, uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
inline void Put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A 24-bit BMP of w x h pixels in colour c with the top-left pixel in kKey.
inline std::vector<unsigned char> Bmp(int w, int h, Rgb c) {
    const uint32_t row = static_cast<uint32_t>((w * 3 + 3) & ~3);
    std::vector<unsigned char> b = {'B', 'M'};
    Put32(b, 54 + row * h);
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, row * h);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = h - 1; y >= 0; --y) {   // bottom-up
        size_t start = b.size();
        for (int x = 0; x < w; ++x) {
            Rgb p = (x == 0 && y == 0) ? kKey : c;
            b.push_back(p.b);
            b.push_back(p.g);
            b.push_back(p.r);
        }
        while (b.size() - start < row) b.push_back(0);
    }
    return b;
}

inline JoinEntry Picture(uint16_t id, uint16_t sub, int w, int h, Rgb c) {
    JoinEntry e;
    e.id = id;
    e.subId = sub;
    e.name = std::to_string(id) + "_" + std::to_string(sub) + ".bmp";
    e.data = Bmp(w, h, c);
    return e;
}

// Writes the archive (unique per process) and returns its path.
inline std::string WriteStandIns() {
    std::vector<JoinEntry> entries;
    // 640x480 and 1024x768 (resolution indexes 1 and 3), the pictures
    // the same size at both.
    const struct {
        uint16_t id;
        int count;
    } strips[] = {{8, 28}, {10, 28}, {49, 42}, {51, 42}, {89, 42}, {91, 42}};
    for (uint16_t id : {14, 16})
        for (int b = 0; b < 7; ++b)
            entries.push_back(Picture(id, static_cast<uint16_t>(b), kBubbleSize[b][0], kBubbleSize[b][1], kBubble[b]));
    for (const auto& s : strips)
        for (int k = 0; k < s.count; ++k)
            entries.push_back(Picture(s.id, static_cast<uint16_t>(k), kAnimalW, kAnimalH, AnimalColour(k)));
    std::string path = testing::TempDir() + "dorva_standins_" + std::to_string(getpid()) + ".bin";
    std::string error;
    EXPECT_TRUE(WriteArchive(path, entries, &error)) << error;
    return path;
}

// A 640x480 or 1024x768 offscreen screen with the stand-in archive as the
// application's archive; the user's settings, the clock and the screen
// globals are put back afterwards.
class StandInScreen : public OffscreenTest {
protected:
    static void SetUpTestSuite() {
        OffscreenTest::SetUpTestSuite();
        path_ = new std::string(WriteStandIns());
    }
    static void TearDownTestSuite() {
        std::remove(path_->c_str());
        delete path_;
        path_ = nullptr;
    }
    void SetUp() override {
        savedSettings = currentSettings;
        archive = new TJoinFile(path_->c_str());
        ASSERT_GT(archive->ReadDirectory(), 0);
        savedResources = resources;
        resources = archive;
    }
    void TearDown() override {
        resources = savedResources;
        delete archive;
        archive = nullptr;
        currentSettings = savedSettings;
        SetTimeSource(nullptr);
        Drop();
        SetDisplayMode(1);
    }
    // 1: 640x480, 3: 1024x768 (the stand-ins are the same size at both).
    void MakeScreen(int index) {
        SetDisplayMode(index == 1 ? 1 : 3);
        Make(screenWidth, screenHeight);
    }
    uint32_t Pixel(Rgb c) const { return s->MapRGB(c.r, c.g, c.b); }
    uint32_t AnimalPixel(int k) const { return Pixel(AnimalColour(k)); }
    // The whole screen, row by row (to compare before and after).
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> v;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) v.push_back(s->GetPixel(x, y));
        return v;
    }

    inline static std::string* path_ = nullptr;
    TJoinFile* archive = nullptr;
    TJoinFile* savedResources = nullptr;
    UserSettings savedSettings;
};

}  // namespace standins
