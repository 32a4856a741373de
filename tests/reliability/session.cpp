#include "tests/reliability/session.h"

#include "engine/director.h"
#include "game/app/globals.h"
#include "host/host_activity.h"

namespace fbrel {

LineSink::int_type LineSink::overflow(int_type ch) {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    const char c = traits_type::to_char_type(ch);
    xsputn(&c, 1);
    return ch;
}

std::streamsize LineSink::xsputn(const char* s, std::streamsize n) {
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
    m_engine = std::make_unique<fe::Engine>(fe::EngineConfig{resourcesDir, "", seed}, &m_backend);
    m_engine->trace().setSink(&m_out);
    m_engine->trace().setClock([this] { return m_clock; });
    fretbloom::host::registerHostActivity(*m_engine);
}

GameSession::~GameSession() {
    m_engine.reset();
}

void GameSession::launch() {
    m_engine->launch(m_app);
}

void GameSession::enter(ScreenId id) {
    m_engine->director().setDesignResolution({1024, 768}, fe::ResolutionPolicy::ExactFit);
    m_engine->director().runWithScene(createSceneFor(id));
    m_engine->freeFrameGarbage();
}

void GameSession::frames(long n) {
    for (long i = 0; i < n && !ended(); ++i) {
        ++m_clock;
        m_engine->frame();
    }
}

void GameSession::background() {
    m_background = true;
    m_engine->trace().line("app", "background");
    m_app.applicationDidEnterBackground();
}

void GameSession::foreground() {
    m_background = false;
    m_engine->trace().line("app", "foreground");
    m_app.applicationWillEnterForeground();
}

}  // namespace fbrel
