#pragma once
// The headless runner: reads a whole script, checks it, then runs the game frame by frame on
// the virtual clock as fast as the machine allows, writing the trace. The desktop host plays
// the same scripts in real time through playScript().

#include <functional>
#include <string>
#include <vector>

#include "host/options.h"

class GameApplication;

namespace fretbloom::engine {
class Engine;
}

namespace fretbloom::host {

struct ScriptCommand {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
};

// Parses and checks a script; on failure returns false with "line N: ..." in error.
bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// Reads and checks a script file: 0, or the exit code with one line in error (1: unreadable
// or too large, 2: "line N: ...").
int loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

// Plays a checked script against the launched game; frames(n) runs n frames and is false once
// none can run any more, which stops the script. Writes "script done" when the script ran out
// first. False with error set when a command failed.
bool playScript(engine::Engine& engine, GameApplication& app, const HostOptions& options,
                const std::vector<ScriptCommand>& script, std::function<bool(long)> frames,
                std::string& error);

// Parses argv into options; on failure returns false with one line in error.
bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error, bool& help);

// Returns the process exit code.
int runHeadless(const HostOptions& options);

[[nodiscard]] std::string usage();

}  // namespace fretbloom::host
