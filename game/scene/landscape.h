// The landscape behind the number line: one of three wide pictures over a
// sky colour, scrolling at half the speed of the line and wrapping around.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

class TJoinFile;

class LandscapeLayer {
public:
    SDL_Surface* pictures[3] = {};   // owned; (kGroupLandscapes + ResolutionIndex, 0..2)
    int32_t picture = 0;             // index of the picture shown
    int32_t scroll = 0;              // x inside the picture at the left screen edge
    int32_t top = 0;                 // y of the picture: its bottom row on lineTop
    int32_t stepCounter = 0;         // one-pixel moves taken so far (counts to 2)

    // Chooses the picture and start position for `backgroundStyle` (2..4:
    // picture 0..2 at 0; 5 and above: random picture and random scroll in
    // 0 .. screenW - 1, from RandomRange). Pictures are loaded separately.
    LandscapeLayer(int32_t backgroundStyle, int32_t lineTop, int32_t screenW);
    LandscapeLayer(const LandscapeLayer&) = delete;
    LandscapeLayer& operator=(const LandscapeLayer&) = delete;
    ~LandscapeLayer();

    // Loads the three pictures of the current resolution from `archive`
    // (null: the application's archive); false when one is missing.
    bool LoadPictures(TJoinFile* archive = nullptr);
    // Takes ownership of a picture (tests, other sources); replaces the old one.
    void SetPicture(int index, SDL_Surface* image);
    // Back to the picture and scroll chosen at construction.
    void Reset();
    // The line moved by v pixels: one-pixel moves take effect on every
    // second call, larger ones move half as far; scroll stays in 0 .. width - 1.
    void Move(double v);
    // Sky fill is the caller's; draws the current picture at (-scroll, top)
    // and a second copy where the first one ends before the right edge.
    void Draw();
    SDL_Surface* Current() const;
    int32_t Width() const;   // of the current picture; 0 when missing

    int32_t initialPicture = 0;
    int32_t initialScroll = 0;

private:
    int32_t lineTop_ = 0;
    int32_t screenW_ = 0;
    void Wrap();
    void UpdateTop();
};
