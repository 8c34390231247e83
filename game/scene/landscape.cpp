/*
 * Scrolls one of three pictures sideways behind the number line at half the line's speed. The
 * constructor only picks a picture and a start position; LoadPictures or SetPicture supply the
 * surfaces later, and Draw does nothing until the chosen one is there. UpdateTop stands the
 * picture on the line, and Wrap keeps scroll inside its width once that is known.
 */
#include "game/scene/landscape.h"

#include "core/display.h"
#include "base/element.h"
#include "generated/archivegroups.h"
#include "game/scene/numberline.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

LandscapeLayer::LandscapeLayer(int32_t backgroundStyle, int32_t lineTop, int32_t screenW)
    : lineTop_(lineTop), screenW_(screenW) {
    if (backgroundStyle >= 5) {
        initialPicture = RandomRange(0, 2);
        initialScroll = RandomRange(0, screenW > 0 ? screenW - 1 : 0);
    } else {
        initialPicture = backgroundStyle >= 2 ? backgroundStyle - 2 : 0;
        initialScroll = 0;
    }
    Reset();
}

LandscapeLayer::~LandscapeLayer() {
    for (SDL_Surface*& p : pictures) {
        if (p) SDL_FreeSurface(p);
        p = nullptr;
    }
}

bool LandscapeLayer::LoadPictures(TJoinFile* archive) {
    SDL_Surface* loaded[3] = {};
    bool all = LoadImages(archive, loaded, static_cast<uint16_t>(kGroupLandscapes + ResolutionIndex), 0, 3, 0);
    for (int i = 0; i < 3; ++i)
        if (loaded[i]) SetPicture(i, loaded[i]);
    return all;
}

void LandscapeLayer::SetPicture(int index, SDL_Surface* image) {
    if (index < 0 || index > 2) {
        if (image) SDL_FreeSurface(image);
        return;
    }
    if (pictures[index] && pictures[index] != image) SDL_FreeSurface(pictures[index]);
    pictures[index] = image;
    UpdateTop();
    Wrap();
}

void LandscapeLayer::Reset() {
    picture = initialPicture;
    scroll = initialScroll;
    stepCounter = 0;
    UpdateTop();
    Wrap();
}

SDL_Surface* LandscapeLayer::Current() const {
    return picture >= 0 && picture <= 2 ? pictures[picture] : nullptr;
}

int32_t LandscapeLayer::Width() const {
    SDL_Surface* p = Current();
    return p ? p->w : 0;
}

void LandscapeLayer::UpdateTop() {
    SDL_Surface* p = Current();
    // A picture 300 high with the line at 400 gets top 101, so its last row is row 400.
    top = p ? lineTop_ - (p->h - 1) : lineTop_;
}

void LandscapeLayer::Wrap() {
    int32_t w = Width();
    if (w <= 0) return;   // nothing to wrap around yet; kept for when it loads
    scroll %= w;
    // The remainder keeps the sign of scroll, so -5 in a width of 1280 has to be lifted to 1275.
    if (scroll < 0) scroll += w;
}

void LandscapeLayer::Move(double v) {
    if (v == 0) return;
    if (v == 1 || v == -1) {
        // Half a pixel would round up to a whole one and the landscape would keep pace with the
        // line, so single pixels count in pairs. The counter ignores direction: from 0, +1 and
        // then -1 moves by -1.
        if (++stepCounter < 2) return;
        stepCounter = 0;
        scroll += static_cast<int32_t>(v);
    } else {
        scroll += RoundHalfAway(v * 0.5);
    }
    Wrap();
}

void LandscapeLayer::Draw() {
    SDL_Surface* p = Current();
    if (!p || !screen) return;
    screen->Blit(-scroll, top, p);
    // A second copy fills what the first leaves on the right; with pictures
    // at least twice the screen wide this happens only once scroll reaches
    // the screen width, and narrower ones leave no gap either.
    if (p->w - scroll < screen->width) screen->Blit(p->w - scroll, top, p);
}
