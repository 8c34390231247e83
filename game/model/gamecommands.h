// Command codes of the number-line game: its screens, its buttons and the
// keypad (the map of every owner: core/commands.h). The game also uses
// the toolkit's kCmdConfirm (15, the position is the answer; Enter on the
// keypad) and kCmdCloseRequest (5, Escape asks whether to stop).
// New game codes: 100..199 and 211..299.
#pragma once

constexpr int kCmdGameOver = 7;  // the exercise screen is done: back to the menu
constexpr int kCmdPrintScreen = 8;  // print the screen image (Ctrl+P in a game)
constexpr int kCmdSwitchToButtons = 13;  // the help button: give up typing, answer with the buttons
constexpr int kCmdStartGame = 14;  // start the game (F10); go on from the project screen
constexpr int kCmdMoveLeft = 22;  // the animal: left; Backspace on the keypad
constexpr int kCmdMoveRight = 23;  // the animal: right
constexpr int kCmdPause = 41;  // run the pause screen
constexpr int kCmdTurnAround = 102;
constexpr int kCmdRedrawScreen = 107;  // redraw everything after a change of controls
constexpr int kCmdReadExercise = 109;  // the instruction button: read the exercise aloud
constexpr int kCmdKeypadDigit1 = 200;  // keypad keys 1..9 are 200..208
constexpr int kCmdKeypadDigit9 = 208;
constexpr int kCmdKeypadMinus = 209;
constexpr int kCmdKeypadDigit0 = 210;

// The character a keypad digit key types (200..208: '1'..'9').
constexpr int KeypadDigitChar(int command) { return command - kCmdKeypadDigit1 + '1'; }
