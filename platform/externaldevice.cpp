/*
 * Keeps one device object as shared state and replaces it on open. A device whose status is
 * nonzero is dropped before other code can get it from ExternalDevice.
 */
#include "platform/externaldevice.h"

#include "platform/extdev.h"
#include "platform/joystick.h"
#include "platform/serialswitch.h"

namespace {

TExtDev* current = nullptr;
bool placeholderOpen = false;

}  // namespace

bool OpenExternalDevice(const ControlSettings& settings) {
    CloseExternalDevice();
    if (!settings.switchControl) return false;
    TExtDev* dev = BuildExtDev(settings);
    // current is still null here, so the failed object is deleted directly after its handles are
    // closed.
    if (dev->status != 0) {
        CloseDeviceHandles();
        delete dev;
        return false;
    }
    current = dev;
    return true;
}

TExtDev* ExternalDevice() { return current; }

void CloseDeviceHandles() {
    ClosePlaceholderDevice();
    CloseSerialSwitch();
    CloseJoystick();
}

void CloseExternalDevice() {
    CloseDeviceHandles();
    delete current;
    current = nullptr;
}

void OpenPlaceholderDevice() { placeholderOpen = true; }
void ClosePlaceholderDevice() { placeholderOpen = false; }
bool PlaceholderDeviceOpen() { return placeholderOpen; }
