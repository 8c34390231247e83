// Starting the outside programs behind the desktop requests. A program is
// found on PATH here (so that a missing one can be named) and started with
// fork and exec and an argument list, never through a shell, so no text
// handed to it can change what runs.
#pragma once
#include <string>
#include <vector>

// The full path of the executable `name` on PATH, or "".
std::string FindProgram(const char* name);

// Writes one line on standard error naming the missing program and what
// was therefore not done.
void ReportMissing(const char* program, const char* what);

struct TProgramRun {
    bool started = false;   // the program was executed
    int exitStatus = -1;    // its exit status; -1 when killed or not started
    std::string output;     // its standard output, when captured
};

// Runs `path` with the arguments `args` (args[0] is the name it is given).
// Its standard input reads `input`; its standard output is captured when
// `capture` is set, else it goes nowhere (a program that stays in the
// background, as clipboard tools do, must not hold a pipe of ours); its
// standard error is ours. A program still running after `timeoutMs` is
// killed, so a hanging tool cannot freeze the screen.
TProgramRun RunProgram(const std::string& path, const std::vector<std::string>& args, const std::string& input,
                       bool capture, int timeoutMs);
