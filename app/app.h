// The application object and its start-up settings.
#pragma once
#include <cstdint>
#include <string>
#include <SDL/SDL.h>
#include "core/context.h"
#include "platform/config.h"   // ReadSetting

class TApp : public TContext {
public:
    uint8_t iconified = 0;
    std::string appId;
    std::string archiveName;
    std::string stringFileName;   // empty: string table from the archive

    // Brings up everything; every failure ends the process (FatalError).
    // The sound and the joysticks come up once the first frame is shown.
    TApp(const char* appId, const char* archiveName, const char* stringFileName);
    // A bare root that brings nothing up and releases nothing but its chain
    // (tests of the loops).
    TApp() = default;
    ~TApp() override;
    void HandleEvent(TEvent* e) override;

private:
    bool broughtUp_ = false;   // false for the bare root
    bool firstFrameShown_ = false;
    bool restUp_ = false;      // sound and joysticks brought up after the first screen

    bool PresentAndBringUpTheRest();
};

extern TApp* application;

extern int bitsPerPixel;
extern uint32_t videoFlags;
extern int audioFrequency;
extern uint16_t audioFormat;
extern int audioChannels;
extern int audioRequired;

// Reads RESOLUTION of config.ini and sets the display mode it names;
// returns its index 1..3, or defaultIndex for any other value (the display
// mode is then left as it was).
int SelectResolution(int defaultIndex);
// The command-line arguments after the program name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);
// Makes `name` (as the command line gives it, UTF-8) the current user with
// its stored profile (from the data
// folder chosen before); false when the user data store holds no such user.
bool LoadCommandLineUser(const char* name);
// The current folder when it is writable and the program does not run
// installed, else the per-user folder $XDG_DATA_HOME/Talvereno/<appId>/
// (created as needed); the result is what DataFolder() returns.
void ChooseDataFolder(const char* appId);
