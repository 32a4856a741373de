// The particle file reader, then an emitter built from what it read, run and drawn for two
// seconds: whatever the file says, the numbers stay finite and the memory bounded.

#include <cmath>
#include <cstdlib>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/particles.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using namespace fbfuzz;

bool finite(float v) {
    return std::isfinite(v);
}

void check(const fe::ParticleConfig& c) {
    const float numbers[] = {c.duration,           c.lifespan,
                             c.lifespanVariance,   c.speed,
                             c.speedVariance,      c.angle,
                             c.angleVariance,      c.gravity.x,
                             c.gravity.y,          c.sourceVariance.x,
                             c.sourceVariance.y,   c.startSize,
                             c.startSizeVariance,  c.finishSize,
                             c.finishSizeVariance, c.rotationStart,
                             c.rotationEnd,        c.emissionRate};
    for (const float v : numbers) {
        if (!finite(v)) std::abort();
    }
    if (c.maxParticles < 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = writeInput("fuzz.plist", data, size);
    fe::ParticleConfig config;
    if (!fe::loadParticleConfig(path, config)) return 0;
    check(config);
    // The emitter reads its picture by name; one that points outside the folder is left to
    // the reader test above, so the fuzzer never opens the host's own files.
    if (config.texture.find('/') != std::string::npos || config.texture == "..") return 0;
    QuietEngine quiet;
    fe::Engine& e = quiet.eng();
    fe::Scene* scene = fe::Scene::create();
    e.director().runWithScene(scene);
    fe::ParticleSystem* ps = fe::ParticleSystem::create("fuzz.plist");
    if (ps == nullptr) return 0;
    ps->setPosition(512, 384);
    scene->addChild(ps);
    fe::HeadlessBackend draw;
    for (int frame = 1; frame <= 120; ++frame) {
        e.frame();
        if (frame % 30 == 0) e.render(draw);
    }
    return 0;
}
