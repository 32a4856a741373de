#pragma once
// The headless runner: reads a whole script, checks it, then runs the game frame by frame on
// the virtual clock as fast as the machine allows, writing the trace.

#include <string>
#include <vector>

#include "host/options.h"

namespace fretbloom::host {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

// Parses and checks a script; on failure returns false with "line N: ..." in error.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Parses argv into options; on failure returns false with one line in error.
bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error, bool& help);

// Returns the process exit code.
int runHeadless(const HostOptions& options);

[[nodiscard]] std::string usage();

}  // namespace fretbloom::host
