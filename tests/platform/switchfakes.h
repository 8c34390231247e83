// Stand-ins for the joystick and the serial port, so that the switch devices
// and their translation run without hardware.
#pragma once
#include <cerrno>
#include <string>
#include <vector>

#include "platform/joystick.h"
#include "platform/serialswitch.h"

namespace switchtest {

class FakeJoysticks : public TJoystickSource {
public:
    int attached = 1;
    int axes = 2;
    int buttons = 2;
    int axis[2] = {0, 0};
    bool button[2] = {false, false};
    int opened = 0;   // open handles
    int updates = 0;
    int lastIndex = -1;

    int Count() override { return attached; }
    void* Open(int index) override {
        lastIndex = index;
        ++opened;
        return this;
    }
    void Close(void*) override { --opened; }
    int Axes(void*) override { return axes; }
    int Buttons(void*) override { return buttons; }
    void Update() override { ++updates; }
    int Axis(void*, int a) override { return a < axes && a < 2 ? axis[a] : 0; }
    bool Button(void*, int b) override { return b < buttons && b < 2 && button[b]; }
};

class FakeSerial : public TSerialSource {
public:
    int openError = 0;         // errno Open reports, 0: opens
    bool serialPort = true;    // what IsSerialPort says
    bool setFails = false;
    bool unplugged = false;    // reading the lines fails
    unsigned lines = 0;        // kLineCTS / kLineDSR as the box sets them
    unsigned raised = 0;       // control lines currently raised
    std::vector<std::string> calls;
    std::string openedPath;
    int openCount = 0;         // descriptors not closed yet

    int Open(const char* path) override {
        calls.push_back("open");
        openedPath = path;
        if (openError) return -openError;
        ++openCount;
        return 42;
    }
    void Close(int) override {
        calls.push_back("close");
        --openCount;
    }
    bool IsSerialPort(int) override { return serialPort; }
    bool GetLines(int, unsigned* out) override {
        if (unplugged) return false;
        *out = lines | raised;
        return true;
    }
    bool SetLines(int, unsigned l, bool on) override {
        calls.push_back(std::string(on ? "raise" : "drop") + (l == kLineDTR ? " DTR" : l == kLineRTS ? " RTS" : " ?"));
        if (setFails) return false;
        if (on) raised |= l;
        else raised &= ~l;
        return true;
    }
};

}  // namespace switchtest
