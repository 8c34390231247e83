// Command codes of the number-line game: its screens, its buttons and the
// keypad (the map of every owner: core/commands.h). The game also uses
// the toolkit's kCmdConfirm (15, the position is the answer; Enter on the
// keypad) and kCmdCloseRequest (5, Escape asks whether to stop).
// New game codes: 100..199 and 211..299.
#pragma once

enum : int {
    kCmdGameOver = 7,           // the exercise screen is done: back to the menu
    kCmdPrintScreen = 8,        // print the screen image (Ctrl+P in a game)
    kCmdSwitchToButtons = 13,   // the help button: give up typing, answer with the buttons
    kCmdStartGame = 14,         // start the game (F10); go on from the project screen
    kCmdMoveLeft = 22,          // the animal: left; Backspace on the keypad
    kCmdMoveRight = 23,         // the animal: right
    kCmdPause = 41,             // run the pause screen
    kCmdTurnAround = 102,
    kCmdRedrawScreen = 107,     // redraw everything after a change of controls
    kCmdReadExercise = 109,     // the instruction button: read the exercise aloud
    kCmdKeypadDigit1 = 200,     // keypad keys 1..9 are 200..208
    kCmdKeypadDigit9 = 208,
    kCmdKeypadMinus = 209,
    kCmdKeypadDigit0 = 210,
};

// The character a keypad digit key types (200..208: '1'..'9').
constexpr int KeypadDigitChar(int command) { return command - kCmdKeypadDigit1 + '1'; }
