// Outside a desktop session there is no session bus address in the
// environment. SDL2 asks for the session bus while it starts (for the
// screensaver and input-method services), and the bus library then tries to
// start a bus of its own: it forks the program and runs a launcher, which
// costs tens of milliseconds before the window can appear and, where the
// launcher is installed, leaves a bus daemon running after the program has
// ended. While SDL starts, a hold tells the bus library there is no bus
// ("disabled:"); the environment is as it was once the hold ends, so the
// programs the program runs later (the help browser, the report viewer)
// find their own way. With a bus address set, the hold does nothing.
#pragma once

class TSessionBusHold {
public:
    TSessionBusHold();
    ~TSessionBusHold();
    // Ends the hold early (the destructor does it otherwise).
    void Release();

    TSessionBusHold(const TSessionBusHold&) = delete;
    TSessionBusHold& operator=(const TSessionBusHold&) = delete;

    static constexpr const char* kAddressVariable = "DBUS_SESSION_BUS_ADDRESS";
    static constexpr const char* kNoBus = "disabled:";

private:
    bool set_ = false;
};
