// Command codes of the exercise-settings dialogs (the map of every owner:
// core/commands.h). The difficulty menu's lines open one dialog each.
// New settings codes: 700..799.
#pragma once

constexpr int kCmdOperationsDialog = 502;
constexpr int kCmdAddDialog = 503;  // 503, 504: addition / subtraction ranges
constexpr int kCmdSubDialog = 504;
constexpr int kCmdMulDialog = 505;  // 505..507: tables, divisors, divisors with remainder
constexpr int kCmdDivDialog = 506;
constexpr int kCmdRemDivDialog = 507;
