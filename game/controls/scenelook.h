// The look of what the exercise screen shows over its scene: cream panels
// and speech bubbles with a dark outline, large rounded buttons, the calm
// veil of the pause, all in the scene's TrueType fonts. Drawn here rather
// than with the toolkit's grey bevels, which belong to the teacher's screens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/button.h"

class TFont;

// Sizes in design pixels (640x480), scaled when used.
constexpr int kSceneTextSize = 18;      // message text: readable from a child's seat
constexpr int kSceneTitleSize = 30;     // the pause's word, the end screen's praise
constexpr int kSceneButtonText = 22;

TFont* SceneTextFont();    // cached, never closed by the caller
TFont* SceneTitleFont();
TFont* SceneButtonFont();

// A cream panel with a dark rounded outline.
void DrawScenePanel(int x1, int y1, int x2, int y2);
// The same panel with a tail from its bottom edge towards (tipX, tipY)
// below it: a speech bubble.
void DrawSpeechBubble(int x1, int y1, int x2, int y2, int tipX, int tipY);
// A translucent dark-blue veil over the given area of the screen.
void DrawVeil(int x1, int y1, int x2, int y2);

// Splits a text (with '~' marks) into lines no wider than `width` in the
// screen's current font, at blanks; a word wider than that stays whole.
std::vector<std::string> WrapText(const std::string& text, int width);

// A large rounded button with a caption in the scene's button font. It is
// always drawn in its focused colour when it has the focus; no thin frame.
class TSceneButton : public TButton {
public:
    std::string caption;

    TSceneButton(int x1, int y1, int x2, int y2, const char* caption, int hotKey, int command);
    void Draw() override;
    void DrawFocusFrame() override {}
};
