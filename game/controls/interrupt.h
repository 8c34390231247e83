// The two screens that interrupt a game: the pause screen and the question
// whether to stop. Each runs in a nested modal loop over the frozen game;
// while it runs the game clock and the sounds stand still, the pointer is on
// with its default picture, and everything is put back exactly when it ends.
#pragma once
#include <cstdint>
#include "ui/menucontext.h"
#include "game/controls/switchscan.h"
#include "ui/dialog.h"

// A calm veil over the whole scene with a panel saying it is paused and one
// large button to go on. Pause, Enter, a click or the select switch closes
// it; what lay under it comes back unchanged.
class TPauseDialog : public TDialog {
public:
    TPauseDialog(int x1, int y1, int x2, int y2, uint32_t options);
    void Draw() override;
    void HandleEvent(TEvent* e) override;

private:
    int panel_[4] = {};   // the panel with the word, screen pixels
};

class TPauseContext : public TMenuContext {
public:
    TPauseContext();   // exit command 6: closing its dialog ends the loop
    void Start() override;
    void Idle() override;
    void Stop() override;

private:
    TSwitchScan scan_;
};

class TWantExitContext : public TMenuContext {
public:
    uint8_t* answer;   // the game's exitAnswer: 1 after yes

    explicit TWantExitContext(uint8_t* answer);
    // With switches the focus steps (or, with direction switches, moves)
    // between no and yes, select answers. "No" comes first, so a press by
    // chance never ends the game.
    void Start() override;
    void Idle() override;
    void Stop() override;

private:
    TSwitchScan scan_;
};

// Whether the question whether to stop is being asked now (for scripted
// players and tools, which answer it differently from other dialogs).
bool ExitQuestionOpen();
