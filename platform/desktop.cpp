/*
 * Turns each desktop request into one load, call and unload of a shared library. The public
 * functions check their arguments, then give Request an entry-point name and a lambda that makes
 * the typed call. Request takes the library from OpenLibrary, which walks the candidate paths
 * unless onlyFile names one. A missing library, a missing symbol and a zero result all come back
 * as the same false.
 */
#include "platform/desktop.h"

#include <cstdlib>
#include <dlfcn.h>

#include "base/dstring.h"
#include "base/installation.h"
#include "platform/config.h"
#include "platform/desktopabi.h"
#include "platform/textids.h"

// The library folder relative to the folder of the program file; the build
// sets it from the install layout.
#ifndef DORVA_LIB_FROM_BIN
#define DORVA_LIB_FROM_BIN "../lib/dorva"
#endif

namespace {

std::string onlyFile;

void* OpenLibrary() {
    if (!onlyFile.empty()) return dlopen(onlyFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A candidate that exists but cannot be loaded is passed over like a missing one. RTLD_NOW
    // makes unresolved functions fail here, not in the middle of a call.
    for (const std::string& path : DesktopLibraryCandidates(ExecutablePath()))
        if (void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return lib;
    return nullptr;
}

// Loads the library, calls the entry point through `call` when it is
// there, and unloads the library again.
template <class Entry, class Call>
bool Request(const char* entryName, Call call) {
    void* lib = OpenLibrary();
    if (!lib) return false;
    bool taken = false;
    // dlsym returns an untyped pointer, so the compiler cannot check that Entry fits entryName.
    if (void* entry = dlsym(lib, entryName)) taken = call(reinterpret_cast<Entry>(entry)) != 0;
    // The library may be unmapped from here on; no pointer into it may outlive the call.
    dlclose(lib);
    return taken;
}

}  // namespace

std::vector<std::string> DesktopLibraryCandidates(const std::string& exe) {
    std::vector<std::string> places;
    size_t slash = exe.rfind('/');
    // Only an absolute path gives a folder: "/usr/bin/dorva" yields "/usr/bin/", while an empty or
    // relative one leaves just the bare name.
    if (!exe.empty() && exe[0] == '/' && slash != std::string::npos) {
        std::string folder = exe.substr(0, slash + 1);
        places.push_back(folder + kDesktopLibraryName);
        places.push_back(folder + DORVA_LIB_FROM_BIN + "/" + kDesktopLibraryName);
    }
    places.push_back(kDesktopLibraryName);   // a bare name: the linker searches
    return places;
}

void SetDesktopLibraryFile(const char* path) { onlyFile = path ? path : ""; }

bool PrintScreenImage(SDL_Surface* surface) {
    if (!surface) return false;
    return Request<TPrintBitmapEntry>(kPrintBitmapName,
                                      [&](TPrintBitmapEntry print) { return print(GetText(kTextPrintedScreenTitle), surface, 1); });
}

bool PrintTextFile(const TStringList& lines, const char* title) {
    // The array points into the list's strings; it ends with a null pointer.
    std::vector<const char*> array;
    for (TElement* e = lines.first; e; e = e->next) {
        const char* text = static_cast<dstring*>(e)->Text();
        // A null here would end the array early, so an element without text becomes an empty line.
        array.push_back(text ? text : "");
    }
    array.push_back(nullptr);
    return Request<TPrintAsciiTextEntry>(kPrintAsciiTextName, [&](TPrintAsciiTextEntry print) {
        return print(title ? title : "", array.data(), 1);
    });
}

bool CopyFileToClipboard(const char* path) {
    if (!path) return false;
    return Request<TCopyTextFileToClipboardEntry>(kCopyTextFileToClipboardName,
                                                  [&](TCopyTextFileToClipboardEntry copy) { return copy(path); });
}

bool CreateDesktopIcon(const char* name, const char* description, const char* target) {
    if (!name || !description || !target) return false;
    return Request<TCreateIconOnDesktopEntry>(kCreateIconOnDesktopName, [&](TCreateIconOnDesktopEntry create) {
        return create(name, description, target);
    });
}

bool OpenDocument(const char* path) {
    if (!path || !*path) return false;
    return Request<TOpenDocumentEntry>(kOpenDocumentName, [&](TOpenDocumentEntry open) { return open(path); });
}

std::string DocumentsFolder() {
    char folder[4096] = {};
    bool found = Request<TDocumentsFolderEntry>(kDocumentsFolderName, [&](TDocumentsFolderEntry get) {
        return get(folder, static_cast<int>(sizeof folder));
    });
    std::string out = found ? std::string(folder) : std::string();
    // A failed call, an empty answer and a relative path all fall back to HOME, which must be
    // absolute too.
    if (out.empty() || out[0] != '/') {
        const char* home = getenv("HOME");
        out = home && home[0] == '/' ? home : "";
    }
    // An empty result stays empty; adding the slash would turn "unknown" into the root folder.
    if (!out.empty() && out.back() != '/') out += '/';
    return out;
}
