// Command codes of the toolkit: what its controls post and what its dialogs
// and the menu context act on (the map of every owner: core/commands.h).
// New toolkit codes: 60..99.
#pragma once

enum : int {
    kCmdCloseDialog = 4,       // close the top dialog of the menu context
    kCmdCloseRequest = 5,      // a close button that lets its dialog decide first
    kCmdAccept = 10,           // Enter or a double click in an input line or list
    kCmdFocusNext = 11,
    kCmdFocusPrevious = 12,
    kCmdConfirm = 15,          // OK of a name dialog; the game's "this is the answer"
    kCmdYes = 17,
    kCmdNo = 18,
    kCmdSelectorUp = 20,       // move the selection of a selector or menu
    kCmdSelectorDown = 21,
    kCmdScrollDecrement = 24,  // one step of the focused scroll bar
    kCmdScrollIncrement = 25,
};
