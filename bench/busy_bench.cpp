// The engine update alone (input, actions, callbacks, timers) in each screen's busiest state:
// the busiest-state scripts of bench/scripts played headless, each frame timed, and the mean
// of the frames of the last 8 s reported as the time of one update.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/game_application.h"
#include "host/runner.h"
#include "host/session.h"

namespace {

using namespace fretbloom;
using Clock = std::chrono::steady_clock;

// A script is read and parsed once; each benchmark iteration then builds a fresh headless backend,
// engine and game, launches it at 1024 x 768 and gives playScript a callback that steps frames and
// times each one. The samples gather in one vector, whose tail becomes the iteration's manual
// time, so launching and script handling between frames are not counted. The registrations below
// therefore need UseManualTime.
void BM_BusyUpdate(benchmark::State& state, const char* script) {
    std::ifstream in(std::string(FB_BENCH_SCRIPTS) + "/" + script);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<host::ScriptCommand> commands;
    std::string error;
    if (!host::parseScript(text.str(), commands, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        host::HostOptions options;
        options.resourcesDir = FB_RESOURCES_DIR;
        // The engine is handed the backend's address, so the backend is declared first and, locals
        // being destroyed in reverse, outlives it.
        engine::HeadlessBackend backend;
        engine::Engine engine(engine::EngineConfig{FB_RESOURCES_DIR, "", 1}, &backend);
        GameApplication app;
        host::launchGame(engine, app, options, {1024, 768});
        std::vector<double> micros;
        // Stops early once the director has ended, so a call may add fewer than n samples.
        const auto frames = [&](long n) {
            for (long i = 0; i < n && !engine.director().hasEnded(); ++i) {
                const Clock::time_point t0 = Clock::now();
                engine.frame();
                micros.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            return true;
        };
        host::playScript(engine, app, options, commands, frames, error);
        // The min keeps the start index from wrapping below zero: 1000 samples start at 520, while
        // 300 samples start at 0.
        const std::size_t last = std::min<std::size_t>(micros.size(), 8 * 60);
        double sum = 0;
        for (std::size_t i = micros.size() - last; i < micros.size(); ++i) sum += micros[i];
        // Samples are in microseconds and SetIterationTime takes seconds: a mean of 250 is passed
        // as 0.00025. No samples give 0, not a division by zero.
        state.SetIterationTime(last > 0 ? sum / static_cast<double>(last) / 1e6 : 0);
    }
}
BENCHMARK_CAPTURE(BM_BusyUpdate, melody, "busy_melody.script")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyUpdate, repair, "busy_repair.script")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyUpdate, shop_pan, "busy_shop_pan.script")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BusyUpdate, card, "busy_card.script")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
