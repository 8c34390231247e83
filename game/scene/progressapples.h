// The game's progress in the scene's own picture language: one apple for
// every exercise of the game, in a row at the top of the sky. An exercise
// solved right at the first try earns a red apple; one solved after help
// leaves a pale green one; the exercise being played has a dashed ring.
#pragma once
#include <cstdint>
#include <vector>

struct SDL_Surface;

class TProgressApples {
public:
    TProgressApples() = default;
    TProgressApples(const TProgressApples& o) : marks(o.marks), right_(o.right_), top_(o.top_), size_(o.size_) {}
    TProgressApples& operator=(const TProgressApples&) = delete;
    ~TProgressApples();

    enum Mark : uint8_t { Waiting, Current, Earned, Done };
    std::vector<Mark> marks;

    // A new game of `count` exercises (none drawn when 0).
    void Reset(int count);
    // Exercise `index` (0-based) is the one being played.
    void SetCurrent(int index);
    // Exercise `index` ended; right at the first try or not.
    void Finish(int index, bool firstTry);
    int EarnedCount() const;

    // Places the row with its right end at `right` and its top at `top`
    // (screen pixels), each apple `size` pixels wide.
    void Layout(int right, int top, int size);
    // Draws every apple on the screen (the sky under it is the caller's).
    void Draw() const;
    // Draws the row over the sky it covers: the sky is taken anew when
    // `freshSky` (the scene was just drawn), else the last one taken is put
    // back first, so a ring that is gone leaves nothing behind.
    void Show(bool freshSky);
    // The area the row covers: x1, y1, x2, y2; empty (x2 < x1) without apples.
    void Bounds(int out[4]) const;
    // The centre of apple `index`.
    void Centre(int index, int* x, int* y) const;

private:
    int right_ = 0, top_ = 0, size_ = 0;
    SDL_Surface* sky_ = nullptr;     // owned: the screen under the row
    SDL_Surface* fresh_ = nullptr;   // owned: the sky just taken, to compare
    SDL_Surface* drawn_ = nullptr;   // owned: the row as last drawn
    std::vector<Mark> drawnMarks_;
};

// One apple of `size` pixels centred on (cx, cy) as `mark` shows it: also
// used by the end-of-game screen.
void DrawProgressApple(int cx, int cy, int size, TProgressApples::Mark mark);
