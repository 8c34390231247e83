/*
 * Draws a row of apples, one for each entry of marks, and keeps copies of its pixels to avoid
 * painting it again. Reset, SetCurrent and Finish change the marks and Layout the place. Show then
 * takes the rectangle from Bounds, compares or restores the background, and calls Draw only when
 * the finished row cannot be reused. Before Reset and Layout that rectangle is empty and Show does
 * nothing.
 */
#include "game/scene/progressapples.h"

#include <algorithm>
#include <cstring>

#include <SDL/SDL.h>

#include "game/scene/scenecolour.h"
#include "platform/screen.h"

namespace {

constexpr Rgb kOutline = kSceneInk;
constexpr Rgb kRedApple{222, 44, 38};
constexpr Rgb kPaleApple{190, 222, 150};
constexpr Rgb kLeaf{70, 150, 60};
constexpr Rgb kEmpty{250, 246, 236};
constexpr Rgb kRing{240, 170, 40};

uint32_t Pixel(Rgb c) { return ScenePixel(c); }

}  // namespace

// The copy constructor leaves the three surfaces null in the copy, so each one has a single owner
// and is freed once.
TProgressApples::~TProgressApples() {
    for (SDL_Surface* s : {sky_, fresh_, drawn_})
        if (s) SDL_FreeSurface(s);
}

namespace {

// A surface of w x h for the row, reused while its size stays.
void Fit(SDL_Surface*& s, int w, int h) {
    if (s && (s->w != w || s->h != h)) {
        SDL_FreeSurface(s);
        s = nullptr;
    }
    if (!s) s = screen->CreateSurface(w, h);
}

// Compares only the w * BytesPerPixel bytes of each row, since the padding up to pitch can differ
// between equal pictures. A missing surface or a failed lock counts as different, which merely
// costs a redraw.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->pitch != b->pitch) return false;
    if (SDL_LockSurface(a) != 0) return false;
    if (SDL_LockSurface(b) != 0) {
        SDL_UnlockSurface(a);
        return false;
    }
    const size_t row = static_cast<size_t>(a->w) * a->format->BytesPerPixel;
    bool same = true;
    for (int y = 0; y < a->h && same; ++y)
        same = std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                           static_cast<uint8_t*>(b->pixels) + y * b->pitch, row) == 0;
    SDL_UnlockSurface(b);
    SDL_UnlockSurface(a);
    return same;
}

}  // namespace

// Drawing the apples costs more than the rest of a scene's redraw: when
// neither the sky under the row nor the marks changed, the row drawn last
// time is put back as it was.
void TProgressApples::Show(bool freshSky) {
    if (!screen) return;
    int b[4];
    Bounds(b);
    if (b[2] < b[0]) return;
    const int w = b[2] - b[0] + 1, h = b[3] - b[1] + 1;
    Fit(sky_, w, h);
    Fit(drawn_, w, h);
    if (freshSky) {
        Fit(fresh_, w, h);
        if (!fresh_ || !sky_) return;
        screen->GrabRect(b[0], b[1], fresh_);
        // drawn_ holds the apples together with the sky around them, so it can be put back only
        // when both the marks and the sky are as they were.
        if (marks == drawnMarks_ && drawn_ && SamePixels(fresh_, sky_)) {
            screen->Blit(b[0], b[1], drawn_);
            screen->MarkChanged(b[0], b[1], b[2], b[3]);
            return;
        }
        std::swap(fresh_, sky_);
    } else if (sky_) {
        // Needs a sky taken by an earlier call with freshSky at the same size. The ring is wider
        // than the apple, so painting the apple over it would leave its rim.
        screen->Blit(b[0], b[1], sky_);
    }
    Draw();
    if (drawn_) screen->GrabRect(b[0], b[1], drawn_);
    drawnMarks_ = marks;
    screen->MarkChanged(b[0], b[1], b[2], b[3]);
}

void TProgressApples::Reset(int count) { marks.assign(static_cast<size_t>(std::max(count, 0)), Waiting); }

void TProgressApples::SetCurrent(int index) {
    // Only a Waiting apple changes, so an exercise that has ended keeps its result.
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
    // For size 40, right 600 and ten apples the step is 50: the last centre is at x = 580, the
    // first at 580 - 9 * 50 = 130.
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
    // Full discs are painted from back to front, each hiding the middle of the one before: at size
    // 40 the radii are 23 for the ring, 20 for the outline and 18 for the body.
    const int t = std::max(1, size / 14);
    if (mark == TProgressApples::Current) {
        screen->pen = Pixel(kRing);
        screen->FillEllipse(cx, cy, r + t + 1, r + t + 1);
    }
    screen->pen = Pixel(kOutline);
    screen->FillEllipse(cx, cy, r, r);
    // Waiting and Current share the empty body, so the ring alone tells them apart.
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
