// The end of a game: a screen that praises the child in writing and aloud
// and shows the apples earned, over the last picture of the game. Any key,
// click or switch press, or a few seconds without one, ends it.
#pragma once
#include <cstdint>
#include <functional>

#include "game/scene/progressapples.h"
#include "ui/dialog.h"
#include "ui/menucontext.h"

class TSceneButton;

class TPraiseDialog : public TDialog {
public:
    TProgressApples apples;   // a copy of the game's, laid out on the panel
    int panel[4] = {};
    bool allExercises = true;   // false: level 1, which has one free walk
    TSceneButton* okButton = nullptr;

    TPraiseDialog(const TProgressApples& game, bool allExercises);
    void Draw() override;
};

class TPraiseContext : public TMenuContext {
public:
    static constexpr uint32_t kStayMs = 8000;   // game time before it goes by itself

    // The game's apples (none in level 1) and whether the game had exercises.
    TPraiseContext(const TProgressApples& apples, bool allExercises);
    void Start() override;
    void HandleEvent(TEvent* e) override;
    void Idle() override;

private:
    TProgressApples apples_;
    bool allExercises_;
    uint32_t shownAt_ = 0;
    bool closing_ = false;
    void Close();
};

// Runs the praise screen modally over `caller` (nothing without one).
void ShowPraise(TContext* caller, const TProgressApples& apples, bool allExercises);
// Called with what every praise screen shows; null: nobody. For tests and
// tools.
void SetPraiseWatcher(std::function<void(const TProgressApples&, bool allExercises)> watcher);
