/*
 * Shows a tree with its apples beside a sign that gives their number, and animates one apple at a
 * time. AddApple and DropApple change applePlaces and appleCount and start a motion; repeated
 * calls of TreeStep carry it on until Finish redraws the tree, says the new number and returns to
 * kNoMotion. While a motion runs, both refuse a further apple. The number of occupied places has
 * to agree with appleCount, because the search for a random place relies on it.
 */
#include "game/scene/tree.h"

#include <cstdio>

#include "core/clock.h"
#include "core/display.h"
#include "base/element.h"
#include "generated/archivegroups.h"
#include "generated/artplaces.h"
#include "game/scene/speech.h"
#include "platform/config.h"
#include "platform/font.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

namespace {

// Apple places come from data/art/scene/apple_places.tsv (generated/artplaces.h).
static_assert(kApplePlaces == TTree::kPlaces, "one apple place per apple");
const auto& kPlaceX = kApplePlaceX;
const auto& kPlaceY = kApplePlaceY;

constexpr uint32_t kStepMs = 30;
// Counted in TreeStep calls, not in milliseconds: the fifth call ends the appearance.
constexpr int kAppearEvents = 5;

// Resolutions 1, 2 and 3 use rows 0, 1 and 2 of the place tables; any other value falls back to
// row 0.
int Res() { return ResolutionIndex >= 1 && ResolutionIndex <= 3 ? ResolutionIndex - 1 : 0; }

void Free(SDL_Surface*& s) {
    if (s) SDL_FreeSurface(s);
    s = nullptr;
}

}  // namespace

TTree::TTree(int32_t count, int32_t x0, int32_t y0, TJoinFile* archive) : treeX(x0), treeY(y0) {
    uint16_t id = static_cast<uint16_t>(kGroupTree + ResolutionIndex);
    // Keyed: the tree stands on whatever background the child chose.
    treePicture = LoadImageKeyed(archive, id, 0, kKeyTopLeft);
    applePicture = LoadImageKeyed(archive, id, 1, kKeyTopLeft);
    groundPictures[0] = LoadImageKeyed(archive, id, 3, kKeyTopLeft);
    groundPictures[1] = LoadImageKeyed(archive, id, 4, kKeyTopLeft);
    signPicture = LoadImageKeyed(archive, id, 5, kKeyTopLeft);
    if (!treePicture) fprintf(stderr, "Warning: Can't load shape %d\n", id);
    numeralFont = CachedFont("fonts/verdana.ttf", ScaleToScreen(60));
    wordFont = CachedFont("fonts/verdana.ttf", ScaleToScreen(18));
    Layout();
    // The limits must be applied before the loop: with every place taken, RandomPlace(false) would
    // never return.
    if (count < 0) count = 0;
    if (count > kPlaces) count = kPlaces;
    for (int i = 0; i < count; ++i) applePlaces[RandomPlace(false)] = 1;
    appleCount = static_cast<int16_t>(count);
    image = applePicture;
}

TTree::~TTree() {
    // image only borrows one of the pictures freed below, so it is cleared first and does not
    // dangle.
    image = nullptr;
    Free(treePicture);
    Free(applePicture);
    Free(signPicture);
    Free(groundPictures[0]);
    Free(groundPictures[1]);
}

void TTree::Layout() {
    // The places are measured on the tree picture itself, so they stay on
    // the crown whatever the picture's size.
    canopyX = treeX;
    canopyY = treeY;
}

void TTree::SetFonts(TFont* numeral, TFont* word) {
    numeralFont = numeral;
    wordFont = word;
}

int32_t TTree::PlaceX(int place) const { return canopyX + kPlaceX[Res()][place]; }
int32_t TTree::PlaceY(int place) const { return canopyY + kPlaceY[Res()][place]; }
int32_t TTree::GroundY() const { return treeY + (treePicture ? treePicture->h : 0) - ScaleToScreen(50); }

// A random place that is free (occupied false) or holds an apple; the caller
// makes sure there is one.
int TTree::RandomPlace(bool occupied) const {
    // Draws until a place fits, so it loops forever when none does. AddApple and DropApple rule
    // that out by testing appleCount first.
    for (;;) {
        int p = RandomRange(0, kPlaces - 1);
        if (p >= 0 && p < kPlaces && (applePlaces[p] != 0) == occupied) return p;
    }
}

void TTree::DrawTree() {
    if (!screen) return;
    int tw = treePicture ? treePicture->w : 0, th = treePicture ? treePicture->h : 0;
    {
        // The tree keeps to its slot: the command panel lies right of it.
        TRect clip = screen->clip;
        screen->SetClip(clip.x1, clip.y1, slotRight < clip.x2 ? slotRight : clip.x2, clip.y2);
        if (treePicture) screen->Blit(treeX, treeY, treePicture);
        if (applePicture)
            for (int p = 0; p < kPlaces; ++p)
                if (applePlaces[p]) screen->Blit(PlaceX(p), PlaceY(p), applePicture);
        // Restored before the sign is drawn, since the sign starts at the tree's right edge and is
        // not held to the slot.
        screen->SetClip(clip.x1, clip.y1, clip.x2, clip.y2);
    }
    int sx = treeX + tw;
    if (signPicture) screen->Blit(sx, treeY, signPicture);
    TTextState keep(screen);
    screen->pen = screen->MapColour(0);
    char numeral[16];
    snprintf(numeral, sizeof numeral, "%d", appleCount);
    if (numeralFont) {
        screen->font = numeralFont;
        screen->hAlign = kAlignLeft;
        screen->vAlign = kAlignTop;
        screen->DrawText(sx + ScaleToScreen(15), treeY + ScaleToScreen(10), numeral);
    }
    if (wordFont && signPicture) {
        screen->font = wordFont;
        screen->hAlign = kAlignRight;
        screen->vAlign = kAlignBottom;
        screen->DrawText(sx + signPicture->w - ScaleToScreen(20), treeY + signPicture->h - ScaleToScreen(18),
                         GetText(13, appleCount));
    }
    int right = sx + (signPicture ? signPicture->w : 0) - 1;
    int bottom = treeY + (th > (signPicture ? signPicture->h : 0) ? th : (signPicture ? signPicture->h : 0)) - 1;
    screen->MarkChanged(treeX, treeY, right, bottom);
}

void TTree::AddApple() {
    if (appleCount >= kPlaces || motion != kNoMotion) return;
    int p = RandomPlace(false);
    applePlaces[p] = 1;
    motion = kAppears;
    eventsSeen_ = 0;
    image = applePicture;
    MoveTo(PlaceX(p), PlaceY(p));
    DrawTree();
    // Counted after DrawTree, so the sign keeps the old number while the apple appears; the redraw
    // in Finish shows the new one.
    ++appleCount;
}

void TTree::DropApple() {
    if (appleCount <= 0 || motion != kNoMotion) return;
    int p = RandomPlace(true);
    // The place is emptied and the tree redrawn before Show; otherwise the apple would still hang
    // on the crown while its double falls.
    applePlaces[p] = 0;
    motion = kFalls;
    DrawTree();
    image = applePicture;
    MoveTo(PlaceX(p), PlaceY(p));
    Show();
    fallSpeed = 1;
    timer = GameTicks();
    --appleCount;
}

void TTree::Finish() {
    DrawTree();
    SayNumber(appleCount);
    motion = kNoMotion;
    motionStep = 0;
}

void TTree::TreeStep() {
    // The first call says the starting number, once, before any motion is handled.
    if (!countSpoken) {
        countSpoken = true;
        SayNumber(appleCount);
    }
    uint32_t now = GameTicks();
    switch (motion) {
    case kAppears:
        if (++eventsSeen_ >= kAppearEvents) Finish();
        break;
    case kFalls:
        if (now - timer < kStepMs) break;
        // A late call still makes one step only, so a delay slows the fall instead of making the
        // apple jump.
        timer = now;
        Restore();
        // The speed grows by one pixel a step: the apple has fallen 1, 3, then 6 pixels, and 55
        // after ten steps.
        MoveBy(0, fallSpeed);
        ++fallSpeed;
        // A step can overshoot the ground, so the apple is set exactly on it. That position is
        // kept because both settling pictures are placed relative to it.
        if (y > GroundY()) {
            MoveTo(x, GroundY());
            motion = kSettles;
            motionStep = 0;
            fallenX_ = x;
            fallenY_ = y;
        }
        Show();
        break;
    case kSettles:
        if (now - timer < kStepMs) break;
        timer = now;
        ++motionStep;
        // Step 1 shows the first ground picture 2 pixels below the resting place, step 2 the
        // second one 3 pixels below, and step 3 finishes.
        if (motionStep <= 2) {
            Restore();
            image = groundPictures[motionStep - 1];
            MoveTo(fallenX_ - ScaleToScreen(13), fallenY_ + motionStep + 1);
            Show();
        } else {
            Finish();
            image = applePicture;
        }
        break;
    default:
        break;
    }
    // The area reaches upwards to take in where the apple was before this step: after a move of 5
    // pixels fallSpeed is already 6, so it starts 8 above the new y. After Finish this is skipped,
    // as DrawTree has marked its own area.
    if (screen && motion != kNoMotion) screen->MarkChanged(x, y - fallSpeed - 2, x + (image ? image->w : 0), y + (image ? image->h : 0));
}
