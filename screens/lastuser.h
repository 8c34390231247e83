// The last-user file: the name and settings the main menu showed last.
#pragma once
#include <cstdint>
#include <string>
#include "base/folder.h"

// Layout (little-endian): the first 20 bytes of the name buffer (zeros after
// the name), the record length (uint32), the settings record.
//
// Load: a missing file changes nothing; otherwise the name is replaced (and
// always ends within its 24-byte buffer), and the settings only when the
// stored length equals `size` and the whole record is there.
// Save: the file is replaced whole or left as it was; false when it could not
// be written (the caller tells the user).
//
// The short forms use LastUserPath(DataFolder()).
void LoadLastUserFrom(const char* path, char* nameBuffer, void* settings, uint32_t size);
bool SaveLastUserTo(const char* path, const char* nameBuffer, const void* settings, uint32_t size);

// `folder` followed by text (3, 5) of the string file; "" (nothing is read or
// written) when that text is empty.
std::string LastUserPath(const char* folder);

inline void LoadLastUser(char* nameBuffer, void* settings, uint32_t size) {
    LoadLastUserFrom(LastUserPath(DataFolder()).c_str(), nameBuffer, settings, size);
}
inline bool SaveLastUser(const char* nameBuffer, const void* settings, uint32_t size) {
    return SaveLastUserTo(LastUserPath(DataFolder()).c_str(), nameBuffer, settings, size);
}
