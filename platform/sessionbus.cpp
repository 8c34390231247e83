/*
 * Puts the no-bus address in place when none is set and withdraws only its own, so Release can be
 * repeated.
 */
#include "platform/sessionbus.h"

#include <cstdlib>

TSessionBusHold::TSessionBusHold() {
    const char* address = std::getenv(kAddressVariable);
    if (address && *address) return;
    set_ = setenv(kAddressVariable, kNoBus, 1) == 0;
}

TSessionBusHold::~TSessionBusHold() { Release(); }

void TSessionBusHold::Release() {
    if (set_) unsetenv(kAddressVariable);
    set_ = false;
}
