// The result flash, on the injected clock: its pace is game time, not the
// number of loop passes.
#include <gtest/gtest.h>

#include <vector>

#include "core/clock.h"
#include "core/event.h"
#include "game/play/dorvacontext.h"
#include "game/play/flashcontext.h"

namespace {

// Notes the picture of every redraw of the operation panel.
class PanelWatch : public TDorvaNormalContext {
public:
    PanelWatch() : TDorvaNormalContext(defaultSettings) {}
    std::vector<int> phases;
    void DrawOperationPanel(int) override { phases.push_back(flashPhase); }
};

// At every pace of the loop (a busy one, a frame, a resting one, a slow
// machine) the panel changes picture every 200 ms and the flash ends after
// 4 s, showing the normal picture.
TEST(ResultFlash, BlinksBy200MsForFourSecondsAtAnyLoopPace) {
    for (uint32_t pace : {1u, 17u, 80u, 130u}) {
        SCOPED_TRACE("a loop pass every " + std::to_string(pace) + " ms");
        const uint32_t start = 5000;
        uint32_t now = start;
        SetTimeSource([&now] { return now; });
        ClearCommands();
        PanelWatch screen;
        TFlashContext flash(&screen);
        flash.Start();
        std::vector<uint32_t> changes;
        uint32_t endedAt = 0;
        TEvent e;
        while (now - start < 10000) {
            ClearEvent(&e);
            size_t seen = screen.phases.size();
            flash.HandleEvent(&e);
            if (screen.phases.size() != seen) changes.push_back(now - start);
            if (CommandsPending()) {
                endedAt = now - start;
                break;
            }
            now += pace;
        }
        ClearCommands();
        ASSERT_EQ(changes.size(), 20u);
        for (size_t i = 0; i < changes.size(); ++i) {
            uint32_t due = 200 * static_cast<uint32_t>(i + 1);
            EXPECT_GE(changes[i], due);
            EXPECT_LT(changes[i], due + pace);
        }
        EXPECT_GE(endedAt, 4000u);
        EXPECT_LT(endedAt, 4000u + pace);
        EXPECT_EQ(screen.phases.back(), 0) << "the flash ends on the normal picture";
        flash.Stop();
        SetTimeSource(nullptr);
    }
}

}  // namespace
