/*
 * Builds formatted text and sends events to their output. Trace::line() stamps an event with the
 * clock and writes it to the sink, while log(), note() and reportMissingAsset() look up the
 * current engine's trace and use stderr when there is no engine or no sink. The printf-style
 * functions all go through vformat().
 */
#include "engine/trace.h"

#include <cmath>
#include <cstdarg>
#include <iostream>
#include <vector>

#include "engine/engine.h"

namespace fretbloom::engine {

std::string Trace::timeStamp() const {
    // Sixty ticks make a second. The 30 added below rounds to the nearest millisecond: 1 tick
    // gives 1030 / 60 = 17, printed as 0.017.
    const std::uint64_t ticks = m_clock ? m_clock() : 0;
    // Whole ticks keep the printed time exact: 306 ticks is 5.100, never 5.099.
    const std::uint64_t millis = (ticks * 1000 + 30) / 60;
    return formatString("%llu.%03llu", static_cast<unsigned long long>(millis / 1000),
                        static_cast<unsigned long long>(millis % 1000));
}

void Trace::line(const std::string& word, const std::string& details) {
    if (m_sink == nullptr) return;
    *m_sink << timeStamp() << ' ' << word;
    if (!details.empty()) *m_sink << ' ' << details;
    *m_sink << '\n';
    // Flushed line by line, so a crash keeps the events before it and failed() notices a full disk
    // early.
    m_sink->flush();
}

std::string formatNumber(double value) {
    double rounded = std::round(value * 1000.0) / 1000.0;
    // Negative zero compares equal to zero, so this drops the sign that -0.0004 keeps after
    // rounding.
    if (rounded == 0.0) rounded = 0.0;  // no "-0"
    std::string s = formatString("%.3f", rounded);
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: 100 goes from "100.000" to
    // "100." to "100".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

static std::string vformat(const char* fmt, va_list args) {
    va_list copy;
    // Measuring the length uses up an argument list, so it works on a copy and leaves args for the
    // real formatting.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One more than the length, for the terminating null that vsnprintf() writes.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

std::string formatString(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = vformat(fmt, args);
    va_end(args);
    return s;
}

void reportMissingAsset(const std::string& name, const std::string& path) {
    Engine* e = Engine::current();
    if (e != nullptr && e->trace().hasSink()) {
        e->trace().line("asset", "missing \"" + name + "\"");
    } else {
        std::cerr << "asset missing: " << path << '\n';
    }
}

namespace {
void emit(const char* word, const std::string& s) {
    Engine* e = Engine::current();
    if (e != nullptr && e->trace().hasSink()) {
        e->trace().line(word, s);
    } else {
        std::cerr << s << '\n';
    }
}
}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string s = vformat(fmt, args);
    va_end(args);
    emit("log", s);
}

void note(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    const std::string s = vformat(fmt, args);
    va_end(args);
    emit("note", s);
}

}  // namespace fretbloom::engine
