// The look of the toolkit: every colour role, face, frame, focus mark,
// hot-key mark and control shape is drawn through the theme in use, so a
// look is a table of colours plus a few drawing functions.
#pragma once
#include <cstdint>

struct TRect;

enum ThemeKind : int {
    kThemePictureBook = 0,   // the program's default
    kThemeClassic = 1,
    kThemeCount = 2,
};

class TTheme {
public:
    virtual ~TTheme() = default;
    virtual int Kind() const = 0;
    // Palette index of a colour role.
    virtual int RoleIndex(int role) const = 0;
    // The box of a control (bevel width w, state word s).
    virtual void Box(int x1, int y1, int x2, int y2, int w, uint32_t s) const = 0;
    // The panel of a dialog.
    virtual void Panel(int x1, int y1, int x2, int y2, int w, uint32_t s) const { Box(x1, y1, x2, y2, w, s); }
    // A focus mark along a rectangle (radius 0: square corners) in the
    // screen's pen; the pen is the face colour when a mark is erased.
    virtual void FocusOutline(int x1, int y1, int x2, int y2, int radius) const = 0;
    // Focus mark of a round control (centre and radius).
    virtual void FocusCircle(int cx, int cy, int r) const = 0;
    // Focus mark of a radio button around its mark rectangle.
    virtual void RadioFocus(const TRect& mark) const = 0;
    // One hot-key letter at (x, y) (left, the screen's vertical anchor).
    virtual void HotLetter(int x, int y, const char* letter, uint32_t plain, uint32_t hot) const = 0;
    virtual void CheckMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const = 0;
    virtual void RadioMark(int x1, int y1, int x2, int y2, int t, bool checked, uint32_t s) const = 0;
    // Whether a control in state s is drawn in its full colours (else as
    // dimmed or disabled).
    virtual bool Lit(uint32_t s) const = 0;
    // Colour roles of a menu line's bar and caption.
    virtual void MenuLineRoles(uint32_t s, int* bar, int* caption) const = 0;
    // Background of list rows and input lines.
    virtual uint32_t WellPixel() const = 0;
    // Laid over a dialog while another one is above it.
    virtual void Veil(int, int, int, int) const {}
    // Whether a focus mark is erased before the control is drawn (a broad
    // mark inside the bounds) instead of after it (a thin one on the edge).
    virtual bool ErasesFocusFirst() const { return false; }
    // Inset of a selector group's focus mark from its bounds: a broad ring
    // keeps clear of the items, which would cut it when they are drawn.
    virtual int GroupFocusInset() const { return 5; }
    // Whether the teacher's screens use the TrueType menu font at 640x480
    // too (the bitmap font otherwise).
    virtual bool TrueTypeAt640() const { return false; }
};

const TTheme& Theme();
int CurrentTheme();
// Makes `kind` the theme in use (an unknown kind is the default); a change
// calls the hook (the shell picks the fonts of the new look).
void UseTheme(int kind);
void SetThemeChangedHook(void (*hook)());

// The theme's name in config.ini and its kind (-1 for a name of none).
const char* ThemeName(int kind);
int ThemeOfName(const char* name);

// The look chosen in config.ini (key THEME, the user's file first), the
// picture book when none or an unknown one is named.
int ProgramTheme();
// Keeps `kind` in the user's config.ini; false when it could not be written.
bool SaveProgramTheme(int kind);

// Point size of the TrueType menu font at the current resolution; at
// 640x480 a point smaller than the scaled size, whose hinted letters come
// out wider than the layout's text boxes allow.
int MenuFontSize();
