// The base view: bounds, state bits, the shared bevelled look, focus frame,
// captions with a hot-key letter, colour roles and the drawing lock.
#pragma once
#include <cstdint>
#include "base/element.h"
#include "platform/screen.h"

struct TEvent;
class TFont;
class TGroup;
class TDialog;

// State bits (TView::state).
constexpr uint32_t Visible = 0x1;
constexpr uint32_t Active = 0x2;        // belongs to the top dialog
constexpr uint32_t Selectable = 0x4;
constexpr uint32_t Framed = 0x8;
constexpr uint32_t Focused = 0x10;
constexpr uint32_t Enabled = 0x20;
constexpr uint32_t Dragging = 0x80;     // scroll-bar thumb or list-row drag
constexpr uint32_t Outlined = 0x100;
constexpr uint32_t Sunken = 0x200;
constexpr uint32_t DarkFace = 0x400;
constexpr uint32_t Pressed = 0x800;
constexpr uint32_t Rounded = 0x1000;
constexpr uint32_t NoFill = 0x2000;
constexpr uint32_t Hover = 0x4000;
constexpr uint32_t Dirty = 0x8000;
constexpr uint32_t WrapFocus = 0x10000;
constexpr uint32_t HoverFocus = 0x20000;
constexpr uint32_t Opened = 0x40000;

constexpr uint32_t kInitialState = 0x812F;
constexpr uint32_t kFocusMask = Visible | Active | Selectable | Framed | Enabled;

// Option bits (TView::options); meaning per class.
constexpr uint32_t CenterText = 0x1;
constexpr uint32_t CenterVertically = 0x2;
constexpr uint32_t AlignRight = 0x4;
constexpr uint32_t AlignBottom = 0x8;
constexpr uint32_t HiddenText = 0x10;
constexpr uint32_t SaveUnder = 0x20;
constexpr uint32_t NoCloseButton = 0x80;
constexpr uint32_t SwitchDialog = 0x100;
constexpr uint32_t FitBounds = 0x200;
constexpr uint32_t AutoRepeat = 0x400;
constexpr uint32_t Arrow1Held = 0x800;   // scroll bar, set while held
constexpr uint32_t Arrow2Held = 0x1000;
constexpr uint32_t Overwrite = 0x2000;   // input line
constexpr uint32_t NoFrame = 0x4000;
constexpr uint32_t Opaque = 0x8000;
constexpr uint32_t NoGreying = 0x10000;

// Type tags (TView::kind), read by menu navigation and by screens.
enum ViewKind : int16_t {
    kKindView = 0,
    kKindDialog = 1,
    kKindButton = 3,
    kKindCloseButton = 4,
    kKindTextButton = 5,
    kKindImageButton = 6,
    kKindStaticText = 7,
    kKindLabel = 8,
    kKindMenuLine = 9,
    kKindSelectorItem = 10,
    kKindCheckBox = 11,
    kKindRadioButton = 12,
    kKindCheckBoxes = 14,
    kKindRadioButtons = 15,
    kKindScrollBar = 16,
    kKindAnalogSel = 17,
    kKindListBox = 18,
    kKindFileListBox = 19,
    kKindInputLine = 20,
    kKindImage = 21,
    kKindColorSelector = 23,
    kKindHtmlViewer = 24,
};

// Colour roles: entries of a global table of palette indices.
enum ColorRole : int {
    kRoleBlack = 0,        // dark face, captions, marks, non-current rows
    kRoleAccent = 1,       // free for screens
    kRoleOutline = 2,
    kRoleFace = 3,
    kRoleLight = 4,
    kRoleDark = 5,
    kRoleFaceOff = 6,      // inactive face; scroll-bar track
    kRoleLightOff = 7,     // also the frame of a focused inactive view
    kRoleDarkOff = 8,
    kRoleFocus = 9,
    kRoleHotKey = 10,
    kRoleHotKeyOff = 11,
    kRoleCaption = 12,
    kRoleCursor = 13,      // input cursor; current row of an active list
    kRoleRowOff = 14,      // current row of an inactive list
    kRoleRowText = 15,
    kRoleText = 16,
    kRoleTextOff = 17,
    kColorRoleCount = 18,
};

void SetColorRole(int role, int paletteIndex);
int ColorRoleIndex(int role);   // the palette index of a role
// Pixel value on the current screen of a palette entry / of a role. On a
// screen that is not palettised the entry's colour of `palette` is mapped
// (the mapping is cached and follows palette changes).
uint32_t PalettePixel(int paletteIndex);
uint32_t RolePixel(int role);

// Global drawing lock: while held, no view redraws itself.
void LockDrawing();
void UnlockDrawing();             // never below 0
int DrawingLockCount();

// The box of bounds (x1..x2, y1..y2) with bevel width w, drawn by the theme
// from the state word s (Active, Enabled, Sunken, Pressed, DarkFace,
// Outlined, Rounded, NoFill count).
void DrawBevelBox(int x1, int y1, int x2, int y2, int w, uint32_t s);
// Fills a rectangle with a pixel value (never read as a colour number);
// FillArea also marks it changed.
void FillPixels(int x1, int y1, int x2, int y2, uint32_t pixel);
void FillArea(int x1, int y1, int x2, int y2, uint32_t pixel);

class TView : public TElement {
public:
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // inclusive screen pixels
    uint32_t state = kInitialState;
    uint32_t options = 0;
    int16_t kind = kKindView;
    uint16_t bevel = 2;
    TFont* font = nullptr;                   // the screen's default font

    TView(int x1, int y1, int x2, int y2, uint32_t options);
    // Unlinks the view from its group (and stops being its current control).
    ~TView() override;

    virtual void Draw();
    virtual void DrawFocusFrame();
    virtual void Redraw();
    virtual void Activate();
    virtual void SetState(uint32_t mask, bool on);
    virtual bool CanFocus();
    virtual void HandleEvent(TEvent* e);
    virtual void Open() {}
    virtual void Close() {}
    virtual void Idle() {}
    // Pixel value of the face: role 3 when the group (or the view without a
    // group) is Active and Enabled, else role 6.
    virtual uint32_t FaceColor();

    TGroup* Group() const;        // the group whose children list holds it
    TDialog* Dialog() const;      // the nearest dialog among its groups
    void Select();
    bool Contains(int x, int y) const {
        return x >= x1 && x <= x2 && y >= y1 && y <= y2;
    }
    bool Has(uint32_t bits) const { return (state & bits) == bits; }
    // Makes the view's font the screen's drawing font; false without one.
    bool UseFont() const;
    // Sets the screen's text anchors for a one-line caption (centred with
    // CenterText, else left at w/32) and returns the caption's x.
    int CaptionAnchor() const;
};

void SetRect(TRect* out, int x1, int y1, int x2, int y2);

// Draws a caption whose '~' markers highlight the hot-key letter, in the
// screen's pen colour with its horizontal anchor applied to the whole text.
void DrawCaption(TView* view, int x, int y, const char* text);
// The character after the first '~' (A-Z lower-cased), 0 without one.
int HotKeyOf(const char* text);
// Lower-case letters match the key sym (any Shift), others the key code.
bool MatchesHotKey(const TEvent* e, int hotKey);
// Width of a caption without its '~' markers in the screen's font.
int CaptionWidth(const char* text);
