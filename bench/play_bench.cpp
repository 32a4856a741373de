// Figures for the melody screen: a string tap inside the play window that matches the lit
// column (the longest path: both 100-dot searches, the slide, the spring and the sound
// request), and the lighting pass over all 100 dots that a frame runs after each slide.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/sprite.h"
#include "game/app/game_application.h"
#include "game/app/globals.h"
#include "game/play/melody.h"
#include "game/play/play_layout.h"

namespace {

using namespace fretbloom::engine;

struct MelodyStage {
    HeadlessBackend backend;
    Engine engine{EngineConfig{FB_RESOURCES_DIR, "", 1}, &backend};
    GameApplication app;
    Melody* melody = nullptr;
    Node* dotLayer = nullptr;
    Node* string1 = nullptr;

    MelodyStage() {
        engine.director().setFrameSize({1024, 768});
        engine.launch(app);
        resetGlobals();
        engine.director().replaceScene(Melody::createScene());
        engine.frame();
        engine.frame();  // running, and column 1 lit
        melody = dynamic_cast<Melody*>(engine.director().runningScene()->children().front().get());
        for (const auto& child : melody->children()) {
            if (dynamic_cast<Layer*>(child.get()) != nullptr &&
                child->children().size() == play::kDots) {
                dotLayer = child.get();
            }
            if (auto* s = dynamic_cast<Sprite*>(child.get());
                s != nullptr && s->picture() == "MelodyGuitar1String1.png") {
                string1 = s;
            }
        }
    }
};

void BM_MelodyStringTap(benchmark::State& state) {
    MelodyStage stage;
    if (stage.dotLayer == nullptr || stage.string1 == nullptr) {
        state.SkipWithError("the melody screen did not build");
        return;
    }
    // String 1 inside the play window, beside the lit dot of column 1.
    Touch touch;
    touch.location = touch.previous = touch.start = {760, play::kMelodyStringRest[1][1].y};
    const std::vector<Touch*> touches{&touch};
    Scene* scene = stage.engine.director().runningScene();
    int sounds = 0;
    for (auto _ : state) {
        stage.engine.dispatcher().dispatchTouches(scene, TouchPhase::Began, touches, false);
        state.PauseTiming();
        // No frame runs: the strip stands still, so column 1 stays lit for the next tap.
        sounds += static_cast<int>(stage.backend.sounds().size());
        stage.dotLayer->stopAllActions();
        stage.string1->stopAllActions();
        stage.backend.stopAllSounds();
        state.ResumeTiming();
    }
    if (sounds != static_cast<int>(state.iterations())) {
        state.SkipWithError("a tap did not request its sound");
    }
}
BENCHMARK(BM_MelodyStringTap)->Unit(benchmark::kMicrosecond);

void BM_MelodyLightingPass(benchmark::State& state) {
    MelodyStage stage;
    for (auto _ : state) stage.melody->update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * play::kDots);
}
BENCHMARK(BM_MelodyLightingPass)->Unit(benchmark::kMicrosecond);

}  // namespace
