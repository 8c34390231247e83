/*
 * Reads the running program's path from /proc, derives the data folder from it and makes that the
 * current folder, keeping the outcome in one flag that is false until EnterInstalledData succeeds.
 */
#include "base/installation.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

// The data folder relative to the folder of the program file; the build
// sets it from the install layout.
#ifndef DORVA_DATA_FROM_BIN
#define DORVA_DATA_FROM_BIN "../share/dorva"
#endif

namespace {

constexpr const char* kArchiveName = "resource.bin";

bool installed = false;

}  // namespace

std::string ExecutablePath() {
    char buf[PATH_MAX + 1];
    ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
    if (n <= 0) return "";
    // readlink writes no terminating zero; the extra byte in buf leaves room for it even when n is
    // PATH_MAX.
    buf[n] = 0;
    return buf;
}

std::string InstalledDataFolder(const std::string& exe) {
    size_t slash = exe.rfind('/');
    if (exe.empty() || exe[0] != '/' || slash == std::string::npos) return "";
    std::string candidate = exe.substr(0, slash + 1) + DORVA_DATA_FROM_BIN;
    // With the default path, /usr/bin/dorva leads to /usr/bin/../share/dorva, resolved to
    // /usr/share/dorva. A missing folder gives null; otherwise the result is malloc'd and must be
    // freed here.
    char* real = realpath(candidate.c_str(), nullptr);
    if (!real) return "";
    std::string folder = real;
    std::free(real);
    if (folder.empty() || folder.back() != '/') folder += '/';
    if (access((folder + kArchiveName).c_str(), R_OK) != 0) return "";
    return folder;
}

bool EnterInstalledData() {
    std::string folder = InstalledDataFolder(ExecutablePath());
    installed = !folder.empty() && chdir(folder.c_str()) == 0;
    return installed;
}

bool RunsInstalled() { return installed; }
