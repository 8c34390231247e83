/*
 * Holds the two looks and the pointer to the one in use, which drawing code reaches through
 * Theme(). UseTheme switches that pointer and runs the hook; reading the user's choice and saving
 * it are separate steps that leave the current look alone.
 */
#include "ui/theme.h"

#include <strings.h>

#include <string>

#include "base/folder.h"
#include "core/display.h"
#include "platform/config.h"
#include "platform/language.h"
#include "ui/classictheme.h"
#include "ui/picturebooktheme.h"

namespace {

const TPictureBookTheme pictureBook;
const TClassicTheme classic;
const TTheme* current = &pictureBook;
void (*changed)() = nullptr;

// Indexed by ThemeKind, so the order must follow that enum.
const char* const kNames[kThemeCount] = {"picturebook", "classic"};
const char* const kThemeKey = "THEME";

}  // namespace

const TTheme& Theme() { return *current; }

int CurrentTheme() { return current->Kind(); }

void UseTheme(int kind) {
    const TTheme* next = kind == kThemeClassic ? static_cast<const TTheme*>(&classic) : &pictureBook;
    // Choosing the theme already in use does not run the hook.
    if (next == current) return;
    current = next;
    if (changed) changed();
}

void SetThemeChangedHook(void (*hook)()) { changed = hook; }

const char* ThemeName(int kind) { return kNames[kind == kThemeClassic ? kThemeClassic : kThemePictureBook]; }

int ThemeOfName(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kThemeCount; ++i)
        if (strcasecmp(name, kNames[i]) == 0) return i;
    return -1;
}

int ProgramTheme() {
    int kind = ThemeOfName(ReadSetting(kThemeKey, "").c_str());
    return kind >= 0 ? kind : kThemePictureBook;
}

bool SaveProgramTheme(int kind) {
    std::string path = std::string(DataFolder()) + "config.ini";
    return WriteConfigValue(path.c_str(), "global", kThemeKey, ThemeName(kind));
}

// A scale of 5/4 gives 16 * 5 / 4 = 20; a screen 640 wide gets 15 whatever the scale is.
int MenuFontSize() { return screenWidth == 640 ? 15 : 16 * scaleNum / scaleDen; }
