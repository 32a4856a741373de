#pragma once
// The trace: one event a line, "<seconds with three decimals> <word> <details>". The clock is
// supplied by the host (the runner counts background time too). Without a sink, lines are
// dropped; the debug log then goes to stderr.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

namespace fretbloom::engine {

class Trace {
  public:
    explicit Trace(std::ostream* sink = nullptr) : m_sink(sink) {}
    void setSink(std::ostream* sink) { m_sink = sink; }
    [[nodiscard]] bool hasSink() const { return m_sink != nullptr; }
    // True once a line could not be written (a full disk): the trace is no longer whole.
    [[nodiscard]] bool failed() const { return m_sink != nullptr && !m_sink->good(); }
    // Ticks of the trace clock; defaults to none (time 0).
    void setClock(std::function<std::uint64_t()> clock) { m_clock = std::move(clock); }

    void line(const std::string& word, const std::string& details = {});
    [[nodiscard]] std::string timeStamp() const;

  private:
    std::ostream* m_sink = nullptr;
    std::function<std::uint64_t()> m_clock;
};

// At most three decimals, trailing zeros dropped; "-0" prints as "0".
[[nodiscard]] std::string formatNumber(double value);

// printf-style formatting into a std::string.
[[nodiscard]] std::string formatString(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// One "asset missing" trace line (or a stderr line when no trace is attached).
void reportMissingAsset(const std::string& name, const std::string& path);

// The game's debug log: a "log" trace line, and stderr when no trace is attached.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The engine's and the platform's own messages (no device, an undecodable file): a "note"
// trace line, kept apart from the game's log; stderr when no trace is attached.
void note(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace fretbloom::engine
