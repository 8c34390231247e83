#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/scene/cangaroo.h"
#include "game/scene/counterbubble.h"
#include "game/scene/numberline.h"
#include "game/scene/speech.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/offscreen.h"
#include "platform/soundfixture.h"
#include "screens/profile.h"
#include "tests/game/standins.h"

using namespace standins;

namespace {

const char* const kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Game time in milliseconds. It stands still unless a test adds to it, so a step falls due at an
// exact count whatever the speed of the machine. It lives outside the fixture because the time
// source lambda captures nothing.
uint32_t now = 1000;

// The bubble on a 640x480 (or 1024x768) screen with stand-in pictures
// (small circle 8x8 red, middle circle 16x16 green, bubble stages blue
// 30x24, yellow 60x40, white 90x50), game time injected.
class Bubble : public StandInScreen {
protected:
    void SetUp() override {
        StandInScreen::SetUp();
        now = 1000;
        SetTimeSource([] { return now; });
        font = OpenFont(kSans, 30);
        // A fatal failure here keeps the test body from running. TearDown still runs, and deleting
        // the pointers that are still null has no effect.
        ASSERT_NE(font, nullptr);
        UseResolution(1);
    }
    // The screen cleared to the background.
    void UseResolution(int index) {
        // The old bubble goes before the screen is remade, because its position and saved area
        // were worked out for the old one. The null keeps a later delete from freeing it twice.
        delete bubble;
        bubble = nullptr;
        MakeScreen(index);
        s->FillRect(0, 0, s->width - 1, s->height - 1, Pixel(kBackground));
    }
    void TearDown() override {
        // The bubble was built with a pointer to the font, so it has to go before the font does.
        delete bubble;
        bubble = nullptr;
        delete animal;
        animal = nullptr;
        delete font;
        font = nullptr;
        StandInScreen::TearDown();
    }
    void Open(int32_t anchor, int32_t value, int16_t operation = OpAdd) {
        delete bubble;
        // The constructor already draws stage 1, so the value of now at this call is the zero
        // point from which the tests measure the step times.
        bubble = new TCounterBubble(anchor, value, operation, nullptr, font);
    }
    int CountIn(uint32_t v, const TRect& r) { return Count(v, r.x1, r.y1, r.x2, r.y2); }
    // Count includes both corners, so half sizes of 4 give a 9x9 window. That holds an 8x8 picture
    // centred on the point, which covers x - 4 to x + 3.
    TRect Around(int x, int y, int rx, int ry) const { return TRect{x - rx, y - ry, x + rx, y + ry}; }
    // The stage on screen, read from the pixels: 0 none, 1..6.
    int StageShown() {
        // Both circles stay on screen in the later stages, so they are checked first: no small
        // circle means stage 0, and a small one without the middle one means stage 1.
        if (s->GetPixel(bubble->smallX, bubble->smallY) != Pixel(kBubble[0])) return 0;
        if (s->GetPixel(bubble->middleX, bubble->middleY) != Pixel(kBubble[1])) return 1;
        // The window must not touch the middle circle, whose green also marks stage 3. At 640 wide
        // and on the right side it starts at 114 - 45 = 69 from the anchor, while the 16 pixel
        // circle at 60 ends at 67.
        TRect b = Around(bubble->bubbleX, bubble->bubbleY, 45, 25);
        // Searching from the largest picture down means that leftover pixels of a smaller one
        // cannot lower the answer. White (k = 4) gives stage 6, and green at the bubble's centre
        // (k = 1) gives stage 3.
        for (int k = 4; k >= 1; --k)
            if (CountIn(Pixel(kBubble[k]), b) > 0) return k + 2;
        return 2;
    }
    int AnyBubblePixels() {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += CountAll(Pixel(kBubble[k]));
        return n;
    }
    // Random pixels in no colour of the stand-ins (nor black).
    void Noise(unsigned seed) {
        // A given seed repeats the same picture from run to run. On noise, unlike on a plain fill,
        // pixels put back one place off no longer match.
        srand(seed);
        std::vector<uint32_t> avoid = {0};
        for (const Rgb& c : kBubble) avoid.push_back(Pixel(c));
        for (int k = 0; k < 42; ++k) avoid.push_back(AnimalPixel(k));
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) {
                uint32_t v;
                // Draws again until the value is not on the list. Otherwise a background pixel
                // could pass for part of a bubble, an animal or the black ink.
                do v = static_cast<uint32_t>(rand() & 0xFFFF);
                while (std::count(avoid.begin(), avoid.end(), v));
                s->PutPixel(x, y, v);
            }
    }
    // Opening steps one millisecond at a time until fully open.
    void OpenFully() {
        // The limit of 2000 turns a bubble that never opens into a failed check later on instead
        // of an endless loop. Opening needs 720 ms, and the clock is not advanced after the step
        // that reports open.
        for (int i = 0; i < 2000 && !bubble->OpenStep(); ++i) ++now;
    }

    TCounterBubble* bubble = nullptr;
    TCangaroo* animal = nullptr;
    TFont* font = nullptr;
};

// ---------------------------------------------------------------- layout

TEST_F(Bubble, HangsRightOfTheAnimalUpTo319AndLeftFrom320) {
    // The side changes at half the screen width: 319 and 320 at 640 wide, 511 and 512 at 1024
    // wide.
    const struct {
        int resolution;
        int32_t anchor;
        int side;
    } cases[] = {{1, 0, 1},   {1, 100, 1},  {1, 319, 1},  {1, 320, -1}, {1, 500, -1},
                 {1, 639, -1}, {3, 511, 1}, {3, 512, -1}, {3, 1000, -1}};
    for (const auto& c : cases) {
        UseResolution(c.resolution);
        const int a = c.anchor, d = c.side;
        std::string what = "resolution " + std::to_string(c.resolution) + " anchor " + std::to_string(a);
        Open(a, 3);
        // Design sizes: circles 40, 60 and 114 to the side, at 6, 12 and 20
        // above a line 55 from the top; the saved area 10 beyond the small
        // circle, 60 beyond the bubble's centre and 40 above and below it.
        auto S = [](int v) { return ScaleToScreen(v); };
        // Worked through for anchor 320 at 640 wide, where nothing is scaled: the side is -1, so
        // the small circle is at x 280, the middle one at 260 and the bubble at 206. The bubble's
        // y is 55 - 20 = 35, and the saved area runs from 146 to 290 across and from -5 to 75
        // down, partly above the screen.
        const int t = S(55);
        EXPECT_EQ(bubble->side, d) << what;
        EXPECT_EQ(bubble->smallX, a + d * S(40)) << what;
        EXPECT_EQ(bubble->smallY, t - S(6)) << what;
        EXPECT_EQ(bubble->middleX, a + d * S(60)) << what;
        EXPECT_EQ(bubble->middleY, t - S(12)) << what;
        EXPECT_EQ(bubble->bubbleX, a + d * S(114)) << what;
        EXPECT_EQ(bubble->bubbleY, t - S(20)) << what;
        const int by = t - S(20);
        TRect want = d > 0 ? TRect{a + S(40) - S(10), by - S(40), a + S(114) + S(60), by + S(40)}
                           : TRect{a - S(114) - S(60), by - S(40), a - S(40) + S(10), by + S(40)};
        EXPECT_TRUE(SameRect(bubble->savedRect, want))
            << what << ": saved " << RectText(bubble->savedRect) << ", expected " << RectText(want);
        // Stage 1 is on screen at once: the small circle centred on its point.
        // (63 pixels: the top-left one is the transparent key.)
        EXPECT_EQ(CountIn(Pixel(kBubble[0]), Around(a + d * S(40), t - S(6), 4, 4)), 63) << what;
        EXPECT_EQ(CountAll(Pixel(kBubble[0])), 63) << what;
        EXPECT_EQ(StageShown(), 1) << what;
    }
}

TEST_F(Bubble, TheAnimalsHotspotIsTheAnchor) {
    NumberLine line;
    line.SetGeometry(640, 480, 100, 30);
    line.SetRange(-100, 100);
    // The same anchors appear with the animal facing right and left, and the expected side stays
    // the same: it follows from the anchor alone, not from the facing direction or the character.
    const struct {
        int character;
        bool right, alwaysRight;
        int32_t anchor;
        int side;
    } cases[] = {{1, true, false, 319, 1}, {1, true, false, 320, -1}, {1, false, false, 319, 1},
                 {1, false, false, 320, -1}, {2, false, true, 320, -1}, {3, false, false, 100, 1}};
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left") +
                           (c.alwaysRight ? " always right" : "") + ", anchor " + std::to_string(c.anchor);
        delete animal;
        currentSettings.character = c.character;
        currentSettings.alwaysFaceRight = c.alwaysRight ? 1 : 0;
        animal = new TCangaroo(2, TCangaroo::ShowCounter);
        animal->line = &line;
        animal->PlaceAnimal(0, c.right);
        animal->jumpCount = 4;
        // The animal's x is its picture's position, not its hotspot. Taking off the hotspot's
        // offset for the direction shown puts the hotspot exactly on the wanted anchor.
        animal->MoveTo(c.anchor - animal->OffsetX(animal->ShownDirection(), 0), animal->y);
        animal->OpenBubble();
        ASSERT_NE(animal->bubble, nullptr) << what;
        EXPECT_EQ(animal->bubble->side, c.side) << what;
        EXPECT_EQ(animal->bubble->smallX, c.anchor + c.side * 40) << what;
        EXPECT_EQ(animal->bubble->value, 4) << what;
        // The bubble is freed here and the pointer cleared, so that the animal holds no dangling
        // pointer when it is deleted itself, in the next round or in TearDown.
        delete animal->bubble;
        animal->bubble = nullptr;
    }
}

// ---------------------------------------------------------------- opening

TEST_F(Bubble, GrowsInSixStagesOneEvery120ms) {
    for (int32_t anchor : {150, 450}) {
        // Wipes what the previous anchor's bubble left on screen, since the CountAll check below
        // looks everywhere.
        s->FillRect(0, 0, 639, 479, Pixel(kBackground));
        uint32_t t0 = now;
        Open(anchor, 5);
        std::vector<uint32_t> stageAt(7, 0);
        int last = StageShown();
        EXPECT_EQ(last, 1) << "anchor " << anchor;
        // Zero stands for not yet open. It cannot be mistaken for a real time, because the clock
        // moves on before the first step and the earliest result is 1.
        uint32_t openAt = 0;
        for (int i = 0; i < 1000 && !openAt; ++i) {
            ++now;
            bool open = bubble->OpenStep();
            int stage = StageShown();
            // Only changes are recorded, and each must go up by exactly one, so a skipped stage or
            // a step back fails at the moment it happens.
            if (stage != last) {
                EXPECT_EQ(stage, last + 1) << "anchor " << anchor << " at " << now - t0 << " ms";
                if (stage >= 1 && stage <= 6) stageAt[stage] = now - t0;
                last = stage;
            }
            if (open) openAt = now - t0;
        }
        for (int k = 2; k <= 6; ++k) EXPECT_EQ(stageAt[k], 120u * (k - 1)) << "anchor " << anchor << " stage " << k;
        // Step n falls at 60 * (n - 1) ms, so thirteen steps span twelve gaps, 720 ms. Stage 6
        // shows at step 11, at 600 ms, and two more steps pass before OpenStep returns true.
        EXPECT_EQ(openAt, 12 * 60u) << "anchor " << anchor << ": open at the thirteenth step";
        EXPECT_EQ(bubble->step, TCounterBubble::kOpenSteps);
        // It stays open: later steps draw nothing and keep reporting it.
        std::vector<uint32_t> open = Pixels();
        // 500 ms is more than eight step intervals, enough for any further step to fall due and
        // show up in the pixels.
        now += 500;
        EXPECT_TRUE(bubble->OpenStep());
        // EXPECT_TRUE on the comparison, rather than EXPECT_EQ, keeps a failure from printing the
        // pixel vectors.
        EXPECT_TRUE(Pixels() == open) << "anchor " << anchor;
        // The full bubble centred on its point, the circles on theirs.
        EXPECT_EQ(CountIn(Pixel(kBubble[1]), Around(bubble->middleX, bubble->middleY, 8, 8)), 255);
        TRect full{bubble->bubbleX - 45, bubble->bubbleY - 25, bubble->bubbleX + 44, bubble->bubbleY + 24};
        // The picture has 90 * 50 = 4500 pixels. Up to 600 may be missing, which leaves room for
        // the black digits and the transparent corner.
        EXPECT_GT(CountIn(Pixel(kBubble[4]), full), 90 * 50 - 600) << "anchor " << anchor;
        EXPECT_EQ(CountAll(Pixel(kBubble[4])), CountIn(Pixel(kBubble[4]), full)) << "anchor " << anchor;
        Save("bubble_open_" + std::to_string(anchor));
    }
}

// Black pixels of the value, inside the full bubble.
TEST_F(Bubble, TheValueIsWrittenAtStageSixAndANegativeCountIsAnArrow) {
    // A negative value is drawn as an arrow whose direction comes from the operation: right for
    // OpAdd and OpMul, left for OpSub, OpDiv and OpDivRem. Zero still counts as a number, even
    // with OpSub.
    const struct {
        int32_t value;
        int16_t operation;
        int tip;   // 0: a number, +1 / -1: an arrow pointing right / left
    } cases[] = {{7, OpAdd, 0},     {0, OpSub, 0},      {12, OpMul, 0},    {-2, OpAdd, 1}, {-1, OpMul, 1},
                 {-2, OpSub, -1},   {-5, OpDiv, -1},    {-3, OpDivRem, -1}};
    const uint32_t black = s->MapRGB(0, 0, 0);
    for (const auto& c : cases) {
        std::string what = "value " + std::to_string(c.value) + " operation " + std::to_string(c.operation);
        s->FillRect(0, 0, 639, 479, Pixel(kBackground));
        Open(200, c.value, c.operation);
        // Stops at 599 ms, one millisecond short of stage 6, so the single step after the loop is
        // the one that must draw the value.
        for (int i = 0; i < 599; ++i) {
            ++now;
            bubble->OpenStep();
        }
        EXPECT_EQ(CountAll(black), 0) << what << ": nothing written before stage 6";
        now += 1;
        bubble->OpenStep();
        ASSERT_EQ(StageShown(), 6) << what;
        const int bx = bubble->bubbleX, by = bubble->bubbleY;
        if (c.tip == 0) {
            // Starts as an inside-out box, so the first black pixel found sets all four edges.
            TRect ink{640, 480, -1, -1};
            int n = 0;
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 640; ++x)
                    if (s->GetPixel(x, y) == black) {
                        ++n;
                        ink.x1 = std::min(ink.x1, x);
                        ink.y1 = std::min(ink.y1, y);
                        ink.x2 = std::max(ink.x2, x);
                        ink.y2 = std::max(ink.y2, y);
                    }
            EXPECT_GT(n, 20) << what;
            // The ink's centre may be off by a few pixels, because the shapes of the digits differ
            // and the halving rounds.
            EXPECT_LE(std::abs((ink.x1 + ink.x2) / 2 - bx), 3) << what << ": ink " << RectText(ink);
            EXPECT_LE(std::abs((ink.y1 + ink.y2) / 2 - by), 4) << what << ": ink " << RectText(ink);
        } else {
            // A bar of 11 x 3 and a head of 5 lines, the tip one pixel
            // beyond the bar: 46 pixels, nothing else.
            EXPECT_EQ(CountAll(black), 46) << what;
            EXPECT_EQ(Count(black, bx - 5, by - 1, bx + 5, by + 1), 33) << what;
            // The bar ends 5 pixels from the centre, so the tip is at 6. With the bubble at x 314,
            // an arrow to the right has its tip at 320 and one to the left at 308.
            const int tip = bx + c.tip * 6;
            EXPECT_EQ(s->GetPixel(tip, by), black) << what;
            EXPECT_NE(s->GetPixel(tip, by - 1), black) << what;
            EXPECT_NE(s->GetPixel(bx - c.tip * 6, by), black) << what << ": the tail has no tip";
            // Walks from the tip back towards the bar. Line i must reach i pixels above and below
            // the middle, and the pixels just past both ends must not be black, which fixes its
            // length exactly.
            for (int i = 0; i < 5; ++i) {
                const int x = tip - c.tip * i;
                EXPECT_EQ(Count(black, x, by - i, x, by + i), 2 * i + 1) << what << " head line " << i;
                EXPECT_NE(s->GetPixel(x, by - i - 1), black) << what << " head line " << i;
                EXPECT_NE(s->GetPixel(x, by + i + 1), black) << what << " head line " << i;
            }
        }
        Save("bubble_value_" + std::to_string(c.value) + "_" + std::to_string(c.operation));
    }
}

// ---------------------------------------------------------------- closing

TEST_F(Bubble, ClosingShrinksAndPutsTheScreenBackExactly) {
    // Anchors near both edges: the saved area reaches past the screen top
    // (35 - 40) and, at 700 and -30, past the sides (at 700 the circles
    // lie off the screen, so only the restoring is checked there).
    for (int32_t anchor : {60, 319, 320, 639, 700, -30}) {
        Noise(static_cast<unsigned>(anchor + 1000));
        std::vector<uint32_t> before = Pixels();
        Open(anchor, 8);
        OpenFully();
        // For anchor 700 the small circle is at 660, off the 640 wide screen, so StageShown has no
        // pixel to read there. Anchor -30 puts it at 10, where it can be read.
        const bool seen = bubble->smallX >= 0 && bubble->smallX < 640;
        if (seen) {
            EXPECT_EQ(StageShown(), 6) << "anchor " << anchor;
        }
        uint32_t t0 = now;
        bubble->StartClosing();
        // 9999 marks a stage that was never seen, so a missing one cannot match an expected time.
        std::vector<uint32_t> stageAt(7, 9999);
        if (seen) {
            EXPECT_EQ(StageShown(), 5) << "anchor " << anchor;
        }
        // StartClosing draws stage 5 itself, without waiting for a step, so the loop starts from
        // there.
        int last = 5;
        uint32_t goneAt = 0;
        for (int i = 0; i < 2000 && !goneAt; ++i) {
            ++now;
            bool gone = bubble->CloseStep();
            // With the circles off the screen the stage is held at its last value, which turns the
            // stage checks off while the closing time is still measured.
            int stage = seen ? StageShown() : last;
            if (stage != last) {
                EXPECT_EQ(stage, last - 1) << "anchor " << anchor << " at " << now - t0 << " ms";
                if (stage >= 0 && stage <= 6) stageAt[stage] = now - t0;
                last = stage;
            }
            if (gone) goneAt = now - t0;
        }
        if (seen) {
            for (int k = 4; k >= 0; --k)
                EXPECT_EQ(stageAt[k], 120u * (5 - k)) << "anchor " << anchor << " stage " << k;
        }
        EXPECT_EQ(goneAt, 10 * 60u) << "anchor " << anchor << ": gone at the eleventh step";
        EXPECT_TRUE(Pixels() == before) << "anchor " << anchor << ": the screen under the bubble";
    }
}

// ---------------------------------------------------------------- speaking

// A sound archive in which every number said alone (group 14) lasts one second;
// without a mixer the voice counts as busy for that long on the game clock.
TEST_F(Bubble, TheCountIsSpokenAtTheTwelfthStepUnlessNegative) {
    std::string wave = soundtest::TempPath("bubble_wave.bin");
    std::vector<JoinEntry> clips;
    // Clips for 0 to 10 cover the values that are expected to be spoken below, including both
    // ends.
    for (int k = 0; k <= 10; ++k)
        clips.push_back(soundtest::Entry(14, static_cast<uint16_t>(k), soundtest::MakeWav(8000, 100, 8000)));
    std::string error;
    ASSERT_TRUE(WriteArchive(wave, clips, &error)) << error;
    currentSettings.character = 1;
    currentSettings.speechOn = 1;
    OpenSoundArchive(wave.c_str());
    const struct {
        int32_t value;
        bool spoken;
    } cases[] = {{3, true}, {0, true}, {10, true}, {-2, false}, {-1, false}};
    for (const auto& c : cases) {
        // The previous case's clip would otherwise still count as busy. It began 60 ms before that
        // case ended, and the silence check comes 659 ms into this one, 719 ms into a clip of
        // 1000.
        StopSounds();
        Open(200, c.value);
        for (int i = 0; i < 10 * 60; ++i) {
            ++now;
            bubble->OpenStep();
        }
        EXPECT_EQ(bubble->step, 11) << "value " << c.value;
        // Step 12 falls due at 660 ms. The clock stands at 600 here, so 59 more must change
        // nothing and the next single millisecond must start the voice.
        now += 59;
        bubble->OpenStep();
        EXPECT_FALSE(SoundBusy()) << "value " << c.value << ": silent before the twelfth step";
        now += 1;
        bubble->OpenStep();
        EXPECT_EQ(bubble->step, 12) << "value " << c.value;
        EXPECT_EQ(SoundBusy(), c.spoken) << "value " << c.value;
        now += 60;
        EXPECT_TRUE(bubble->OpenStep());
        EXPECT_EQ(SoundBusy(), c.spoken) << "value " << c.value << ": still the one phrase";
    }
    CloseSoundArchive();
    std::remove(wave.c_str());
}

// ---------------------------------------------------------------- through the animal

TEST_F(Bubble, TheAnimalsBubbleStepsOpenAndCloseAndSurviveATurn) {
    NumberLine line;
    line.SetGeometry(640, 480, 100, 30);
    line.SetRange(-100, 100);
    line.firstNumber = -5;
    currentSettings.character = 1;
    currentSettings.alwaysFaceRight = 0;
    animal = new TCangaroo(2, TCangaroo::ShowCounter);
    animal->line = &line;
    animal->bubbleFont = CachedFont(kSans, 30);
    animal->operation = OpSub;
    Noise(3);
    animal->PlaceAnimal(0, true);
    // The screen as it is after a turn, to compare with at the end.
    animal->Turn();
    std::vector<uint32_t> turned = Pixels();
    animal->Turn();
    animal->jumpCount = -2;

    // BubbleStep returns true when there is nothing left to wait for: no bubble, a fully open one
    // or one that has just gone. The loops below use it as their end condition.
    EXPECT_TRUE(animal->BubbleStep()) << "no bubble: nothing to wait for";
    uint32_t t0 = now;
    animal->OpenBubble();
    ASSERT_NE(animal->bubble, nullptr);
    EXPECT_EQ(animal->bubble->value, -2);
    EXPECT_EQ(animal->bubble->operation, OpSub);
    uint32_t openAt = 0;
    for (int i = 0; i < 2000 && !openAt; ++i) {
        ++now;
        if (animal->BubbleStep()) openAt = now - t0;
    }
    EXPECT_EQ(openAt, 12 * 60u) << "true at the thirteenth opening step";
    now += 300;
    EXPECT_TRUE(animal->BubbleStep()) << "and while it stays open";

    animal->Turn();
    EXPECT_GT(CountAll(Pixel(kBubble[4])), 0) << "still open after the turn";
    // Picture 6 belongs to the right-facing animal and picture 0 to the left-facing one, so
    // together the two counts show that the turn was really drawn.
    EXPECT_EQ(CountAll(AnimalPixel(6)), 0) << "the right-facing picture is gone";
    EXPECT_GT(CountAll(AnimalPixel(0)), 0) << "the left-facing picture is shown";
    Save("bubble_turned");

    t0 = now;
    animal->CloseBubble();
    uint32_t goneAt = 0;
    for (int i = 0; i < 2000 && !goneAt; ++i) {
        ++now;
        if (animal->BubbleStep()) goneAt = now - t0;
    }
    EXPECT_EQ(goneAt, 10 * 60u) << "true once the closing has ended";
    // The animal drops its bubble by itself once the closing has ended, so nothing is deleted
    // here.
    EXPECT_EQ(animal->bubble, nullptr);
    EXPECT_TRUE(Pixels() == turned) << "the screen with the turned animal and no bubble";
}

TEST_F(Bubble, OpeningAgainOverAnOpenBubbleLeavesNoTrace) {
    NumberLine line;
    line.SetGeometry(640, 480, 100, 30);
    line.SetRange(-100, 100);
    currentSettings.character = 1;
    currentSettings.alwaysFaceRight = 0;
    animal = new TCangaroo(2, TCangaroo::ShowCounter);
    animal->line = &line;
    Noise(5);
    animal->PlaceAnimal(0, true);
    std::vector<uint32_t> before = Pixels();
    for (int32_t count : {1, 2}) {
        animal->jumpCount = count;
        // In the second round the first bubble is still fully open. The new one must not save the
        // old one's pixels as background, or closing would put them back on the screen.
        animal->OpenBubble();
        for (int i = 0; i < 2000 && !animal->BubbleStep(); ++i) ++now;
    }
    animal->CloseBubble();
    for (int i = 0; i < 2000 && !animal->BubbleStep(); ++i) ++now;
    // Noise uses none of the bubble colours, so a single pixel found here comes from one of the
    // two bubbles.
    EXPECT_EQ(AnyBubblePixels(), 0);
    EXPECT_TRUE(Pixels() == before) << "the screen without any bubble";
}

// ---------------------------------------------------------------- real pictures

TEST_F(Bubble, RealPicturesFitTheSavedAreaAtEveryResolution) {
    const char* dir = getenv("DORVA_BINARY_DIR");
    TJoinFile real((std::string(dir ? dir : ".") + "/gamedata/resource.bin").c_str());
    // An archive without directory entries skips the test, so a build tree without the game data
    // does not fail.
    if (real.ReadDirectory() == 0) GTEST_SKIP() << "no gamedata/resource.bin in the build tree";
    const struct {
        int index, w, h;
    } resolutions[] = {{1, 640, 480}, {2, 800, 600}, {3, 1024, 768}};
    int lastWidth = 0;
    for (const auto& r : resolutions) {
        Make(r.w, r.h);
        ASSERT_EQ(ResolutionIndex, r.index);
        TFont* big = OpenFont(kSans, ScaleToScreen(30));
        // The two anchors lie on either side of the middle, so the pictures are checked against
        // the saved area of a bubble hanging right and of one hanging left.
        for (int32_t anchor : {ScaleToScreen(100), ScaleToScreen(500)}) {
            std::string what = "resolution " + std::to_string(r.index) + " anchor " + std::to_string(anchor);
            s->FillRect(0, 0, r.w - 1, r.h - 1, s->MapRGB(181, 231, 244));
            std::vector<uint32_t> before;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) before.push_back(s->GetPixel(x, y));
            delete bubble;
            bubble = new TCounterBubble(anchor, 17, OpAdd, &real, big);
            for (int k = 0; k < TCounterBubble::kPictures; ++k) ASSERT_NE(bubble->pictures[k], nullptr) << what;
            // lastWidth changes only after both anchors are done, so each is compared with the
            // resolution before. The largest picture has to be strictly wider every time.
            EXPECT_GT(bubble->pictures[4]->w, lastWidth) << what << ": the pictures made for this resolution";
            // One entry for each of the six stages, with the picture drawn and its centre. Picture
            // 1 appears twice: as the middle circle, and as the first shape at the bubble's own
            // centre in stage 3.
            const struct {
                int k, x, y;
            } placed[] = {{0, bubble->smallX, bubble->smallY}, {1, bubble->middleX, bubble->middleY},
                          {1, bubble->bubbleX, bubble->bubbleY}, {2, bubble->bubbleX, bubble->bubbleY},
                          {3, bubble->bubbleX, bubble->bubbleY}, {4, bubble->bubbleX, bubble->bubbleY}};
            const TRect& area = bubble->savedRect;
            for (const auto& p : placed) {
                SDL_Surface* pic = bubble->pictures[p.k];
                // The same centring as on screen: half the size, rounded down, to the left and
                // above. A picture 9 wide at x 100 covers 96 to 104. A pixel outside the saved
                // area would remain after closing.
                int x1 = p.x - pic->w / 2, y1 = p.y - pic->h / 2;
                EXPECT_GE(x1, area.x1) << what << " picture " << p.k;
                EXPECT_LE(x1 + pic->w - 1, area.x2) << what << " picture " << p.k;
                EXPECT_GE(y1, area.y1) << what << " picture " << p.k;
                EXPECT_LE(y1 + pic->h - 1, area.y2) << what << " picture " << p.k;
            }
            OpenFully();
            Save("bubble_real_" + std::to_string(r.index) + "_" + std::to_string(anchor));
            bubble->StartClosing();
            for (int i = 0; i < 2000 && !bubble->CloseStep(); ++i) ++now;
            std::vector<uint32_t> after;
            for (int y = 0; y < r.h; ++y)
                for (int x = 0; x < r.w; ++x) after.push_back(s->GetPixel(x, y));
            EXPECT_TRUE(after == before) << what << ": the screen after closing";
        }
        lastWidth = bubble->pictures[4]->w;
        // The bubble goes before the font it was given, and before the archive leaves scope.
        // Clearing the pointer keeps TearDown from deleting it again.
        delete bubble;
        bubble = nullptr;
        delete big;
    }
}

}  // namespace
