/*
 * Drives the game in a headless engine and plays scripted steps into it. Trace text goes through
 * an ostream into the line sink, which calls the watcher at each newline, while the write is still
 * going on. Script steps turn into queued input, host calls or trace lines, and the script's time
 * passes through frames(), which stops once the director has ended.
 */
#include "tests/reliability/session.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "engine/director.h"
#include "engine/dump.h"
#include "engine/layer.h"
#include "game/app/globals.h"
#include "host/host_activity.h"
#include "host/session.h"

namespace fbrel {

// The sink never sets up a buffer, so a single character put on the stream lands here and joins
// the same line cutting as longer writes. An eof carries no character and just reports success.
LineSink::int_type LineSink::overflow(int_type ch) {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
}

std::streamsize LineSink::xsputn(const char* s, std::streamsize n) {
    // An unfinished line waits in m_line across calls: "ab", a newline and "c" hand on "ab" and
    // keep "c" until a later newline comes.
    for (std::streamsize i = 0; i < n; ++i) {
        if (s[i] == '\n') {
            m_onLine(m_line);
            m_line.clear();
        } else {
            m_line += s[i];
        }
    }
    return n;
}

GameSession::GameSession(const std::string& resourcesDir, std::uint64_t seed,
                         std::function<void(const std::string&)> onLine)
    : m_sink(std::move(onLine)), m_out(&m_sink) {
    resetGlobals();
    // The engine gets the addresses of m_out and m_backend, and its clock captures this, so the
    // session must stay where it was built.
    m_engine =
        std::make_unique<fe::Engine>(fe::EngineConfig{resourcesDir, "", seed, &m_out}, &m_backend);
    m_engine->trace().setClock([this] { return m_clock; });
}

GameSession::~GameSession() {
    // Members die in reverse order, which would take m_app before the engine; the reset makes the
    // engine go first, while the app still exists.
    m_engine.reset();
}

void GameSession::launch() {
    fretbloom::host::launchGame(*m_engine, m_app, {}, {1024, 768});
}

void GameSession::enter(ScreenId id) {
    fretbloom::host::registerHostActivity(*m_engine);
    m_engine->director().setDesignResolution({1024, 768}, fe::ResolutionPolicy::ExactFit);
    m_engine->director().runWithScene(createSceneFor(id));
    m_engine->freeFrameGarbage();
}

void GameSession::frames(long n) {
    for (long i = 0; i < n && !ended(); ++i) {
        // The clock moves before the frame, so lines traced during the first frame carry 1, not 0.
        ++m_clock;
        m_engine->frame();
    }
}

void GameSession::background() {
    m_background = true;
    fretbloom::host::enterBackground(*m_engine, m_app);
}

void GameSession::foreground() {
    m_background = false;
    fretbloom::host::enterForeground(*m_engine, m_app);
}

// Steps before an unknown one have already been played when its line is returned. A missing or
// unreadable number throws instead.
std::string GameSession::play(const std::string& script, std::uint64_t since) {
    std::istringstream lines(script);
    // Rounds to the nearest whole frame: 0.5 s is 30 frames, 0.02 s is 1.2 and so 1.
    const auto seconds = [](const std::string& s) { return std::lround(std::stod(s) * 60.0); };
    for (std::string line; std::getline(lines, line);) {
        if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name;
        std::vector<std::string> a;
        if (!(words >> name)) continue;
        for (std::string w; words >> w;) a.push_back(w);
        const auto number = [&](std::size_t i) { return std::stof(a.at(i)); };
        const auto queue = [&](fe::TouchPhase phase, float x, float y, int finger = 0) {
            m_engine->queueTouches(phase, {{finger, {x, y}}});
        };
        if (name == "wait") {
            frames(seconds(a.at(0)));
        } else if (name == "settle") {
            // With since 100, "settle 2" aims at frame 220: from frame 150 it runs 70 more, and
            // from 220 on none.
            const auto until = since + static_cast<std::uint64_t>(seconds(a.at(0)));
            while (m_engine->frameCount() < until && !ended()) frames(1);
        } else if (name == "tap") {
            queue(fe::TouchPhase::Began, number(0), number(1));
            frames(1);
            queue(fe::TouchPhase::Ended, number(0), number(1));
        } else if (name == "drag") {
            const float x1 = number(0), y1 = number(1), x2 = number(2), y2 = number(3);
            const long n = seconds(a.at(4));
            queue(fe::TouchPhase::Began, x1, y1);
            // Going from x 700 to 400 in 0.5 s gives 30 moves of 10 points, the last exactly on
            // the end point. A time that rounds to 0 frames skips the loop, and with it the
            // division by n.
            for (long k = 1; k <= n; ++k) {
                frames(1);
                const float f = static_cast<float>(k) / static_cast<float>(n);
                queue(fe::TouchPhase::Moved, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f);
            }
            queue(fe::TouchPhase::Ended, x2, y2);
        } else if (name == "down" || name == "move" || name == "up") {
            const fe::TouchPhase phase = name == "down"   ? fe::TouchPhase::Began
                                         : name == "move" ? fe::TouchPhase::Moved
                                                          : fe::TouchPhase::Ended;
            queue(phase, number(0), number(1), a.size() > 2 ? std::stoi(a[2]) : 0);
        } else if (name == "key" && a.size() == 1 && a[0] == "back") {
            m_engine->queueKey(fe::kKeyBack, true);
        } else if (name == "background") {
            background();
        } else if (name == "foreground") {
            foreground();
        } else if (name == "dump") {
            if (const fe::Scene* scene = m_engine->director().runningScene()) {
                for (const std::string& node : fe::dumpTree(*scene))
                    m_engine->trace().line("node", node);
            }
        } else if (name == "state") {
            m_engine->trace().line("state", m_app.stateLine());
        } else if (name == "shot") {
            // Pictures of the screen are the runner's business; the game does not see them.
        } else {
            return "no such step: " + line;
        }
    }
    return {};
}

}  // namespace fbrel
