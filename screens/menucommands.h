// Command codes of the menus and the dialogs they open: main menu, users,
// options and controls, results archive, help browser (the map of every
// owner: core/commands.h). Start is the game's kCmdStartGame (14).
// New menu codes: 47..59 and 510..599.
#pragma once

enum : int {
    kCmdHelp = 13,                // a help button: open the help browser
    kCmdOptionsDialog = 27,       // main menu buttons
    kCmdDemonstration = 28,
    kCmdResultsArchive = 29,
    kCmdShowReport = 30,          // results archive lines
    kCmdPrintReport = 31,
    kCmdDeleteLog = 32,
    kCmdUsersDialog = 33,
    kCmdLoadUser = 34,            // users dialog lines
    kCmdSaveUser = 35,            // store the current user
    kCmdDesktopIcon = 36,
    kCmdDeleteUser = 37,
    kCmdControlDialog = 38,
    kCmdSwitchTest = 42,          // control dialog: test the switches
    kCmdCopyText = 43,            // help browser: copy the text ('+')
    kCmdClassOverview = 44,       // results archive: the class overview
    kCmdExportClass = 45,         // class overview: the spreadsheet
    kCmdPrintClass = 46,          // class overview: the page to print
    kCmdSaveText = 35,            // help browser: save the text ('#'); the users dialog opens no browser
    kCmdDifficultyMenu = 500,
    kCmdNextAnimal = 502,         // options dialog
    kCmdMusicDialog = 503,
    kCmdNextProgramLanguage = 510,   // options dialog: the teacher's language
    kCmdNextPupilLanguage = 511,     // options dialog: the pupil's own language
    kCmdLanguageChanged = 512,       // the main menu builds itself again in the new language
    kCmdNextTheme = 513,             // options dialog: the look of the screens
};
