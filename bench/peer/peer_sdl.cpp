// Our side of the side-by-side run: the peer workload in the desktop's 1024 x 768 window, one
// 1/60 s step and one present a loop pass, unpaced. The window draws as the game's would, so
// bench/run picks the path as the game's user does (SDL_RENDER_DRIVER=software: the CPU path;
// any other driver: GL).
//
//   fb_peer --sprites N [--frames K] [--warmup W]
//
// Prints "name value" lines: process CPU per frame, and our own part (update, batches) and
// the backend's drawing and the present apart, in milliseconds of this thread's CPU time.

#include <SDL.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/peer/peer_workload.h"
#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/platform/sdl/sdl_desktop.h"

namespace {

using namespace fretbloom;

double cpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Hands everything to the desktop's backend and times what it does with the frame's batches:
// on GL the upload and the draw calls, on the CPU path the software renderer's drawing.
class FlushTiming : public engine::HeadlessBackend {
  public:
    explicit FlushTiming(engine::DesktopBackend& inner) : m_inner(inner) {}
    void beginFrame(engine::Color4B clear) override {
        timed([&] { m_inner.beginFrame(clear); });
    }
    void draw(const engine::DrawList& list) override {
        timed([&] { m_inner.draw(list); });
    }
    void endFrame() override {
        timed([&] { m_inner.endFrame(); });
    }
    void forgetImage(std::uint64_t id) override { m_inner.forgetImage(id); }

    double flushMs = 0;

  private:
    template <class F>
    void timed(F&& f) {
        const double t = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        f();
        flushMs += cpuMs(CLOCK_THREAD_CPUTIME_ID) - t;
    }
    engine::DesktopBackend& m_inner;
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
    engine::SdlDesktop desktop;
    std::string error;
    if (!desktop.open(1024, 768, engine::ContextAttributes{}, error)) {
        std::fprintf(stderr, "fb_peer: %s\n", error.c_str());
        return 1;
    }

    const std::string dir =
        (std::filesystem::temp_directory_path() / ("fb_peer_" + std::to_string(getpid()))).string();
    if (!bench::writePeerPictures(dir)) {
        std::fprintf(stderr, "fb_peer: cannot write pictures into %s\n", dir.c_str());
        return 1;
    }
    {
        FlushTiming backend(desktop.backend());
        engine::Engine engine(engine::EngineConfig{dir, "", 1}, &backend);
        bench::buildPeerScene(engine, sprites);
        desktop.start(engine, "fb_peer", {});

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
            desktop.backend().present();
            const double t3 = cpuMs(CLOCK_THREAD_CPUTIME_ID);
            updateMs += t1 - t0;
            renderMs += t2 - t1;
            presentMs += t3 - t2;
        }
        const double process = cpuMs(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        const double n = frames;
        const engine::Size output = desktop.backend().outputSize();
        std::printf("renderer %s\noutput %.0f x %.0f\nsprites %d\nframes %d\n",
                    desktop.describe().c_str(), output.width, output.height, sprites, frames);
        std::printf("cpu_per_frame %.4f\n", process / n);
        std::printf("update %.4f\nbatches %.4f\nown %.4f\n", updateMs / n,
                    (renderMs - backend.flushMs) / n, (updateMs + renderMs - backend.flushMs) / n);
        std::printf("flush %.4f\npresent %.4f\n", backend.flushMs / n, presentMs / n);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
