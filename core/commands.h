// Command codes: an action asked for now (PostCommand) and carried out in a
// later loop iteration by the context that understands it. Each module that
// gives codes a meaning keeps them in a header of its own:
//
//   core/commands.h                  the loops                  1, 6
//   ui/uicommands.h                  the toolkit                4, 5, 10..12, 15, 17, 18, 20, 21, 24, 25
//   game/model/gamecommands.h        the game                   7, 8, 13, 14, 22, 23, 41, 102..109, 200..210
//   settings/settingscommands.h      exercise-settings dialogs  502..507
//   screens/menucommands.h           menus and their dialogs    13, 27..38, 42..46, 500, 502, 503
//
// A code means something only to the contexts and dialogs that see it, and
// only the top dialog of a menu context sees commands, so dialogs that never
// stand on top of each other may give one number two meanings (13 is help in
// the menus and "switch to the buttons" on the exercise screen; 502 is the
// next animal in the options dialog and the operations dialog in the
// difficulty menu). Codes with one meaning everywhere (close, accept,
// confirm, start) are defined once, by the lowest module that uses them.
//
// New codes: take them from the owner's free block so they can never meet
// another module's: loops 2, 3; toolkit 60..99; game 100..199 and 211..299;
// settings 700..799; menus 47..59 and 510..599.
#pragma once

constexpr int kCmdQuit = 1;  // end the main loop (and any modal loop)
constexpr int kCmdEndModal = 6;  // end the current modal loop
