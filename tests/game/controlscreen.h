// The exercise screen's controls on an offscreen screen at one of the three
// resolutions, with what a user really gets: the built picture archive,
// the project's texts, the built voice archive and default settings. The
// game clock is a plain variable; the user's settings and the globals are
// put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/display.h"
#include "core/event.h"
#include "game/model/exercise.h"
#include "game/scene/speech.h"
#include "platform/audio.h"
#include "platform/joinfile.h"
#include "game/model/usersettings.h"
#include "ui/projectstrings.h"
#include "ui/support.h"

namespace controltest {

using namespace uitest;

inline std::string GameData(const char* name) {
    const char* dir = getenv("DORVA_BINARY_DIR");
    return std::string(dir ? dir : ".") + "/gamedata/" + name;
}

inline uint32_t& Now() {
    static uint32_t now = 100000;
    return now;
}

class ControlScreen : public ::testing::Test {
protected:
    Env env;
    ProjectStrings strings;
    TJoinFile* archive = nullptr;
    TJoinFile* keepResources = nullptr;
    UserSettings keepSettings;
    TExercise exercise;   // what the controls' links read aloud

    void SetUp() override {
        keepSettings = currentSettings;
        currentSettings = defaultSettings;
        struct stat st;
        if (stat(GameData("resource.bin").c_str(), &st) != 0 || stat(GameData("wave.bin").c_str(), &st) != 0)
            GTEST_SKIP() << "no built data folder";
        keepResources = resources;
        Make(640);
    }
    void TearDown() override {
        CloseSoundArchive();
        StopAllSounds();
        resources = keepResources;
        delete archive;
        archive = nullptr;
        currentSettings = keepSettings;
        SetTimeSource(nullptr);
        env.Drop();
        SetDisplayMode(1);
        TakeCommands();
    }
    // A screen of this width with the archive as the application's.
    void Make(int width) {
        env.Make(width, width * 3 / 4);
        env.Clear(env.scr->MapRGB(90, 160, 220));
        if (!archive) {
            archive = new TJoinFile(GameData("resource.bin").c_str());
            ASSERT_GT(archive->ReadDirectory(), 0);
        }
        resources = archive;
        Now() = 100000;
        SetTimeSource([] { return Now(); });
    }
    // The voice archive: reading aloud then keeps SoundBusy() true for the
    // length of the phrase (game time).
    void OpenVoice() {
        OpenSoundArchive(GameData("wave.bin").c_str());
        currentSettings.speechOn = 1;
        SetSoundsEnabled(true);
    }
    void SetExercise(int16_t op, int32_t a, int32_t b, int32_t c) {
        exercise.operation = op;
        exercise.a = a;
        exercise.b = b;
        exercise.c = c;
    }
    uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) const { return env.scr->MapRGB(r, g, b); }
    // Pixels of this value inside the inclusive rectangle.
    int Count(uint32_t v, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += env.scr->GetPixel(x, y) == v;
        return n;
    }
};

// The three resolutions.
class ControlScreenAt : public ControlScreen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ControlScreen::SetUp();
        if (!IsSkipped()) Make(GetParam());
    }
};

}  // namespace controltest
