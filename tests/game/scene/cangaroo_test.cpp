/*
 * Tests the animal on the number line: its placing, jumps, turns, refusals, success and mistake
 * animations, and the state machine that drives them. The Animal fixture draws the line, spawns a
 * TCangaroo on a number and replaces the clock and the shake's wait, so that game time passes only
 * when a test adds to now. RunJump and the animation loops go on a millisecond at a time and
 * compare timing, frames, hotspots and screen pixels with worked-out values. The Motion fixture
 * puts a TAnimalMotion on top and records through Told what it reports. Resolution, line and
 * animal are set up in that order, since each redraws or uses what the one before made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/scene/animalmotion.h"
#include "game/scene/animtables.h"
#include "game/scene/cangaroo.h"
#include "game/scene/numberline.h"
#include "game/scene/speech.h"
#include "platform/joinfile.h"
#include "platform/offscreen.h"
#include "platform/soundfixture.h"
#include "screens/profile.h"
#include "tests/game/standins.h"

using namespace standins;

namespace {

// The game time in milliseconds, handed to the program by the time source set in SetUp. It moves
// only when a test adds to it, so that step times can be checked exactly.
uint32_t now = 1000;
std::vector<uint32_t> waits;
std::vector<int> shiftsSeen;
std::vector<uint32_t>* snapshot = nullptr;   // the screen before a shake
TScreen* shaken = nullptr;

// The horizontal shift of the screen against the snapshot (-3..3), or 99.
int ShiftOf(TScreen* s, const std::vector<uint32_t>& snap) {
    // A positive d means the picture moved right, as the pixel now at x came from x - d. The 10
    // pixels left out at each side keep x - d inside the row. The first match from -3 upwards
    // wins, so a plain screen would answer -3; the test has to fill it with a pattern that does
    // not repeat.
    for (int d = -3; d <= 3; ++d) {
        bool same = true;
        for (int y = 20; y < s->height - 20 && same; y += 7)
            for (int x = 10; x < s->width - 10 && same; x += 3)
                same = s->GetPixel(x, y) == snap[static_cast<size_t>(y) * s->width + x - d];
        if (same) return d;
    }
    return 99;
}

// Takes the place of TCangaroo::wait. It returns at once and leaves the game time alone, and it
// looks at the screen at the moment the shake would hold it still.
void RecordWait(uint32_t ms) {
    waits.push_back(ms);
    if (snapshot && shaken) shiftsSeen.push_back(ShiftOf(shaken, *snapshot));
}

// The animal on a 640x480 (or 1024x768) screen over a line drawn with
// plain segments, stand-in pictures from a small archive, game time
// injected, the shake's waits recorded.
class Animal : public StandInScreen {
protected:
    void SetUp() override {
        StandInScreen::SetUp();
        now = 1000;
        SetTimeSource([] { return now; });
        savedWait = TCangaroo::wait;
        TCangaroo::wait = RecordWait;
        waits.clear();
        shiftsSeen.clear();
        UseResolution(1);
    }
    // 1: 640x480, 3: 1024x768 (the stand-ins are the same size at both);
    // the line's top lies 130 pixels above the bottom.
    void UseResolution(int index) {
        // The animal goes first, before the screen is made anew, and the pointer is cleared
        // because Spawn and TearDown delete it again. After this call a test needs a new Spawn.
        delete animal;
        animal = nullptr;
        MakeScreen(index);
        for (int k = 0; k < 4; ++k) {
            if (!line.segmentImages[k])
                line.segmentImages[k] = SDL_CreateRGBSurface(SDL_SWSURFACE, 58, 30, 16, 0xF800, 0x07E0, 0x001F, 0);
            SDL_FillRect(line.segmentImages[k], nullptr, Pixel(kSegment[k]));
        }
        line.SetGeometry(screenWidth, screenHeight, 100, 30);
        line.startNumberMark = 1000;   // off screen
        UseLine(-100, 100, -5);
    }
    void TearDown() override {
        delete animal;
        animal = nullptr;
        TCangaroo::wait = savedWait;
        StandInScreen::TearDown();
    }

    // Lays out a fresh view of the line, with the range lo to hi and the view starting at first.
    // The whole screen is wiped, including an animal on it, so Spawn has to follow.
    void UseLine(int32_t lo, int32_t hi, int32_t first) {
        line.SetRange(lo, hi);
        line.firstNumber = first;
        line.offset = 0;
        s->FillRect(0, 0, s->width - 1, s->height - 1, Pixel(kBackground));
        line.DrawNumberLine();
    }
    // A new animal of `character` standing on `number`.
    void Spawn(int character, bool faceRight, int32_t number, bool alwaysRight = false, int32_t length = 1) {
        delete animal;
        // The constructor is not given the character; it reaches the animal through the settings,
        // which therefore have to be filled in first.
        currentSettings.character = character;
        currentSettings.alwaysFaceRight = alwaysRight ? 1 : 0;
        animal = new TCangaroo(2, 0);
        animal->line = &line;
        animal->jumpLength = length;
        animal->operation = OpAdd;
        // The screen shows the line with the number marked, as the exercise
        // screen draws it after placing the animal.
        line.markedNumber = number;
        line.DrawNumberLine();
        animal->PlaceAnimal(number, faceRight);
    }
    int Shown() const { return animal->ShownDirection(); }
    // The point of the picture that stays on the animal's path. The pictures have different
    // offsets, so x alone may jump when the frame changes; the tests compare hotspots instead.
    int HotspotX() const { return animal->x + animal->OffsetX(Shown(), animal->frame); }
    int HotspotY() const { return animal->y + animal->OffsetY(animal->frame); }
    // Index in the strip of the picture on show (-1: none of them).
    int PictureShown() const {
        for (int k = 0; k < animal->pictureCount; ++k)
            if (animal->image == animal->pictures[k]) return k;
        return -1;
    }
    // Pixels of any strip picture other than `keep`.
    int Leftovers(int keep) {
        std::vector<uint32_t> colours;
        for (int k = 0; k < animal->pictureCount; ++k)
            if (k != keep) colours.push_back(AnimalPixel(k));
        int n = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x) n += std::count(colours.begin(), colours.end(), s->GetPixel(x, y)) > 0;
        return n;
    }

    // The take-off: the kangaroo jumps at once, the others crouch first.
    void TakeOff() {
        // The crouch has to be played to its end before StartJump. The limit of 1000 ms keeps a
        // crouch that does not end from hanging the test.
        if (animal->character != 1) {
            animal->Prepare();
            for (int i = 0; animal->Busy() && i < 1000; ++i) {
                ++now;
                animal->AnimationStep();
            }
        }
        animal->StartJump();
    }

    struct Jump {
        // The step vectors grow together, one entry for each change of jumpStep; tickTimes grows
        // apart from them while the animal stays on the landing picture.
        std::vector<uint32_t> stepTimes, tickTimes;   // ms after the take-off
        std::vector<int> frames, pictures, hotX, hotY;
        uint32_t landedAt = 0;
        int landingHotX = 0;
        int staleLine = 0;   // steps after which the marked segment was not where the line has it
    };
    // Runs a jump one millisecond at a time until it lands.
    Jump RunJump() {
        Jump j;
        TakeOff();
        // Taken after TakeOff, so the crouch of characters 2 and 3 does not count in the times.
        uint32_t t0 = now;
        for (int i = 0; i < 20000; ++i) {
            ++now;
            // The result of JumpStep tells only of the landing, so the counters are remembered
            // before the call and compared after it. A call that comes too early changes neither.
            int step = animal->jumpStep, ticks = animal->landingTicks;
            bool landed = animal->JumpStep();
            if (animal->jumpStep != step) {
                j.stepTimes.push_back(now - t0);
                j.frames.push_back(animal->frame);
                j.pictures.push_back(PictureShown());
                j.hotX.push_back(HotspotX());
                j.hotY.push_back(HotspotY());
                if (animal->frame == animal->LandingFrame()) j.landingHotX = HotspotX();
                // Looks at the segment 2 pixels in and 28 down, below the 15 pixels by which the
                // standing animal overlaps the line at 640x480. A marked number that has scrolled
                // off the screen is not looked at.
                int mx = line.NumberToX(line.markedNumber);
                if (mx >= 0 && mx < s->width - 2 &&
                    s->GetPixel(mx + 2, line.lineTop + 28) != Pixel(kSegment[kSegmentMarked]))
                    ++j.staleLine;
            }
            if (animal->landingTicks != ticks) j.tickTimes.push_back(now - t0);
            if (landed) {
                j.landedAt = now - t0;
                break;
            }
        }
        return j;
    }

    NumberLine line;
    TCangaroo* animal = nullptr;
    void (*savedWait)(uint32_t) = nullptr;
};

std::string List(const std::vector<int>& v) {
    std::ostringstream o;
    for (int x : v) o << x << " ";
    return o.str();
}

// ---------------------------------------------------------------- jumps

TEST_F(Animal, PlacementStandsOnTheNumber) {
    const struct {
        int character;
        // The first is the side the animal faces, the second the setting that shows the right-hand
        // pictures whatever the side: the third case faces left and still shows picture 6, the
        // first of the right-hand set.
        bool right, alwaysRight;
        int picture;
    } cases[] = {{1, false, false, 0}, {1, true, false, 6}, {1, false, true, 6}, {2, false, false, 0},
                 {2, true, false, 8}, {3, false, true, 8}};
    for (const auto& c : cases) {
        UseLine(-100, 100, -5);
        Spawn(c.character, c.right, 4, c.alwaysRight);
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left") +
                           (c.alwaysRight ? " always right" : "");
        EXPECT_EQ(animal->pictureCount, c.character == 1 ? 28 : 42) << what;
        EXPECT_EQ(PictureShown(), c.picture) << what;
        EXPECT_EQ(animal->x, line.NumberToX(4) - 5) << what;
        EXPECT_EQ(animal->groundY, line.lineTop - kAnimalH + 15) << what;
        EXPECT_EQ(animal->y, animal->groundY) << what;
        EXPECT_EQ(line.markedNumber, 4) << what;
        EXPECT_EQ(animal->jumpCount, 0) << what;
        EXPECT_EQ(s->GetPixel(animal->x + 30, animal->y + 30), AnimalPixel(c.picture)) << what;
    }
}

TEST_F(Animal, JumpsTakeThreeStepsPerUnitRiseAndLandOnTheNumber) {
    // Heights at 1024x768: 12 and 8 design pixels make 19 and 12.
    const struct {
        int resolution, character, length;
        bool right;
        // The rises fit an arc in which step k of 3 x length lies at sin(180 deg x k / steps) of
        // the jump height, rounded. Length 7 has height 7 x 12 = 84 and 21 steps; step 10 gives
        // sin 85.7 deg x 84 = 83.8, so 84. From length 8 on a unit counts 8 instead of 12, so 10
        // units rise 80.
        int rise;        // highest point above the start, pixels
        // The landing picture stays for as many ticks as the jump had units. Ten units take 30
        // steps x 40 = 1200 ms, then 10 ticks x 40 = 400 ms for character 1, but only 10 x 5 = 50
        // ms for the others.
        uint32_t tick;   // landing tick
    } cases[] = {
        {1, 1, 1, true, 10, 40},   // sin 60 deg x 12
        {1, 1, 10, true, 80, 40},  {1, 1, 10, false, 80, 40}, {1, 1, 7, true, 84, 40}, {1, 1, 8, false, 64, 40},
        {1, 1, 2, false, 24, 40},  {1, 2, 1, false, 10, 5},   {1, 2, 10, true, 80, 5}, {1, 3, 2, true, 24, 5},
        {1, 3, 10, false, 80, 5},  {3, 1, 2, true, 38, 40},   {3, 1, 8, false, 96, 40}, {3, 2, 4, true, 76, 5},
    };
    for (const auto& c : cases) {
        std::string what = "resolution " + std::to_string(c.resolution) + " character " +
                           std::to_string(c.character) + " length " + std::to_string(c.length) +
                           (c.right ? " right" : " left");
        UseResolution(c.resolution);
        Spawn(c.character, c.right, 0, false, c.length);
        const int32_t target = c.right ? c.length : -c.length;
        // There and back: +1 in the first direction, -1 against it.
        for (int leg = 0; leg < 2; ++leg) {
            std::string w = what + (leg ? " (back)" : "");
            const int dir = Shown();
            const int baseY = animal->groundY + animal->OffsetY(0);
            Jump j = RunJump();
            const uint32_t m = 3 * static_cast<uint32_t>(c.length);
            ASSERT_EQ(j.stepTimes.size(), m) << w;
            for (uint32_t i = 0; i < m; ++i) EXPECT_EQ(j.stepTimes[i], 40 * (i + 1)) << w << " step " << i;
            ASSERT_EQ(j.tickTimes.size(), static_cast<size_t>(c.length)) << w;
            for (int i = 0; i < c.length; ++i)
                EXPECT_EQ(j.tickTimes[i], 40 * m + c.tick * (i + 1)) << w << " tick " << i;
            EXPECT_EQ(j.landedAt, 40 * m + c.tick * c.length) << w;
            EXPECT_EQ(j.frames.back(), animal->LandingFrame()) << w;
            EXPECT_EQ(j.hotY.back(), baseY) << w << ": lands at the start height";
            int top = *std::min_element(j.hotY.begin(), j.hotY.end());
            EXPECT_EQ(baseY - top, c.rise) << w;
            EXPECT_EQ(animal->jumpHeight, c.length * ScaleToScreen(c.length < 8 ? 12 : 8)) << w;

            const int32_t want = leg == 0 ? target : 0;
            EXPECT_EQ(animal->position, want) << w;
            EXPECT_EQ(animal->jumpCount, leg == 0 ? 1 : 0) << w;
            EXPECT_EQ(line.markedNumber, want) << w;
            EXPECT_EQ(animal->x, line.NumberToX(want) - ScaleToScreen(5)) << w;
            EXPECT_EQ(animal->y, animal->groundY) << w;
            EXPECT_EQ(animal->frame, 0) << w;
            EXPECT_EQ(PictureShown(), dir ? animal->picturesPerDirection : 0) << w;
            // From its placement, the landing picture stood where the
            // standing one now stands: no jump sideways at the end (the line
            // may have scrolled). After a turn it snaps back onto its place.
            int standHot = animal->x + (c.character == 1 ? animal->OffsetX(dir, 0) : 0);
            if (leg == 0) {
                EXPECT_LE(std::abs(j.landingHotX - standHot), 1) << w << ": landing at " << j.landingHotX
                                                                 << ", standing hotspot " << standHot;
            }
            // On screen: the standing picture only, over the marked segment.
            EXPECT_EQ(Leftovers(PictureShown()), 0) << w;
            EXPECT_EQ(s->GetPixel(animal->x + 30, animal->y + 30), AnimalPixel(PictureShown())) << w;
            EXPECT_EQ(s->GetPixel(line.NumberToX(want) + 2, line.lineTop + 28), Pixel(kSegment[kSegmentMarked]))
                << w;
            if (leg == 0) {
                int old = line.NumberToX(0);
                if (old >= 0 && old < s->width - 10) {
                    EXPECT_NE(s->GetPixel(old + 2, line.lineTop + 28), Pixel(kSegment[kSegmentMarked])) << w;
                }
                Save("jump_" + std::to_string(c.resolution) + "_" + std::to_string(c.character) + "_" +
                     std::to_string(c.length));
                animal->Turn();
            }
        }
    }
}

// A jump of 3 units has 9 steps. The first 8 share four flight pictures, two steps each, and the
// last shows the landing picture. For a left jump shown with right-facing pictures the four are
// reversed, 4 4 3 3 2 2 1 1 for character 1, but the landing picture 5 still comes last.
TEST_F(Animal, AlwaysFacingRightALeftJumpRunsThePhasesBackwards) {
    const struct {
        int character;
        bool alwaysRight, right;
        std::vector<int> frames;   // over the 9 steps of a 3-unit jump
        int set;                   // first picture of the set shown
    } cases[] = {
        {1, false, true, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 6}, {1, false, false, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 0},
        {1, true, true, {1, 1, 2, 2, 3, 3, 4, 4, 5}, 6},  {1, true, false, {4, 4, 3, 3, 2, 2, 1, 1, 5}, 6},
        {2, true, false, {6, 6, 5, 5, 4, 4, 3, 3, 7}, 8}, {3, true, false, {6, 6, 5, 5, 4, 4, 3, 3, 7}, 8},
        {2, false, false, {3, 3, 4, 4, 5, 5, 6, 6, 7}, 0},
    };
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left") +
                           (c.alwaysRight ? " always right" : "");
        // Starts where the whole jump stays clear of the margins.
        UseLine(-100, 100, 0);
        Spawn(c.character, c.right, c.right ? 3 : 7, c.alwaysRight, 3);
        EXPECT_EQ(PictureShown(), c.set) << what;
        Jump j = RunJump();
        EXPECT_EQ(j.frames, c.frames) << what << ": got " << List(j.frames);
        std::vector<int> pictures;
        // Frames count from the standing picture of the set: frame 6 in the set at 8 is picture
        // 14.
        for (int f : c.frames) pictures.push_back(c.set + f);
        EXPECT_EQ(j.pictures, pictures) << what << ": got " << List(j.pictures);
        // The hotspot moves the same way at an even pace whatever picture
        // is shown: the offsets of the shown set are used.
        double pace = animal->jumpDistance / 9.0;
        for (size_t i = 1; i + 1 < j.hotX.size(); ++i) {
            double d = (j.hotX[i] - j.hotX[i - 1]) * (c.right ? 1 : -1);
            // Both hotspots are whole pixels, so their difference can be up to one off the even
            // pace.
            EXPECT_NEAR(d, pace, 1.01) << what << " step " << i << ": hotspots "
                                                               << List(j.hotX);
        }
        EXPECT_EQ(line.firstNumber, 0) << what;
        EXPECT_EQ(animal->position, c.right ? 6 : 4) << what;
        EXPECT_EQ(PictureShown(), c.set) << what;
        EXPECT_EQ(Leftovers(c.set), 0) << what;
    }
}

// The jump effect on the game clock (no mixer: a sound counts as playing
// for its length). The third animal starts it again whenever it has ended
// during the flight; every animal silences it on landing.
TEST_F(Animal, TheJumpEffectRepeatsForTheThirdAnimalAndStopsOnLanding) {
    const struct {
        // The flight lasts 9 x 40 = 360 ms. A 30 ms clip ends during it and only the third animal
        // starts it again; a 2000 ms clip outlasts the flight, so there it must be the landing
        // that stops it.
        int character, clipMs;
        bool neverSilent;   // in the flight
    } cases[] = {{1, 30, false}, {2, 30, false}, {3, 30, true}, {1, 2000, true}};
    std::string wave = soundtest::TempPath("jump_wave.bin");
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + ", " + std::to_string(c.clipMs) + " ms";
        std::vector<JoinEntry> clips;
        // 8 samples make a millisecond at 8000 Hz, so 30 ms are 240 samples.
        for (uint16_t group : {10, 20})
            clips.push_back(soundtest::Entry(group, 0, soundtest::MakeWav(8 * c.clipMs, 100, 8000)));
        std::string error;
        ASSERT_TRUE(WriteArchive(wave, clips, &error)) << error;
        currentSettings.character = c.character;
        currentSettings.effectsOn = 1;
        OpenSoundArchive(wave.c_str());
        UseLine(-100, 100, -5);
        Spawn(c.character, true, 0, false, 3);
        TakeOff();
        EXPECT_TRUE(SoundBusy()) << what << ": the effect starts with the jump";
        int silentInFlight = 0, heardLanding = 0;
        for (int i = 0; i < 2000; ++i) {
            ++now;
            // Both are read before the call and the sound after it, so a landing counts from the
            // call after the landing picture came up. Frame 6 of characters 2 and 3 counts as
            // neither.
            bool flying = animal->frame < 6 && animal->frame != animal->LandingFrame();
            bool landing = animal->frame == animal->LandingFrame();
            bool landed = animal->JumpStep();
            if (flying && !SoundBusy()) ++silentInFlight;
            if (landing && SoundBusy()) ++heardLanding;
            if (landed) break;
        }
        // Works both ways: for a short clip with characters 1 and 2 a silence has to be found, or
        // the effect was repeated where it should not be.
        EXPECT_EQ(silentInFlight == 0, c.neverSilent) << what;
        EXPECT_EQ(heardLanding, 0) << what;
        CloseSoundArchive();
    }
    std::remove(wave.c_str());
}

// With speech on and effects off the third animal has no effect to keep
// going: a silent effect must not be loaded from the archive again on every
// call of the flight (the mixer is open, so only real playing counts).
TEST_F(Animal, ASilentJumpEffectIsNotReloadedDuringTheFlight) {
    // Opened by the test itself, since the check needs a mixer that really plays. Without one the
    // subsystem is shut down again before skipping.
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_AudioSpec spec{};
    spec.freq = soundtest::kRate;
    spec.format = AUDIO_S16LSB;
    spec.channels = 1;
    spec.samples = 1024;
    if (OpenAudio(&spec) < 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        GTEST_SKIP() << "no mixer on the dummy driver: " << SDL_GetError();
    }
    std::string wave = soundtest::TempPath("silent_wave.bin");
    std::vector<JoinEntry> clips;
    for (uint16_t group : {10, 20}) clips.push_back(soundtest::Entry(group, 0, soundtest::MakeWav(400, 100)));
    std::string error;
    ASSERT_TRUE(WriteArchive(wave, clips, &error)) << error;
    for (int effects : {0, 1}) {
        currentSettings.character = 3;
        currentSettings.speechOn = 1;
        currentSettings.effectsOn = static_cast<uint8_t>(effects);
        OpenSoundArchive(wave.c_str());
        UseLine(-100, 100, -5);
        Spawn(3, true, 0, false, 3);
        uint32_t before = ClipsLoaded();
        TakeOff();
        int calls = 0;
        // About 375 calls make the jump, 9 x 40 ms of flight and 3 x 5 ms of landing, so a load on
        // every call would be far above the limit of one.
        for (; calls < 2000 && !animal->JumpStep(); ++calls) ++now;
        uint32_t loads = ClipsLoaded() - before;
        if (effects)
            EXPECT_GE(loads, 1u) << "the effect plays with the jump";
        else
            EXPECT_LE(loads, 1u) << "one load at take-off at most, not one per call (" << calls << " calls)";
        CloseSoundArchive();
    }
    CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::remove(wave.c_str());
}

// ---------------------------------------------------------------- the line follows

TEST_F(Animal, NearTheMarginsTheLineScrollsAndAtTheEndsTheAnimalWalksOn) {
    enum Scroll { Rest, None, OneUnit };   // the line takes what the margin leaves, nothing, one unit
    const struct {
        const char* what;
        int32_t lo, hi, first, start, length;
        bool right, alwaysRight;
        Scroll scroll;
        bool held;     // the hotspot was held at the margin for a while
        bool inside;   // and never went beyond it
    } cases[] = {
        {"right, room to scroll", -100, 100, 0, 7, 3, true, false, Rest, true, true},
        {"left, room to scroll", -100, 100, 0, 3, 3, false, false, Rest, true, true},
        {"left, always facing right", -100, 100, 0, 3, 3, false, true, Rest, true, true},
        {"long jump right", -100, 100, -5, 0, 10, true, false, Rest, true, true},
        {"right, at the end of the range", 0, 20, 10, 17, 3, true, false, None, false, false},
        {"left, at the start of the range", 0, 20, 0, 3, 3, false, false, None, false, false},
        {"right, scrolls one unit then walks on", 0, 20, 9, 16, 3, true, false, OneUnit, true, false},
    };
    for (int resolution : {1, 3}) {
        UseResolution(resolution);
        // At 640x480 the margins are at x = 160 and x = 640 - 1 - 160 = 479.
        const int margin = ScaleToScreen(160), right = s->width - 1 - margin;
        for (const auto& c : cases) {
            std::string what = std::string(c.what) + " at resolution " + std::to_string(resolution);
            UseLine(c.lo, c.hi, c.first);
            Spawn(1, c.right, c.start, c.alwaysRight, c.length);
            const int dir = Shown();
            const int sign = c.right ? 1 : -1;
            const int distance = RoundHalfAway(c.length * line.unitWidth);
            const int startX = line.NumberToX(c.start);
            const int startHot = HotspotX();
            // How far beyond the margin the jump would carry the hotspot if the line stood still.
            // The line has to take this over where it has room.
            const int rest = c.right ? startHot + distance - right : margin - (startHot - distance);
            // The view can start at hi - 10 at most. With the range 0 to 20 a view at 10 cannot
            // scroll right at all, and one at 9 can by just one unit; a view at 0 cannot scroll
            // left.
            const int want = c.scroll == Rest ? rest : c.scroll == None ? 0 : static_cast<int>(line.unitWidth);
            Jump j = RunJump();
            // The same number is looked up again: how far its x has moved is how far the line
            // scrolled. The sign makes it positive for both directions.
            const int scrolled = (startX - line.NumberToX(c.start)) * sign;
            EXPECT_NEAR(scrolled, want, 1) << what;
            EXPECT_GE(line.firstNumber, c.lo) << what;
            EXPECT_LE(line.firstNumber, c.hi - 10) << what;
            int atMargin = 0, outside = 0;
            for (int h : j.hotX) {
                atMargin += h == (c.right ? right : margin);
                outside += h > right || h < margin;
            }
            // One step at the margin could be chance; two or more mean that the animal was held
            // there.
            EXPECT_EQ(atMargin > 1, c.held) << what << ": hotspots " << List(j.hotX);
            EXPECT_EQ(outside == 0, c.inside) << what << ": hotspots " << List(j.hotX);
            EXPECT_EQ(j.staleLine, 0) << what << ": the line is redrawn as it scrolls";
            // The line and the animal share the distance between them.
            EXPECT_NEAR((j.landingHotX - startHot) * sign + scrolled, distance, 1) << what;
            int32_t target = c.start + sign * c.length;
            EXPECT_EQ(animal->position, target) << what;
            EXPECT_EQ(animal->x, line.NumberToX(target) - ScaleToScreen(5)) << what;
            EXPECT_LE(std::abs(j.landingHotX - (animal->x + animal->OffsetX(dir, 0))), 1) << what;
            EXPECT_EQ(s->GetPixel(line.NumberToX(target) + 2, line.lineTop + 28), Pixel(kSegment[kSegmentMarked]))
                << what;
            EXPECT_EQ(Leftovers(PictureShown()), 0) << what;
        }
    }
}

// ---------------------------------------------------------------- turning, refusing

TEST_F(Animal, TurningKeepsTheStandingHotspot) {
    const struct {
        int character;
        bool right, alwaysRight;
    } cases[] = {{1, false, false}, {1, true, false}, {2, true, false}, {3, false, false}, {2, false, true}};
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left") +
                           (c.alwaysRight ? " always right" : "");
        UseLine(-100, 100, -5);
        Spawn(c.character, c.right, 2, c.alwaysRight);
        // The offsets depend on the direction shown, so Turn may have to change x to keep the
        // hotspot in place; hence the hotspot is compared and not x.
        int hot = HotspotX(), y = animal->y;
        animal->Turn();
        EXPECT_EQ(animal->facingRight, c.right ? 0 : 1) << what;
        EXPECT_EQ(HotspotX(), hot) << what;
        EXPECT_EQ(animal->y, y) << what;
        // Right-hand pictures stay under the setting, and come up when an animal that faced left
        // has turned; one that faced right now shows picture 0.
        int want = c.alwaysRight || !c.right ? animal->picturesPerDirection : 0;
        EXPECT_EQ(PictureShown(), want) << what;
        EXPECT_EQ(Leftovers(want), 0) << what;
        EXPECT_EQ(animal->initialFacingRight, c.right ? 1 : 0) << what;
    }
}

TEST_F(Animal, ARefusedMoveShakesTheScreenAndLeavesItAsItWas) {
    Spawn(1, true, 3);
    // A screen in which any shift shows.
    srand(7);
    for (int y = 0; y < 480; y += 2)
        for (int x = 0; x < 640; x += 2) s->FillRect(x, y, x + 1, y + 1, static_cast<uint32_t>(rand() & 0xFFFF));
    animal->Show();
    std::vector<uint32_t> before = Pixels();
    snapshot = &before;
    shaken = s;
    int x = animal->x, y = animal->y;
    animal->Refuse();
    // Cleared at once, since the pointer leads to a vector local to this test and RecordWait would
    // read it at any later wait.
    snapshot = nullptr;
    shaken = nullptr;
    EXPECT_EQ(waits, (std::vector<uint32_t>{50, 50, 50}));
    // Two pixels left, back in place, two right. The last return comes after the final wait, so
    // only the comparison of pixels below shows it.
    EXPECT_EQ(shiftsSeen, (std::vector<int>{-2, 0, 2})) << "screen shift at each wait";
    EXPECT_TRUE(Pixels() == before) << "the screen after the shake";
    EXPECT_EQ(animal->x, x);
    EXPECT_EQ(animal->y, y);
    EXPECT_EQ(animal->position, 3);
    EXPECT_EQ(animal->jumpCount, 0);
    EXPECT_EQ(line.markedNumber, 3);
}

// ---------------------------------------------------------------- success and mistake

// Sum of the moves of a sequence table.
void Sum(int character, int dir, AnimSequence seq, int* dx, int* dy, int* count) {
    const TAnimStep* t = GetAnimSteps(character, dir, 1, seq, count);
    *dx = *dy = 0;
    for (int i = 0; t && i < *count; ++i) {
        *dx += t[i].dx;
        *dy += t[i].dy;
    }
}

// A sequence takes a step once more than its delay has passed; polled
// every millisecond, `periods` steps last periods x (delay + 1) ms.
uint32_t Lasting(int periods, uint32_t delay) { return static_cast<uint32_t>(periods) * (delay + 1); }

TEST_F(Animal, TheSuccessLeapEndsWhereItStarted) {
    const struct {
        int character;
        bool right, alwaysRight;
        int steps;   // of the table, played three times
    } cases[] = {{1, false, false, 10}, {1, true, false, 10}, {2, false, false, 9},
                 {3, true, false, 9},   {1, false, true, 10}};
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left") +
                           (c.alwaysRight ? " always right" : "");
        UseLine(-100, 100, -5);
        Spawn(c.character, c.right, 3, c.alwaysRight);
        int x = animal->x, y = animal->y, standing = PictureShown();
        std::vector<uint32_t> before = Pixels();
        EXPECT_FALSE(animal->Busy()) << what;
        uint32_t t0 = now;
        animal->PlaySuccess();
        EXPECT_TRUE(animal->Busy()) << what;
        int count = 0;
        // The direction shown, not the side faced, picks the table, because an animal that always
        // faces right plays the right-hand one.
        const TAnimStep* table = GetAnimSteps(c.character, Shown(), 1, AnimSequence::Success, &count);
        ASSERT_NE(table, nullptr) << what;
        EXPECT_EQ(count, c.steps) << what;
        EXPECT_EQ(PictureShown(), table[0].picture) << what;
        int highest = y;
        while (animal->Busy() && now - t0 < 10000) {
            ++now;
            animal->AnimationStep();
            highest = std::min(highest, animal->y);
        }
        // Ten steps three times over, each 100 + 1 ms, make 30 x 101 = 3030 ms; with 9 steps it is
        // 27 x 101 = 2727 ms.
        EXPECT_EQ(now - t0, Lasting(3 * c.steps, 100)) << what;
        EXPECT_LT(highest, y - 20) << what << ": it leaps";
        EXPECT_EQ(animal->x, x) << what;
        EXPECT_EQ(animal->y, y) << what;
        EXPECT_EQ(PictureShown(), standing) << what;
        EXPECT_TRUE(Pixels() == before) << what << ": the screen as before the leap";
    }
}

TEST_F(Animal, TheMistakeRunsItsSecondPartAfterTheFirst) {
    const struct {
        int character;
        bool right;
        // The kangaroo's move of the Shift sequence, made once between the two parts; the other
        // characters have none.
        int shiftX, shiftY;   // before the second part
        int firstSteps;       // 500 ms each, once
        // Steps of the table times repetitions: 3 steps six times for character 1, 2 steps seven
        // times for character 2 and five times for character 3.
        int secondSteps;      // 100 ms each, all repetitions
    } cases[] = {
        {1, false, -5, -4, 2, 3 * 6}, {1, true, 0, -4, 2, 3 * 6}, {2, false, 0, 0, 3, 2 * 7}, {3, true, 0, 0, 3, 2 * 5},
    };
    for (const auto& c : cases) {
        std::string what = "character " + std::to_string(c.character) + (c.right ? " right" : " left");
        UseLine(-100, 100, -5);
        Spawn(c.character, c.right, 3);
        const int dir = Shown();
        int x = animal->x, y = animal->y;
        int dx1, dy1, n1, dx2, dy2, n2;
        Sum(c.character, dir, AnimSequence::Mistake1, &dx1, &dy1, &n1);
        Sum(c.character, dir, AnimSequence::Mistake2, &dx2, &dy2, &n2);
        EXPECT_EQ(n1, c.firstSteps) << what;
        const TAnimStep* second = GetAnimSteps(c.character, dir, 1, AnimSequence::Mistake2, nullptr);
        ASSERT_NE(second, nullptr) << what;
        uint32_t t0 = now;
        animal->PlayMistake();
        bool sawSecond = false;
        while (animal->Busy() && now - t0 < 10000) {
            ++now;
            animal->AnimationStep();
            // The second part is recognized by the address of its table, so this catches the call
            // in which it starts, with its first move already made.
            if (!sawSecond && animal->steps == second) {
                sawSecond = true;
                EXPECT_EQ(now - t0, Lasting(c.firstSteps, 500)) << what;
                EXPECT_EQ(PictureShown(), second[0].picture) << what;
                EXPECT_EQ(animal->x, x + dx1 + c.shiftX + second[0].dx) << what;
                EXPECT_EQ(animal->y, y + dy1 + c.shiftY + second[0].dy) << what;
            }
        }
        EXPECT_TRUE(sawSecond) << what;
        // For character 1 this is 2 x 501 + 18 x 101 = 2820 ms. The animal has to stay busy across
        // the change, or the loop would stop after the first part.
        EXPECT_EQ(now - t0, Lasting(c.firstSteps, 500) + Lasting(c.secondSteps, 100))
            << what << ": busy through both parts";
        EXPECT_EQ(Leftovers(PictureShown()), 0) << what;
    }
}

// ---------------------------------------------------------------- state machine

// What the motion tells the screen.
struct Told : TAnimalMotion::Listener {
    std::vector<int16_t> states;
    int ownMoves = 0, shownOver = 0;
    // Has to point to the motion before its state can change, as AnimalStateChanged reads the
    // state through it.
    const TAnimalMotion* motion = nullptr;
    void AnimalStateChanged() override { states.push_back(motion->State()); }
    void AnimalOwnMove() override { ++ownMoves; }
    void AnimalShownOver() override { ++shownOver; }
};

class Motion : public Animal {
protected:
    TAnimalMotion motion;
    Told told;
    // Sets up character 1, which needs no crouch, with its flags in place before the motion gets
    // the animal. Entering the waiting state may be recorded too, so the list is emptied last and
    // a test sees only its own changes.
    void Ready(int32_t number, bool faceRight, int32_t target, uint16_t flags = 0) {
        Spawn(1, faceRight, number);
        animal->flags = flags;
        told.motion = &motion;
        motion.Attach(animal, &told);
        motion.SetTarget(target);
        motion.SetRange(-10, 10);
        motion.Enter(kStateWaiting);
        told.states.clear();
    }
    // Steps one millisecond at a time until the state is `state` (or 20 s).
    TAnimalMotion::Outcome RunUntil(int16_t state) {
        // The state is checked first: if it is already reached, no time passes and the answer is
        // None. Otherwise it is the outcome of the last Advance.
        TAnimalMotion::Outcome out = TAnimalMotion::Outcome::None;
        for (int i = 0; i < 20000 && motion.State() != state; ++i) {
            ++now;
            out = motion.Advance();
        }
        return out;
    }
};

TEST_F(Motion, AJumpIsOneRequestAndOthersWaitUntilItLands) {
    Ready(2, true, 5);
    EXPECT_TRUE(motion.Ready());
    motion.JumpRight();
    EXPECT_EQ(motion.State(), kStateJumping);
    EXPECT_TRUE(motion.IsBusy());
    ++now;
    motion.Advance();
    // While it flies, moves and the confirmation are not taken.
    motion.JumpLeft();
    motion.Confirm();
    EXPECT_EQ(motion.State(), kStateJumping);
    EXPECT_TRUE(animal->facingRight);
    RunUntil(kStateWaiting);
    EXPECT_EQ(animal->position, 3);
    // Just the two changes of the first jump: the requests made in flight left nothing behind to
    // be carried out later.
    EXPECT_EQ(told.states, (std::vector<int16_t>{kStateJumping, kStateWaiting}));
    // Facing the other way, the first request only turns.
    motion.JumpLeft();
    EXPECT_EQ(motion.State(), kStateWaiting);
    EXPECT_FALSE(animal->facingRight);
    motion.JumpLeft();
    RunUntil(kStateWaiting);
    EXPECT_EQ(animal->position, 2);
}

TEST_F(Motion, AJumpOffTheRangeIsRefused) {
    Ready(10, true, 5);
    // The range set by Ready ends at 10. The refusal is over when JumpRight returns, shake
    // included.
    motion.JumpRight();
    EXPECT_EQ(motion.State(), kStateWaiting);
    EXPECT_EQ(animal->position, 10);
    EXPECT_EQ(waits.size(), 3u) << "the screen shook";
}

TEST_F(Motion, TheConfirmationEndsInSuccessOrInAnotherTry) {
    const struct {
        // The target is 5, so the first animal stands on it and the other two one short. With
        // FreeWalk the place is not judged: the exercise ends at once and no mistake is counted.
        int32_t position;
        uint16_t flags;
        int16_t judged;
        TAnimalMotion::Outcome outcome;
        int mistakes;
    } cases[] = {
        {5, 0, kStateSuccess, TAnimalMotion::Outcome::Finished, 0},
        {4, 0, kStateMistake, TAnimalMotion::Outcome::Again, 1},
        {4, TCangaroo::FreeWalk, kStateFinished, TAnimalMotion::Outcome::Finished, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        // The same motion serves all cases. The third expects 0 mistakes after the second ended
        // with 1, so the count has to begin anew here.
        Ready(c.position, true, 5, c.flags);
        motion.Confirm();
        EXPECT_EQ(motion.State(), c.judged);
        int16_t last = c.outcome == TAnimalMotion::Outcome::Finished ? kStateFinished : kStateAgain;
        RunUntil(last);
        ++now;
        // Asked once more after the final state was reached, since RunUntil makes no call when
        // Confirm alone led there, as with FreeWalk.
        EXPECT_EQ(motion.Advance(), c.outcome);
        EXPECT_EQ(motion.Mistakes(), c.mistakes);
    }
}

TEST_F(Motion, WithTheCounterTheBubbleOpensAfterAJumpAndClosesBeforeTheNext) {
    Ready(2, true, 5, TCangaroo::ShowCounter);
    motion.JumpRight();
    RunUntil(kStateWaiting);
    // Closing no bubble takes no time.
    EXPECT_EQ(told.states,
              (std::vector<int16_t>{kStateJumping, kStateClosing, kStateJumping, kStateCounting, kStateWaiting}));
    EXPECT_NE(animal->bubble, nullptr);
    told.states.clear();
    motion.JumpRight();
    ++now;
    motion.Advance();
    EXPECT_EQ(motion.State(), kStateClosing) << "the bubble goes first";
    RunUntil(kStateCounting);
    // The request is kept while the bubble closes: the list starts with the request's own change
    // to jumping, then closing, then the real flight.
    EXPECT_EQ(told.states, (std::vector<int16_t>{kStateJumping, kStateClosing, kStateJumping, kStateCounting}));
    EXPECT_EQ(animal->position, 4);
}

TEST_F(Motion, SolvingAloneEachOwnMoveFollowsAPause) {
    Ready(2, true, 5);
    motion.SolveAlone(true);
    EXPECT_TRUE(animal->flags & TCangaroo::AutoSolve);
    EXPECT_TRUE(animal->flags & TCangaroo::RepeatAfterSuccess);
    // The first call only begins a pause. An own move is reported by a later call, once the pause
    // has passed and the state is self-moving.
    motion.Think(false);
    EXPECT_EQ(motion.State(), kStatePause);
    RunUntil(kStateSelfMoving);
    motion.Think(true);
    EXPECT_EQ(told.ownMoves, 0) << "a script makes the moves";
    motion.Think(false);
    EXPECT_EQ(told.ownMoves, 1);
    // The pace of the own moves.
    EXPECT_FALSE(motion.OwnMoveDue(500));
    // The check that says yes also starts the next wait: the second question at the same time gets
    // a no.
    now += 500;
    EXPECT_TRUE(motion.OwnMoveDue(500));
    EXPECT_FALSE(motion.OwnMoveDue(500));
    // After the shown success: the message, then another try without help.
    animal->position = 5;
    motion.Confirm();
    RunUntil(kStateAgain);
    EXPECT_EQ(told.shownOver, 1);
    EXPECT_FALSE(animal->flags & (TCangaroo::AutoSolve | TCangaroo::RepeatAfterSuccess));
}

// ---------------------------------------------------------------- real pictures

TEST_F(Animal, RealPictures) {
    const char* dir = getenv("DORVA_BINARY_DIR");
    TJoinFile real((std::string(dir ? dir : ".") + "/gamedata/resource.bin").c_str());
    if (real.ReadDirectory() == 0) GTEST_SKIP() << "no gamedata/resource.bin in the build tree";
    // The pictures now come from this local archive, so the animal has to be deleted and the
    // pointer set back before the test ends.
    resources = &real;
    ASSERT_TRUE(line.CreateNumberLine(100, &real));
    for (int character = 1; character <= 3; ++character) {
        UseLine(-100, 100, -5);
        Spawn(character, true, 0, false, 2);
        for (int k = 0; k < animal->pictureCount; ++k) EXPECT_NE(animal->pictures[k], nullptr) << k;
        TakeOff();
        // Stops at step 3 of the 6 that two units take, the top of the jump, to save a picture in
        // mid-air.
        for (int i = 0; i < 100 && animal->jumpStep < 3; ++i) {
            ++now;
            animal->JumpStep();
        }
        Save("jump_real_" + std::to_string(character));
        for (int i = 0; i < 1000 && !animal->JumpStep(); ++i) ++now;
        EXPECT_EQ(animal->x, line.NumberToX(2) - 5);
        Save("landed_real_" + std::to_string(character));
    }
    delete animal;
    animal = nullptr;
    resources = archive;
}

}  // namespace
