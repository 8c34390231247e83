#include "platform/extdev.h"

#include "core/clock.h"
#include "platform/joystick.h"
#include "platform/serialswitch.h"

namespace {

// Timers use 0 for "not running", so a reading of 0 counts as 1.
uint32_t Now() {
    uint32_t t = GameTicks();
    return t ? t : 1;
}

// The hold time is the child's hand, not the game's: it runs on while the
// game clock stands (the pause, the exit question), or a held switch could
// never answer them.
uint32_t RealNow() {
    uint32_t t = RealTicks();
    return t ? t : 1;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Settings from an old or damaged record must neither stop the switches
// (a hold time of minutes) nor make the scanning race.
void BringIntoRange(ControlSettings* s) {
    s->switchControl = s->switchControl ? 1 : 0;
    s->directionSwitches = s->directionSwitches ? 1 : 0;
    s->spokenScanning = s->spokenScanning ? 1 : 0;
    s->scanTimer = s->scanTimer ? 1 : 0;
    if (s->switchCount != 2) s->switchCount = 1;
    s->holdTime = Clamp(s->holdTime, 0, 10);
    s->scanTime = Clamp(s->scanTime, 5, 50);
}

// A key of the device drives its switch and never reaches the screen. Once
// a key is used the event has no key left, so later tests do not match.
void UseKey(TExtDev* dev, TEvent* e, uint32_t sym, int sw) {
    if (e->keySym != sym) return;
    if (e->keyFlags & kKeyDown) dev->keyDown[sw] = 1;
    if (e->keyFlags & kKeyUp) dev->keyDown[sw] = 0;
    ClearKeyPart(e);
}

void ReadKeyboard(TExtDev* dev, TEvent* e) {
    const ControlSettings& s = dev->settings;
    if (s.directionSwitches) {
        UseKey(dev, e, SDLK_UP, kSwitchUp);
        UseKey(dev, e, SDLK_RIGHT, kSwitchRight);
        UseKey(dev, e, SDLK_DOWN, kSwitchDown);
        UseKey(dev, e, SDLK_LEFT, kSwitchLeft);
    }
    if (s.switchCount == 1) {
        UseKey(dev, e, SDLK_SPACE, kSwitchSelect);
    } else {
        UseKey(dev, e, SDLK_RETURN, kSwitchSelect);
        UseKey(dev, e, SDLK_SPACE, kSwitchStep);
    }
    for (int i = 0; i < kSwitchCount; ++i) dev->isDown[i] = dev->keyDown[i];
}

// Mouse directions: a movement longer than kMouseStepPixels presses a
// direction until kMouseDirectionMs after its last such movement. A movement
// is measured from where the pointer last rested or last pressed a
// direction, so a steady hand movement spread over many loop passes counts
// as well as a quick one.
void ReadMouseDirections(TExtDev* dev, TEvent* e, uint32_t now) {
    static constexpr int dirs[4] = {kSwitchUp, kSwitchRight, kSwitchDown, kSwitchLeft};
    if (e->mouseMoved) {
        int32_t dx = e->mouseX - dev->lastMouseX, dy = e->mouseY - dev->lastMouseY;
        const bool moved[4] = {dy < -kMouseStepPixels, dx > kMouseStepPixels, dy > kMouseStepPixels,
                               dx < -kMouseStepPixels};
        bool any = false;
        for (int d = 0; d < 4; ++d) {
            if (!moved[d]) continue;
            dev->isDown[dirs[d]] = 1;
            dev->moveSince[d] = now;
            any = true;
        }
        if (any) {
            dev->lastMouseX = e->mouseX;
            dev->lastMouseY = e->mouseY;
        }
        dev->lastMoveTime = now;
        return;
    }
    for (int d = 0; d < 4; ++d) {
        if (dev->moveSince[d] && Elapsed(dev->moveSince[d], kMouseDirectionMs)) {
            dev->isDown[dirs[d]] = 0;
            dev->moveSince[d] = 0;
        }
    }
    if (Elapsed(dev->lastMoveTime, kMouseRestMs)) {
        dev->lastMouseX = e->mouseX;
        dev->lastMouseY = e->mouseY;
    }
}

void ReadMouse(TExtDev* dev, TEvent* e, uint32_t now) {
    if (dev->settings.switchCount == 2) {
        dev->isDown[kSwitchSelect] = (e->mouseFlags & kMouseLeftHeld) ? 1 : 0;
        dev->isDown[kSwitchStep] = (e->mouseFlags & kMouseRightHeld) ? 1 : 0;
    } else {
        dev->isDown[kSwitchSelect] = (e->mouseFlags & (kMouseLeftHeld | kMouseRightHeld)) ? 1 : 0;
        dev->isDown[kSwitchStep] = 0;
    }
    if (dev->settings.directionSwitches) ReadMouseDirections(dev, e, now);
    ClearMousePart(e);
}

void ReadJoystickSwitches(TExtDev* dev) {
    uint32_t j = ReadJoystick();
    if (dev->settings.switchCount == 2) {
        dev->isDown[kSwitchSelect] = (j & kJoyButton0Down) ? 1 : 0;
        dev->isDown[kSwitchStep] = (j & kJoyButton1Down) ? 1 : 0;
    } else {
        dev->isDown[kSwitchSelect] = (j & (kJoyButton0Down | kJoyButton1Down)) ? 1 : 0;
        dev->isDown[kSwitchStep] = 0;
    }
    if (dev->settings.directionSwitches) {
        dev->isDown[kSwitchUp] = (j & kJoyUp) ? 1 : 0;
        dev->isDown[kSwitchRight] = (j & kJoyRight) ? 1 : 0;
        dev->isDown[kSwitchDown] = (j & kJoyDown) ? 1 : 0;
        dev->isDown[kSwitchLeft] = (j & kJoyLeft) ? 1 : 0;
    }
}

void ReadSerialBox(TExtDev* dev) {
    unsigned lines = ReadSwitchLines();
    if (dev->settings.switchCount == 2) {
        dev->isDown[kSwitchSelect] = (lines & kLineCTS) ? 1 : 0;
        dev->isDown[kSwitchStep] = (lines & kLineDSR) ? 1 : 0;
    } else {
        dev->isDown[kSwitchSelect] = lines ? 1 : 0;
        dev->isDown[kSwitchStep] = 0;
    }
}

// Pressed, held and released of a switch without a filter.
uint32_t PlainBits(TExtDev* dev, int i) {
    uint32_t b = 0;
    if (dev->isDown[i] && !dev->wasDown[i]) b |= kSwitchPressed;
    if (dev->isDown[i]) b |= kSwitchHeld;
    if (!dev->isDown[i] && dev->wasDown[i]) b |= kSwitchReleased;
    return b;
}

std::function<bool()> scanHold;

bool RealElapsed(uint32_t since, uint32_t now, uint32_t ms) { return now - since > ms; }

// The automatic step of a single switch: goes down kStepLeadMs before the
// end of every scan interval and comes up when the interval ends. It runs on
// real time, like the hold time: the child answers the pause and the exit
// question, where the game clock stands, by scanning too. While the hold
// says so (a word being said) the step waits at the point where it would
// go down, and goes down as soon as the hold ends.
uint32_t StepBits(TExtDev* dev, uint32_t now) {
    uint32_t interval = static_cast<uint32_t>(dev->settings.scanTime) * 100;
    if (!dev->stepSince) dev->stepSince = now;
    bool due = RealElapsed(dev->stepSince, now, interval - kStepLeadMs);
    if (due && !dev->wasDown[kSwitchStep] && scanHold && scanHold()) {
        dev->stepSince = now - (interval - kStepLeadMs);
        due = false;
    }
    if (!due) {
        dev->isDown[kSwitchStep] = 0;
        // A selection that restarted the interval cuts a step short: it
        // still comes up.
        return dev->wasDown[kSwitchStep] ? kSwitchReleased : 0;
    }
    uint32_t b = kSwitchHeld;
    if (!dev->wasDown[kSwitchStep]) b |= kSwitchPressed;
    dev->isDown[kSwitchStep] = 1;
    if (RealElapsed(dev->stepSince, now, interval)) {
        b |= kSwitchReleased;
        dev->isDown[kSwitchStep] = 0;
        dev->stepSince = 0;
    }
    return b;
}

// A switch counts only once it has been down for the hold time (real time).
uint32_t HeldBits(TExtDev* dev, int i, uint32_t realNow) {
    const ControlSettings& s = dev->settings;
    uint32_t b = 0;
    if (!dev->isDown[i]) {
        dev->downSince[i] = 0;
        return dev->wasDown[i] ? kSwitchReleased : 0;
    }
    if (!dev->downSince[i]) dev->downSince[i] = realNow;
    if (s.holdTime == 0 || realNow - dev->downSince[i] > static_cast<uint32_t>(s.holdTime) * 100) {
        if (!dev->wasDown[i]) {
            b |= kSwitchPressed;
            // A selection starts the scan interval again, so the focus
            // does not move away right after the child chose.
            if (i == kSwitchSelect && s.switchCount == 1) dev->stepSince = realNow;
        }
        return b | kSwitchHeld;
    }
    dev->isDown[i] = 0;
    if (dev->wasDown[i]) {
        b |= kSwitchReleased;
        dev->downSince[i] = 0;
    }
    return b;
}

}  // namespace

ControlSettings CorrectedControls(const ControlSettings& stored) {
    ControlSettings s = stored;
    BringIntoRange(&s);
    // The box and the fifth device have no direction switches.
    if (s.inputDevice == kDeviceSerialBox || s.inputDevice == kDevicePlaceholder) s.directionSwitches = 0;
    return s;
}

ControlSettings ActiveControls(const ControlSettings& stored) {
    const TExtDev* dev = ExternalDevice();
    return dev ? dev->settings : CorrectedControls(stored);
}

TExtDev* BuildExtDev(const ControlSettings& settings) {
    TExtDev* dev = new TExtDev();
    dev->settings = CorrectedControls(settings);
    CloseDeviceHandles();
    ControlSettings& s = dev->settings;
    if (!s.switchControl) return dev;
    switch (s.inputDevice) {
    case kDeviceKeyboard:
        break;
    case kDeviceMouse:
        GetPointerPosition(&dev->lastMouseX, &dev->lastMouseY);
        break;
    case kDeviceJoystick:
        if (OpenJoystick(1)->status != 0) dev->status = -1;
        break;
    case kDeviceSerialBox:
        if (OpenSerialSwitch(s.serialPort)->status != 0) {
            dev->status = -1;
            break;
        }
        // The box takes its power from these lines.
        SetRTS(true);
        SetDTR(true);
        if (CurrentSerialSwitch()->status != 0) dev->status = -1;
        break;
    case kDevicePlaceholder:
        // Kept so that stored settings naming it stay valid: it opens and
        // reads nothing (its directions are cleared with the others').
        break;
    default:
        dev->status = -1;   // no such device
        break;
    }
    return dev;
}

void TranslateSwitches(TExtDev* dev, TEvent* e) {
    if (!dev || dev->status != 0 || !dev->settings.switchControl) return;
    const ControlSettings& s = dev->settings;
    uint32_t now = Now(), realNow = RealNow();
    switch (s.inputDevice) {
    case kDeviceKeyboard: ReadKeyboard(dev, e); break;
    case kDeviceMouse: ReadMouse(dev, e, now); break;
    case kDeviceJoystick: ReadJoystickSwitches(dev); break;
    case kDeviceSerialBox: ReadSerialBox(dev); break;
    default: return;   // the placeholder delivers nothing
    }
    bool autoStep = s.switchCount == 1 && !s.directionSwitches;
    uint32_t flags = 0;
    for (int i = 0; i < kSwitchCount; ++i) {
        uint32_t b;
        if (i >= kSwitchUp) b = PlainBits(dev, i);
        else if (i == kSwitchStep && autoStep) b = StepBits(dev, realNow);
        else b = HeldBits(dev, i, realNow);
        flags |= SwitchBit(i, b);
        dev->wasDown[i] = dev->isDown[i];
    }
    e->switchFlags = flags;
}

namespace {
TExtDev* current = nullptr;
}  // namespace

bool OpenExternalDevice(const ControlSettings& settings) {
    CloseExternalDevice();
    if (!settings.switchControl) return false;
    TExtDev* dev = BuildExtDev(settings);
    if (dev->status != 0) {
        CloseDeviceHandles();
        delete dev;
        return false;
    }
    current = dev;
    return true;
}

TExtDev* ExternalDevice() { return current; }

void SetScanHold(std::function<bool()> hold) { scanHold = std::move(hold); }

bool ScanInterval(const TExtDev* dev, uint32_t* elapsed, uint32_t* interval) {
    if (!dev || dev->status != 0 || !dev->settings.switchControl) return false;
    if (dev->settings.switchCount != 1 || dev->settings.directionSwitches) return false;
    *interval = static_cast<uint32_t>(dev->settings.scanTime) * 100;
    uint32_t now = RealNow();
    *elapsed = dev->stepSince ? now - dev->stepSince : 0;
    if (*elapsed > *interval) *elapsed = *interval;
    return true;
}

void InstallSwitchTranslation() {
    SetSwitchTranslator([](TEvent* e) { TranslateSwitches(current, e); });
}

void RemoveSwitchTranslation() { SetSwitchTranslator(nullptr); }

void CloseDeviceHandles() {
    CloseSerialSwitch();
    CloseJoystick();
}

void CloseExternalDevice() {
    CloseDeviceHandles();
    delete current;
    current = nullptr;
}
