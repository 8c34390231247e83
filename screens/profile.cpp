#include "screens/profile.h"

#include <cstring>

#include "base/datafile.h"

int LoadProfile(const char* folder, const char* name, char* nameOut, void* settingsOut, int32_t size) {
    if (!name || !nameOut || !settingsOut || size < 0) return 0;
    TDataFile store(folder, size);
    unsigned char* record = store.FindUser(name);
    if (!record) return 0;
    // The buffer holds the characters of a name that count; the rest of a
    // longer command-line name is cut (the cut form finds the same user).
    strncpy(nameOut, name, TDataFile::kNameLength);
    nameOut[TDataFile::kNameLength] = 0;
    memcpy(settingsOut, TDataFile::RecordPayload(record), size);
    if (size == sizeof(UserSettings)) BringSettingsIntoRange(*static_cast<UserSettings*>(settingsOut));
    return 1;
}
