/*
 * Holds the current pupil's name, settings and demo switch, shared program-wide.
 */
#include "numberline/usersettings.h"

char currentUserName[24] = {};
UserSettings currentSettings = defaultSettings;
uint8_t demoMode = 0;
