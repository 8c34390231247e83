// Command codes of the exercise-settings dialogs (the map of every owner:
// core/commands.h). The difficulty menu's lines open one dialog each.
// New settings codes: 700..799.
#pragma once

enum : int {
    kCmdOperationsDialog = 502,
    kCmdAddDialog = 503,        // 503, 504: addition / subtraction ranges
    kCmdSubDialog = 504,
    kCmdMulDialog = 505,        // 505..507: tables, divisors, divisors with remainder
    kCmdDivDialog = 506,
    kCmdRemDivDialog = 507,
};
