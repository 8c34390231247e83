/*
 * Paints the scene's panels, bubbles, buttons and veil straight onto the global screen. Panels,
 * bubbles and buttons share one shape, a rounded ink rectangle with a smaller coloured one on top,
 * and sizes are scaled from design pixels at each call. The public drawing functions return early
 * without a screen, so the helpers below them do not check again. WrapText measures in the font
 * that is current, so the caller has to select that font first.
 */
#include "game/controls/scenelook.h"

#include <algorithm>

#include "core/display.h"
#include "game/controls/infomessage.h"
#include "platform/font.h"
#include "game/scene/scenecolour.h"
#include "platform/screen.h"

namespace {

constexpr const char* kTextFace = "fonts/verdana.ttf";
constexpr const char* kTitleFace = "fonts/title.ttf";

constexpr Rgb kPaper{255, 250, 232};
constexpr Rgb kInk = kSceneInk;
constexpr Rgb kButtonFace{132, 200, 96};
constexpr Rgb kButtonFocused{255, 255, 0};
constexpr Rgb kButtonPressed{222, 210, 40};
constexpr Rgb kVeil{34, 52, 84};
constexpr uint8_t kVeilAlpha = 150;

uint32_t Pixel(Rgb c) { return ScenePixel(c); }

int Outline() { return std::max(2, ScaleToScreen(3)); }
int Radius() { return ScaleToScreen(14); }

// The inner radius shrinks by the outline's thickness, which keeps the band even around the
// corners: with t = 3 and r = 14 the face gets radius 11.
void FilledOutlined(int x1, int y1, int x2, int y2, Rgb face) {
    const int t = Outline(), r = Radius();
    screen->pen = Pixel(kInk);
    screen->FillRoundRect(x1, y1, x2, y2, r);
    screen->pen = Pixel(face);
    screen->FillRoundRect(x1 + t, y1 + t, x2 - t, y2 - t, std::max(0, r - t));
}

// A filled triangle, one scan line at a time (a, b on top, c the tip).
void FillTriangle(int ax, int ay, int bx, int cx, int cy, uint32_t colour) {
    // Keeps the divisor below above zero; a tip level with the top edge or higher draws nothing.
    if (cy <= ay) return;
    // Both sides run straight to the tip and meet there. With ax = 0, bx = 20, cx = 10 and a
    // height of 10, the row 5 below the top spans 5 to 15.
    for (int y = ay; y <= cy; ++y) {
        int l = ax + (cx - ax) * (y - ay) / (cy - ay);
        int r = bx + (cx - bx) * (y - ay) / (cy - ay);
        screen->FillRect(std::min(l, r), y, std::max(l, r), y, colour);
    }
}

}  // namespace

TFont* SceneTextFont() { return CachedFont(kTextFace, ScaleToScreen(kSceneTextSize)); }
TFont* SceneTitleFont() { return CachedFont(kTitleFace, ScaleToScreen(kSceneTitleSize)); }
TFont* SceneButtonFont() { return CachedFont(kTitleFace, ScaleToScreen(kSceneButtonText)); }

void DrawScenePanel(int x1, int y1, int x2, int y2) {
    if (screen) FilledOutlined(x1, y1, x2, y2, kPaper);
}

void DrawSpeechBubble(int x1, int y1, int x2, int y2, int tipX, int tipY) {
    if (!screen) return;
    const int t = Outline();
    // Half the tail's width. It also enters the clamp bounds, where the max keeps the upper bound
    // from falling below the lower one on a narrow bubble, as std::clamp requires.
    const int half = ScaleToScreen(12);
    // The tail leaves the bottom edge above the tip, kept off the corners.
    int base = std::clamp(tipX, x1 + Radius() + half, std::max(x1 + Radius() + half, x2 - Radius() - half));
    // The order matters: the ink tail goes first, the panel covers its root, and the paper tail
    // then opens the panel's bottom outline so that both shapes join without a line.
    if (tipY > y2) FillTriangle(base - half - t, y2 - t, base + half + t, tipX, tipY, Pixel(kInk));
    FilledOutlined(x1, y1, x2, y2, kPaper);
    if (tipY > y2 + 2 * t) FillTriangle(base - half, y2 - 2 * t, base + half, tipX, tipY - 2 * t, Pixel(kPaper));
}

void DrawVeil(int x1, int y1, int x2, int y2) {
    if (!screen || x2 < x1 || y2 < y1) return;
    SDL_Surface* veil = screen->CreateSurface(x2 - x1 + 1, y2 - y1 + 1);
    if (!veil) return;
    SDL_FillRect(veil, nullptr, SDL_MapRGB(veil->format, kVeil.r, kVeil.g, kVeil.b));
    // One alpha holds for the whole surface: at 150 of 255 about two fifths of the scene still
    // shows through.
    SDL_SetAlpha(veil, SDL_SRCALPHA, kVeilAlpha);
    screen->Blit(x1, y1, veil);
    SDL_FreeSurface(veil);
}

std::vector<std::string> WrapText(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line, word;
    auto fits = [&](const std::string& s) { return HighlightedWidth(s.c_str()) <= width; };
    auto place = [&] {
        // Blanks in a row or at the start leave the word empty, so they add nothing to a line.
        if (word.empty()) return;
        std::string joined = line.empty() ? word : line + " " + word;
        // The first word of a line is taken without measuring. If "aa bb" fits but "aa bb cc" does
        // not, the result is "aa bb" and "cc".
        if (line.empty() || fits(joined)) {
            line = joined;
        } else {
            lines.push_back(line);
            line = word;
        }
        word.clear();
    };
    for (char ch : text) {
        if (ch == ' ') place();
        else word += ch;
    }
    // The last word has no blank after it to place it. An empty text yields no lines at all.
    place();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

TSceneButton::TSceneButton(int ax1, int ay1, int ax2, int ay2, const char* text, int key, int cmd)
    : TButton(ax1, ay1, ax2, ay2, key, cmd, 0), caption(text ? text : "") {}

void TSceneButton::Draw() {
    if (!screen) return;
    // Pressed wins over focused when both bits are set.
    Rgb face = (state & Pressed) ? kButtonPressed : (state & Focused) ? kButtonFocused : kButtonFace;
    FilledOutlined(x1, y1, x2, y2, face);
    TTextState keep(screen);
    if (TFont* f = SceneButtonFont()) screen->font = f;
    screen->pen = Pixel(kInk);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    // The caption's hot-key mark is not shown.
    std::string shown;
    for (char ch : caption)
        if (ch != '~') shown += ch;
    screen->DrawText((x1 + x2) / 2, (y1 + y2) / 2, shown.c_str());
}
