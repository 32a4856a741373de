// Per screen: its build on the main thread (set-up, in which its pictures are decoded, and its
// first frame stepped and drawn), cold (after another screen, so that none of its pictures is
// cached) and warm (entered again from itself, its pictures still cached); and the engine
// update of one frame once the screen has settled.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/screen_flow.h"
#include "game/screens/start_screen.h"

namespace {

using namespace fretbloom::engine;
using Clock = std::chrono::steady_clock;

struct Game {
    HeadlessBackend backend;
    Engine engine{EngineConfig{FB_RESOURCES_DIR, "", 1}, &backend};
    Game() {
        engine.trace().setSink(nullptr);
        Director& d = engine.director();
        d.setView(std::make_unique<View>("bench"));
        d.setFrameSize({1024, 768});
        d.setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
    }
};

Scene* build(int screen) {
    if (screen < 0) return StartScreen::createScene();
    return createSceneFor(static_cast<ScreenId>(screen));
}

// Set-up, the scene becoming the running one, and its first drawn frame.
double enterMs(Game& game, int screen) {
    const Clock::time_point t0 = Clock::now();
    game.engine.director().replaceScene(build(screen));
    game.engine.frame();
    game.engine.render(game.backend);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

const char* nameOf(int screen) {
    return screen < 0 ? "StartScreen" : screenClassName(static_cast<ScreenId>(screen));
}

void BM_ScreenBuildCold(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    Game game;
    game.engine.director().runWithScene(Scene::create());
    for (auto _ : state) {
        // Leaving for an empty screen drops every picture.
        game.engine.director().replaceScene(Scene::create());
        game.engine.frame();
        state.SetIterationTime(enterMs(game, screen) / 1e3);
    }
    state.SetLabel(nameOf(screen));
}

void BM_ScreenBuildWarm(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    Game game;
    game.engine.director().runWithScene(Scene::create());
    enterMs(game, screen);
    for (auto _ : state) state.SetIterationTime(enterMs(game, screen) / 1e3);
    state.SetLabel(nameOf(screen));
}

// The engine's frame alone (input, actions, callbacks, timers), 8 s after entering.
void BM_ScreenUpdate(benchmark::State& state) {
    const int screen = static_cast<int>(state.range(0));
    Game game;
    game.engine.director().runWithScene(build(screen));
    for (int i = 0; i < 8 * 60; ++i) game.engine.frame();
    for (auto _ : state) game.engine.frame();
    state.SetLabel(nameOf(screen));
}

void screens(benchmark::internal::Benchmark* b) {
    b->Arg(-1);
    for (int id = static_cast<int>(ScreenId::Main);
         id <= static_cast<int>(ScreenId::GuitarShopPayment); ++id) {
        b->Arg(id);
    }
}
void builds(benchmark::internal::Benchmark* b) {
    screens(b);
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
}
BENCHMARK(BM_ScreenBuildCold)->Apply(builds);
BENCHMARK(BM_ScreenBuildWarm)->Apply(builds);
BENCHMARK(BM_ScreenUpdate)->Apply(screens)->Unit(benchmark::kMicrosecond);

}  // namespace
