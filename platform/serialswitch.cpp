/*
 * Drives the output lines and reads the input lines of one serial port used as a switch box.
 * OpenSerialSwitch turns a port number into a device path, opens it through the current source and
 * records the outcome in the single box object. Setting and reading lines go through Usable, so
 * they do nothing until an open has succeeded. Opening again closes the previous port first.
 */
#include "platform/serialswitch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/config.h"

// The line bits go to ioctl untranslated, so a system with other values must fail to build.
static_assert(kLineDTR == TIOCM_DTR && kLineRTS == TIOCM_RTS && kLineCTS == TIOCM_CTS && kLineDSR == TIOCM_DSR,
              "line bits are the system's");

namespace {

class TSystemSerial : public TSerialSource {
public:
    int Open(const char* path) override {
        // Non-blocking: opening a port must not wait for a carrier.
        int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        // One int carries either result: a descriptor is zero or more, an error negative.
        // OpenSerialSwitch turns the sign back for status.
        return fd >= 0 ? fd : -errno;
    }
    void Close(int fd) override { close(fd); }
    bool IsSerialPort(int fd) override {
        struct stat st;
        if (fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
        // A pseudo-terminal or /dev/null has no modem lines to read.
        int lines = 0;
        if (ioctl(fd, TIOCMGET, &lines) != 0) return false;
        // Claims the port so that further ordinary opens fail; a port that can't be claimed is
        // refused as well.
        return ioctl(fd, TIOCEXCL) == 0;
    }
    bool GetLines(int fd, unsigned* lines) override {
        int bits = 0;
        if (ioctl(fd, TIOCMGET, &bits) != 0) return false;
        *lines = static_cast<unsigned>(bits);
        return true;
    }
    bool SetLines(int fd, unsigned lines, bool on) override {
        int bits = static_cast<int>(lines);
        // TIOCMBIS and TIOCMBIC touch only the given bits, so changing DTR leaves RTS as it was.
        return ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &bits) == 0;
    }
};

TSystemSerial systemSerial;
TSerialSource* source = &systemSerial;
// Owned here; callers receive the pointer but must not delete it.
TSerialSwitch* box = nullptr;

// Name order with runs of digits compared by value (ttyUSB2 before ttyUSB10).
bool NameLess(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isdigit(static_cast<unsigned char>(a[i])) && isdigit(static_cast<unsigned char>(b[j]))) {
            size_t i2 = i, j2 = j;
            while (i2 < a.size() && isdigit(static_cast<unsigned char>(a[i2]))) ++i2;
            while (j2 < b.size() && isdigit(static_cast<unsigned char>(b[j2]))) ++j2;
            std::string na = a.substr(i, i2 - i), nb = b.substr(j, j2 - j);
            // Leading zeros go first, then the longer run is the larger number, so no conversion
            // can overflow. For 2 against 10 the lengths 1 and 2 decide. A run of zeros becomes
            // empty and sorts lowest.
            na.erase(0, std::min(na.find_first_not_of('0'), na.size()));
            nb.erase(0, std::min(nb.find_first_not_of('0'), nb.size()));
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = i2;
            j = j2;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    return a.size() - i < b.size() - j;
}

// The USB serial adapters present in the device folder, in name order.
std::vector<std::string> UsbAdapters(const char* devFolder) {
    std::vector<std::string> names;
    // A folder that can't be opened gives an empty list.
    if (DIR* d = opendir(devFolder)) {
        while (dirent* entry = readdir(d)) {
            if (strncmp(entry->d_name, "ttyUSB", 6) == 0 || strncmp(entry->d_name, "ttyACM", 6) == 0)
                names.push_back(entry->d_name);
        }
        closedir(d);
    }
    // readdir promises no order, and the position in this list decides which port number an
    // adapter gets.
    std::sort(names.begin(), names.end(), NameLess);
    return names;
}

bool Usable() { return box && box->status == 0; }

void SetLine(unsigned line, bool on) {
    if (!Usable()) return;
    // A failure is remembered in status, which turns later calls into no-ops until the switch is
    // opened again.
    if (!source->SetLines(box->handle, line, on)) box->status = kSerialLineFailed;
}

}  // namespace

// Null restores the system source. Switch sources while nothing is open, because an open handle is
// closed through whichever source is set at that time.
void SetSerialSource(TSerialSource* s) { source = s ? s : &systemSerial; }

std::string SerialPortPath(int n, const char* devFolder) {
    if (n < 1 || n > 9) return std::string();
    char key[8];
    snprintf(key, sizeof key, "COM%d", n);
    std::string path = ReadSetting(key, "");
    // A path from the settings wins and is used as written, without a check that it exists.
    if (!path.empty()) return path;
    std::string folder = devFolder;
    if (folder.empty() || folder.back() != '/') folder += '/';
    std::vector<std::string> adapters = UsbAdapters(devFolder);
    // With two adapters, ports 1 and 2 are those adapters and port 3 falls back to ttyS2.
    if (static_cast<size_t>(n) <= adapters.size()) return folder + adapters[n - 1];
    return folder + "ttyS" + std::to_string(n - 1);
}

// The result is never null; status tells whether the open worked. Pointers from an earlier call
// are dead afterwards.
TSerialSwitch* OpenSerialSwitch(int n) {
    CloseSerialSwitch();
    box = new TSerialSwitch();
    std::string path = SerialPortPath(n);
    if (path.empty()) {
        box->status = ENOENT;
        return box;
    }
    int fd = source->Open(path.c_str());
    if (fd < 0) {
        box->status = -fd;
        return box;
    }
    if (!source->IsSerialPort(fd)) {
        source->Close(fd);
        box->status = kSerialNotSerial;
        return box;
    }
    box->handle = fd;
    return box;
}

void SetDTR(bool on) { SetLine(kLineDTR, on); }
void SetRTS(bool on) { SetLine(kLineRTS, on); }

unsigned ReadSwitchLines() {
    unsigned lines = 0;
    // A failed read looks the same as both lines being off and, unlike a failed SetLine, leaves
    // status alone.
    if (!Usable() || !source->GetLines(box->handle, &lines)) return 0;
    return lines & (kLineCTS | kLineDSR);
}

int ReadCTS() { return (ReadSwitchLines() & kLineCTS) ? 1 : 0; }
int ReadDSR() { return (ReadSwitchLines() & kLineDSR) ? 1 : 0; }

void CloseSerialSwitch() {
    if (!box) return;
    // The handle is closed even after a line failure, since status isn't consulted here.
    if (box->handle >= 0) source->Close(box->handle);
    delete box;
    box = nullptr;
}

TSerialSwitch* CurrentSerialSwitch() { return box; }
