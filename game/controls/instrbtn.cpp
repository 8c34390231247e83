#include "game/controls/instrbtn.h"

#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include <algorithm>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/display.h"
#include "game/scene/speech.h"
#include "game/controls/controllink.h"
#include "game/controls/infomessage.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"

TInstrBtn::TInstrBtn(int ax1, int ay1, int ax2, int ay2, SDL_Surface* normal, SDL_Surface* pressed,
                     SDL_Surface* focused, TFont* f, TControlLink* l)
    : TImage4Button(ax1, ay1, ax2, ay2, normal, pressed, focused, nullptr, 0, kCmdReadExercise, 0),
      textFont(f),
      link(l),
      leftMargin(ScaleToScreen(45)),
      rightMargin(ScaleToScreen(35)),
      firstLineOffset(ScaleToScreen(35)),
      secondLineOffset(ScaleToScreen(35)) {
    if (!currentSettings.control.switchControl) state |= HoverFocus;
}

TInstrBtn::~TInstrBtn() {
    if (under_) SDL_FreeSurface(under_);
}

void TInstrBtn::SetText(const char* text) {
    line1.clear();
    line2.reset();
    underStale_ = true;
    if (!text) text = "";
    TTextState keep(screen);
    if (textFont) screen->font = textFont;
    const int avail = (x2 - x1 + 1) - leftMargin - rightMargin;
    if (!screen->font || HighlightedWidth(text) <= avail) {
        line1 = text;
        return;
    }
    std::string s = text;
    size_t cut = s.size();
    while (cut > 1 && HighlightedWidth(s.substr(0, cut).c_str()) > avail) --cut;
    // Back to the nearest blank or '~'; a word longer than the line is cut
    // where it stops fitting rather than leaving the first line empty.
    size_t at = cut;
    while (at > 0 && s[at] != ' ' && s[at] != '~') --at;
    if (at == 0) at = cut;
    std::string first = s.substr(0, at);
    size_t from = at;
    while (from < s.size() && s[from] == ' ') ++from;
    std::string second = s.substr(from);
    // A highlight that runs across the break goes on in the second line.
    size_t marks = 0;
    for (char ch : first) marks += ch == '~';
    if (marks % 2) second.insert(0, 1, '~');
    line1 = first;
    line2 = second;
}

void TInstrBtn::Draw() {
    if (!screen) return;
    // The copy's surface is kept across texts: only its pixels are taken
    // anew.
    if (under_ && !underStale_) {
        screen->Blit(x1, y1, under_);
    } else {
        const int w = x2 - x1 + 1, h = y2 - y1 + 1;
        if (under_ && (under_->w != w || under_->h != h)) {
            SDL_FreeSurface(under_);
            under_ = nullptr;
        }
        if (!under_) under_ = screen->CreateSurface(w, h);
        if (under_) {
            screen->GrabRect(x1, y1, under_);
            underStale_ = false;
        }
    }
    TImage4Button::Draw();
    if (!screen) return;
    TTextState keep(screen);
    if (textFont) screen->font = textFont;
    if (!screen->font) return;
    screen->pen = PalettePixel(0);
    screen->hAlign = kAlignLeft;
    screen->vAlign = kAlignMiddle;
    int x = x1 + leftMargin;
    if (!line2) {
        DrawHighlighted(x, (y1 + y2) / 2, line1.c_str());
    } else {
        DrawHighlighted(x, y1 + firstLineOffset, line1.c_str());
        DrawHighlighted(x, y2 - secondLineOffset, line2->c_str());
    }
}

namespace {
// The speaker on the button's pictures (design pixels from the top-left):
// the point its waves bend around, right of its cone, and their radii.
constexpr int kWaveCentreX = 31, kWaveCentreY = 46;
constexpr int kWaveRadius[3] = {4, 7, 11};
constexpr uint8_t kWaveColour[3] = {63, 143, 216};
int WaveThickness() { return std::max(2, ScaleToScreen(2)); }
}  // namespace

void TInstrBtn::WaveArea(int out[4]) const {
    const int cx = x1 + ScaleToScreen(kWaveCentreX), cy = y1 + ScaleToScreen(kWaveCentreY);
    const int reach = ScaleToScreen(kWaveRadius[2]) + WaveThickness();
    out[0] = cx;
    out[1] = cy - reach;
    out[2] = cx + reach;
    out[3] = cy + reach;
}

void TInstrBtn::DrawWaves() {
    if (!screen) return;
    SDL_Surface* face = (state & Pressed) && pressedImage ? pressedImage
                        : (state & Focused) && focusedImage ? focusedImage : normalImage;
    int a[4];
    WaveArea(a);
    if (face) screen->BlitPart(a[0] - x1, a[1] - y1, a[2] - a[0] + 1, a[3] - a[1] + 1, a[0], a[1], face);
    if (wavePhase >= 0) {
        const uint32_t keep = screen->pen;
        screen->pen = screen->MapRGB(kWaveColour[0], kWaveColour[1], kWaveColour[2]);
        const int cx = a[0], cy = (a[1] + a[3]) / 2;
        for (int k = 0; k <= wavePhase && k < 3; ++k)
            for (int t = 0; t < WaveThickness(); ++t) {
                int r = ScaleToScreen(kWaveRadius[k]) + t;
                screen->QuarterArc(cx, cy, r, r, 1, -1);
                screen->QuarterArc(cx, cy, r, r, 1, 1);
            }
        screen->pen = keep;
    }
    screen->MarkChanged(a[0], a[1], a[2], a[3]);
}

void TInstrBtn::HandleEvent(TEvent* e) {
    TImage4Button::HandleEvent(e);
    // While anything is heard the speaker's waves move, so a wait for the
    // voice never looks like a freeze; only their small area is redrawn.
    int phase = SoundBusy() ? static_cast<int>(GameTicks() / kWaveMs % 3) : -1;
    if (phase != wavePhase) {
        wavePhase = phase;
        DrawWaves();
    }
    if (!(state & HoverFocus)) return;
    // The focus mark follows the pointer, but not while the animal shows
    // the solution by itself.
    bool mark = (state & Hover) && !AnimalSolving(link);
    if (mark != ((state & Focused) != 0)) SetState(Focused, mark);
}

void TInstrBtn::Activate() {
    if (ControlsReady(link)) ReadExerciseAloud(link);
}
