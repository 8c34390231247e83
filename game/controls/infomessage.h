// The game's help message box: up to ten lines of the string file with the
// numbers of the current exercise filled in, and an OK button.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "ui/menucontext.h"
#include "game/controls/switchscan.h"
#include "ui/dialog.h"

struct TExercise;
class TTextButton;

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
    TTextButton* okButton = nullptr;

    // Texts (10, n) .. (10, n + 9) with %A, %B, %C and %T replaced.
    TInfoDialog(int n, int32_t a, int32_t b, int32_t c, int32_t target);
    void Draw() override;
    void HandleEvent(TEvent* e) override;   // the first switch closes it too

private:
    int lineStep_ = 0;
};

class TShowMessageContext : public TMenuContext {
public:
    int32_t n, a, b, c, target;

    TShowMessageContext(int n, int32_t a, int32_t b, int32_t c, int32_t target);
    void Start() override;
    void Idle() override;

private:
    TSwitchScan scan_;
};

// Shows message n over `caller` (modal) with the exercise's numbers and the
// target of its placement (%T), then stops the game's sounds. Nothing
// without a caller.
void ShowMessage(TContext* caller, int n, const TExercise& exercise, int32_t target);
// Called with the number of every message ShowMessage shows; null: nobody.
// For tests and tools.
void SetMessageWatcher(std::function<void(int)> watcher);
