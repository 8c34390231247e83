// Command codes of the framework; screens define further codes of their own.
#pragma once

enum : int {
    kCmdQuit = 1,
    kCmdCloseDialog = 4,
    kCmdAskExit = 5,
    kCmdEndModal = 6,
    kCmdGameOver = 7,
    kCmdPrintScreen = 8,
    kCmdAccept = 10,
    kCmdFocusNext = 11,
    kCmdFocusPrevious = 12,
    kCmdHelp = 13,
    kCmdStart = 14,
    kCmdConfirm = 15,
    kCmdYes = 17,
    kCmdNo = 18,
    kCmdSelectorUp = 20,
    kCmdSelectorDown = 21,
    kCmdMoveLeft = 22,
    kCmdMoveRight = 23,
    kCmdScrollDecrement = 24,
    kCmdScrollIncrement = 25,
    kCmdPause = 41,
};
