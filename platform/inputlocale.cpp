/*
 * Saves the variable's old value, or that it had none, before overwriting it, so that Release
 * restores either state and does so once.
 */
#include "platform/inputlocale.h"

#include <cstdlib>

TInputLocaleHold::TInputLocaleHold() {
    if (const char* value = std::getenv(kLocaleVariable)) {
        wasSet_ = true;
        before_ = value;
    }
    held_ = setenv(kLocaleVariable, kLatin1Locale, 1) == 0;
}

TInputLocaleHold::~TInputLocaleHold() { Release(); }

void TInputLocaleHold::Release() {
    if (!held_) return;
    held_ = false;
    if (wasSet_)
        setenv(kLocaleVariable, before_.c_str(), 1);
    else
        unsetenv(kLocaleVariable);
}
