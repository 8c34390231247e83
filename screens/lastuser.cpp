/*
 * Keeps the last pupil's name and settings in a small binary file: loading accepts as much as is
 * usable, while saving builds a fixed 24-byte head and commits it together with the record.
 */
#include "screens/lastuser.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/atomicfile.h"
#include "base/datafile.h"
#include "game/model/usersettings.h"
#include "platform/config.h"

static_assert(TDataFile::kNameLength == 20, "the last-user file holds 20 bytes of the name");

std::string LastUserPath(const char* folder) {
    const char* name = GetText(3, 5);
    if (!name || !*name) return std::string();
    // No separator is added, so `folder` must end with one.
    return std::string(folder ? folder : "") + name;
}

void LoadLastUserFrom(const char* path, char* nameBuffer, void* settings, uint32_t size) {
    FILE* f = path && *path ? fopen(path, "rb") : nullptr;
    if (!f) return;
    char name[20];
    size_t got = fread(name, 1, sizeof name, f);
    memcpy(nameBuffer, name, got);
    // A short file still replaces the name with the bytes it has; an empty one clears it.
    nameBuffer[got < 20 ? got : 20] = 0;
    unsigned char len[4];
    if (got == sizeof name && fread(len, 1, 4, f) == 4) {
        uint32_t stored = len[0] | len[1] << 8 | len[2] << 16 | static_cast<uint32_t>(len[3]) << 24;
        if (stored == size) {
            // Read into a buffer first, so a record cut short leaves the caller's settings
            // untouched.
            std::vector<unsigned char> record(size);
            if (fread(record.data(), 1, size, f) == size) {
                memcpy(settings, record.data(), size);
                if (size == sizeof(UserSettings)) BringSettingsIntoRange(*static_cast<UserSettings*>(settings));
            }
        }
    }
    fclose(f);
}

bool SaveLastUserTo(const char* path, const char* nameBuffer, const void* settings, uint32_t size) {
    if (!path || !*path || !settings) return true;   // nothing to keep
    unsigned char head[24] = {};
    // A name of 20 characters fills the field without a closing zero; loading adds it.
    if (nameBuffer) strncpy(reinterpret_cast<char*>(head), nameBuffer, 20);
    for (int i = 0; i < 4; ++i) head[20 + i] = (size >> (8 * i)) & 0xFF;
    TAtomicFile out(path);
    // Commit is reached only after both writes succeed.
    return out.Write(head, sizeof head) && out.Write(settings, size) && out.Commit();
}
