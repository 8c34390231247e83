/*
 * Lays out thirteen picture keys over a background picture and turns switch presses into focus
 * steps, posted commands or typed keys. The constructor builds the keys once; Open and Close lend
 * the screen's own controls to the group and give them back. On each event HandleEvent first lets
 * the scanner follow the focus, then matches one switch flag, and on a select press asks Press
 * what the marked entry does. A typed key travels on in the same event, rewritten as a key that
 * went down.
 */
#include "game/controls/scannumber.h"

#include "generated/archivegroups.h"
#include "core/clock.h"
#include "core/display.h"
#include "core/commands.h"
#include "game/model/gamecommands.h"
#include "ui/uicommands.h"
#include "core/event.h"
#include "game/controls/controllink.h"
#include "game/controls/instrbtn.h"
#include "game/controls/panelbutton.h"
#include "platform/joinfile.h"
#include "platform/extdev.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"
#include "ui/button.h"

namespace {


// Indices 0 to 8 are the digits 1 to 9 and these four follow. The index is also the picture number
// in both key groups, so the order here must match the pictures.
constexpr int kKeyMinus = 9, kKeyZero = 10, kKeyBack = 11, kKeyEnter = 12;

// Left edge, top edge and the row step beyond the key height, per
// resolution, in design pixels.
struct KeypadLayout {
    int left, top, extraRowStep;
};
constexpr KeypadLayout kLayouts[3] = {{29, 14, 1}, {27, 12, 0}, {30, 14, 1}};

// Relies on the commands for digits 1 to 9 being consecutive: k = 4 gives the command of digit 5.
// Digit 0 lies outside that run and has its own case.
int KeyCommand(int k) {
    if (k <= 8) return kCmdKeypadDigit1 + k;
    switch (k) {
    case kKeyMinus: return kCmdKeypadMinus;
    case kKeyZero: return kCmdKeypadDigit0;
    case kKeyBack: return kCmdMoveLeft;
    default: return kCmdConfirm;
    }
}

}  // namespace

int KeypadKeyCode(int command) {
    if (command >= kCmdKeypadDigit1 && command <= kCmdKeypadDigit9) return KeypadDigitChar(command);
    switch (command) {
    case kCmdKeypadMinus: return '-';
    case kCmdKeypadDigit0: return '0';
    case kCmdMoveLeft: return SDLK_BACKSPACE;
    case kCmdConfirm: return SDLK_RETURN;
    default: return 0;
    }
}

TScanNumber::TScanNumber() : TDialog(0, 0, 0, 0, NoCloseButton | SaveUnder) {
    int r = ResolutionIndex >= 1 && ResolutionIndex <= 3 ? ResolutionIndex : 1;
    background = LoadImage(nullptr, kGroupKeypadBackground, r - 1);
    int w = background ? background->w : 0, h = background ? background->h : 0;
    x1 = 0;
    y1 = screenHeight - h;
    x2 = w;
    y2 = screenHeight;
    const KeypadLayout& lay = kLayouts[r - 1];
    const int left = ScaleToScreen(lay.left), top = ScaleToScreen(lay.top), gap = ScaleToScreen(5);
    const int normalGroup = kGroupKeypad + ResolutionIndex, focusedGroup = kGroupKeypadFocused + ResolutionIndex;
    int kw = 0, kh = 0, rowStep = 0;
    for (int k = 0; k < kKeys; ++k) {
        // The focused face serves as the pressed face too.
        auto* key = new TPanelButton(0, 0, 0, 0, normalGroup, k, -1, -1, 0, KeyCommand(k),
                                     CenterText | CenterVertically);
        // The dialog's corner must be final by now, because each key subtracts it to find its part
        // of the background.
        key->SetBackdrop(background, x1, y1);
        key->focusedImage = LoadImage(nullptr, static_cast<uint16_t>(focusedGroup), k);
        if (key->focusedImage) screen->SetColourKey(key->focusedImage, kKeyTopLeft);
        key->pressedImage = key->focusedImage;
        // The first key's picture sets the key size and the row step for the whole grid; only the
        // enter key takes a width of its own.
        if (k == 0 && key->normalImage) {
            kw = key->normalImage->w;
            kh = key->normalImage->h;
            rowStep = kh + ScaleToScreen(lay.extraRowStep);
        }
        TRect rect;
        if (k == kKeyEnter) {
            int ew = key->normalImage ? key->normalImage->w : kw;
            int ex = ScaleToScreen(48), ey = top + 4 * rowStep;
            RelativeRect(&rect, ex, ey, ex + ew, ey + kh);
        } else {
            // Three keys to a row: k = 5 lands in row 1, column 2, and k = 10 in row 3, column 1.
            // The enter key has row 4 to itself.
            int row = k <= 8 ? k / 3 : 3;
            int col = k <= 8 ? k % 3 : k - kKeyMinus;
            int kx = left + col * (kw + gap), ky = top + row * rowStep;
            RelativeRect(&rect, kx, ky, kx + kw, ky + kh);
        }
        key->x1 = rect.x1;
        key->y1 = rect.y1;
        key->x2 = rect.x2;
        key->y2 = rect.y2;
        keys[k] = key;
        scan_.Name(key, KeypadScanWord(key->command));
        Insert(key);
    }
    LockDrawing();
    SelectControl(keys[0]);
    UnlockDrawing();
}

TScanNumber::~TScanNumber() {
    // The base destructor runs after this body, so the screen's controls have to be out of the
    // group by then.
    for (TLoan& l : loans_) l.GiveBack();
    // The pressed face is the focused one: freed once.
    for (TImage4Button* k : keys)
        if (k) k->pressedImage = nullptr;
    if (background) SDL_FreeSurface(background);
}

void TScanNumber::SetBorrowed(TView* first, TView* second) {
    // The old loans end before the pointers change. While the keypad is closed the new pair is
    // only remembered, and Open lends it.
    for (TLoan& l : loans_) l.GiveBack();
    borrowed_[0] = first;
    borrowed_[1] = second;
    if (open) LendAll();
}

void TScanNumber::LendAll() {
    for (int i = 0; i < kLoans; ++i) {
        if (!borrowed_[i]) continue;
        // A help button lends its own button: the dialog around it cannot
        // take the focus.
        TView* v = borrowed_[i];
        if (v->kind == kKindDialog) {
            TGroup* g = static_cast<TGroup*>(v);
            v = g->FirstChild();
        }
        if (!v) continue;
        loans_[i].Lend(v, this);
        // Naming a view again replaces its word, so repeated opening does not lengthen the
        // scanner's list.
        if (auto* b = dynamic_cast<TButton*>(v)) scan_.Name(b, KeypadScanWord(b->command));
    }
}

void TScanNumber::Open() {
    // A second call while open does nothing, so the same controls are not lent twice.
    if (open) return;
    open = 1;
    pressed = 0;
    timer = GameTicks();
    LendAll();
    SelectControl(keys[0]);
    TDialog::Open();
}

void TScanNumber::Close() {
    if (!open) return;
    open = 0;
    // This must come before the saved screen is put back. It restores the keypad pixels under the
    // timer's frame, which would otherwise be painted over the uncovered scene.
    scan_.Leave();
    for (TLoan& l : loans_) l.GiveBack();
    TDialog::Close();
    if (savedBackground && screen) {
        screen->Blit(x1, y1, savedBackground);
        SDL_FreeSurface(savedBackground);
        savedBackground = nullptr;
    }
    state &= ~Opened;   // the next Open saves the screen again
}

void TScanNumber::Draw() {
    if (background && screen) screen->Blit(x1, y1, background);
}

bool TScanNumber::Press(int* code) {
    *code = 0;
    if (!current) return false;
    if (current->kind == kKindImageButton) {
        int command = static_cast<TButton*>(current)->command;
        // Reading aloud types nothing. The focus then steps on, so the next select press acts on
        // the entry after this one.
        if (command == kCmdReadExercise) {
            ReadExerciseAloud(link);
            FocusNext();
            return false;
        }
        *code = KeypadKeyCode(command);
        if (*code == 0 && command != 0) PostCommand(command);   // the help button
        return *code != 0;
    }
    // Entries that are not image buttons carry out their own action, and no key code results.
    current->Activate();
    return false;
}

void TScanNumber::HandleEvent(TEvent* e) {
    if (!open) {
        timer = GameTicks();
        return;
    }
    // Runs on every pass while open, even without a switch press. A focus step made further down
    // is therefore noticed by the scanner on the next pass.
    scan_.Follow(this);
    // The device's corrected copy: a stored arrangement the device cannot
    // give (directions on the serial box) must not decide here.
    const ControlSettings cs = ActiveControls(currentSettings.control);
    uint32_t sw = e->switchFlags;
    bool acted = true;
    int code = 0;
    // The first match wins when several flags arrive together. Direction flags count only with
    // direction switches and the step flag only without them, while select works in both
    // arrangements.
    if (cs.directionSwitches && (sw & (kSwitchLeftPressed | kSwitchUpPressed))) {
        FocusPrevious();
    } else if (cs.directionSwitches && (sw & (kSwitchRightPressed | kSwitchDownPressed))) {
        FocusNext();
    } else if (sw & kSwitchSelectPressed) {
        pressed = Press(&code) ? 1 : 0;
    } else if (!cs.directionSwitches && (sw & kSwitchStepPressed)) {
        FocusNext();
    } else {
        acted = false;
    }
    if (!acted) return;
    // One press is used once: handlers that get this event later find no switch flag in it.
    e->switchFlags = 0;
    if (pressed) {
        // Typed: the answer field takes it as a key that went down.
        e->keyFlags = kKeyDown;
        e->keyCode = static_cast<uint32_t>(code);
        e->keySym = static_cast<uint32_t>(code);
        e->keyMods = 0;
        e->command = 0;
    }
}
