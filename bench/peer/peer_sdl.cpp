// Our side of the side-by-side run: the peer workload in a 1024 x 768 SDL window, one 1/60 s
// step and one present a loop pass, unpaced. The renderer is SDL's choice under the usual
// hints (SDL_RENDER_DRIVER, SDL_FRAMEBUFFER_ACCELERATION), so bench/run picks the path.
//
//   fb_peer --sprites N [--frames K] [--warmup W]
//
// Prints "name value" lines: process CPU per frame, and our own part (update, batches) and
// the flush and present apart, in milliseconds of this thread's CPU time.

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/peer/peer_workload.h"
#include "engine/engine.h"
#include "engine/platform/sdl/sdl_backend.h"

namespace {

using namespace fretbloom;

double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Times the part of a frame that hands the batches to the GPU (or the software rasteriser).
class FlushTimingBackend : public engine::SdlBackend {
  public:
    using SdlBackend::SdlBackend;
    void endFrame() override {
        const double t = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        SdlBackend::endFrame();
        flushMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - t;
    }
    double flushMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int sprites = 2000;
    int frames = 600;
    int warmup = 120;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const int v = std::atoi(argv[i + 1]);
        if (a == "--sprites")
            sprites = v;
        else if (a == "--frames")
            frames = v;
        else if (a == "--warmup")
            warmup = v;
    }
    SDL_SetMainReady();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "fb_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("fb_peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1024, 768, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "fb_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    const std::string dir =
        (std::filesystem::temp_directory_path() / ("fb_peer_" + std::to_string(getpid()))).string();
    if (!bench::writePeerPictures(dir)) {
        std::fprintf(stderr, "fb_peer: cannot write pictures into %s\n", dir.c_str());
        return 1;
    }
    {
        FlushTimingBackend backend(renderer);
        engine::Engine engine(engine::EngineConfig{dir, "", 1}, &backend);
        bench::buildPeerScene(engine, sprites);

        double processStart = 0, updateMs = 0, renderMs = 0, presentMs = 0;
        for (int f = 0; f < warmup + frames; ++f) {
            if (f == warmup) {
                std::printf("mark\n");
                std::fflush(stdout);
                processStart = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
                updateMs = renderMs = presentMs = backend.flushMs = 0;
            }
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0) {
            }
            const double t0 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            engine.frame();
            const double t1 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            engine.render(backend);
            const double t2 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            backend.present();
            const double t3 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            updateMs += t1 - t0;
            renderMs += t2 - t1;
            presentMs += t3 - t2;
        }
        const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        const double n = frames;
        std::printf("renderer %s\nsprites %d\nframes %d\n", info.name, sprites, frames);
        std::printf("cpu_per_frame %.4f\n", process / n);
        std::printf("update %.4f\nbatches %.4f\nown %.4f\n", updateMs / n,
                    (renderMs - backend.flushMs) / n, (updateMs + renderMs - backend.flushMs) / n);
        std::printf("flush %.4f\npresent %.4f\n", backend.flushMs / n, presentMs / n);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
