#include "game/scene/progressapples.h"

#include <algorithm>

#include <SDL/SDL.h>

#include "platform/screen.h"

namespace {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kOutline{58, 40, 28};
constexpr Rgb kRedApple{222, 44, 38};
constexpr Rgb kPaleApple{190, 222, 150};
constexpr Rgb kLeaf{70, 150, 60};
constexpr Rgb kEmpty{250, 246, 236};
constexpr Rgb kRing{240, 170, 40};

uint32_t Pixel(Rgb c) { return screen->MapRGB(c.r, c.g, c.b); }

}  // namespace

TProgressApples::~TProgressApples() {
    if (sky_) SDL_FreeSurface(sky_);
}

void TProgressApples::Show(bool freshSky) {
    if (!screen) return;
    int b[4];
    Bounds(b);
    if (b[2] < b[0]) return;
    const int w = b[2] - b[0] + 1, h = b[3] - b[1] + 1;
    if (sky_ && (sky_->w != w || sky_->h != h)) {
        SDL_FreeSurface(sky_);
        sky_ = nullptr;
    }
    if (freshSky || !sky_) {
        if (!sky_) sky_ = screen->CreateSurface(w, h);
        if (sky_) screen->GrabRect(b[0], b[1], sky_);
    } else {
        screen->Blit(b[0], b[1], sky_);
    }
    Draw();
    screen->MarkChanged(b[0], b[1], b[2], b[3]);
}

void TProgressApples::Reset(int count) { marks.assign(static_cast<size_t>(std::max(count, 0)), Waiting); }

void TProgressApples::SetCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(marks.size()) && marks[index] == Waiting) marks[index] = Current;
}

void TProgressApples::Finish(int index, bool firstTry) {
    if (index >= 0 && index < static_cast<int>(marks.size())) marks[index] = firstTry ? Earned : Done;
}

int TProgressApples::EarnedCount() const { return static_cast<int>(std::count(marks.begin(), marks.end(), Earned)); }

void TProgressApples::Layout(int right, int top, int size) {
    right_ = right;
    top_ = top;
    size_ = size;
}

void TProgressApples::Centre(int index, int* x, int* y) const {
    const int n = static_cast<int>(marks.size());
    const int step = size_ + size_ / 4;
    *x = right_ - size_ / 2 - (n - 1 - index) * step;
    *y = top_ + size_ / 2 + size_ / 4;   // room above for the stalk and leaf
}

void TProgressApples::Bounds(int out[4]) const {
    if (marks.empty() || size_ <= 0) {
        out[0] = out[1] = 0;
        out[2] = out[3] = -1;
        return;
    }
    int x, y;
    Centre(0, &x, &y);
    out[0] = x - size_ / 2 - size_ / 8;
    out[1] = top_;
    out[2] = right_;
    out[3] = top_ + size_ + size_ / 2;
}

void TProgressApples::Draw() const {
    if (!screen || size_ <= 0) return;
    for (int i = 0; i < static_cast<int>(marks.size()); ++i) {
        int x, y;
        Centre(i, &x, &y);
        DrawProgressApple(x, y, size_, marks[i]);
    }
}

void DrawProgressApple(int cx, int cy, int size, TProgressApples::Mark mark) {
    if (!screen || size < 4) return;
    const uint32_t keep = screen->pen;
    const int r = size / 2;
    const int t = std::max(1, size / 14);
    if (mark == TProgressApples::Current) {
        screen->pen = Pixel(kRing);
        screen->FillEllipse(cx, cy, r + t + 1, r + t + 1);
    }
    screen->pen = Pixel(kOutline);
    screen->FillEllipse(cx, cy, r, r);
    Rgb body = mark == TProgressApples::Earned ? kRedApple : mark == TProgressApples::Done ? kPaleApple : kEmpty;
    screen->pen = Pixel(body);
    screen->FillEllipse(cx, cy, r - t, r - t);
    if (mark == TProgressApples::Earned || mark == TProgressApples::Done) {
        // The stalk and a leaf.
        screen->pen = Pixel(kOutline);
        screen->FillRect(cx - t / 2, cy - r - size / 6, cx + t / 2 + (t == 1 ? 0 : 0), cy - r + t, Pixel(kOutline));
        screen->pen = Pixel(kLeaf);
        screen->FillEllipse(cx + size / 6, cy - r - size / 12, size / 6, size / 10);
        // A shine.
        screen->pen = screen->MapRGB(255, 255, 255);
        screen->FillEllipse(cx - r / 2, cy - r / 3, std::max(1, size / 14), std::max(1, size / 9));
    }
    screen->pen = keep;
}
