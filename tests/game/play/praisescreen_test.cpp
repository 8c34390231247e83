// The end-of-game screen and the progress apples: what is earned is what is
// shown, the praise is spoken in the animal's voice, and any press or a few
// seconds end it with the screen under it as it was.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <vector>

#include "core/commands.h"
#include "core/context.h"
#include "game/controls/scenelook.h"
#include "game/play/praisescreen.h"
#include "game/scene/progressapples.h"
#include "tests/game/controlscreen.h"
#include "ui/uicommands.h"

using namespace controltest;

namespace {

class Praise : public ControlScreenAt {};

TEST_P(Praise, ApplesCountOnlyExercisesRightAtTheFirstTry) {
    TProgressApples apples;
    apples.Reset(5);
    apples.SetCurrent(0);
    EXPECT_EQ(apples.marks[0], TProgressApples::Current);
    apples.Finish(0, true);
    apples.SetCurrent(1);
    apples.Finish(1, false);
    apples.Finish(7, true);   // outside the game: ignored
    EXPECT_EQ(apples.EarnedCount(), 1);
    EXPECT_EQ(apples.marks, (std::vector<TProgressApples::Mark>{TProgressApples::Earned, TProgressApples::Done,
                                                                 TProgressApples::Waiting, TProgressApples::Waiting,
                                                                 TProgressApples::Waiting}));
    // Drawn where its bounds say: a red apple for the first, none red for the second.
    apples.Layout(screenWidth - 10, 10, ScaleToScreen(22));
    apples.Draw();
    int b[4];
    apples.Bounds(b);
    EXPECT_GE(b[0], 0);
    int x, y;
    uint32_t red = Rgb(222, 44, 38);
    apples.Centre(0, &x, &y);
    EXPECT_EQ(env.Px(x + 2, y + 3), red);
    apples.Centre(1, &x, &y);
    EXPECT_NE(env.Px(x + 2, y + 3), red);
    EXPECT_GE(x, b[0]);
    EXPECT_LE(x, b[2]);
}

// Any key, a click or a switch ends it; without one it ends by itself
// after its few seconds of game time. What lay under it comes back.
TEST_P(Praise, AnyPressOrAFewSecondsEndIt) {
    OpenVoice();
    std::vector<SoundClip> said;
    SetSpeechWatcher([&](const TSoundChain& c) { said.insert(said.end(), c.clips.begin(), c.clips.end()); });
    TProgressApples apples;
    apples.Reset(3);
    apples.Finish(0, true);
    auto before = env.Grab(0, 0, screenWidth - 1, screenHeight - 1);
    TEvent press[] = {Key(kKeyDown, SDLK_x), Mouse(5, 5, kMouseLeftPressed | kMouseLeftHeld),
                      Switches(SwitchBit(kSwitchStep, kSwitchPressed)), TEvent{}};
    for (TEvent& e : press) {
        SCOPED_TRACE(&e - press);
        auto* praise = new TPraiseContext(apples, true);
        praise->Start();
        ASSERT_NE(praise->topDialog, nullptr);
        EXPECT_NE(env.Grab(0, 0, screenWidth - 1, screenHeight - 1), before);
        TakeCommands();
        bool timed = e.keyFlags == 0 && e.mouseFlags == 0 && e.switchFlags == 0;
        if (timed) {
            Now() += TPraiseContext::kStayMs - 100;
            praise->Idle();
            EXPECT_TRUE(TakeCommands().empty()) << "still shown";
            Now() += 200;
            praise->Idle();
        } else {
            praise->HandleEvent(&e);
        }
        EXPECT_EQ(TakeCommands(), std::vector<int>{kCmdCloseDialog});
        TEvent close = Command(kCmdCloseDialog);
        praise->HandleEvent(&close);
        EXPECT_EQ(praise->topDialog, nullptr);
        EXPECT_EQ(env.Grab(0, 0, screenWidth - 1, screenHeight - 1), before);
        delete praise;
        TakeCommands();
    }
    SetSpeechWatcher(nullptr);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), (SoundClip{soundBase + 1, 22})) << "the praise in the animal's voice";
}

TEST_P(Praise, ThePanelHoldsTheWordsTheApplesAndTheButton) {
    for (bool all : {true, false}) {
        TProgressApples apples;
        apples.Reset(all ? 10 : 0);
        TPraiseDialog d(apples, all);
        int b[4];
        d.apples.Bounds(b);
        if (all) {
            EXPECT_GE(b[0], d.panel[0]);
            EXPECT_LE(b[2], d.panel[2]);
            EXPECT_LT(b[3], d.okButton->y1) << "the apples above the button";
            EXPECT_GT(b[1], d.panel[1] + ScaleToScreen(100)) << "and below the words";
        } else {
            EXPECT_LT(b[2], b[0]) << "level 1: no apples";
        }
        EXPECT_GE(d.okButton->y1, d.panel[1]);
        EXPECT_LE(d.okButton->y2, d.panel[3]);
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Praise, ::testing::Values(640, 800, 1024));

}  // namespace
