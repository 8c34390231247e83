#include "game/controls/commandpanel.h"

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
#include "game/scene/speech.h"
#include "platform/extdev.h"
#include "platform/screen.h"
#include "game/model/usersettings.h"
#include "ui/button.h"

namespace {

// The pressed bits of every switch.
constexpr uint32_t kSwitchPressedBits = [] {
    uint32_t bits = 0;
    for (int s = 0; s < kSwitchCount; ++s) bits |= SwitchBit(s, kSwitchPressed);
    return bits;
}();

// Picture numbers in the command-panel group.
constexpr int kConfirmFirst[2] = {0, 3};   // the kangaroo's, the other animals'
constexpr int kRightFirst = 6;
constexpr int kLeftFirst = 9;

int PanelGroup() { return kGroupCommandButtons + ResolutionIndex; }

// A button of three pictures (normal, pressed, focused) as large as its
// normal picture, with its top-left corner at (x, y), on the panel picture.
TImage4Button* PanelButton(int x, int y, int first, int hotKey, int command, SDL_Surface* panel, int panelY) {
    auto* b = new TPanelButton(x, y, x, y, PanelGroup(), first, first + 1, first + 2, hotKey, command, 0);
    b->FitToPicture();
    if (panel) b->SetBackdrop(panel, PanelPictureX(panel), panelY);
    return b;
}

}  // namespace

int PanelPictureX(const SDL_Surface* picture) {
    int c = (currentSettings.character > 2 && ResolutionIndex == 2) ? 2 : 1;
    return screenWidth + c - (picture ? picture->w : 0);
}

TCommands::TCommands(const TRect& panel, TControlLink* l, TInstrBtn* instr, SDL_Surface* picture)
    : TDialog(panel.x1, panel.y1, panel.x2, panel.y2, NoCloseButton), link(l), panelPicture(picture) {
    const ControlSettings cs = ActiveControls(currentSettings.control);
    int x = x1 + (ResolutionIndex == 2 ? ScaleToScreen(30) : ScaleToScreen(37));
    int y = y1 + ScaleToScreen(28) + (ResolutionIndex == 2 ? 0 : ScaleToScreen(5));
    const int gap = ScaleToScreen(5);
    left = PanelButton(x, y, kLeftFirst, SDLK_LEFT, kCmdMoveLeft, picture, y1);
    Insert(left);
    confirm = PanelButton(left->x2 + 1 + gap, y, kConfirmFirst[currentSettings.character == 1 ? 0 : 1],
                          cs.switchControl ? 0 : SDLK_RETURN, kCmdConfirm, picture, y1);
    Insert(confirm);
    right = PanelButton(confirm->x2 + 1 + gap, y, kRightFirst, SDLK_RIGHT, kCmdMoveRight, picture, y1);
    Insert(right);
    if (cs.switchControl && instr) {
        instruction = instr;
        instructionLoan_.Lend(instr, this);
        scan_.Name(instr, kScanWordListenAgain);
    }
    scan_.Name(left, kScanWordLeft);
    scan_.Name(confirm, kScanWordDone);
    scan_.Name(right, kScanWordRight);
    LockDrawing();
    SelectControl(left);
    UnlockDrawing();
}

TCommands::~TCommands() {
    // The instruction button is the screen's: it leaves before the children
    // are destroyed.
    instructionLoan_.GiveBack();
}

void TCommands::Draw() {
    if (panelPicture && screen) screen->Blit(PanelPictureX(panelPicture), y1, panelPicture);
}

void TCommands::PressFocused() {
    if (!current) return;
    if (current == instruction) {
        ReadExerciseAloud(link);
        FocusNext();
    } else {
        current->Activate();
    }
}

void TCommands::Keep(TEvent* e) {
    // Nothing is kept while the animal shows the solution by itself: the
    // child is watching, and its moves would land in the next attempt. The
    // lesson's guided steps judge each press when it is made.
    if (AnimalSolving(link) || (link && link->demonstration)) return;
    const ControlSettings cs = ActiveControls(currentSettings.control);
    Press press;
    if (cs.switchControl) {
        press.switches = e->switchFlags & kSwitchPressedBits;
        e->switchFlags &= ~kSwitchPressedBits;
    } else if (e->keyFlags & kKeyDown) {
        if (e->keyCode == SDLK_LEFT) press.command = kCmdMoveLeft;
        else if (e->keyCode == SDLK_RIGHT) press.command = kCmdMoveRight;
        else if (e->keyCode == SDLK_RETURN) press.command = kCmdConfirm;
        if (press.command) ClearKeyPart(e);
    } else if (e->mouseFlags & kMouseLeftPressed) {
        for (TImage4Button* b : {left, confirm, right})
            if (b && e->mouseX >= b->x1 && e->mouseX <= b->x2 && e->mouseY >= b->y1 && e->mouseY <= b->y2)
                press.command = b->command;
    }
    if ((press.command || press.switches) && queued.size() < kQueueDepth) queued.push_back(press);
}

bool TCommands::CarryOut(TEvent* e) {
    // One at a time: the next waits until the last one has reached the
    // animal (a turn leaves it ready, a jump makes it busy).
    if (queued.empty() || CommandsPending() || e->command != 0) return false;
    Press press = queued.front();
    queued.pop_front();
    if (press.command) {
        PostCommand(press.command);
        return true;
    }
    e->switchFlags |= press.switches;   // read below as if pressed now
    return false;
}

void TCommands::HandleEvent(TEvent* e) {
    if (!ControlsReady(link)) {
        // The commands wait for the animal: no timer runs out meanwhile.
        scan_.Rest();
        timer = GameTicks();
        Keep(e);
        return;
    }
    scan_.Follow(this);
    // A new press goes behind those kept before it.
    if (!queued.empty()) Keep(e);
    if (CarryOut(e)) return;
    // The device's corrected copy: a stored arrangement the device cannot
    // give (directions on the serial box) must not decide here.
    const ControlSettings cs = ActiveControls(currentSettings.control);
    if (cs.switchControl) {
        uint32_t sw = e->switchFlags;
        if (cs.directionSwitches && (sw & kSwitchLeftPressed)) {
            FocusPrevious();
        } else if (cs.directionSwitches && (sw & kSwitchRightPressed)) {
            FocusNext();
        } else if (sw & kSwitchSelectPressed) {
            PressFocused();
        } else if (!cs.directionSwitches && (sw & kSwitchStepPressed)) {
            FocusNext();
        } else {
            TDialog::HandleEvent(e);
            return;
        }
        e->switchFlags = 0;
        return;
    }
    if (e->keyFlags && e->keyCode == SDLK_RETURN) {
        confirm->HandleEvent(e);
        ClearKeyPart(e);
    }
    TDialog::HandleEvent(e);
}
