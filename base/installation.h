// Where an installed program finds its read-only data. Installed, the
// program lives in <prefix>/bin and its data in <prefix>/share/dorva; it
// runs with that data folder as its current folder and writes nothing there.
// Run from the build tree, it stays in the folder it was started in.
#pragma once
#include <string>

// The running program's own file, absolute and with links resolved (for a
// launcher that must start it again), or "" when the system cannot say.
std::string ExecutablePath();
// The installed data folder (absolute, ending in '/') that belongs to the
// program file `exe`, when that folder holds the resource archive; else "".
std::string InstalledDataFolder(const std::string& exe);
// Makes the installed data folder of the running program the current
// folder; true when the program runs installed. Without installed data the
// current folder is left as it is.
bool EnterInstalledData();
// True after EnterInstalledData found the installed data.
bool RunsInstalled();
