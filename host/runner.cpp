/*
 * Turns command-line options and a text script into a played game and an exit code. parseScript
 * looks each command up in one table and checks its arguments before any frame runs; Runner::run
 * later calls the same entry's function, which therefore indexes and converts arguments without
 * testing them again. Game time passes only when a command asks for frames through a callback
 * given by the host, and that callback is what separates the instant headless run from play in a
 * window. runHeadless checks the script first, then opens the trace, builds the engine, launches
 * the game and plays.
 */
#include "host/runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/dump.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/game_application.h"
#include "host/session.h"

#if FB_HAVE_SDL
#include "engine/platform/sdl/shot.h"
#endif

namespace fretbloom::host {

namespace {

// At 60 frames a second this caps one wait at 5,184,000 frames, which fits a 32-bit long.
constexpr double kLongestWait = 86400;            // seconds: one day of game time
constexpr std::size_t kLargestScript = 4u << 20;  // bytes
constexpr std::uint64_t kMaxFinger = 2147483647;  // a finger id is an int in the engine

using Args = std::vector<std::string>;

// The whole string must be a number: "1.5x" stops after 3 of its 4 characters and is refused. So
// are "nan", "inf" and values out of range, where stof throws. out may already be overwritten when
// this returns false.
bool toFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Digits are tested first because stoull would accept a leading sign and wrap "-1" round to a huge
// value. A number too large for 64 bits throws and counts as a failure.
bool toUInt(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(s);
        return true;
    } catch (...) {
        return false;
    }
}

// Checks the half-open range [from, to). A missing argument fails like a malformed one, but extra
// arguments are left to the caller's size test.
bool floats(const Args& a, std::size_t from, std::size_t to) {
    float f = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (i >= a.size() || !toFloat(a[i], f)) return false;
    }
    return true;
}

// A length of game time that the runner can honour: from 0 to one day.
bool seconds(const std::string& s) {
    float f = 0;
    return toFloat(s, f) && f >= 0 && f <= kLongestWait;
}

// Rounds to the nearest frame: "0.5" gives 30, and "0.008" gives 0.48 and so no frame at all. The
// text must have passed seconds(), or stof may throw here.
long ticks(const std::string& seconds) {
    return std::lround(static_cast<double>(std::stof(seconds)) * 60.0);
}

// X Y, then an optional finger id.
bool point(const Args& a) {
    std::uint64_t id = 0;
    const bool idOk = a.size() == 2 || (a.size() == 3 && toUInt(a[2], id) && id <= kMaxFinger);
    return idOk && floats(a, 0, 2);
}

// Plays commands against a launched game. frames(n) runs n frames: the headless runner at
// once on its virtual clock, the desktop in real time in its window; false once no frame can
// run any more (the window was closed).
class Runner {
  public:
    // The options, engine and application are held by reference and must outlive the runner; the
    // callback is owned.
    Runner(engine::Engine& engine, GameApplication& app, const HostOptions& options,
           std::function<bool(long)> frames)
        : m_options(options), m_engine(engine), m_app(app), m_frames(std::move(frames)) {}

    // False when a command failed or the trace could not be written; error says which.
    bool run(const std::vector<ScriptCommand>& script, std::string& error);

    [[nodiscard]] bool ended() { return m_engine.director().hasEnded() || m_closed; }
    [[nodiscard]] bool traceFailed() { return m_engine.trace().failed(); }

    void frames(long n) {
        // A false answer counts as a closed window only while the game is still running. After a
        // close the callback is not called again, so the remaining frames of a drag cost nothing.
        if (!m_closed && !m_frames(n)) m_closed = !m_engine.director().hasEnded();
    }

    // X Y [finger] as checked by point().
    void touch(engine::TouchPhase phase, const Args& a) {
        // Without an id the touch belongs to finger 0. The cast cannot overflow because point()
        // limits the id to kMaxFinger.
        const int finger = a.size() > 2 ? static_cast<int>(std::stoul(a[2])) : 0;
        m_engine.queueTouches(phase, {{finger, {std::stof(a[0]), std::stof(a[1])}}});
    }

    bool shot(const std::string& name, std::string& error) {
#if FB_HAVE_SDL
        std::error_code ec;
        // The error_code form keeps a failure here from throwing and ending the run; whether the
        // command succeeds is decided by writeShot.
        std::filesystem::create_directories(m_options.shotsDir, ec);
        const std::string path =
            (std::filesystem::path(m_options.shotsDir) / (name + ".png")).string();
        std::string why;
        if (!writeShot(m_engine, path, &why)) {
            error = "shot " + name + " failed: " + why;
            return false;
        }
        m_engine.trace().line("shot", "\"" + name + ".png\"");
#else
        (void)error;
        // A build without SDL still reports success, so the same script plays to its end and the
        // trace tells that no picture was taken.
        m_engine.trace().line("shot", "unavailable \"" + name + "\"");
#endif
        return true;
    }

    engine::Engine& engine() {
        return m_engine;
    }
    GameApplication& app() {
        return m_app;
    }

  private:
    const HostOptions& m_options;
    engine::Engine& m_engine;
    GameApplication& m_app;
    std::function<bool(long)> m_frames;
    // Set once and never cleared: after a close, ended() stays true and the script stops.
    bool m_closed = false;
};

// Every command in one place: its name, the check of its arguments (run before the first
// frame) and what it does. run returns false with error set when the command failed.
struct Command {
    const char* name;
    bool (*check)(const Args&);
    // Called only with arguments that check has accepted. Both members are plain function
    // pointers, so the lambdas in the table cannot capture anything and get their state through
    // the Runner.
    bool (*run)(Runner&, const Args&, std::string& error);
};

bool none(const Args& a) {
    return a.empty();
}

// The phase is a template argument so that each phase becomes a function of its own, which fits
// the plain pointer in Command.
template <engine::TouchPhase Phase>
bool queueTouch(Runner& r, const Args& a, std::string&) {
    r.touch(Phase, a);
    return true;
}

using engine::TouchPhase;

const Command kCommands[] = {
    {"wait", [](const Args& a) { return a.size() == 1 && seconds(a[0]); },
     [](Runner& r, const Args& a, std::string&) {
         r.frames(ticks(a[0]));
         return true;
     }},
    {"down", point, queueTouch<TouchPhase::Began>},
    {"move", point, queueTouch<TouchPhase::Moved>},
    {"up", point, queueTouch<TouchPhase::Ended>},
    {"cancel", point, queueTouch<TouchPhase::Cancelled>},
    {"tap", [](const Args& a) { return a.size() == 2 && floats(a, 0, 2); },
     [](Runner& r, const Args& a, std::string&) {
         r.touch(TouchPhase::Began, a);
         // One frame runs between press and release so that they are not queued together. The
         // release itself waits for the frames of a later command.
         r.frames(1);
         r.touch(TouchPhase::Ended, a);
         return true;
     }},
    {"drag", [](const Args& a) { return a.size() == 5 && floats(a, 0, 4) && seconds(a[4]); },
     [](Runner& r, const Args& a, std::string&) {
         const float x1 = std::stof(a[0]), y1 = std::stof(a[1]);
         const float x2 = std::stof(a[2]), y2 = std::stof(a[3]);
         const long n = ticks(a[4]);
         // Finger 0 at the fraction f of the straight path: f = 0 is the start and f = 1 the end.
         auto queue = [&](TouchPhase phase, float f) {
             r.engine().queueTouches(phase, {{0, {x1 + (x2 - x1) * f, y1 + (y2 - y1) * f}}});
         };
         queue(TouchPhase::Began, 0);
         // "drag 0 0 100 0 0.05" gives n = 3 and moves at x = 33.3, 66.7 and 100. The frame comes
         // before each move, so the press has a frame to itself first. With n = 0 the loop is
         // skipped, which also avoids dividing by zero, and press and release are queued with no
         // frame between them.
         for (long k = 1; k <= n && !r.ended(); ++k) {
             r.frames(1);
             queue(TouchPhase::Moved, static_cast<float>(k) / static_cast<float>(n));
         }
         // Released where the last move ended, and also when the loop stopped early, so the finger
         // is not left down.
         queue(TouchPhase::Ended, 1);
         return true;
     }},
    {"key", [](const Args& a) { return a.size() == 1 && a[0] == "back"; },
     [](Runner& r, const Args&, std::string&) {
         r.engine().queueKey(engine::kKeyBack, true);
         return true;
     }},
    {"background", none,
     [](Runner& r, const Args&, std::string&) {
         enterBackground(r.engine(), r.app());
         return true;
     }},
    {"foreground", none,
     [](Runner& r, const Args&, std::string&) {
         enterForeground(r.engine(), r.app());
         return true;
     }},
    {"set",
     [](const Args& a) {
         float f = 0;
         if (a.size() != 3) return false;
         // The type word decides how the value is read: "1" is stored as true for bool and as 1.0
         // for float. The key in a[0] is taken as it is.
         if (a[1] == "bool") return a[2] == "true" || a[2] == "false" || a[2] == "1" || a[2] == "0";
         return a[1] == "float" && toFloat(a[2], f);
     },
     [](Runner& r, const Args& a, std::string&) {
         if (a[1] == "bool") {
             r.engine().store().hostSet(a[0], a[2] == "true" || a[2] == "1");
         } else {
             r.engine().store().hostSet(a[0], std::stof(a[2]));
         }
         return true;
     }},
    {"state", none,
     [](Runner& r, const Args&, std::string&) {
         r.engine().trace().line("state", r.app().stateLine());
         return true;
     }},
    {"dump", none,
     [](Runner& r, const Args&, std::string&) {
         // Without a running scene nothing is traced and the command still succeeds.
         if (const auto* scene = r.engine().director().runningScene()) {
             for (const std::string& line : engine::dumpTree(*scene))
                 r.engine().trace().line("node", line);
         }
         return true;
     }},
    {"shot",
     [](const Args& a) {
         // A plain file name: no folders, so a script cannot write outside --shots.
         return a.size() == 1 && !a[0].empty() && a[0].find('/') == std::string::npos &&
                a[0] != "." && a[0] != "..";
     },
     [](Runner& r, const Args& a, std::string& error) { return r.shot(a[0], error); }},
};

const Command* find(const std::string& name) {
    // The result points into the static table and stays valid for the whole run. An unknown name
    // gives null, which parseScript turns into an error.
    for (const Command& c : kCommands) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

bool Runner::run(const std::vector<ScriptCommand>& script, std::string& error) {
    for (const ScriptCommand& c : script) {
        // Tested before each command: once the game has ended or the window is closed, the rest of
        // the script is skipped, and that alone is not a failure.
        if (ended() || traceFailed()) break;
        // The result of find is used without a null test, so the script must come from
        // parseScript.
        if (!find(c.name)->run(*this, c.args, error)) return false;
    }
    if (!ended()) m_engine.trace().line("script", "done");
    // A trace failure returns false with error left untouched; runHeadless supplies that message.
    return !traceFailed();
}

// The whole script, or false with error set: unreadable, or larger than kLargestScript.
bool readScript(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // One byte more than the limit is asked for, so a file of 4,194,305 bytes or more shows itself
    // without being read whole.
    text.assign(kLargestScript + 1, '\0');
    if (in) in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer sets both the fail and the end-of-file flags, which is the
    // normal case. Failure without end of file means it could not be opened or read.
    if (!in && !in.eof()) {
        error = "cannot read script '" + path + "'";
        return false;
    }
    // Cuts the padding down to the bytes really read; an empty file gives an empty, valid script.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestScript) {
        error =
            "script '" + path + "' is larger than " + std::to_string(kLargestScript >> 20) + " MiB";
        return false;
    }
    return true;
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    out.clear();
    while (std::getline(in, raw)) {
        // Counted before blank lines are skipped, so the number in an error matches the file.
        ++lineNo;
        // A '#' starts a comment anywhere in the line, even inside a word, so no argument can
        // contain one.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptCommand c;
        c.line = lineNo;
        if (!(words >> c.name)) continue;
        // Words are split at white space with no quoting, which also drops the carriage return of
        // a Windows line ending.
        for (std::string w; words >> w;) c.args.push_back(w);
        const Command* command = find(c.name);
        if (command == nullptr) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + c.name + "'";
            return false;
        }
        if (!command->check(c.args)) {
            error = "line " + std::to_string(lineNo) + ": bad arguments for '" + c.name + "'";
            return false;
        }
        out.push_back(std::move(c));
    }
    return true;
}

std::string usage() {
    return "usage: fretbloom [--resources DIR] [--store FILE] [--seed N] [--window WxH]\n"
           "                 [--banner top|bottom] [--banner-scale F]\n"
           "                 [--script FILE [--trace FILE] [--shots DIR]]   (in real time)\n"
           "       fretbloom --headless --script FILE [--trace FILE] [--shots DIR] [same "
           "options]\n";
}

bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like, even one starting with "--", and moves i
        // so that the loop does not read it as an option.
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) {
                error = "option " + arg + " needs a value";
                return false;
            }
            dst = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad option later in the line still makes the call
            // fail.
            help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--script") {
            if (!value(out.script)) return false;
        } else if (arg == "--trace") {
            if (!value(out.tracePath)) return false;
        } else if (arg == "--shots") {
            if (!value(out.shotsDir)) return false;
        } else if (arg == "--resources") {
            if (!value(out.resourcesDir)) return false;
        } else if (arg == "--store") {
            if (!value(out.storePath)) return false;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            // Split at the first 'x': "1280x720x2" leaves "720x2" for the height, which toUInt
            // refuses. The upper limit of 16384 also keeps both casts to int in range.
            const auto x = v.find('x');
            std::uint64_t w = 0, h = 0;
            if (x == std::string::npos || !toUInt(v.substr(0, x), w) ||
                !toUInt(v.substr(x + 1), h) || w == 0 || h == 0 || w > 16384 || h > 16384) {
                error = "bad --window '" + v + "': expected WxH, for example 1280x720";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (isSharedOption(arg)) {
            if (!value(v) || !readSharedOption(arg, v, out, error)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

int loadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::string text;
    if (!readScript(path, text, error)) return 1;
    return parseScript(text, out, error) ? 0 : 2;
}

bool playScript(engine::Engine& engine, GameApplication& app, const HostOptions& options,
                const std::vector<ScriptCommand>& script, std::function<bool(long)> frames,
                std::string& error) {
    Runner runner(engine, app, options, std::move(frames));
    return runner.run(script, error);
}

int runHeadless(const HostOptions& options) {
    std::vector<ScriptCommand> script;
    std::string error;
    if (options.script.empty()) {
        // 10 seconds are 600 frames.
        parseScript("wait 10\n", script, error);  // without a script: a short look at the game
    } else if (const int failed = loadScript(options.script, script, error); failed != 0) {
        // Only a read error gets the program's name in front; a script error is printed bare,
        // starting with "line N:".
        if (failed == 1) error = "fretbloom: " + error;
        std::cerr << error << '\n';
        return failed;
    }
    std::ofstream traceFile;
    std::ostream* trace = &std::cout;
    const std::string traceName =
        options.tracePath.empty() ? "to stdout" : "'" + options.tracePath + "'";
    if (!options.tracePath.empty()) {
        // Opened only after the script has been accepted, so a faulty script does not empty an
        // existing trace.
        traceFile.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "fretbloom: cannot write trace " << traceName << '\n';
            return 1;
        }
        trace = &traceFile;
    }
    // The trace stream and the backend are declared before the engine that is given their
    // addresses, so they are destroyed after it.
    engine::HeadlessBackend backend;
    engine::Engine engine(engine::EngineConfig{options.resourcesDir, options.storePath,
                                               options.seed.value_or(1), trace},
                          &backend);
    // The runner's clock: frames run, background included.
    std::uint64_t clock = 0;
    // Set before the launch, while the clock stands at 0, so the launch already runs on frame
    // counts and not on real time.
    engine.trace().setClock([&clock] { return clock; });
    GameApplication app;
    launchGame(engine, app, options,
               {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)});
    const auto frames = [&](long n) {
        // Both conditions are tested before every frame, so a long wait stops as soon as the game
        // ends or the trace can no longer be written.
        for (long i = 0; i < n && !engine.director().hasEnded() && !engine.trace().failed(); ++i) {
            // Advanced before the frame runs: during the first frame the clock reads 1.
            ++clock;
            engine.frame();
        }
        // There is no window to close here, so the answer is always true; Runner learns of the
        // game's end from the director.
        return true;
    };
    if (playScript(engine, app, options, script, frames, error)) return 0;
    if (engine.trace().failed()) error = "cannot write trace " + traceName;
    std::cerr << "fretbloom: " << error << '\n';
    return 1;
}

}  // namespace fretbloom::host
