// The scanning aids of a one-switch child on the real command panel at the
// three sizes: the timer's frame around the focused command (never on its
// picture, only its area sent to the display, emptying with the interval),
// the focused command's word said once per focus move and never over the
// exercise's own speech, and the exit question scanned from "no".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands.h"
#include "core/context.h"
#include "game/controls/commandpanel.h"
#include "game/controls/controllink.h"
#include "game/controls/interrupt.h"
#include "game/controls/switchscan.h"
#include "game/model/gamecommands.h"
#include "game/scene/animalmotion.h"
#include "game/scene/cangaroo.h"
#include "game/scene/speech.h"
#include "platform/extdev.h"
#include "tests/game/controlscreen.h"
#include "ui/button.h"
#include "ui/menucontext.h"
#include "ui/stddialogs.h"
#include "ui/uicommands.h"

using namespace controltest;

namespace {

// Builds the real command panel with one-switch scanning on, then plays the main loop by hand: a
// test moves Now() forward, calls Pass(), and looks at the focus, the pixels and the clips in
// `said`. The speech watcher fills `said` while Pass() runs, which ties a new clip to the pass
// that started it. The last test works the other way round: RunModal() runs a real loop, and the
// looking and key pressing is done from that loop's sleep hook.
class ScanTest : public ControlScreenAt {
protected:
    TControlLink link;
    TAnimalMotion motion;
    TCangaroo* animal = nullptr;
    SDL_Surface* panel = nullptr;
    TCommands* commands = nullptr;
    std::vector<SoundClip> said;

    void SetUp() override {
        ControlScreenAt::SetUp();
        if (IsSkipped()) return;
        currentSettings.control.switchControl = 1;
        currentSettings.control.inputDevice = kDeviceKeyboard;
        currentSettings.control.switchCount = 1;
        // Tenths of a second: 10 gives the 1000 ms step the tests count on when they take 500 ms
        // as half of it.
        currentSettings.control.scanTime = 10;
        currentSettings.control.scanTimer = 1;
        currentSettings.control.spokenScanning = 1;
        ASSERT_TRUE(OpenExternalDevice(currentSettings.control));
        link.exercise = &exercise;
        panel = LoadImage(nullptr, static_cast<uint16_t>(31 + ResolutionIndex), 12);
        ASSERT_NE(panel, nullptr);
        animal = new TCangaroo(2, TCangaroo::UseCommands);
        motion.Enter(kStateWaiting);
        link.animal = animal;
        link.motion = &motion;
        int top = screenHeight - panel->h;
        commands = new TCommands(TRect{screenWidth - panel->w + 1, top, screenWidth + 1, screenHeight - 1}, &link,
                                 nullptr, panel);
        commands->Redraw();
        SetSpeechWatcher([this](const TSoundChain& c) {
            for (const SoundClip& s : c.clips) said.push_back(s);
        });
    }
    void TearDown() override {
        // The watcher points into this fixture, so it goes first. TearDown() also runs after a
        // skipped SetUp(), when the pointers are still null and delete does nothing.
        SetSpeechWatcher(nullptr);
        delete commands;
        delete animal;
        if (panel) SDL_FreeSurface(panel);
        CloseExternalDevice();
        ControlScreenAt::TearDown();
    }
    // One loop pass of the panel: the pump's translation, then the panel.
    void Pass() {
        TEvent e;
        ClearEvent(&e);
        TranslateSwitches(ExternalDevice(), &e);
        commands->HandleEvent(&e);
        TakeCommands();
    }
    std::vector<uint32_t> Grab(const TRect& r) const {
        std::vector<uint32_t> p;
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x) p.push_back(env.scr->GetPixel(x, y));
        return p;
    }
    static TRect Of(const TView* v) { return TRect{v->x1, v->y1, v->x2, v->y2}; }
    int TimerPixels(const TView* v) {
        const TRect f = TSwitchScan::TimerRect(v);
        return Count(Rgb(16, 24, 110), f.x1, f.y1, f.x2, f.y2);
    }
};

TEST_P(ScanTest, TheTimerFramesTheFocusedCommandAndEmptiesWithTheInterval) {
    TView* buttons[] = {commands->left, commands->confirm, commands->right};
    std::vector<std::vector<uint32_t>> faces;
    // Taken before the first Pass(), while no timer has been drawn yet; the later grabs are
    // compared with these.
    for (TView* b : buttons) faces.push_back(Grab(Of(b)));
    Pass();
    const TRect frame = TSwitchScan::TimerRect(commands->left);
    const int t = TSwitchScan::TimerThickness();
    // The area of a frame t thick is its outline, less the corners counted twice, times t. For a
    // 100 by 50 rectangle and t = 4: 200 + 100 - 16 = 284, times 4 is 1136, the same as 100 * 50 -
    // 92 * 42.
    const int full = 2 * (frame.x2 - frame.x1 + 1) + 2 * (frame.y2 - frame.y1 + 1) - 4 * t;
    EXPECT_EQ(TimerPixels(commands->left), full * t) << "a whole frame when the interval starts";
    EXPECT_GE(t, GetParam() == 640 ? 4 : GetParam() == 800 ? 5 : 6) << "followed from across the room";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Grab(Of(buttons[i])), faces[i]) << "the timer covers command " << i;
    if (getenv("DORVA_SHOTS")) SDL_SaveBMP(env.scr->surface, ("/tmp/scantimer" + std::to_string(GetParam()) + ".bmp").c_str());

    // Half the interval later only the frame's area goes to the display.
    for (int ms = 0; ms < 500; ms += 20) {
        Now() += 20;
        // Sends off what earlier passes changed, so that `changed` holds just what the next Pass()
        // marks.
        screen->ShowChanged();
        Pass();
        const TRect c = screen->changed;
        if (c.x1 == kEmptyRect) continue;
        EXPECT_TRUE(c.x1 >= frame.x1 && c.y1 >= frame.y1 && c.x2 <= frame.x2 && c.y2 <= frame.y2)
            << "sent " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    }
    const int half = TimerPixels(commands->left);
    // 25 passes of 20 ms have gone by, so about half of the frame is left, give or take a tenth. A
    // whole frame of 1136 pixels must be down to more than 454 and at most 681.
    EXPECT_GT(half, full * t * 4 / 10);
    EXPECT_LE(half, full * t * 6 / 10);
    if (getenv("DORVA_SHOTS")) SDL_SaveBMP(env.scr->surface, ("/tmp/scantimer-half" + std::to_string(GetParam()) + ".bmp").c_str());

    // The step moves the focus: the old frame goes, the new one comes.
    for (int ms = 0; ms < 700 && commands->current == commands->left; ms += 20) {
        // 500 ms are already gone; up to 35 more passes reach 1200 ms, past the step at 1000 ms,
        // and the loop stops as soon as the focus moves.
        Now() += 20;
        Pass();
    }
    Pass();
    ASSERT_EQ(commands->current, commands->confirm);
    EXPECT_EQ(TimerPixels(commands->left) - TimerPixels(commands->confirm) < 0 ||
                  Grab(Of(commands->left)) == faces[0],
              true);
    EXPECT_EQ(Grab(Of(commands->right)), faces[2]);
}

TEST_P(ScanTest, EachFocusMoveSaysItsWordOnceAndNeverOverTheExercise) {
    // The exercise is being read: the focus and its word wait.
    OpenVoice();
    SayExercise(0, 3, 4, 7);
    // SayExercise() goes through the watcher too; its clips must not be taken for scan words.
    said.clear();
    ASSERT_TRUE(SoundBusy());
    uint32_t spoke = 0;
    std::vector<int32_t> words;
    const TView* focus = nullptr;
    std::vector<const TView*> moves;
    for (int ms = 0; ms < 20000 && words.size() < 4; ms += 10) {
        Now() += 10;
        // Read before Pass(), because a word said in that pass makes the sound busy itself.
        bool busy = SoundBusy();
        size_t before = said.size();
        Pass();
        // `focus` starts null, so the first command to get the focus counts as a move as well.
        if (commands->current != focus) {
            focus = commands->current;
            moves.push_back(focus);
        }
        for (size_t i = before; i < said.size(); ++i) {
            ASSERT_EQ(said[i].group, kSoundGroupScanWords);
            EXPECT_FALSE(busy) << "a word over the exercise's speech";
            words.push_back(said[i].clip);
            if (!spoke) spoke = Now();
        }
    }
    // The loop ends with the fourth word, so four moves mean one word for each: left, done, right
    // and round to left again.
    ASSERT_EQ(moves.size(), 4u);
    EXPECT_EQ(moves[0], commands->left) << "the focus waited for the exercise";
    const std::vector<int32_t> expected = {kScanWordLeft, kScanWordDone, kScanWordRight, kScanWordLeft};
    EXPECT_EQ(words, expected);
    StopSounds();
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ScanTest, ::testing::Values(640, 800, 1024));

// The exit question with one switch: "no" has the focus first, so the first
// press stays in the game; waiting for the step to reach "yes" ends it.
class ExitByOneSwitch : public ControlScreen {};

TEST_F(ExitByOneSwitch, NoThenYes) {
    currentSettings.control.switchControl = 1;
    currentSettings.control.inputDevice = kDeviceKeyboard;
    currentSettings.control.switchCount = 1;
    currentSettings.control.scanTime = 10;
    ASSERT_TRUE(OpenExternalDevice(currentSettings.control));
    InstallSwitchTranslation();
    // Static because the sleep hook is a lambda without captures and reaches these by name.
    static TWantExitContext* asking;
    static bool pushed;
    static int passes;
    SetLoopSleep([](uint32_t) {
        Now() += 10;
        // 5000 passes of 10 ms are 50 s of game time; a question still open then is ended by the
        // quit, which shows in quitRequested.
        if (++passes == 5000) PostCommand(kCmdQuit);
        auto* q = asking && asking->topDialog ? static_cast<TQueryDialog*>(asking->topDialog) : nullptr;
        if (!q || pushed) return;
        bool wantYes = asking->answer && *asking->answer == 2;
        // Waits until the scan itself has brought the focus to the wanted button. Then one press
        // is pushed, and `pushed` keeps later passes from adding another.
        if (q->current != (wantYes ? static_cast<TView*>(q->yesButton) : q->noButton)) return;
        for (uint8_t type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event ev = {};
            ev.type = type;
            ev.key.keysym.sym = SDLK_SPACE;
            SDL_PushEvent(&ev);
        }
        pushed = true;
    });
    for (uint8_t want : {0, 1}) {
        TContext root;
        auto* caller = new TContext();
        SetAbove(&root, caller);
        uint8_t answer = want ? 2 : 0;   // 2: the child waits for "yes"
        asking = new TWantExitContext(&answer);
        pushed = false;
        passes = 0;
        RunModal(caller, asking);
        asking = nullptr;
        EXPECT_EQ(root.quitRequested, 0);
        // For "no" the answer starts at the expected 0, so it is this check that shows a press was
        // made.
        EXPECT_TRUE(pushed);
        EXPECT_EQ(answer, want) << (want ? "yes" : "no");
        SetAbove(&root, nullptr);
        TakeCommands();
    }
    // The base TearDown() does not reset the hook; left in place it would go on moving the clock
    // in later tests.
    SetLoopSleep(nullptr);
    RemoveSwitchTranslation();
    CloseExternalDevice();
}

}  // namespace
