// Command codes of the menus and the dialogs they open: main menu, users,
// options and controls, results archive, help browser (the map of every
// owner: core/commands.h). Start is the game's kCmdStartGame (14).
// New menu codes: 47..59 and 510..599.
#pragma once

constexpr int kCmdHelp = 13;  // a help button: open the help browser
constexpr int kCmdOptionsDialog = 27;  // main menu buttons
constexpr int kCmdDemonstration = 28;
constexpr int kCmdResultsArchive = 29;
constexpr int kCmdShowReport = 30;  // results archive lines
constexpr int kCmdPrintReport = 31;
constexpr int kCmdDeleteLog = 32;
constexpr int kCmdUsersDialog = 33;
constexpr int kCmdLoadUser = 34;  // users dialog lines
constexpr int kCmdSaveUser = 35;  // store the current user
constexpr int kCmdDesktopIcon = 36;
constexpr int kCmdDeleteUser = 37;
constexpr int kCmdControlDialog = 38;
constexpr int kCmdSwitchTest = 42;  // control dialog: test the switches
constexpr int kCmdCopyText = 43;  // help browser: copy the text ('+')
constexpr int kCmdClassOverview = 44;  // results archive: the class overview
constexpr int kCmdExportClass = 45;  // class overview: the spreadsheet
constexpr int kCmdPrintClass = 46;  // class overview: the page to print
constexpr int kCmdSaveText = 35;  // help browser: save the text ('#'); the users dialog opens no browser
constexpr int kCmdDifficultyMenu = 500;
constexpr int kCmdNextAnimal = 502;  // options dialog
constexpr int kCmdMusicDialog = 503;
constexpr int kCmdNextProgramLanguage = 510;  // options dialog: the teacher's language
constexpr int kCmdNextPupilLanguage = 511;  // options dialog: the pupil's own language
constexpr int kCmdLanguageChanged = 512;  // the main menu builds itself again in the new language
constexpr int kCmdNextTheme = 513;  // options dialog: the look of the screens
