// A menu line: a flat bar with a caption; Up and Down move between the
// menu lines of a dialog, Enter, the hot key or a click activate it.
#pragma once
#include <string>
#include "ui/view.h"

class TMenuLine : public TView {
public:
    int32_t hotKey = 0;
    int32_t command = 0;
    std::string text;

    TMenuLine(int x1, int y1, int x2, int y2, const char* text, int hotKey, int command, uint32_t options);
    void Draw() override;
    void DrawFocusFrame() override {}
    void Activate() override;   // clears Hover, posts `command`
    void HandleEvent(TEvent* e) override;
};
