#include "host/runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/dump.h"
#include "engine/engine.h"
#include "engine/file_util.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/game_application.h"
#include "host/session.h"

#if FB_HAVE_SDL
#include "engine/platform/sdl/shot.h"
#endif

namespace fretbloom::host {

namespace {

bool toFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool toUInt(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    try {
        out = std::stoull(s);
        return true;
    } catch (...) {
        return false;
    }
}

// A finger id is an int in the engine.
constexpr std::uint64_t kMaxFinger = 2147483647;

bool checkArgs(const ScriptCommand& c) {
    const auto& a = c.args;
    float f = 0;
    auto allFloats = [&](std::size_t n) {
        if (a.size() != n) return false;
        for (const auto& s : a) {
            if (!toFloat(s, f)) return false;
        }
        return true;
    };
    if (c.name == "wait") return allFloats(1) && f >= 0;
    if (c.name == "down" || c.name == "move" || c.name == "up" || c.name == "cancel") {
        std::uint64_t id = 0;
        const bool idOk = a.size() == 2 || (a.size() == 3 && toUInt(a[2], id) && id <= kMaxFinger);
        return idOk && toFloat(a[0], f) && toFloat(a[1], f);
    }
    if (c.name == "tap") return allFloats(2);
    if (c.name == "drag") return allFloats(5) && f >= 0;
    if (c.name == "key") return a.size() == 1 && a[0] == "back";
    if (c.name == "background" || c.name == "foreground" || c.name == "state" || c.name == "dump") {
        return a.empty();
    }
    if (c.name == "set") {
        if (a.size() != 3) return false;
        if (a[1] == "bool") return a[2] == "true" || a[2] == "false" || a[2] == "1" || a[2] == "0";
        if (a[1] == "float") return toFloat(a[2], f);
        return false;
    }
    if (c.name == "shot") {
        // A plain file name: no folders, so a script cannot write outside --shots.
        return a.size() == 1 && !a[0].empty() && a[0].find('/') == std::string::npos &&
               a[0] != "." && a[0] != "..";
    }
    return false;
}

bool knownCommand(const std::string& name) {
    static const char* const kNames[] = {"wait", "down",  "move", "up",         "cancel",
                                         "tap",  "drag",  "key",  "background", "foreground",
                                         "set",  "state", "dump", "shot"};
    for (const char* n : kNames) {
        if (name == n) return true;
    }
    return false;
}

class Runner {
  public:
    Runner(const HostOptions& options, std::ostream& trace)
        : m_options(options),
          m_engine(engine::EngineConfig{options.resourcesDir, options.storePath,
                                        options.seed.value_or(1)},
                   &m_backend) {
        m_engine.trace().setSink(&trace);
        m_engine.trace().setClock([this] { return m_clock; });
    }

    int run(const std::vector<ScriptCommand>& script) {
        launchGame(m_engine, m_app, m_options,
                   {static_cast<float>(m_options.windowWidth),
                    static_cast<float>(m_options.windowHeight)});
        for (const ScriptCommand& c : script) {
            if (ended()) return 0;
            if (!execute(c)) return 1;
        }
        if (!ended()) m_engine.trace().line("script", "done");
        return 0;
    }

  private:
    [[nodiscard]] bool ended() { return m_engine.director().hasEnded(); }

    void frames(long n) {
        for (long i = 0; i < n && !ended(); ++i) {
            ++m_clock;
            m_engine.frame();
        }
    }

    static float num(const std::string& s) { return std::stof(s); }

    void touch(engine::TouchPhase phase, float x, float y, int finger = 0) {
        m_engine.queueTouches(phase, {{finger, {x, y}}});
    }

    // The optional third argument of down/move/up/cancel.
    static int finger(const std::vector<std::string>& a) {
        return a.size() > 2 ? static_cast<int>(std::stoul(a[2])) : 0;
    }

    bool execute(const ScriptCommand& c) {
        const auto& a = c.args;
        using engine::TouchPhase;
        if (c.name == "wait") {
            frames(std::lround(static_cast<double>(num(a[0])) * 60.0));
        } else if (c.name == "down") {
            touch(TouchPhase::Began, num(a[0]), num(a[1]), finger(a));
        } else if (c.name == "move") {
            touch(TouchPhase::Moved, num(a[0]), num(a[1]), finger(a));
        } else if (c.name == "up") {
            touch(TouchPhase::Ended, num(a[0]), num(a[1]), finger(a));
        } else if (c.name == "cancel") {
            touch(TouchPhase::Cancelled, num(a[0]), num(a[1]), finger(a));
        } else if (c.name == "tap") {
            touch(TouchPhase::Began, num(a[0]), num(a[1]));
            frames(1);
            touch(TouchPhase::Ended, num(a[0]), num(a[1]));
        } else if (c.name == "drag") {
            const float x1 = num(a[0]), y1 = num(a[1]), x2 = num(a[2]), y2 = num(a[3]);
            const long n = std::lround(static_cast<double>(num(a[4])) * 60.0);
            touch(TouchPhase::Began, x1, y1);
            for (long k = 1; k <= n && !ended(); ++k) {
                frames(1);
                const float f = static_cast<float>(k) / static_cast<float>(n);
                touch(TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            }
            touch(TouchPhase::Ended, x2, y2);
        } else if (c.name == "key") {
            m_engine.queueKey(engine::kKeyBack, true);
        } else if (c.name == "background") {
            enterBackground(m_engine, m_app);
        } else if (c.name == "foreground") {
            enterForeground(m_engine, m_app);
        } else if (c.name == "set") {
            if (a[1] == "bool") {
                m_engine.store().hostSet(a[0], a[2] == "true" || a[2] == "1");
            } else {
                m_engine.store().hostSet(a[0], num(a[2]));
            }
        } else if (c.name == "state") {
            m_engine.trace().line("state", m_app.stateLine());
        } else if (c.name == "dump") {
            if (const auto* scene = m_engine.director().runningScene()) {
                for (const std::string& line : engine::dumpTree(*scene))
                    m_engine.trace().line("node", line);
            }
        } else if (c.name == "shot") {
            return shot(a[0]);
        }
        return true;
    }

    bool shot(const std::string& name) {
#if FB_HAVE_SDL
        std::error_code ec;
        std::filesystem::create_directories(m_options.shotsDir, ec);
        const std::string path =
            (std::filesystem::path(m_options.shotsDir) / (name + ".png")).string();
        std::string error;
        if (!writeShot(m_engine, path, &error)) {
            std::cerr << "fretbloom: shot " << name << " failed: " << error << '\n';
            return false;
        }
        m_engine.trace().line("shot", "\"" + name + ".png\"");
#else
        m_engine.trace().line("shot", "unavailable \"" + name + "\"");
#endif
        return true;
    }

    HostOptions m_options;
    engine::HeadlessBackend m_backend;
    engine::Engine m_engine;
    GameApplication m_app;
    std::uint64_t m_clock = 0;
};

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    out.clear();
    while (std::getline(in, raw)) {
        ++lineNo;
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        ScriptCommand c;
        c.line = lineNo;
        if (!(words >> c.name)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        if (!knownCommand(c.name)) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + c.name + "'";
            return false;
        }
        if (!checkArgs(c)) {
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
           "       fretbloom --headless --script FILE [--trace FILE] [--shots DIR] [same "
           "options]\n";
}

bool parseOptions(int argc, char** argv, HostOptions& out, std::string& error, bool& help) {
    help = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        } else if (arg == "--seed") {
            std::uint64_t seed = 0;
            if (!value(v)) return false;
            if (!toUInt(v, seed)) {
                error = "bad --seed '" + v + "': expected a whole number";
                return false;
            }
            out.seed = seed;
        } else if (arg == "--window") {
            if (!value(v)) return false;
            const auto x = v.find('x');
            std::uint64_t w = 0, h = 0;
            if (x == std::string::npos || !toUInt(v.substr(0, x), w) ||
                !toUInt(v.substr(x + 1), h) || w == 0 || h == 0 || w > 16384 || h > 16384) {
                error = "bad --window '" + v + "': expected WxH, for example 1280x720";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (arg == "--banner") {
            if (!value(out.banner)) return false;
            if (out.banner != "top" && out.banner != "bottom") {
                error = "bad --banner '" + out.banner + "': expected top or bottom";
                return false;
            }
        } else if (arg == "--banner-scale") {
            if (!value(v)) return false;
            if (!toFloat(v, out.bannerScale) || out.bannerScale <= 0 || out.bannerScale > 1) {
                error = "bad --banner-scale '" + v + "': expected a number in (0, 1]";
                return false;
            }
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (!out.script.empty() && !out.headless) {
        error = "--script needs --headless";
        return false;
    }
    return true;
}

int runHeadless(const HostOptions& options) {
    std::string text = "wait 10\n";  // without a script: a short look at the game
    if (!options.script.empty()) {
        if (!engine::readWholeFile(options.script, text)) {
            std::cerr << "fretbloom: cannot read script '" << options.script << "'\n";
            return 1;
        }
    }
    std::vector<ScriptCommand> script;
    std::string error;
    if (!parseScript(text, script, error)) {
        std::cerr << error << '\n';
        return 2;
    }
    std::ofstream traceFile;
    std::ostream* trace = &std::cout;
    if (!options.tracePath.empty()) {
        traceFile.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            std::cerr << "fretbloom: cannot write trace '" << options.tracePath << "'\n";
            return 1;
        }
        trace = &traceFile;
    }
    Runner runner(options, *trace);
    return runner.run(script);
}

}  // namespace fretbloom::host
