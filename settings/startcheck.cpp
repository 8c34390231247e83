/*
 * Decides from demoMode, the level and the chosen flags whether a start may go ahead. The
 * refusal's text number doubles as the result: 0 means allowed.
 */
#include "settings/startcheck.h"

#include "game/model/usersettings.h"
#include "settings/dialoglayout.h"

bool AnyDemoFamily(const UserSettings& s) {
    return s.demoFamilies[0] || s.demoFamilies[1] || s.demoFamilies[2];
}

// Demonstration mode is tested first, so level and operations do not matter there.
void CheckStartSettings(TDialog* mainDialog, uint8_t* startAllowed) {
    if (startAllowed) *startAllowed = 1;
    const UserSettings& s = currentSettings;
    int refusal = 0;
    if (demoMode == 1) {
        if (!AnyDemoFamily(s)) refusal = kTextNoFamily;
    } else if (s.level != kLevelCounting) {
        bool any = false;
        for (uint8_t on : s.opEnabled) any = any || on;
        if (!any) refusal = kTextNoOperation;
    }
    if (!refusal) return;
    OpenRefusal(mainDialog, refusal);
    if (startAllowed) *startAllowed = 0;
}
