// User profiles in the user data store.
#pragma once
#include <cstdint>
#include "base/folder.h"
#include "game/model/usersettings.h"

// Looks `name` up in the user data store (record size `size`). When found,
// copies `name` (at most TDataFile::kNameLength characters) into nameOut (24 bytes) and the
// user's `size` payload bytes into settingsOut, and returns 1; otherwise
// changes nothing and returns 0. `folder` is the data folder prefix; the
// short form uses DataFolder().
int LoadProfile(const char* folder, const char* name, char* nameOut, void* settingsOut, int32_t size);
inline int LoadProfile(const char* name, char* nameOut, void* settingsOut, int32_t size) {
    return LoadProfile(DataFolder(), name, nameOut, settingsOut, size);
}
