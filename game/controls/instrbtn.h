// The instruction button: shows the exercise's instruction in one or two
// lines and reads the exercise aloud when pressed.
#pragma once
#include <optional>
#include <string>

#include "ui/button.h"

struct TControlLink;
class TFont;

class TInstrBtn : public TImage4Button {
public:
    std::string line1;
    std::optional<std::string> line2;   // none for a one-line text
    TFont* textFont = nullptr;   // not owned
    TControlLink* link = nullptr;
    int32_t leftMargin, rightMargin, firstLineOffset, secondLineOffset;

    // Pictures and font stay the screen's. Without switch control the focus
    // mark follows the pointer.
    TInstrBtn(int x1, int y1, int x2, int y2, SDL_Surface* normal, SDL_Surface* pressed, SDL_Surface* focused,
              TFont* textFont, TControlLink* link);
    ~TInstrBtn() override;

    // Splits the text into the lines that fit between the margins. The
    // screen sets the text right after painting what lies behind the
    // button; the next draw keeps a copy of that to paint under the faces
    // (the focus ring reaches past the normal face).
    void SetText(const char* text);
    void Draw() override;
    // Also moves the speaker's sound waves while a voice or sound plays.
    void HandleEvent(TEvent* e) override;
    // Reads the exercise aloud (posts nothing).
    void Activate() override;

    static constexpr uint32_t kWaveMs = 220;   // one step of the speaker's waves
    int wavePhase = -1;                        // -1: still; 0..2 the waves shown
    // The only area the waves change: x1, y1, x2, y2 (inclusive).
    void WaveArea(int out[4]) const;

private:
    // Paints the waves of `wavePhase` beside the speaker (only that area).
    void DrawWaves();
    SDL_Surface* under_ = nullptr;   // owned: the screen behind the button
    bool underStale_ = true;         // painted anew since under_ was taken
};
