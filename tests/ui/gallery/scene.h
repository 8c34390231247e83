// The gallery scene: a dialog holding one of each control, laid out in the
// 640x480 design space, and a small dialog to open on top of it.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <cstring>

#include "core/clock.h"
#include "core/display.h"
#include "base/dstring.h"
#include "platform/screen.h"
#include "screens/menucommands.h"
#include "ui/button.h"
#include "ui/colorselector.h"
#include "ui/dialog.h"
#include "ui/image.h"
#include "ui/inputline.h"
#include "ui/listbox.h"
#include "ui/menuline.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "ui/statictext.h"
#include "ui/uicommands.h"

namespace gallery {

// Handed to the file list box with ".ttf" as the ending. GalleryLook looks for a highlighted row
// in that list, so what this folder holds bears on that test.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu";

// The screen's variables the controls edit.
struct Values {
    // On, off, on: GalleryLook expects ink in the first mark and none in the second.
    uint8_t checks[3] = {1, 0, 1};
    // Counts from 1: with 2 the test finds the second radio button marked.
    int32_t level = 2;
    int32_t colour = 22;
    int32_t scroll = 40;
    int32_t speed = 12;
    // Counts from 1 as well, so 3 highlights the third row of the list.
    int32_t pupil = 3;
    char name[32] = "Anna Maria";
    char file[64] = "DejaVuSans";
    TStringList pupils;
    Values() {
        for (const char* n : {"Anna", "Bruno", "Carla", "Dario", "Elena", "Franco", "Giulia", "Marco"})
            pupils.Append(new dstring(n));
    }
};

// The controls, to find them in tests.
struct Controls {
    // These pointers own nothing. A group deletes its children when it is destroyed, so they are
    // stale once the dialog is gone.
    TDialog* dialog = nullptr;
    TStaticText* title = nullptr;
    TTextButton* ok = nullptr;
    TTextButton* help = nullptr;
    TImageButton* picture = nullptr;
    TImage4Button* picture4 = nullptr;
    TImage* image = nullptr;
    TMenuLine* line1 = nullptr;
    TMenuLine* line2 = nullptr;
    TCheckBoxes* checks = nullptr;
    TRadioButtons* radios = nullptr;
    TLabel* nameLabel = nullptr;
    TInputLine* name = nullptr;
    TListBox* list = nullptr;
    TFileListBox* files = nullptr;
    TColorSelector* colours = nullptr;
    TLabel* speedLabel = nullptr;
    TAnalogSel* speed = nullptr;
    TScrollBar* scroll = nullptr;
    TStaticText* note = nullptr;
};

// Turns a length or position of the 640x480 design into screen pixels.
inline int S(int v) { return ScaleToScreen(v); }

// Pictures drawn in code, in the screen's format. Disc pictures have a
// magenta top-left pixel, the colour key of pictures that are not Opaque.
inline SDL_Surface* DiscPicture(int size, uint8_t r, uint8_t g, uint8_t b, bool ring) {
    // Needs the global screen to exist already, so the display has to be set up before a Pictures
    // is constructed. The caller owns the surface returned.
    SDL_Surface* s = screen->CreateSurface(size, size);
    uint32_t key = SDL_MapRGB(s->format, 255, 0, 255);
    uint32_t fill = SDL_MapRGB(s->format, r, g, b);
    uint32_t edge = SDL_MapRGB(s->format, r / 2, g / 2, b / 2);
    uint32_t white = SDL_MapRGB(s->format, 255, 255, 255);
    SDL_FillRect(s, nullptr, key);
    // Distances are compared as squares, which avoids roots. For size 44, c is 22 and rad is 21:
    // the disc ends at d2 441, the darker edge starts above 361 (19 squared), and the white centre
    // lies below 49 (7 squared). The corner pixel has d2 968, so it keeps the key colour.
    int c = size / 2, rad = size / 2 - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int d2 = (x - c) * (x - c) + (y - c) * (y - c);
            if (d2 > rad * rad) continue;
            uint32_t v = d2 > (rad - 2) * (rad - 2) ? edge : fill;
            if (ring && d2 < (rad / 3) * (rad / 3)) v = white;
            SDL_Rect p = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(s, &p, v);
        }
    return s;
}

// Paints back to front: ground over everything, then sky on the top two thirds, then the sun. For
// h 60 the sky is 40 rows and the sun, centred on row 20 with radius 10, stays inside it.
inline SDL_Surface* LandscapePicture(int w, int h) {
    SDL_Surface* s = screen->CreateSurface(w, h);
    SDL_Rect sky = {0, 0, static_cast<Uint16>(w), static_cast<Uint16>(h * 2 / 3)};
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 150, 40));
    SDL_FillRect(s, &sky, SDL_MapRGB(s->format, 120, 190, 255));
    int cx = w * 3 / 4, cy = h / 3, r = h / 6;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) {
                SDL_Rect p = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
                SDL_FillRect(s, &p, SDL_MapRGB(s->format, 255, 220, 0));
            }
    return s;
}

// Owns the pictures that the picture controls only borrow.
struct Pictures {
    SDL_Surface* disc = nullptr;
    SDL_Surface* normal = nullptr;
    SDL_Surface* pressed = nullptr;
    SDL_Surface* focused = nullptr;
    Pictures() {
        int size = S(44);
        disc = DiscPicture(size, 220, 60, 40, false);
        normal = DiscPicture(size, 40, 120, 220, false);
        pressed = DiscPicture(size, 20, 60, 110, false);
        // Same colours as normal; the white centre alone tells the focused picture from it.
        focused = DiscPicture(size, 40, 120, 220, true);
    }
    // The picture buttons keep these pointers, so this object must outlive the dialog that Build
    // fills.
    ~Pictures() {
        for (SDL_Surface* s : {disc, normal, pressed, focused})
            if (s) SDL_FreeSurface(s);
    }
};

// Offsets count from the group's edges, and the result is in screen coordinates. At 640 the
// gallery dialog starts at 10,10, so 20,10,300,40 becomes 30,20,310,50.
inline TRect Place(TGroup* g, int x1, int y1, int x2, int y2) {
    TRect r;
    g->RelativeRect(&r, S(x1), S(y1), S(x2), S(y2));
    return r;
}

// Children are inserted in the order focus should visit them. The controls edit v in place and
// borrow the pictures of p, so both must live as long as the dialog.
inline Controls Build(Values& v, Pictures& p) {
    Controls c;
    TDialog* d = new TDialog(S(10), S(10), S(630), S(470), 0);
    c.dialog = d;
    TRect r;
    r = Place(d, 20, 10, 300, 40);
    d->Insert(c.title = new TStaticText(r.x1, r.y1, r.x2, r.y2, "One of each control", CenterVertically));
    r = Place(d, 20, 50, 140, 90);
    d->Insert(c.ok = new TTextButton(r.x1, r.y1, r.x2, r.y2, "~Ok", -1, kCmdAccept, CenterText));
    r = Place(d, 150, 50, 290, 90);
    d->Insert(c.help = new TTextButton(r.x1, r.y1, r.x2, r.y2, "~Help", -1, kCmdHelp, 0));
    r = Place(d, 20, 100, 90, 160);
    d->Insert(c.picture = new TImageButton(r.x1, r.y1, r.x2, r.y2, p.disc, 'p', 50, 0));
    r = Place(d, 100, 100, 170, 160);
    d->Insert(c.picture4 =
                  new TImage4Button(r.x1, r.y1, r.x2, r.y2, p.normal, p.pressed, p.focused, nullptr, 'q', 51, 0));
    r = Place(d, 180, 100, 290, 160);
    c.image = new TImage(r.x1, r.y1, r.x2, r.y2, Opaque, -1, 0);
    // The image is created first because its bevel decides how large the picture may be. With x2 -
    // x1 of 110 and a bevel of 2, for example, the picture is 103 wide. Build keeps no pointer to
    // this surface, unlike the discs that Pictures frees.
    c.image->SetImage(LandscapePicture(r.x2 - r.x1 - 2 * c.image->bevel - 3, r.y2 - r.y1 - 2 * c.image->bevel - 3),
                      true);
    d->Insert(c.image);
    r = Place(d, 20, 170, 290, 198);
    d->Insert(c.line1 = new TMenuLine(r.x1, r.y1, r.x2, r.y2, "~New pupil", -1, 34, 0));
    r = Place(d, 20, 200, 290, 228);
    d->Insert(c.line2 = new TMenuLine(r.x1, r.y1, r.x2, r.y2, "~Load pupil", -1, 35, 0));
    r = Place(d, 20, 240, 290, 345);
    d->Insert(c.checks = new TCheckBoxes(r.x1, r.y1, r.x2, r.y2, "Sounds", 0, v.checks,
                                         NewItem("~Speech", -1, NewItem("~Effects", -1, NewItem("~Music", -1)))));
    r = Place(d, 20, 355, 290, 445);
    d->Insert(c.radios = new TRadioButtons(r.x1, r.y1, r.x2, r.y2, "", 0, &v.level,
                                           NewItem("Level ~1", -1, NewItem("Level ~2", -1, NewItem("Level ~3", -1)))));
    r = Place(d, 400, 50, 590, 80);
    // Created before its label, which needs the pointer, but inserted after it, so the label comes
    // first among the children. The limit of 20 characters fits the 32-byte buffer.
    c.name = new TInputLine(r.x1, r.y1, r.x2, r.y2, 0, v.name, 20, kCharUpper | kCharLower | kCharSpace);
    r = Place(d, 310, 50, 390, 80);
    d->Insert(c.nameLabel = new TLabel(r.x1, r.y1, r.x2, r.y2, "~Name", -1, c.name, CenterVertically));
    d->Insert(c.name);
    r = Place(d, 310, 95, 450, 235);
    d->Insert(c.list = new TListBox(r.x1, r.y1, r.x2, r.y2, 0, &v.pupil, &v.pupils));
    r = Place(d, 460, 95, 600, 235);
    d->Insert(c.files = new TFileListBox(r.x1, r.y1, r.x2, r.y2, 0, v.file, sizeof v.file, kFontFolder, ".ttf",
                                         0x2 | 0x40));
    r = Place(d, 310, 245, 600, 325);
    d->Insert(c.colours = new TColorSelector(r.x1, r.y1, r.x2, r.y2, 0, &v.colour));
    r = Place(d, 400, 340, 540, 360);
    // Same order as the name field: create the control, insert the label, insert the control. The
    // rectangle ends at 540 to leave room on the right, where the selector draws its number.
    c.speed = new TAnalogSel(r.x1, r.y1, r.x2, r.y2, 0, &v.speed, 0, 50, 1);
    r = Place(d, 310, 340, 390, 360);
    d->Insert(c.speedLabel = new TLabel(r.x1, r.y1, r.x2, r.y2, "~Speed", -1, c.speed, CenterVertically));
    d->Insert(c.speed);
    r = Place(d, 310, 375, 600, 395);
    d->Insert(c.scroll = new TScrollBar(r.x1, r.y1, r.x2, r.y2, 0, &v.scroll, 0, 100, 10, 20));
    r = Place(d, 310, 410, 600, 445);
    d->Insert(c.note = new TStaticText(r.x1, r.y1, r.x2, r.y2, "~Esc closes the dialog", AlignRight | CenterVertically));
    // Selected last, when the button is already a child of the dialog.
    d->SelectControl(c.ok);
    return c;
}

// A small dialog to open on top, which greys the gallery below it.
inline TDialog* Cover() {
    TDialog* d = new TDialog(S(180), S(180), S(460), S(300), SaveUnder);
    TRect r;
    // A negative offset counts back from the right or bottom edge. At 640 the dialog spans 180 to
    // 460 across, so the text runs from 200 to 420, and from 200 to 230 down.
    d->RelativeRect(&r, S(20), S(20), S(-40), S(50));
    d->Insert(new TStaticText(r.x1, r.y1, r.x2, r.y2, "A second dialog", CenterVertically));
    // Both y values count from the bottom here: 250 to 285 at 640, with x from 270 to 370.
    d->RelativeRect(&r, S(90), S(-50), S(-90), S(-15));
    TTextButton* b = new TTextButton(r.x1, r.y1, r.x2, r.y2, "~Close", -1, kCmdCloseDialog, CenterText);
    d->Insert(b);
    d->SelectControl(b);
    return d;
}

}  // namespace gallery
