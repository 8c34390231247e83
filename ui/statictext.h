// Static texts (no background; the bounds shrink to the text when drawn)
// and labels that name another control and focus it by hot key or click.
#pragma once
#include <string>
#include "ui/view.h"

class TStaticText : public TView {
public:
    std::string text;
    uint32_t textColor = 0;           // pixel values, from roles 12 and 0
    uint32_t inactiveTextColor = 0;

    // Options CenterText, CenterVertically, AlignRight, AlignBottom, HiddenText.
    TStaticText(int x1, int y1, int x2, int y2, const char* text, uint32_t options);
    void SetText(const char* text);
    void Draw() override;
};

class TLabel : public TStaticText {
public:
    int32_t hotKey = 0;
    TView* linkedView = nullptr;   // not owned

    TLabel(int x1, int y1, int x2, int y2, const char* text, int hotKey, TView* linkedView, uint32_t options);
    void DrawFocusFrame() override {}
    void Activate() override;      // focuses the linked view
    void HandleEvent(TEvent* e) override;
};
