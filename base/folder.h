// Folder helpers used at start-up and by the file lists, and the data
// folder where user data is written.
#pragma once
#include <cstddef>

// Prefix (ending in '/', or empty: the current folder) under which user
// data and temporary files are written; chosen once at start-up.
const char* DataFolder();
// `standIn`: the folder stands in for the current folder, which was set up
// for the class's data but cannot be written.
void SetDataFolder(const char* prefix, bool standIn = false);
// True once after a stand-in data folder was set, then false: the teacher
// is told once where pupils and results are kept.
bool TakeStandInNotice();

// The current folder with a trailing '/', in a static buffer.
const char* CurrentFolder();
// True when "testwrit.tmp" cannot be created in the current folder.
bool IsFolderReadOnly();
// Creates `path` (one level) unless a folder of that name exists.
void EnsureFolder(const char* path);
// The system fonts folder with a trailing '/': /usr/share/fonts/truetype/
// when it exists, else /usr/share/fonts/, else "".
const char* SystemFontsFolder();
// The whole file in a new heap block (new[]; release with delete[]), or
// null when it is not readable or not a plain file. `size` (optional)
// receives its length; one zero byte follows the content (not counted).
unsigned char* ReadWholeFile(const char* path, size_t* size = nullptr);
