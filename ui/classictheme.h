// The classic look: grey bevelled faces, a thin yellow focus frame, diamond
// radio marks, light hot-key letters.
#pragma once
#include "ui/theme.h"

class TClassicTheme : public TTheme {
public:
    int Kind() const override { return kThemeClassic; }
    int RoleIndex(int role) const override;
    void Box(int x1, int y1, int x2, int y2, int w, uint32_t s) const override;
    void FocusOutline(int x1, int y1, int x2, int y2, int radius) const override;
    void FocusCircle(int cx, int cy, int r) const override;
    void RadioFocus(const TRect& mark) const override;
    void HotLetter(int x, int y, const char* letter, uint32_t plain, uint32_t hot) const override;
    void CheckMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const override;
    void RadioMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const override;
    bool Lit(uint32_t s) const override;
    void MenuLineRoles(uint32_t s, int* bar, int* caption) const override;
    uint32_t WellPixel() const override;

    // The table screens may change (SetColorRole).
    static int roles[];
};
