#include <string>

#include "app/app.h"
#include "base/fatal.h"
#include "base/installation.h"
#include "game/play/dorvagame.h"
#include "game/model/usersettings.h"
#include "platform/config.h"
#include "platform/language.h"
#include "screens/lastuser.h"
#include "screens/mainmenu.h"
#include "screens/projectmenu.h"

int main(int argc, char** argv) {
    // Installed, the program runs in its data folder wherever it was started
    // from. The profiles and the user's config.ini are read from the data
    // folder the application will keep.
    EnterInstalledData();
    ChooseDataFolder("DORVA2");
    bool userLoaded = false;
    if (argc > 1) {
        std::string name = JoinArguments(argc, argv);
        // The message is the teacher's to read: in the program's language.
        if (!UseLanguage(ProgramLanguage())) FatalError("Can't load resources:", "dorva.str");
        if (!LoadCommandLineUser(name.c_str())) FatalError(GetText(0, 14), name.c_str());
        userLoaded = true;
    }
    SelectResolution(1);
    application = new TApp("DORVA2", "resource.bin", "dorva.str");
    // A game ends in the main menu.
    SetGameEndHook([]() -> TContext* { return new TMainMenuContext(); });
    // A child named on the command line plays at once. The main menu after
    // the game restores the last user: make that this pupil, or it would bring
    // back an older pupil's settings and store them over this one's profile.
    if (userLoaded) {
        SaveLastUser(currentUserName, &currentSettings, sizeof currentSettings);
        SetAbove(application, new TDorvaGameContext());
    }
    else
        SetAbove(application, new TProjectContext());
    Run(application);
    delete application;
    application = nullptr;
    return 0;
}
