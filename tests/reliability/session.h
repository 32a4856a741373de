#pragma once
// One game in a fresh headless engine, driven the way the headless runner drives it: the host
// activity's two methods are registered, the shared globals start afresh, and the trace clock
// counts every frame asked for, background ones included. Every trace line is handed to the
// watcher as it is written. One session lives at a time, as one engine does.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/game_application.h"
#include "game/app/screen_flow.h"

namespace fbrel {

namespace fe = fretbloom::engine;

// Cuts what is written into lines and hands each one on, without its newline.
class LineSink : public std::streambuf {
  public:
    explicit LineSink(std::function<void(const std::string&)> onLine)
        : m_onLine(std::move(onLine)) {}

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

  private:
    std::function<void(const std::string&)> m_onLine;
    std::string m_line;
};

class GameSession {
  public:
    GameSession(const std::string& resourcesDir, std::uint64_t seed,
                std::function<void(const std::string&)> onLine);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // As the platform starts the game: the start screen runs first.
    void launch();
    // The design surface set up as at launch, then the screen's scene run directly.
    void enter(ScreenId id);

    // Frames of 1/60 s; in the background only the trace clock moves.
    void frames(long n);
    void background();
    void foreground();
    [[nodiscard]] bool inBackground() const { return m_background; }
    [[nodiscard]] bool ended() const { return m_engine->director().hasEnded(); }
    [[nodiscard]] std::uint64_t clock() const { return m_clock; }

    // Plays steps in the runner's words (wait, tap, drag, down, move, up, key back, background,
    // foreground, dump, state; shot does nothing), and `settle S`: frames until S seconds of
    // game time after frame `since`. Returns what it could not play, or nothing.
    std::string play(const std::string& script, std::uint64_t since = 0);

    [[nodiscard]] fe::Engine& eng() { return *m_engine; }
    [[nodiscard]] fe::HeadlessBackend& backend() { return m_backend; }

  private:
    LineSink m_sink;
    std::ostream m_out;
    fe::HeadlessBackend m_backend;
    std::unique_ptr<fe::Engine> m_engine;
    GameApplication m_app;
    std::uint64_t m_clock = 0;
    bool m_background = false;
};

}  // namespace fbrel
