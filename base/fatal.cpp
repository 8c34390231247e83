#include "base/fatal.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Full path of the first executable `name` on PATH, or "".
std::string FindOnPath(const char* name) {
    const char* path = getenv("PATH");
    if (!path) return "";
    std::string dirs(path);
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (dir.empty()) dir = ".";
        std::string full = dir + "/" + name;
        if (access(full.c_str(), X_OK) == 0) return full;
        start = end + 1;
    }
    return "";
}

// Runs a dialog program directly (no shell, so the text cannot turn into
// commands) and waits until it is dismissed. `input` goes to its stdin.
void RunAndWait(const std::string& program, const char* const* args, const char* input) {
    int pipeFds[2] = {-1, -1};
    if (input && pipe(pipeFds) != 0) return;
    fflush(nullptr);
    pid_t pid = fork();
    if (pid < 0) {
        if (input) {
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        return;
    }
    if (pid == 0) {
        if (input) {
            dup2(pipeFds[0], 0);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        execv(program.c_str(), const_cast<char* const*>(args));
        _exit(127);
    }
    if (input) {
        close(pipeFds[0]);
        size_t n = strlen(input);
        const char* p = input;
        while (n > 0) {
            ssize_t w = write(pipeFds[1], p, n);
            if (w <= 0) break;
            p += w;
            n -= static_cast<size_t>(w);
        }
        close(pipeFds[1]);
    }
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// Our texts are Latin-1; the desktop dialogs expect UTF-8.
std::string Latin1ToUtf8(const char* text) {
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p));
        } else {
            out.push_back(static_cast<char>(0xC0 | (*p >> 6)));
            out.push_back(static_cast<char>(0x80 | (*p & 0x3F)));
        }
    }
    return out;
}

// Breaks a long text into lines of about `width` characters at blanks
// (xmessage does not wrap by itself).
std::string Wrap(const char* text, size_t width) {
    std::string out(text);
    size_t lineStart = 0;
    while (out.size() - lineStart > width) {
        size_t cut = out.rfind(' ', lineStart + width);
        if (cut == std::string::npos || cut <= lineStart) cut = out.find(' ', lineStart + width);
        if (cut == std::string::npos) break;
        out[cut] = '\n';
        lineStart = cut + 1;
    }
    return out;
}

// Shows `text` in a box titled "ERROR" with the first dialog program found.
void ShowBox(const char* latin1) {
    std::string utf8 = Latin1ToUtf8(latin1);
    const char* text = utf8.c_str();
    std::string program = FindOnPath("zenity");
    if (!program.empty()) {
        std::string textArg = std::string("--text=") + text;
        const char* args[] = {"zenity", "--error", "--title=ERROR", "--no-markup", textArg.c_str(), nullptr};
        RunAndWait(program, args, nullptr);
        return;
    }
    program = FindOnPath("kdialog");
    if (!program.empty()) {
        const char* args[] = {"kdialog", "--title", "ERROR", "--error", text, nullptr};
        RunAndWait(program, args, nullptr);
        return;
    }
    program = FindOnPath("xmessage");
    if (!program.empty()) {
        // The text comes on stdin so that it can never be taken for options.
        const char* args[] = {"xmessage", "-center", "-title", "ERROR", "-buttons", "OK", "-file", "-", nullptr};
        RunAndWait(program, args, Wrap(latin1, 70).c_str());
    }
}

}  // namespace

void FatalError(const char* message, const char* detail) {
    char text[260];
    snprintf(text, sizeof text, "%s %s", message ? message : "", detail ? detail : "");
    fprintf(stderr, "ERROR: %s\n", text);
    fflush(stderr);
    const char* display = getenv("DISPLAY");
    if (display && *display) ShowBox(text);
    exit(1);
}
