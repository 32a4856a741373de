// The side-by-side workload without a window: the engine update alone, and the batches the
// render queue builds from it (the part of a frame that is ours, before the present).

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "bench/peer/peer_workload.h"
#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"

namespace {

using namespace fretbloom;

const std::string& pictureDir() {
    static const std::string dir = [] {
        std::string d =
            (std::filesystem::temp_directory_path() / ("fb_peer_bench_" + std::to_string(getpid())))
                .string();
        bench::writePeerPictures(d);
        return d;
    }();
    return dir;
}

struct PeerStage {
    engine::HeadlessBackend backend;
    engine::Engine engine{engine::EngineConfig{pictureDir(), "", 1}, &backend};
    explicit PeerStage(int sprites) {
        bench::buildPeerScene(engine, sprites);
        for (int i = 0; i < 3; ++i) engine.frame();
    }
};

void BM_PeerUpdate(benchmark::State& state) {
    PeerStage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.engine.frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PeerUpdate)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void BM_PeerBatches(benchmark::State& state) {
    PeerStage stage(static_cast<int>(state.range(0)));
    for (auto _ : state) stage.engine.render(stage.backend);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["draw_calls"] = stage.backend.drawCallsLastFrame();
}
BENCHMARK(BM_PeerBatches)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
