// The process-wide external switch device: the device object built from the
// pupil's control settings, and the handles it reads (at most one joystick,
// one serial switch box and one placeholder device open at a time).
//
// The game opens it when it starts and closes it when it ends; its screens
// translate every event with TranslateSwitches(ExternalDevice(), event).
#pragma once
#include "platform/controlsettings.h"

struct TExtDev;

// Builds the current device from `settings` (closing any open before).
// False, and no current device, when the settings use no switches or the
// device cannot be opened: keyboard and mouse then work as usual.
bool OpenExternalDevice(const ControlSettings& settings);
// The current device, or null.
TExtDev* ExternalDevice();
// Closes the placeholder, the serial switch box and the joystick, in this
// order, and frees the current device object when there is one.
void CloseExternalDevice();
// Closes the placeholder, the serial switch box and the joystick only.
void CloseDeviceHandles();

// The fifth device kind is kept only so that stored settings naming it stay
// valid: it opens, reads nothing and closes without effect.
void OpenPlaceholderDevice();
void ClosePlaceholderDevice();
bool PlaceholderDeviceOpen();
