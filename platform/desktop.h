// Printing, the clipboard and desktop icons. The program does none of these
// itself: each request loads the desktop-services library, calls its entry
// point and unloads the library again, so a system without the library (or
// with one that lacks the entry point) simply does nothing.
//
// The library file libdravolin.so is looked for, first found wins:
//   1. in the folder of the program file (the build tree: beside build/dorva);
//   2. in <program folder>/../lib/dorva/ (installed: /usr/lib/dorva/ beside
//      /usr/bin/dorva), the relative part taken from the install layout;
//   3. by the dynamic linker's own search (LD_LIBRARY_PATH, the system's
//      library folders).
//
// Each request returns true when the library took it; nothing of the
// program depends on that except the messages that report the outcome.
#pragma once
#include <string>
#include <vector>
#include <SDL/SDL.h>

class TStringList;

// The picture as one print job titled with text (0, 8).
bool PrintScreenImage(SDL_Surface* surface);
// The lines of the list, in order, as one print job titled `title`.
bool PrintTextFile(const TStringList& lines, const char* title);
// The text of the file on the clipboard.
bool CopyFileToClipboard(const char* path);
// A desktop icon `name` that starts the program for the pupil `target`
// (all three in Latin-1).
bool CreateDesktopIcon(const char* name, const char* description, const char* target);

// Opens the file in the desktop's program for it (xdg-open).
bool OpenDocument(const char* path);
// The user's documents folder (xdg-user-dir DOCUMENTS), else the home
// folder; "" when neither is known. Ends in '/'.
std::string DocumentsFolder();

// The places tried for the library of the program file `exe`, in order.
std::vector<std::string> DesktopLibraryCandidates(const std::string& exe);
// Tests: load only this file (null or "" searches again).
void SetDesktopLibraryFile(const char* path);
