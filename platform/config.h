// config.ini and the string file.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Value of `key` in `section` (null or "" = entries before the first header)
// of the configuration file; nothing when the file, the section or the key
// is missing. Keys and section names compare case-insensitively.
std::optional<std::string> ReadValue(const char* path, const char* section, const char* key);
// The value when found and not empty, else `def` (null: "").
std::string GetConfig(const char* path, const char* section, const char* key, const char* def);
// Value of `key` in section "global" of config.ini: from the one in the
// data folder when that is not the current folder and sets the key, else
// from the current folder's; `def` when neither sets it.
std::string ReadSetting(const char* key, const char* def);

// The whole string file in one block (new[]), or null when not readable.
unsigned char* LoadStringTable(const char* path, size_t* size = nullptr);
// Whether a string table is whole: at least one text, its index inside the
// block and sorted, every text after the index and ending inside the block.
// A damaged or foreign file fails, so the program does not run without text.
bool StringTableIsWhole(const unsigned char* table, size_t size);
// Makes `table` (size bytes) the table GetText reads; not owned.
void SetStringTable(const unsigned char* table, size_t size);
// A second table (not owned, null: none) for the texts `table` lacks: the
// English one beneath another language's.
void SetFallbackStringTable(const unsigned char* table, size_t size);
// Text (group, number) of the table, else of the fallback table; "" when
// absent from both. Points into a loaded table.
const char* GetText(int group, int number);
