/*
 * Edits a pupil's switch settings in place: the check boxes, radio groups and selectors are bound
 * by address to fields of ControlSettings, so a choice needs no confirming step. The arrangement
 * is the exception, one number in the dialog that ArrangementOf derives from two fields and
 * StoreArrangement splits again. Idle compares the current choices with the ones it last acted on
 * and shows or hides controls to match. HandleEvent opens the help page and the switch test as
 * child dialogs, and keeps the device under test until events reach this dialog again.
 */
#include "screens/controldialog.h"

#include <string>

#include "core/display.h"
#include "core/event.h"
#include "platform/config.h"
#include "platform/extdev.h"
#include "platform/textids.h"
#include "screens/extdevtest.h"
#include "screens/menucommands.h"
#include "ui/button.h"
#include "ui/scrollbar.h"
#include "ui/selector.h"
#include "screens/minibrowser.h"
#include "ui/statictext.h"
#include "ui/stddialogs.h"

namespace {

// The help page of the switch settings, in the browser over the dialog.
TDialog* NewControlHelp(TDialog* over) {
    auto S = ScaleToScreen;
    TRect q;
    over->RelativeRect(&q, S(20), S(20), -S(20), -S(20));
    return new TMiniBrowser(q.x1, q.y1, q.x2, q.y2, GetText(6, 34), GetText(3, 4), 0);
}
constexpr bool kHelpWired = true;

// The serial box and the placeholder are left out, so a choice of directions cannot stand with
// either of them.
bool DirectionsPossible(int32_t device) {
    return device == kDeviceKeyboard || device == kDeviceMouse || device == kDeviceJoystick;
}

}  // namespace

// The direction flag counts only with a device that can give directions. With the serial box,
// directionSwitches 1 and switchCount 1 yield 1, one switch, although the flag is still set.
int32_t ArrangementOf(const ControlSettings& s) {
    if (DirectionsPossible(s.inputDevice) && s.directionSwitches) return kArrangementDirections;
    return s.switchCount;
}

// Choice 3 becomes switchCount 1 with the flag set, choice 2 becomes count 2 with the flag clear.
// ArrangementOf therefore falls back to one switch when the device rules directions out.
void StoreArrangement(ControlSettings* s, int32_t arrangement) {
    s->switchCount = arrangement == kArrangementDirections ? 1 : arrangement;
    s->directionSwitches = arrangement == kArrangementDirections ? 1 : 0;
}

TControlDialog::TControlDialog(ControlSettings* cs) : TDialog(100, 100, 200, 200, 0), settings(cs) {
    auto S = ScaleToScreen;
    // The rectangle given to the base class is provisional; the real edges must be in place before
    // the close button and the controls are laid out against them.
    x1 = S(40);
    // Taller than the others: the scanning options sit below the timings.
    y1 = S(20);
    x2 = S(600);
    y2 = S(460);
    PlaceCloseButton();
    // Loaded before the radio group below is bound to it; from here on the dialog's number leads
    // and the settings follow.
    arrangement = ArrangementOf(*settings);
    TRect r;

    RelativeRect(&r, S(20), S(20), S(270), S(70));
    switchCheck = new TCheckBoxes(r.x1, r.y1, r.x2, r.y2, "", 0, &settings->switchControl, NewItem(GetText(6, 1), -1));
    Insert(switchCheck);

    RelativeRect(&r, -S(270), S(25), -S(170), S(65));
    helpButton = new TTextButton(r.x1, r.y1, r.x2, r.y2, GetText(6, 30), SDLK_F1, kCmdHelp, CenterText | CenterVertically);
    if (!kHelpWired) helpButton->state &= ~Enabled;
    Insert(helpButton);
    RelativeRect(&r, -S(150), S(25), -S(50), S(65));
    testButton = new TTextButton(r.x1, r.y1, r.x2, r.y2, GetText(6, 31), SDLK_F2, kCmdSwitchTest,
                                 CenterText | CenterVertically);
    Insert(testButton);

    TSItem* devices = settings->offerFifthDevice ? NewItem(GetText(6, 14), -1) : nullptr;
    // NewItem puts its item in front of the list passed to it, so counting down gives texts 10 to
    // 13 in rising order, with 14 last when the fifth device is offered.
    for (int n = 13; n >= 10; --n) devices = NewItem(GetText(6, n), -1, devices);
    RelativeRect(&r, S(20), S(90), S(190), S(250));
    deviceGroup = new TRadioButtons(r.x1, r.y1, r.x2, r.y2, "", 0, &settings->inputDevice, devices);
    Insert(deviceGroup);

    RelativeRect(&r, S(210), S(90), S(400), S(250));
    arrangementGroup = new TRadioButtons(r.x1, r.y1, r.x2, r.y2, "", 0, &arrangement,
                                         NewItem(GetText(6, 2), -1, NewItem(GetText(6, 3), -1, NewItem(GetText(6, 4), -1))));
    Insert(arrangementGroup);

    TSItem* ports = nullptr;
    for (int n = 4; n >= 1; --n) ports = NewItem((GetText(6, 20) + std::to_string(n)).c_str(), '0' + n, ports);
    RelativeRect(&r, -S(140), S(90), -S(20), S(250));
    portGroup = new TRadioButtons(r.x1, r.y1, r.x2, r.y2, "", 0, &settings->serialPort, ports);
    Insert(portGroup);

    RelativeRect(&r, S(20), S(255), -S(120), S(285));
    holdHeading = new TStaticText(r.x1, r.y1, r.x2, r.y2, GetText(6, 5), CenterText | CenterVertically);
    Insert(holdHeading);
    RelativeRect(&r, S(140), S(285), -S(240), S(305));
    holdSelector = new TAnalogSel(r.x1, r.y1, r.x2, r.y2, 0, &settings->holdTime, 0, 10, 1);
    RelativeRect(&r, S(20), S(285), S(120), S(305));
    // The label refers to its selector, so the selector is created first even though the label is
    // inserted first.
    holdLabel = new TLabel(r.x1, r.y1, r.x2, r.y2, GetText(6, 6), -1, holdSelector, CenterVertically);
    Insert(holdLabel);
    Insert(holdSelector);
    RelativeRect(&r, -S(180), S(285), -S(20), S(305));
    holdUnit = new TStaticText(r.x1, r.y1, r.x2, r.y2, GetText(kTextTenthsOfSecond), CenterVertically);
    Insert(holdUnit);

    RelativeRect(&r, S(20), S(310), -S(120), S(340));
    scanHeading = new TStaticText(r.x1, r.y1, r.x2, r.y2, GetText(6, 7), CenterText | CenterVertically);
    Insert(scanHeading);
    RelativeRect(&r, S(140), S(340), -S(240), S(360));
    // Counted in tenths of a second: from half a second to five seconds, in steps of half a
    // second.
    scanSelector = new TAnalogSel(r.x1, r.y1, r.x2, r.y2, 0, &settings->scanTime, 5, 50, 5);
    RelativeRect(&r, S(20), S(340), S(120), S(360));
    scanLabel = new TLabel(r.x1, r.y1, r.x2, r.y2, GetText(6, 8), -1, scanSelector, CenterVertically);
    Insert(scanLabel);
    Insert(scanSelector);
    RelativeRect(&r, -S(180), S(340), -S(20), S(360));
    scanUnit = new TStaticText(r.x1, r.y1, r.x2, r.y2, GetText(kTextTenthsOfSecond), CenterVertically);
    Insert(scanUnit);

    // Two boxes on the two adjacent bytes spokenScanning, scanTimer.
    RelativeRect(&r, S(20), S(372), -S(120), S(430));
    // The group is given the address of the first byte and reaches scanTimer as the one after it,
    // so the two fields must stay neighbours, in this order, in ControlSettings.
    scanOptions = new TCheckBoxes(r.x1, r.y1, r.x2, r.y2, "", 0, &settings->spokenScanning,
                                  NewItem(GetText(6, 35), -1, NewItem(GetText(6, 36), -1)));
    Insert(scanOptions);

    Open();
    SelectControl(switchCheck);
}

// Writes to the settings once more, so they must outlive the dialog. A device still held from a
// test is closed before it is deleted.
TControlDialog::~TControlDialog() {
    StoreArrangement(settings, arrangement);
    if (testDevice) {
        CloseExternalDevice();
        delete testDevice;
    }
}

// Works as a cascade: a change of the switch box resets lastDevice, and a change of device resets
// lastArrangement, so the later blocks run again in the same call. lastSwitchControl starts at -1,
// which neither 0 nor 1 equals, so the first call sets up every control.
void TControlDialog::Idle() {
    TDialog::Idle();
    const int32_t on = settings->switchControl ? 1 : 0;
    const int32_t device = settings->inputDevice;
    bool changed = false;
    LockDrawing();
    if (on != lastSwitchControl) {
        TView* const switchViews[] = {testButton,   deviceGroup, arrangementGroup, portGroup,
                                      holdHeading,  holdLabel,   holdSelector,     holdUnit,
                                      scanHeading,  scanLabel,   scanSelector,     scanUnit,
                                      scanOptions};
        // Shows or hides everything alike; the blocks below then hide what does not suit the
        // device or arrangement. With switches off they are skipped and all stays hidden.
        for (TView* v : switchViews) v->SetState(Visible, on != 0);
        lastSwitchControl = on;
        lastDevice = 0;
        changed = true;
    }
    if (on && device != lastDevice) {
        bool directions = DirectionsPossible(device);
        EnableItem(arrangementGroup, kArrangementDirections, directions);
        // Moving from the joystick with directions to the serial box turns 3 into 1 here, before
        // the choice is written back below.
        if (!directions && arrangement == kArrangementDirections) arrangement = kArrangementOneSwitch;
        arrangementGroup->SetState(Visible, device != kDevicePlaceholder);
        portGroup->SetState(Visible, device == kDeviceSerialBox || device == kDevicePlaceholder);
        lastDevice = device;
        // Zero is none of the three arrangements, so the next block runs and sets `changed` for
        // the device's changes too.
        lastArrangement = 0;
    }
    if (on && arrangement != lastArrangement) {
        // The automatic step, and so its timing, exists only with one switch.
        bool scan = arrangement == kArrangementOneSwitch && device != kDevicePlaceholder;
        for (TView* v : {static_cast<TView*>(scanHeading), static_cast<TView*>(scanLabel),
                         static_cast<TView*>(scanSelector), static_cast<TView*>(scanUnit)})
            v->SetState(Visible, scan);
        lastArrangement = arrangement;
        changed = true;
    }
    UnlockDrawing();
    // Written back at every change: the program may end with the dialog
    // open (Ctrl+Q, a closed window, a signal), and the main menu stores
    // the settings before the dialog is destroyed.
    StoreArrangement(settings, arrangement);
    if (changed) Redraw();
}

void TControlDialog::HandleEvent(TEvent* e) {
    TDialog::HandleEvent(e);
    StoreArrangement(settings, arrangement);
    // This dialog sees events again only once the test above it has closed.
    if (testDevice) {
        CloseExternalDevice();
        delete testDevice;
        testDevice = nullptr;
    }
    if (e->command == kCmdHelp) {
        if (TDialog* help = NewControlHelp(this)) {
            // A dialog that OpenChild does not accept still belongs to the caller and is deleted
            // here; the message and the test below follow the same rule.
            if (!OpenChild(help)) delete help;
        }
    } else if (e->command == kCmdSwitchTest) {
        StoreArrangement(settings, arrangement);
        testDevice = BuildExtDev(*settings);
        if (testDevice->status != 0) {
            // Cleared at once after a failed opening, so that neither the next event nor the
            // destructor closes the device a second time.
            CloseExternalDevice();
            delete testDevice;
            testDevice = nullptr;
            TDialog* message =
                new TMessageDialog(ScaleToScreen(320), ScaleToScreen(240), GetText(kTextPleaseNote),
                                   GetText(kTextDeviceNotOpened), 0);
            if (!OpenChild(message)) delete message;
        } else {
            // The test dialog borrows the device, which must therefore stay alive after this
            // handler returns.
            TDialog* test = new TExtDevTestDialog(testDevice);
            if (!OpenChild(test)) delete test;
        }
    }
}
