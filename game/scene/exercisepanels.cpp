/*
 * Draws the lower band of the exercise screen from loaded pictures and text. Load fetches the
 * pictures first and then derives the rectangles from their sizes, using fixed design sizes for
 * missing ones. DrawOperation writes the exercise, hands division with remainder to
 * DivisionWithRemainder, and either way records where the typed answer goes, so that position
 * holds only after a draw. Load takes the screen size as arguments while drawing reads it from the
 * screen, so the two must agree.
 */
#include "game/scene/exercisepanels.h"

#include <cstdio>

#include "core/display.h"
#include "game/model/exercise.h"
#include "generated/archivegroups.h"
#include "platform/joinfile.h"
#include "platform/screen.h"

namespace {

// Each animal's home (plus the resolution index).
constexpr uint16_t kHomeGroups[3] = {kGroupAnimal1Home, kGroupAnimal2Home, kGroupAnimal3Home};
constexpr int kCommandPanelPicture = 12;   // then 13, the empty panel
// Where each animal's home shows the jump length (640x480 pixels).
constexpr int kJumpLengthAt[3][2] = {{78, 147}, {85, 147}, {84, 137}};
constexpr int kThirdHomeY800 = 133;
constexpr int kResolution800 = 1;

// Sizes the layout assumes when a picture is missing (640x480 pixels).
constexpr int kHomeWidth = 180;
constexpr int kHomeHeight = 200;
constexpr int kInstructionHeight = 96;
constexpr int kCommandPanelWidth = 261;

// A loaded picture is already in screen pixels; only the fallback is a design size and needs
// scaling.
int Width(SDL_Surface* s, int fallback) { return s ? s->w : ScaleToScreen(fallback); }
int Height(SDL_Surface* s, int fallback) { return s ? s->h : ScaleToScreen(fallback); }

// The result indexes operationSigns, so a value outside OpAdd to OpDivRem is treated as addition.
int Operation(const TExercise& x) {
    int op = x.operation;
    return op >= OpAdd && op <= OpDivRem ? op : static_cast<int>(OpAdd);
}

// The number as the operation panel writes it: a sign column, then three
// digits of its absolute value.
void PanelNumber(char* out, size_t size, int32_t v) {
    char digits[16];
    // Widened before negating, because the lowest int32_t has no positive counterpart in 32 bits.
    // With the sign column, -7 becomes "-  7" and 42 becomes "  42", both four characters long.
    long long a = v < 0 ? -static_cast<long long>(v) : v;
    snprintf(digits, sizeof digits, "%3lld", a);
    snprintf(out, size, "%s%s", v < 0 ? "-" : " ", digits);
}

}  // namespace

void TExercisePanels::Load(int character, int width, int height) {
    // Releases the pictures of an earlier Load before their slots are filled again.
    Free();
    character_ = character >= 1 && character <= 3 ? character : 1;
    stepFont_.reset(OpenFont("fonts/verdana.ttf", ScaleToScreen(20)));
    home_.Slots()[0] = LoadImage(nullptr, static_cast<uint16_t>(kHomeGroups[character_ - 1] + ResolutionIndex), 0);
    LoadImages(nullptr, instruction_.Slots(), static_cast<uint16_t>(kGroupInstructionButton + ResolutionIndex), 0, 3,
               kKeyTopLeft);
    LoadImages(nullptr, operation_.Slots(), static_cast<uint16_t>(kGroupOperationPanel + ResolutionIndex), 0, 3,
               kKeyNone);
    LoadImages(nullptr, commandPanels_.Slots(), static_cast<uint16_t>(kGroupCommandButtons + ResolutionIndex),
               kCommandPanelPicture, 2, kKeyNone);

    int homeW = HomeWidth(), homeH = HomeHeight();
    // With the pictures missing on a 640x480 screen at design scale, homeH is 200 and panelTop is
    // 480 - 200 + 96 = 376. commandPanelX is 640 - 261 + 1 = 380, which puts the panel's last
    // column one pixel past the right edge.
    panelTop = height - homeH + Height(instruction_[0], kInstructionHeight);
    instructionRect = TRect{homeW, height - homeH, width - 1, panelTop};
    commandPanelX = width - Width(commandPanels_[0], kCommandPanelWidth) + 1;
    commandRect = TRect{commandPanelX, panelTop, width + 1, height - 1};
}

void TExercisePanels::Free() {
    stepFont_.reset();
    home_.Free();
    instruction_.Free();
    operation_.Free();
    commandPanels_.Free();
}

int TExercisePanels::HomeWidth() const { return Width(home_[0], kHomeWidth); }
int TExercisePanels::HomeHeight() const { return Height(home_[0], kHomeHeight); }

void TExercisePanels::DrawHome(int32_t jumpLength) const {
    SDL_Surface* home = home_[0];
    if (!screen || !home) return;
    int h = screen->height;
    screen->Blit(0, h - home->h, home);
    int x = kJumpLengthAt[character_ - 1][0], y = kJumpLengthAt[character_ - 1][1];
    // Positions count from the home picture's top left corner; the third animal uses 133 instead
    // of 137 at this resolution, before scaling.
    if (character_ == 3 && ResolutionIndex == kResolution800) y = kThirdHomeY800;
    char text[16];
    snprintf(text, sizeof text, "%d", static_cast<int>(jumpLength));
    TTextState keep(screen);
    if (stepFont_) screen->font = stepFont_.get();
    screen->pen = screen->MapRGB(0, 0, 0);
    screen->hAlign = kAlignCenter;
    screen->vAlign = kAlignMiddle;
    screen->DrawText(ScaleToScreen(x), h - home->h + ScaleToScreen(y), text);
}

void TExercisePanels::DrawEmptyOperation() const {
    if (SDL_Surface* p = operation_[kOperationEmpty]; p && screen) screen->Blit(HomeWidth(), panelTop, p);
}

void TExercisePanels::DrawEmptyCommandPanel() const {
    // Placed by its own width with the same one-pixel shift as commandPanelX, so both panels end
    // on the same column.
    if (SDL_Surface* empty = commandPanels_[1]; empty && screen)
        screen->Blit(screen->width - empty->w + 1, panelTop, empty);
}

void TExercisePanels::DrawOperation(const TExercise& x, int show, bool highlighted, TFont* font) {
    if (!screen) return;
    int px = HomeWidth();
    int y0 = panelTop;
    if (SDL_Surface* p = operation_[highlighted ? kOperationHighlighted : kOperationNormal]) screen->Blit(px, y0, p);
    int b = px + ScaleToScreen(140) / 2;
    int op = Operation(x);
    TTextState keep(screen);
    if (font) screen->font = font;
    screen->pen = screen->MapRGB(0, 0, 0);
    screen->vAlign = kAlignMiddle;
    if (op != OpDivRem) {
        char n1[24], n2[24], text[48];
        screen->hAlign = kAlignCenter;
        PanelNumber(n1, sizeof n1, x.a);
        snprintf(text, sizeof text, "%s %c", n1, operationSigns[op]);
        screen->DrawText(b, y0 + ScaleToScreen(38), text);
        PanelNumber(n2, sizeof n2, x.b);
        snprintf(text, sizeof text, "%s =", n2);
        screen->DrawText(b, y0 + ScaleToScreen(55), text);
        screen->Line(px + ScaleToScreen(35), y0 + ScaleToScreen(63), px + ScaleToScreen(135), y0 + ScaleToScreen(63));
        if (show) {
            PanelNumber(n1, sizeof n1, x.c);
            // The two trailing spaces stand where the rows above have a space and a sign, so the
            // centred result keeps its digits roughly under theirs.
            snprintf(text, sizeof text, "%s  ", n1);
            screen->DrawText(b, y0 + ScaleToScreen(76), text);
        }
        // At design scale with px = 180, b is 250 and the answer goes to x = 244, on the result's
        // row.
        answerX_ = b - ScaleToScreen(6);
        answerY_ = y0 + ScaleToScreen(76);
    } else {
        DivisionWithRemainder(x, show, px, b);
    }
    if (SDL_Surface* p = operation_[kOperationNormal])
        screen->MarkChanged(px, y0, px + p->w - 1, y0 + p->h - 1);
}

// The long division: dividend and divisor side by side, the quotient (and
// the remainder) under them.
void TExercisePanels::DivisionWithRemainder(const TExercise& x, int show, int px, int b) {
    // Relies on DrawOperation for the screen check, font, pen and vertical alignment, and changes
    // only the horizontal alignment.
    int y0 = panelTop;
    char text[48];
    screen->hAlign = kAlignRight;
    snprintf(text, sizeof text, "%d", static_cast<int>(x.a));
    screen->DrawText(b, y0 + ScaleToScreen(38), text);
    screen->hAlign = kAlignLeft;
    snprintf(text, sizeof text, "%d", static_cast<int>(x.b));
    screen->DrawText(b + ScaleToScreen(20), y0 + ScaleToScreen(38), text);
    screen->Line(b + ScaleToScreen(15), y0 + ScaleToScreen(30), b + ScaleToScreen(15), y0 + ScaleToScreen(80));
    screen->Line(b + ScaleToScreen(15), y0 + ScaleToScreen(50), px + ScaleToScreen(120), y0 + ScaleToScreen(50));
    if (show) {
        screen->hAlign = kAlignRight;
        snprintf(text, sizeof text, "%d", static_cast<int>(x.c));
        screen->DrawText(b + ScaleToScreen(50), y0 + ScaleToScreen(60), text);
        // The quotient is read from x.c, but the remainder is worked out here: 17 by 5 writes 17 %
        // 5 = 2 under the dividend. A zero divisor skips this, since the modulo would be
        // undefined.
        if (show == 2 && x.b != 0) {
            snprintf(text, sizeof text, "%d", static_cast<int>(x.a % x.b));
            screen->DrawText(b, y0 + ScaleToScreen(60), text);
        }
    }
    answerX_ = b + ScaleToScreen(20);
    answerY_ = y0 + ScaleToScreen(70);
}
