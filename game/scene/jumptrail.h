// The jumps made in the current exercise, drawn as dashed arcs just above
// the number line from tick to tick, so a child can count them again. They
// follow the line when it scrolls and go with the exercise.
#pragma once
#include <cstdint>
#include <vector>

class NumberLine;

class TJumpTrail {
public:
    struct Arc {
        int32_t from, to;   // numbers
        int32_t height;     // pixels
    };
    std::vector<Arc> arcs;

    void Clear() { arcs.clear(); }
    void Add(int32_t from, int32_t to, int32_t height) { arcs.push_back({from, to, height}); }
    // y of the arcs' feet: just above the segments.
    static int BaseY(const NumberLine& line);
    // The highest y an arc reaches (BaseY when there is none).
    int Top(const NumberLine& line) const;
    // Draws every arc where the line now puts its numbers.
    void Draw(const NumberLine& line) const;
    // Paints the background again over the band the arcs use, then the
    // line and the arcs where they are now (after a scroll).
    void Redraw(NumberLine& line) const;
};
