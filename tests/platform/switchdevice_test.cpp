// The joystick and the serial switch box: behind stand-ins for their edges,
// power and failures, on real files for the statuses of ports that are none,
// and on a virtual joystick where the system lets a test make one.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/uinput.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/clock.h"
#include "core/event.h"
#include "base/folder.h"
#include "platform/extdev.h"
#include "switchfakes.h"

namespace {

using switchtest::FakeJoysticks;
using switchtest::FakeSerial;

// Starts from the default record, so whatever is not set here, the hold and scan times among it,
// keeps its default value. The port counts only for the serial box; the joystick tests leave it at
// 1.
ControlSettings Settings(int device, int count, bool directions, int port = 1) {
    ControlSettings s = defaultControlSettings;
    s.switchControl = 1;
    s.inputDevice = device;
    s.switchCount = count;
    s.directionSwitches = directions ? 1 : 0;
    s.serialPort = port;
    return s;
}

// The fake is a member and dies with the fixture, so TearDown must withdraw the pointer to it. The
// device is closed first, because that close still goes through the fake and is counted there.
class JoystickTest : public ::testing::Test {
protected:
    FakeJoysticks fake;
    void SetUp() override { SetJoystickSource(&fake); }
    void TearDown() override {
        CloseExternalDevice();
        SetJoystickSource(nullptr);
    }
};

// A joystick number is valid from 1 to 4 and only up to the number attached. OpenJoystick hands
// back an object in either case: a failure shows as a status and a null handle, and that object
// stays the current one until CloseJoystick.
TEST_F(JoystickTest, OpensOnlyAttachedJoysticksOneToFour) {
    const struct {
        int attached, n, status;
    } cases[] = {{1, 1, 0}, {1, 2, kJoyNone}, {1, 5, kJoyNone}, {4, 5, kJoyNone}, {1, 0, kJoyNone},
                 {0, 1, kJoyNone}, {4, 4, 0}, {2, -1, kJoyNone}};
    for (const auto& c : cases) {
        fake.attached = c.attached;
        TJoystick* j = OpenJoystick(c.n);
        EXPECT_EQ(j->status, c.status) << c.attached << " attached, joystick " << c.n;
        EXPECT_EQ(j->handle != nullptr, c.status == 0);
        // Checked on success only: a refused number never reaches Open, so lastIndex would still
        // hold the index of an earlier case. Joystick numbers count from 1, the source's indexes
        // from 0, so joystick 4 must ask for index 3.
        if (c.status == 0) {
            EXPECT_EQ(fake.lastIndex, c.n - 1);
        }
        EXPECT_EQ(fake.opened, c.status == 0 ? 1 : 0);
        // Zero has two reasons here: a refused joystick has nothing to read, and an opened one has
        // its fake buttons up and its axes centred.
        EXPECT_EQ(ReadJoystick(), 0u);
        CloseJoystick();
        EXPECT_EQ(fake.opened, 0);
        EXPECT_EQ(CurrentJoystick(), nullptr);
    }
}

// The rows are one continuous sequence, because pressed and released bits come from comparing a
// read with the one before. Button 0 held over three reads gives pressed and down, then down, then
// down. When button 0 goes down in the same read that button 1 goes up, both edges appear
// together. An axis counts only beyond 16384 either way: 16384 gives nothing, 16385 gives right.
// Negative y is up.
TEST_F(JoystickTest, ButtonEdgesAndAxisDeadZone) {
    ASSERT_EQ(OpenJoystick(1)->status, 0);
    EXPECT_EQ(CurrentJoystick()->axisCount, 2);
    EXPECT_EQ(CurrentJoystick()->buttonCount, 2);
    const struct {
        bool b0, b1;
        int x, y;
        uint32_t bits;
    } reads[] = {
        {false, false, 0, 0, 0},
        {true, false, 0, 0, kJoyButton0Pressed | kJoyButton0Down},
        {true, false, 0, 0, kJoyButton0Down},
        {true, false, 0, 0, kJoyButton0Down},
        {false, false, 0, 0, kJoyButton0Released},
        {false, false, 0, 0, 0},
        {false, true, 0, 0, kJoyButton1Pressed | kJoyButton1Down},
        {true, false, 0, 0, kJoyButton0Pressed | kJoyButton0Down | kJoyButton1Released},
        {false, false, 16384, -16384, kJoyButton0Released},
        {false, false, 16385, 0, kJoyRight},
        {false, false, -16385, 16385, kJoyLeft | kJoyDown},
        {false, false, 0, -32768, kJoyUp},
        {false, false, -16384, 16384, 0},
    };
    // Counts the reads as well as naming the failing row. At the end it must equal the fake's
    // update count, so neither opening nor anything else may fetch the state an extra time.
    int i = 0;
    for (const auto& r : reads) {
        fake.button[0] = r.b0;
        fake.button[1] = r.b1;
        fake.axis[0] = r.x;
        fake.axis[1] = r.y;
        EXPECT_EQ(ReadJoystick(), r.bits) << "read " << i;
        ++i;
    }
    EXPECT_EQ(fake.updates, i) << "every read fetches the current state";
}

// Axis 0 does exist here and is pushed to its end, with direction switches on, so a stick with a
// single axis has to give no directions at all. The missing button and axis are set too, so that
// using them by mistake would have a value to show.
TEST_F(JoystickTest, OneAxisAndOneButtonStillSelects) {
    fake.axes = 1;
    fake.buttons = 1;
    fake.axis[0] = 32767;
    fake.axis[1] = 32767;
    fake.button[1] = true;   // not there: never read
    uint32_t now = 1000;
    SetTimeSource([&now] { return now; });
    ASSERT_TRUE(OpenExternalDevice(Settings(kDeviceJoystick, 2, true)));
    TExtDev* dev = ExternalDevice();
    uint32_t seen = 0;
    for (int pass = 0; pass < 20; ++pass, now += 50) {
        // The button is down in passes 5 to 9, from 1250 to 1450 on the injected clock. Pressed
        // and released each last one pass, so the flags of all passes are collected and compared
        // at the end.
        fake.button[0] = pass >= 5 && pass < 10;
        TEvent e;
        ClearEvent(&e);
        TranslateSwitches(dev, &e);
        seen |= e.switchFlags;
    }
    EXPECT_EQ(seen, kSwitchSelectPressed | kSwitchSelectHeld | kSwitchSelectReleased)
        << "only button 0 exists: no step, no directions";
    // The time source refers to the local variable now, so it has to be withdrawn before the
    // function returns.
    SetTimeSource(nullptr);
}

// Each test runs in a directory of its own, because config.ini is written relative to the working
// directory. TearDown goes back to the old directory before it deletes the temporary one.
class SerialTest : public ::testing::Test {
protected:
    FakeSerial fake;
    std::string dir, oldDir;
    void SetUp() override {
        SetSerialSource(&fake);
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/dorva-serial-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        char buf[4096];
        ASSERT_NE(getcwd(buf, sizeof buf), nullptr);
        oldDir = buf;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        SetDataFolder("");
    }
    void TearDown() override {
        CloseExternalDevice();
        SetSerialSource(nullptr);
        EXPECT_EQ(chdir(oldDir.c_str()), 0);
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    // Every call replaces the whole file, so a test passes all its entries in one text. The
    // section line is put in front here.
    void Config(const std::string& text) {
        FILE* f = std::fopen("config.ini", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(("[global]\n" + text).c_str(), f);
        std::fclose(f);
    }
    void Touch(const std::string& path) {
        FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr) << path;
        std::fclose(f);
    }
};

// The first query runs while the directory is still empty, and so shows the answer without
// adapters; the files made afterwards change it.
TEST_F(SerialTest, PortNumberNamesOneDevice) {
    std::string dev = dir + "/dev";
    ASSERT_EQ(mkdir(dev.c_str(), 0755), 0);
    EXPECT_EQ(SerialPortPath(1, dev.c_str()), dev + "/ttyS0") << "no adapters: the built-in port";
    // Created out of order on purpose: adapters must come out as ttyACM before ttyUSB, and by
    // number, so ttyUSB2 precedes ttyUSB10 although plain text order would reverse them. ttyS0,
    // ttyS1 and tty0 must not be counted as adapters.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyS0", "ttyS1", "tty0"}) Touch(dev + "/" + name);
    Config("COM4=/dev/ttyXR7\n");
    // Ports run from 1 to 9 and others give an empty path. Port 5 yields ttyS4 although no such
    // file was made: the path is worked out without asking whether the device exists.
    const struct {
        int n;
        std::string path;
    } cases[] = {
        {1, dev + "/ttyACM0"}, {2, dev + "/ttyUSB2"}, {3, dev + "/ttyUSB10"},
        {4, "/dev/ttyXR7"},    // the configuration wins
        {5, dev + "/ttyS4"},   // past the adapters: ttyS(n-1)
        {9, dev + "/ttyS8"},   {0, ""}, {10, ""}, {-1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SerialPortPath(c.n, dev.c_str()), c.path) << "port " << c.n;
}

TEST_F(SerialTest, BoxIsPoweredAndReadsItsTwoLines) {
    ASSERT_TRUE(OpenExternalDevice(Settings(kDeviceSerialBox, 2, false, 2)));
    // The order is part of the expectation: RTS is raised before DTR, and nothing else is called
    // while opening.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"open", "raise RTS", "raise DTR"}));
    const struct {
        unsigned lines;
        int cts, dsr;
    } cases[] = {{0, 0, 0}, {kLineCTS, 1, 0}, {kLineDSR, 0, 1}, {kLineCTS | kLineDSR, 1, 1}};
    // The fake returns the raised output lines together with the box's own, so each reader has to
    // pick out its single bit. In the first case RTS and DTR are up and both reads must still give
    // 0.
    for (const auto& c : cases) {
        fake.lines = c.lines;
        EXPECT_EQ(ReadCTS(), c.cts);
        EXPECT_EQ(ReadDSR(), c.dsr);
    }
    CloseExternalDevice();
    EXPECT_EQ(fake.openCount, 0);
    EXPECT_EQ(CurrentSerialSwitch(), nullptr);
}

TEST_F(SerialTest, FailuresMakeTheDeviceUnusable) {
    const struct {
        const char* name;
        int openError;
        bool serialPort, setFails;
        int32_t status;
    } cases[] = {
        {"no such port", ENOENT, true, false, ENOENT},
        {"port in use", EBUSY, true, false, EBUSY},
        {"not a serial port", 0, false, false, kSerialNotSerial},
        {"control lines fail", 0, true, true, kSerialLineFailed},
    };
    // Both input lines are set in every case, so a zero from ReadCTS or ReadDSR can only come from
    // the failed status. Open reports an error as a negative errno, while the status holds it as a
    // positive number.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.openError = c.openError;
        fake.serialPort = c.serialPort;
        fake.setFails = c.setFails;
        fake.lines = kLineCTS | kLineDSR;
        TSerialSwitch* box = OpenSerialSwitch(1);
        // Driving the lines of a failed box must leave its status as it was; the comparison that
        // follows would notice a change.
        SetRTS(true);
        SetDTR(true);
        EXPECT_EQ(box->status, c.status);
        EXPECT_EQ(ReadCTS(), 0);
        EXPECT_EQ(ReadDSR(), 0);
        CloseSerialSwitch();
        // The count also catches a double close: if both the failed opening and CloseSerialSwitch
        // closed the descriptor, it would be -1.
        EXPECT_EQ(fake.openCount, 0) << "a port that is no switch box is closed again";
        EXPECT_FALSE(OpenExternalDevice(Settings(kDeviceSerialBox, 1, false)));
        EXPECT_EQ(ExternalDevice(), nullptr);
        EXPECT_EQ(fake.openCount, 0);
    }
}

// With the lines unreadable, the switch held at that moment is released once and then stays
// silent. The loop covers ten seconds of injected time, and the collected flags may hold neither a
// second press nor a further held bit.
TEST_F(SerialTest, UnpluggedWhileOpenReadsAsReleased) {
    uint32_t now = 1000;
    SetTimeSource([&now] { return now; });
    ASSERT_TRUE(OpenExternalDevice(Settings(kDeviceSerialBox, 2, false)));
    fake.lines = kLineCTS;
    TEvent e;
    ClearEvent(&e);
    TranslateSwitches(ExternalDevice(), &e);
    EXPECT_EQ(e.switchFlags, kSwitchSelectPressed | kSwitchSelectHeld);
    fake.unplugged = true;
    uint32_t seen = 0;
    for (int pass = 0; pass < 1000; ++pass, now += 10) {
        ClearEvent(&e);
        e.keyFlags = kKeyDown;
        // Return is a switch key for the keyboard device, but with the serial box it has to reach
        // the program unchanged.
        e.keySym = e.keyCode = SDLK_RETURN;
        TranslateSwitches(ExternalDevice(), &e);
        seen |= e.switchFlags;
        ASSERT_EQ(e.keySym, static_cast<uint32_t>(SDLK_RETURN)) << "the keyboard keeps working";
    }
    EXPECT_EQ(seen, kSwitchSelectReleased);
    SetTimeSource(nullptr);
}

// The system's serial access on files that are no serial port.
TEST_F(SerialTest, RealFilesThatAreNoPortFail) {
    // A null source brings back the system's own serial access, which this test is about.
    SetSerialSource(nullptr);
    // The other end can be opened only after grantpt and unlockpt. O_NOCTTY keeps the terminal
    // from becoming the controlling one of the test process.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    std::string pty = ptsname(master);
    Touch(dir + "/plain");
    // Naming the ports in the configuration makes the test independent of the serial ports this
    // machine has.
    Config("COM1=" + dir + "/plain\nCOM2=" + pty + "\nCOM3=" + dir + "/missing\nCOM4=/dev/null\nCOM9=" + dir +
           "/missing\n");
    const struct {
        int port;
        int32_t status;
    } cases[] = {{1, kSerialNotSerial}, {2, kSerialNotSerial}, {3, ENOENT}, {4, kSerialNotSerial}, {9, ENOENT}};
    for (const auto& c : cases) {
        TSerialSwitch* box = OpenSerialSwitch(c.port);
        EXPECT_EQ(box->status, c.status) << "COM" << c.port;
        EXPECT_EQ(box->handle, -1);
        EXPECT_EQ(ReadCTS(), 0);
        EXPECT_FALSE(OpenExternalDevice(Settings(kDeviceSerialBox, 2, false, c.port)));
    }
    // Nothing stays open: the pseudo-terminal can be opened again at once.
    int again = open(pty.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(again, 0);
    if (again >= 0) close(again);
    // The master is closed last, because the reopening above needs the pair to be alive.
    close(master);
}

// A joystick made with uinput, read through SDL.
class VirtualJoystick {
public:
    // -1 means that no device exists; the destructor relies on it, so a failed Make puts it back.
    int fd = -1;
    bool Make() {
        fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
        if (fd < 0) return false;
        // Event types and codes have to be announced before UI_DEV_CREATE, which fixes what the
        // device can do. The two buttons are the ones the test expects as buttons 0 and 1.
        ioctl(fd, UI_SET_EVBIT, EV_KEY);
        ioctl(fd, UI_SET_KEYBIT, BTN_TRIGGER);
        ioctl(fd, UI_SET_KEYBIT, BTN_THUMB);
        ioctl(fd, UI_SET_EVBIT, EV_ABS);
        ioctl(fd, UI_SET_ABSBIT, ABS_X);
        ioctl(fd, UI_SET_ABSBIT, ABS_Y);
        uinput_user_dev d;
        memset(&d, 0, sizeof d);
        snprintf(d.name, UINPUT_MAX_NAME_SIZE, "dorva test joystick");
        d.id.bustype = BUS_USB;
        d.id.vendor = 0x1234;
        d.id.product = 0x5678;
        d.id.version = 1;
        for (int a : {ABS_X, ABS_Y}) {
            d.absmin[a] = -32768;
            d.absmax[a] = 32767;
        }
        if (write(fd, &d, sizeof d) != static_cast<ssize_t>(sizeof d) || ioctl(fd, UI_DEV_CREATE) != 0) {
            close(fd);
            fd = -1;
            return false;
        }
        return true;
    }
    // Each event is followed by a SYN_REPORT, which ends the packet; readers take the values
    // before it as one complete report.
    void Send(int type, int code, int value) {
        input_event ev;
        memset(&ev, 0, sizeof ev);
        ev.type = type;
        ev.code = code;
        ev.value = value;
        ssize_t n = write(fd, &ev, sizeof ev);
        (void)n;
        memset(&ev, 0, sizeof ev);
        ev.type = EV_SYN;
        ev.code = SYN_REPORT;
        n = write(fd, &ev, sizeof ev);
        (void)n;
    }
    ~VirtualJoystick() {
        if (fd >= 0) {
            ioctl(fd, UI_DEV_DESTROY);
            close(fd);
        }
    }
};

// Reads until the joystick shows `want` among its bits (the kernel hands
// the event on at once; SDL needs a few polls).
uint32_t ReadUntil(uint32_t want) {
    uint32_t bits = 0;
    // Gives up after 200 reads, about a second, and returns the last bits either way, so the
    // caller's comparison reports the failure. Only down bits and directions suit this loop: a
    // pressed or released bit from an earlier read is overwritten by the next.
    for (int i = 0; i < 200 && (bits & want) != want; ++i) {
        bits = ReadJoystick();
        if ((bits & want) != want) SDL_Delay(5);
    }
    return bits;
}

TEST(VirtualJoystickTest, ButtonsAndAxesThroughSDL) {
    if (access("/dev/uinput", W_OK) != 0) GTEST_SKIP() << "/dev/uinput is not writable here";
    VirtualJoystick stick;
    if (!stick.Make()) GTEST_SKIP() << "uinput refused to make a joystick";
    SDL_Delay(200);   // the device node appears
    // Has to be in the environment before the joystick subsystem starts.
    setenv("SDL_JOYSTICK_DISABLE_UDEV", "1", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The machine may have other joysticks, so ours is found by name. OpenJoystick counts from 1
    // and accepts no more than 4, so the stick has to be among the first four.
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (const char* name = SDL_JoystickName(i))
            if (strstr(name, "dorva test joystick")) index = i;
    ASSERT_GE(index, 0) << SDL_NumJoysticks() << " joysticks, none of them ours";
    TJoystick* j = OpenJoystick(index + 1);
    ASSERT_EQ(j->status, 0);
    EXPECT_GE(j->axisCount, 2);
    EXPECT_GE(j->buttonCount, 2);
    stick.Send(EV_KEY, BTN_TRIGGER, 1);
    EXPECT_EQ(ReadUntil(kJoyButton0Down) & (kJoyButton0Down | kJoyButton1Down), kJoyButton0Down);
    // The release is sent before the other press, so once button 1 shows as down, button 0 must
    // already be up.
    stick.Send(EV_KEY, BTN_TRIGGER, 0);
    stick.Send(EV_KEY, BTN_THUMB, 1);
    EXPECT_EQ(ReadUntil(kJoyButton1Down) & (kJoyButton0Down | kJoyButton1Down), kJoyButton1Down);
    stick.Send(EV_ABS, ABS_X, 32767);
    EXPECT_TRUE(ReadUntil(kJoyRight) & kJoyRight);
    // X is centred before Y moves, since the final check allows no direction beside up.
    stick.Send(EV_ABS, ABS_X, 0);
    stick.Send(EV_ABS, ABS_Y, -32768);
    uint32_t bits = ReadUntil(kJoyUp);
    EXPECT_EQ(bits & (kJoyUp | kJoyRight | kJoyLeft | kJoyDown), kJoyUp);
    // The joystick is closed while its SDL subsystem still runs.
    CloseJoystick();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
