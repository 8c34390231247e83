// The one way an unrecoverable failure ends the program.
#pragma once

// Writes "ERROR: <message> <detail>" to standard error, shows the same text
// in a box titled "ERROR" when a desktop is available, and exits with
// status 1. The composed text is cut at 259 characters. Never returns.
[[noreturn]] void FatalError(const char* message, const char* detail);
