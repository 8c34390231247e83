// The switch box on a serial port: its two switches are the port's CTS and
// DSR status lines, and it takes its power from the RTS and DTR control
// lines. One box is open at a time; the lines are polled, never waited on.
#pragma once
#include <cstdint>
#include <string>

// TSerialSwitch::status besides 0 (usable) and the system's error code of a
// failed open.
constexpr int32_t kSerialNotSerial = -1;     // no serial port (a file, a pseudo-terminal)
constexpr int32_t kSerialLineFailed = -2;    // a control line could not be set

struct TSerialSwitch {
    int32_t status = 0;
    int handle = -1;   // file descriptor of the open port
};

// Modem-line bits as the serial source reports and sets them.
constexpr unsigned kLineDTR = 0x002;
constexpr unsigned kLineRTS = 0x004;
constexpr unsigned kLineCTS = 0x020;
constexpr unsigned kLineDSR = 0x100;

// Where the port's file and lines are reached: the system, or a stand-in.
// Every call returns at once.
class TSerialSource {
public:
    virtual ~TSerialSource() = default;
    // A descriptor opened for reading and writing, exclusively and without
    // becoming the controlling terminal; -errno on failure.
    virtual int Open(const char* path) = 0;
    virtual void Close(int fd) = 0;
    // Whether the file is a serial port with modem lines (claims it for
    // this process alone when it is).
    virtual bool IsSerialPort(int fd) = 0;
    // The kLine... bits now set; false when they cannot be read.
    virtual bool GetLines(int fd, unsigned* lines) = 0;
    // Raises (on) or drops the given control lines; false on failure.
    virtual bool SetLines(int fd, unsigned lines, bool on) = 0;
};

// Replaces the source (tests); null restores the system's. Not owned.
void SetSerialSource(TSerialSource* source);

// The device behind port number n: the configuration entry COMn (for
// example COM1=/dev/ttyUSB0) when set, else the n-th USB serial adapter in
// `devFolder` (ttyACM* and ttyUSB* ordered by name, numbers by value), else
// ttyS(n-1) there. Empty for n outside 1..9.
std::string SerialPortPath(int n, const char* devFolder = "/dev");

// Opens port n as the process-wide switch box, closing the one open before.
// Check `status` of the result.
TSerialSwitch* OpenSerialSwitch(int n);
// Control lines; only while status is 0, a failure makes it kSerialLineFailed.
void SetDTR(bool on);
void SetRTS(bool on);
// Status lines: 1 active, 0 inactive or not usable. An unplugged port reads
// as inactive.
int ReadCTS();
int ReadDSR();
// Both status lines in one poll (kLineCTS | kLineDSR bits).
unsigned ReadSwitchLines();
void CloseSerialSwitch();
// The open switch box, or null.
TSerialSwitch* CurrentSerialSwitch();
