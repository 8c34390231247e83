#include <cstdio>
#include <string>

#include "app/app.h"
#include "app/classcommand.h"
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
    if (argc > 1 && std::string(argv[1]) == kExportClassOption) {
        if (argc != 3) {
            fprintf(stderr, "usage: dorva %s FILE\n", kExportClassOption);
            return 2;
        }
        return RunClassExport(argv[2]);
    }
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
    SetGameEndHook(NewMainMenuAfterGame);
    // A child named on the command line plays at once; the next plain start
    // shows this pupil, as if chosen in the main menu.
    if (userLoaded) {
        SaveLastUser(currentUserName, &currentSettings, sizeof currentSettings);
        SetAbove(application, new TDorvaGameContext(currentSettings, demoMode != 0));
    }
    else
        SetAbove(application, new TProjectContext());
    Run(application);
    delete application;
    application = nullptr;
    return 0;
}
