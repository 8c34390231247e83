// Command codes of the toolkit: what its controls post and what its dialogs
// and the menu context act on (the map of every owner: core/commands.h).
// New toolkit codes: 60..99.
#pragma once

constexpr int kCmdCloseDialog = 4;  // close the top dialog of the menu context
constexpr int kCmdCloseRequest = 5;  // a close button that lets its dialog decide first
constexpr int kCmdAccept = 10;  // Enter or a double click in an input line or list
constexpr int kCmdFocusNext = 11;
constexpr int kCmdFocusPrevious = 12;
constexpr int kCmdConfirm = 15;  // OK of a name dialog; the game's "this is the answer"
constexpr int kCmdYes = 17;
constexpr int kCmdNo = 18;
constexpr int kCmdSelectorUp = 20;  // move the selection of a selector or menu
constexpr int kCmdSelectorDown = 21;
constexpr int kCmdScrollDecrement = 24;  // one step of the focused scroll bar
constexpr int kCmdScrollIncrement = 25;
