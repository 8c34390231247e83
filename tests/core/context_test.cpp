// The context chain, the main loop and the modal loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <SDL/SDL.h>

#include "core/commands.h"
#include "core/context.h"
#include "core/event.h"

namespace {

std::vector<std::string> journal;

// Logs what the framework does to it; behaviour is plugged in per test.
class TProbe : public TContext {
public:
    std::string name;
    std::function<void(TProbe*, TEvent*)> onEvent;
    std::function<void(TProbe*)> onIdle;
    int events = 0;
    int idles = 0;

    explicit TProbe(std::string n) : name(std::move(n)) {}
    ~TProbe() override { journal.push_back(name + ":delete"); }
    void Start() override { journal.push_back(name + ":Start"); }
    void Stop() override { journal.push_back(name + ":Stop"); }
    void HandleEvent(TEvent* e) override {
        events++;
        if (e->command) journal.push_back(name + ":command " + std::to_string(e->command));
        if (onEvent) onEvent(this, e);
    }
    void Idle() override {
        idles++;
        if (onIdle) onIdle(this);
    }
};

// Posts `code` at the idle step number `at` of this context.
std::function<void(TProbe*)> PostAtIdle(int at, int code) {
    return [at, code](TProbe* p) {
        if (p->idles == at) PostCommand(code);
    };
}

class ChainTest : public ::testing::Test {
protected:
    TContext* app = nullptr;   // the root, as the application object is
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ResetInputState();
        journal.clear();
        app = new TContext();
    }
    void TearDown() override {
        delete app;
        ResetInputState();
        SDL_Quit();
    }
};

TEST_F(ChainTest, SetAboveStopsAndDeletesTopDown) {
    TProbe* a = new TProbe("a");
    TProbe* b = new TProbe("b");
    SetAbove(app, a);
    SetAbove(a, b);
    EXPECT_EQ(a->below, app);
    EXPECT_EQ(b->below, a);
    EXPECT_EQ(a->started, 1);
    SetAbove(app, new TProbe("c"));
    const std::vector<std::string> expected = {"a:Start", "b:Start", "b:Stop", "a:Stop", "a:delete", "b:delete", "c:Start"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(RootOf(app->above), app);
}

TEST_F(ChainTest, QuitReachesEveryContextThenStopsTopDown) {
    TProbe* a = new TProbe("a");
    TProbe* b = new TProbe("b");
    SetAbove(app, a);
    SetAbove(a, b);
    b->onIdle = PostAtIdle(3, kCmdQuit);
    journal.clear();
    ::Run(app);
    const std::vector<std::string> expected = {"a:command 1", "b:command 1", "b:Stop", "a:Stop"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(b->idles, 4);   // the quitting iteration still gets its idle step
    EXPECT_EQ(a->started, 0);
    EXPECT_EQ(app->started, 0);
}

TEST_F(ChainTest, StopPropagationHidesTheEventFromContextsAbove) {
    TProbe* a = new TProbe("a");
    TProbe* b = new TProbe("b");
    TProbe* c = new TProbe("c");
    SetAbove(app, a);
    SetAbove(a, b);
    SetAbove(b, c);
    b->onEvent = [](TProbe* p, TEvent*) { StopPropagation(p); };
    c->onIdle = PostAtIdle(5, kCmdQuit);
    ::Run(app);
    EXPECT_EQ(a->events, 6);
    EXPECT_EQ(b->events, 6);
    EXPECT_EQ(c->events, 0);
    EXPECT_EQ(c->idles, 6);   // the per-frame step still reaches it
}

TEST_F(ChainTest, ReplaceWithSwapsTheScreenMidLoop) {
    TProbe* a = new TProbe("a");
    TProbe* b = new TProbe("b");
    SetAbove(app, a);
    SetAbove(a, b);
    TProbe* d = new TProbe("d");
    a->onIdle = PostAtIdle(1, 30);
    a->onEvent = [d](TProbe* p, TEvent* e) {
        if (e->command == 30) ReplaceWith(p, d);   // p is gone after this
    };
    d->onIdle = PostAtIdle(1, kCmdQuit);
    journal.clear();
    ::Run(app);
    const std::vector<std::string> expected = {"a:command 30", "b:Stop",       "a:Stop", "a:delete", "b:delete",
                                               "d:Start",      "d:command 1", "d:Stop"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(app->above, d);
}

TEST_F(ChainTest, ModalLoopEndsOnCommand6AndFreezesTheChain) {
    TProbe* a = new TProbe("a");
    SetAbove(app, a);
    TProbe* modal = new TProbe("modal");
    modal->onIdle = PostAtIdle(2, kCmdEndModal);
    int aEvents = 0;
    a->onIdle = [&](TProbe* p) {
        if (p->idles == 1) {
            aEvents = p->events;
            RunModal(app, modal);
            EXPECT_EQ(p->events, aEvents);   // frozen underneath
            EXPECT_EQ(app->quitRequested, 0);
            PostCommand(kCmdQuit);
        }
    };
    journal.clear();
    ::Run(app);
    const std::vector<std::string> expected = {"modal:Start", "modal:command 6", "modal:Stop", "modal:delete",
                                               "a:command 1", "a:Stop"};
    EXPECT_EQ(journal, expected);
}

TEST_F(ChainTest, QuitInsideModalLoopEndsTheMainLoop) {
    TProbe* a = new TProbe("a");
    SetAbove(app, a);
    TProbe* modal = new TProbe("modal");
    modal->onIdle = PostAtIdle(1, kCmdQuit);
    a->onIdle = [&](TProbe* p) {
        if (p->idles == 1) RunModal(app, modal);
    };
    journal.clear();
    ::Run(app);
    const std::vector<std::string> expected = {"modal:Start", "modal:command 1", "modal:Stop", "modal:delete",
                                               "a:Stop"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(app->quitRequested, 1);
    EXPECT_EQ(a->idles, 1);
}

// A quit ends every modal loop at once: one nested in another ends the
// outer one too, and one that would start once the quit was asked (by a
// handler coming back from the inner loop, or on the very event that
// carries the quit) never runs.
TEST_F(ChainTest, NoModalLoopOutlivesAQuit) {
    TProbe* a = new TProbe("a");
    SetAbove(app, a);
    TProbe* outer = new TProbe("outer");
    TProbe* inner = new TProbe("inner");
    inner->onIdle = PostAtIdle(1, kCmdQuit);
    outer->onIdle = [&](TProbe* p) {
        if (p->idles == 1) RunModal(app, inner);
    };
    a->onIdle = [&](TProbe* p) {
        if (p->idles != 1) return;
        RunModal(app, outer);
        RunModal(app, new TProbe("after"));
    };
    journal.clear();
    ::Run(app);
    const std::vector<std::string> innerAndOuter = {"outer:Start", "inner:Start", "inner:command 1", "inner:Stop",
                                                    "inner:delete", "outer:Stop", "outer:delete", "after:delete",
                                                    "a:Stop"};
    EXPECT_EQ(journal, innerAndOuter);
    delete app;

    // The quit arrives in the main loop; the screen would open a modal
    // loop on that same event.
    app = new TContext();
    TProbe* b = new TProbe("b");
    SetAbove(app, b);
    b->onIdle = PostAtIdle(1, kCmdQuit);
    b->onEvent = [&](TProbe*, TEvent* e) {
        if (e->command == kCmdQuit) RunModal(app, new TProbe("late"));
    };
    journal.clear();
    ::Run(app);
    const std::vector<std::string> late = {"b:command 1", "late:delete", "b:Stop"};
    EXPECT_EQ(journal, late);
}

// A still screen must not keep a core busy: after a short quiet stretch the
// loop sleeps long between its wake-ups, and the first command (as any event)
// brings the short sleep back at once.
TEST_F(ChainTest, AQuietLoopRestsAndTheFirstCommandWakesIt) {
    std::vector<uint32_t> sleeps;
    SetLoopSleep([&sleeps](uint32_t ms) { sleeps.push_back(ms); });
    TProbe* a = new TProbe("a");
    SetAbove(app, a);
    a->onIdle = [](TProbe* p) {
        if (p->idles == 100) PostCommand(30);
        if (p->idles == 200) PostCommand(kCmdQuit);
    };
    ::Run(app);
    SetLoopSleep(nullptr);
    ASSERT_GE(sleeps.size(), 199u);
    EXPECT_EQ(sleeps[0], 1u);                 // busy at the start
    for (size_t i = 60; i < 99; ++i) EXPECT_GE(sleeps[i], 20u) << "iteration " << i;
    EXPECT_EQ(sleeps[99], 1u);                // the command posted in this idle step
    EXPECT_EQ(sleeps[100], 1u);               // and handled in the next
    EXPECT_GE(sleeps[190], 20u);              // at rest again
    EXPECT_LE(*std::max_element(sleeps.begin(), sleeps.end()), 50u);   // never deaf for long
}

}  // namespace
