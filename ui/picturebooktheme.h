// The picture-book look: the game's cream, wood and sky, rounded panels with
// a soft shadow, real check boxes and round radio buttons, a broad focus
// ring, underlined hot keys and a veil over dialogs that wait.
#pragma once
#include "ui/theme.h"

class TPictureBookTheme : public TTheme {
public:
    int Kind() const override { return kThemePictureBook; }
    int RoleIndex(int role) const override;
    void Box(int x1, int y1, int x2, int y2, int w, uint32_t s) const override;
    void Panel(int x1, int y1, int x2, int y2, int w, uint32_t s) const override;
    void FocusOutline(int x1, int y1, int x2, int y2, int radius) const override;
    void FocusCircle(int cx, int cy, int r) const override;
    void RadioFocus(const TRect& mark) const override;
    void HotLetter(int x, int y, const char* letter, uint32_t plain, uint32_t hot) const override;
    void CheckMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const override;
    void RadioMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const override;
    bool Lit(uint32_t s) const override;
    void MenuLineRoles(uint32_t s, int* bar, int* caption) const override;
    uint32_t WellPixel() const override;
    void Veil(int x1, int y1, int x2, int y2) const override;
    bool ErasesFocusFirst() const override { return true; }
    bool TrueTypeAt640() const override { return true; }
    int GroupFocusInset() const override { return 2; }

    // Width of the focus ring in pixels (at least 3).
    static int RingWidth();
};
