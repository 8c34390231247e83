// The desktop-services library: printing through the print service's lp,
// the clipboard through wl-copy, xclip or xsel, desktop icons as desktop
// entries in the user's desktop folder. Loaded by the program at each
// request (platform/desktop.cpp); only the four entry points are visible.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "base/installation.h"
#include "base/text.h"
#include "platform/desktopabi.h"
#include "platform/desktoplib/desktopentry.h"
#include "platform/desktoplib/programs.h"

#define DESKTOP_ENTRY extern "C" __attribute__((visibility("default")))

namespace {

// Print jobs are queued at once; a clipboard tool hands the text to its
// own background copy. Longer than this, something hangs.
constexpr int kToolTimeoutMs = 20000;

// The picture as a binary PPM, a format the print service takes as it is.
std::string PortablePixmap(SDL_Surface* s) {
    std::string out;
    if (!s || !s->format || s->w <= 0 || s->h <= 0) return out;
    if (SDL_LockSurface(s) != 0) return out;
    char head[64];
    snprintf(head, sizeof head, "P6\n%d %d\n255\n", s->w, s->h);
    out = head;
    out.reserve(out.size() + static_cast<size_t>(s->w) * s->h * 3);
    int bpp = s->format->BytesPerPixel;
    for (int y = 0; y < s->h; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p = row + x * bpp;
            Uint32 v = 0;
            switch (bpp) {
            case 1: v = *p; break;
            case 2: v = *reinterpret_cast<const Uint16*>(p); break;
            case 3: v = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16; break;
            default: v = *reinterpret_cast<const Uint32*>(p); break;
            }
            Uint8 r, g, b;
            SDL_GetRGB(v, s->format, &r, &g, &b);
            out += static_cast<char>(r);
            out += static_cast<char>(g);
            out += static_cast<char>(b);
        }
    }
    SDL_UnlockSurface(s);
    return out;
}

bool IsUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        size_t more = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c >= 0xF0 && c <= 0xF4) ? 3 : 9;
        if (more > 3 || s.size() - i <= more) return false;
        for (size_t k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

// The program's texts are Latin-1; what leaves it for the desktop is UTF-8.
// A text that already is UTF-8 (a page written in it) stays as it is.
std::string ToUtf8(const std::string& text) { return IsUtf8(text) ? text : Latin1ToUtf8(text.c_str()); }

bool Print(const char* title, const std::string& document, int copies, bool picture) {
    std::string lp = FindProgram("lp");
    if (lp.empty()) {
        ReportMissing("lp", "nothing printed");
        return false;
    }
    std::vector<std::string> args = {"lp", "-t", ToUtf8(title ? title : ""), "-n",
                                      std::to_string(copies < 1 ? 1 : copies)};
    if (picture) {
        args.push_back("-o");
        args.push_back("fit-to-page");
    }
    // No file names: lp reads the job from its standard input.
    TProgramRun run = RunProgram(lp, args, document, true, kToolTimeoutMs);
    return run.started && run.exitStatus == 0;
}

bool ReadFile(const char* path, std::string& out) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool ok = !ferror(f);
    fclose(f);
    return ok;
}

// A folder of the user as xdg-user-dir says it (DESKTOP, DOCUMENTS), or "".
std::string UserFolder(const char* which, const char* notDone) {
    std::string tool = FindProgram("xdg-user-dir");
    if (tool.empty()) {
        ReportMissing("xdg-user-dir", notDone);
        return "";
    }
    TProgramRun run = RunProgram(tool, {"xdg-user-dir", which}, "", true, kToolTimeoutMs);
    std::string folder = run.output;
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    if (run.exitStatus != 0 || folder.empty() || folder[0] != '/' || folder.find('\n') != std::string::npos)
        return "";
    return folder;
}

std::string DesktopFolder() { return UserFolder("DESKTOP", "no desktop icon made"); }

// Writes the file whole or not at all (a temporary file renamed over it).
bool WriteEntry(const std::string& path, const std::string& text) {
    std::string temp = path + ".new";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = fclose(f) == 0 && ok;
    // Desktops start only launchers that are marked executable.
    ok = ok && chmod(temp.c_str(), 0755) == 0 && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}

}  // namespace

DESKTOP_ENTRY int PrintBitmap(const char* title, SDL_Surface* surface, int copies) {
    std::string picture = PortablePixmap(surface);
    return !picture.empty() && Print(title, picture, copies, true);
}

DESKTOP_ENTRY int PrintAsciiText(const char* title, const char* const* lines, int copies) {
    if (!lines) return 0;
    std::string text;
    for (const char* const* line = lines; *line; ++line) {
        text += *line;
        text += '\n';
    }
    return Print(title, ToUtf8(text), copies, false);
}

DESKTOP_ENTRY int CopyTextFileToClipboard(const char* path) {
    std::string text;
    if (!path || !ReadFile(path, text)) return 0;
    // Wayland's own tool in a Wayland session; the X11 tools also serve
    // X11 programs under Wayland.
    struct Tool {
        const char* name;
        std::vector<std::string> args;
    };
    std::vector<Tool> tools;
    if (getenv("WAYLAND_DISPLAY")) tools.push_back({"wl-copy", {"wl-copy", "--type", "text/plain;charset=utf-8"}});
    tools.push_back({"xclip", {"xclip", "-selection", "clipboard", "-target", "UTF8_STRING", "-in"}});
    tools.push_back({"xsel", {"xsel", "--clipboard", "--input"}});
    for (const Tool& tool : tools) {
        std::string program = FindProgram(tool.name);
        if (program.empty()) continue;
        TProgramRun run = RunProgram(program, tool.args, ToUtf8(text), false, kToolTimeoutMs);
        return run.started && run.exitStatus == 0;
    }
    ReportMissing(getenv("WAYLAND_DISPLAY") ? "wl-copy, xclip or xsel" : "xclip or xsel", "nothing copied");
    return 0;
}

DESKTOP_ENTRY int CreateIconOnDesktop(const char* name, const char* description, const char* target) {
    if (!name || !description || !target || !*target) return 0;
    std::string program = ExecutablePath();
    if (program.empty()) return 0;
    // Run from the build tree the program needs its data folder as the
    // current folder; installed it finds its data by itself.
    std::string folder;
    if (InstalledDataFolder(program).empty()) {
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return 0;
        folder = cwd;
    }
    std::string pupil = Latin1ToUtf8(target);
    std::string text = DesktopEntryText(Latin1ToUtf8(name), Latin1ToUtf8(description), program, pupil, folder);
    if (text.empty()) return 0;
    std::string desktop = DesktopFolder();
    if (desktop.empty()) return 0;
    mkdir(desktop.c_str(), 0755);   // named by the user's settings but not made yet
    return WriteEntry(desktop + "/" + EntryFileName(pupil), text);
}

DESKTOP_ENTRY int OpenDocument(const char* path) {
    if (!path || !*path) return 0;
    std::string tool = FindProgram("xdg-open");
    if (tool.empty()) {
        ReportMissing("xdg-open", "the page was not opened");
        return 0;
    }
    // xdg-open hands the file to the browser and returns.
    TProgramRun run = RunProgram(tool, {"xdg-open", path}, "", false, kToolTimeoutMs);
    return run.started && run.exitStatus == 0;
}

DESKTOP_ENTRY int DocumentsFolder(char* out, int size) {
    if (!out || size <= 1) return 0;
    std::string folder = UserFolder("DOCUMENTS", "the home folder is used");
    if (folder.empty() || folder.size() >= static_cast<size_t>(size)) return 0;
    memcpy(out, folder.c_str(), folder.size() + 1);
    return 1;
}
