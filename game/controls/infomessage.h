// The game's help message: up to ten lines of the string file with the
// numbers of the current exercise filled in, drawn as a speech bubble in the
// scene above the line, clear of the animal, with one large OK button.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/menucontext.h"
#include "game/controls/switchscan.h"
#include "ui/dialog.h"

struct TExercise;
class TActor;
class TSceneButton;

// Where a message may go: the sky above the number line, clear of the
// animal. Without a scene (lineTop < 0) it is centred on the screen.
struct TMessagePlace {
    int lineTop = -1;
    int animal[4] = {0, 0, -1, -1};   // x1, y1, x2, y2; empty when x2 < x1
};
// The place beside an animal standing above the line at lineTop (null: no
// animal).
TMessagePlace MessagePlaceBeside(const TActor* animal, int lineTop);

// Draws a text in which '~' switches between the screen's pen colour and
// colour 8; the screen's horizontal anchor applies to the whole text,
// measured without the '~'.
void DrawHighlighted(int x, int y, const char* text);
// Width of such a text in the screen's font.
int HighlightedWidth(const char* text);

class TInfoDialog : public TDialog {
public:
    static constexpr int kLines = 10;
    std::string lines[kLines];   // the non-empty texts, in order
    int16_t lineCount = 0;
    std::vector<std::string> rows;   // the lines as drawn, wrapped to the bubble
    int rowTop = 0, rowStep = 0;     // y of the first row's middle, and the step
    int box[4] = {};                 // the bubble without its tail
    int tipX = 0, tipY = -1;         // where the tail points; tipY < 0: no tail
    TSceneButton* okButton = nullptr;

    // Texts (10, n) .. (10, n + 9) with %A, %B, %C and %T replaced.
    TInfoDialog(int n, int32_t a, int32_t b, int32_t c, int32_t target, const TMessagePlace& place = {});
    void Draw() override;
    // Escape and, with switch control, the first switch close it too.
    void HandleEvent(TEvent* e) override;

private:
    // Wraps the lines for a bubble inside the region (x1, y1, x2, y2) and
    // places it there; false when it does not fit.
    bool FitInto(int rx1, int ry1, int rx2, int ry2, bool tail, const TMessagePlace& place);
};

class TShowMessageContext : public TMenuContext {
public:
    int32_t n, a, b, c, target;
    TMessagePlace place;

    TShowMessageContext(int n, int32_t a, int32_t b, int32_t c, int32_t target, const TMessagePlace& place = {});
    void Start() override;
    void Idle() override;

private:
    TSwitchScan scan_;
};

// Shows message n over `caller` (modal) with the exercise's numbers and the
// target of its placement (%T), then stops the game's sounds. Nothing
// without a caller.
void ShowMessage(TContext* caller, int n, const TExercise& exercise, int32_t target,
                 const TMessagePlace& place = {});
// Called with the number of every message ShowMessage shows; null: nobody.
// For tests and tools.
void SetMessageWatcher(std::function<void(int)> watcher);
