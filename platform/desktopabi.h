// The entry points of the desktop-services library, shared by the program
// that loads it (platform/desktop.cpp) and the library itself
// (platform/desktoplib/). Each returns 1 when the request was handed to the
// system and 0 when it was not. Texts arrive in Latin-1.
#pragma once
#include <SDL/SDL.h>

extern "C" {
// Prints the picture once per copy, as one print job named `title`.
typedef int (*TPrintBitmapEntry)(const char* title, SDL_Surface* surface, int copies);
// Prints the lines (a null pointer ends the array) as one job named `title`.
typedef int (*TPrintAsciiTextEntry)(const char* title, const char* const* lines, int copies);
// Puts the text of the file on the clipboard.
typedef int (*TCopyTextFileToClipboardEntry)(const char* path);
// Puts an icon named `name` on the user's desktop that starts the program
// for the pupil `target`.
typedef int (*TCreateIconOnDesktopEntry)(const char* name, const char* description, const char* target);
// Opens the file (a page the program wrote) in the desktop's own program
// for it, the browser for a page.
typedef int (*TOpenDocumentEntry)(const char* path);
// Writes the user's documents folder (NUL-terminated, at most `size`
// bytes) into `out`.
typedef int (*TDocumentsFolderEntry)(char* out, int size);
}

// The library's file name (searched as platform/desktop.h says) and the
// names of its entry points.
constexpr const char* kDesktopLibraryName = "libdravolin.so";
constexpr const char* kPrintBitmapName = "PrintBitmap";
constexpr const char* kPrintAsciiTextName = "PrintAsciiText";
constexpr const char* kCopyTextFileToClipboardName = "CopyTextFileToClipboard";
constexpr const char* kCreateIconOnDesktopName = "CreateIconOnDesktop";
constexpr const char* kOpenDocumentName = "OpenDocument";
constexpr const char* kDocumentsFolderName = "DocumentsFolder";
