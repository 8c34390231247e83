#include "game/model/usersettings.h"

#include <initializer_list>
#include "platform/language.h"

char currentUserName[24] = {};
UserSettings currentSettings = defaultSettings;
uint8_t demoMode = 0;

namespace {

void Flag(uint8_t& f) { f = f ? 1 : 0; }

void Choice(int32_t& v, int32_t lo, int32_t hi, int32_t fallback) {
    if (v < lo || v > hi) v = fallback;
}

void Clamp(int32_t& v, int32_t lo, int32_t hi) { v = v < lo ? lo : v > hi ? hi : v; }

// n flags; when none of the first `needed` is set, the defaults come back.
void Flags(uint8_t* f, int n, int needed, const uint8_t* defaults) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
        Flag(f[i]);
        if (i < needed && f[i]) any = true;
    }
    if (!any)
        for (int i = 0; i < n; ++i) f[i] = defaults[i];
}

}  // namespace

void BringSettingsIntoRange(UserSettings& s) {
    const UserSettings& d = defaultSettings;
    for (uint8_t* f : {&s.logExercises, &s.showJumpCounter, &s.alwaysFaceRight, &s.speechOn, &s.effectsOn,
                       &s.musicOn, &s.randomMusic})
        Flag(*f);
    // No operation and no demonstration family are choices the dialogs
    // allow (the main menu then refuses to start): they are kept.
    for (uint8_t& f : s.opEnabled) Flag(f);
    for (uint8_t& f : s.demoFamilies) Flag(f);
    // The dialogs never leave a table or divisor list empty.
    Flags(s.mulTables, 10, 10, d.mulTables);
    Flags(s.divisors, 10, 10, d.divisors);
    Flags(s.remDivisors, 10, 10, d.remDivisors);
    Choice(s.character, 1, 3, d.character);
    Choice(s.backgroundStyle, 1, 5, d.backgroundStyle);
    Choice(s.backgroundColour, 0, 255, d.backgroundColour);
    Choice(s.level1Stretch, 1, 3, d.level1Stretch);
    Choice(s.level, 1, 4, d.level);
    Choice(s.musicNumber, 1, 9, d.musicNumber);
    Clamp(s.exercisesPerGame, 1, 50);
    for (int i = 0; i < 5; ++i) Clamp(s.rangeMax[i], 10, 100);
    // Level 1 writes its stretch (up to 10..20) into the first entries.
    for (int i = 0; i < 2; ++i) Clamp(s.rangeMin[i], -100, s.rangeMax[i] - 10);
    for (int i = 2; i < 5; ++i) s.rangeMin[i] = 0;
    for (int32_t& m : s.maxStep) Clamp(m, 1, 100);

    ControlSettings& c = s.control;
    const ControlSettings& dc = d.control;
    Flag(c.switchControl);
    Flag(c.directionSwitches);
    Flag(c.spokenScanning);
    Flag(c.scanTimer);
    Choice(c.inputDevice, 1, 5, dc.inputDevice);
    Choice(c.switchCount, 1, 2, dc.switchCount);
    Choice(c.serialPort, 1, 4, dc.serialPort);
    Clamp(c.holdTime, 0, 10);
    Clamp(c.scanTime, 5, 50);
}

int PupilLanguage(const UserSettings& settings) {
    int own = settings.language - 1;
    if (settings.language != kPupilLanguageProgram && own < kLanguageCount) return own;
    return ProgramLanguage();
}

uint8_t PupilLanguageValue(int language) {
    if (language < 0 || language >= kLanguageCount) return kPupilLanguageProgram;
    return static_cast<uint8_t>(language + 1);
}
