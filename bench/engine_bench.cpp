// Figures for the engine's hot paths: a frame with many animated sprites, and drawing it.

#include <benchmark/benchmark.h>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/sprite.h"

namespace {

using namespace fretbloom::engine;

// Builds a scene of looping sprites on a headless backend, which the two benchmarks below use to
// time an engine step and a render apart. The backend member precedes the engine, which takes its
// address, so it is constructed first and destroyed last.
struct Stage {
    HeadlessBackend backend;
    Engine engine{EngineConfig{"/nonexistent", "", 1}, &backend};

    explicit Stage(int sprites) {
        Scene* scene = Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < sprites; ++i) {
            Sprite* s = Sprite::create("missing.png");
            // Rows of 32 sprites, 32 apart across and 24 apart up: sprite 33 lands at (32, 24).
            s->setPosition(static_cast<float>(i % 32) * 32, static_cast<float>(i / 32) * 24);
            s->runAction(actions::repeatForever(
                actions::sequence(actions::scaleTo(0.5f, 0.9f), actions::scaleTo(0.3f, 1.05f))));
            // Gives each sprite a timer as well as an action, so a frame also pays for timers.
            s->scheduleOnce([] {}, 1000.0f, "idle");
            layer->addChild(s);
        }
        engine.director().runWithScene(scene);
    }
};

void BM_FrameWithAnimatedSprites(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.engine.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithAnimatedSprites)->Arg(100)->Arg(1000);

void BM_RenderSprites(benchmark::State& state) {
    Stage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.engine.render(stage.backend);
    state.counters["draw_calls"] = stage.backend.drawCallsLastFrame();
}
BENCHMARK(BM_RenderSprites)->Arg(100)->Arg(1000);

}  // namespace
