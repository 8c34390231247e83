// `dorva --export-class FILE`: the class overview as a spreadsheet, without
// a window, for an administrator or a script.
#pragma once

constexpr const char* kExportClassOption = "--export-class";

// Writes the CSV of the data folder chosen before to `path` (never over an
// existing file). 0 when written; otherwise a line on standard error and
// a non-zero status.
int RunClassExport(const char* path);
