/*
 * Writes two disc pictures to disk and fills a scene with sprites that each loop four actions at
 * once. pictureName links the two halves: the writer and the scene builder both use it, so the
 * files must be in the engine's resource directory before the scene is built. The generator
 * restarts from its fixed seed in each build, and each sprite takes four numbers from it, so
 * adding or dropping a draw changes all later sprites.
 */
#include "bench/peer/peer_workload.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/actions.h"
#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace fretbloom::bench {

namespace {

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

class ParkMiller {
  public:
    int next(int range) {
        // The state stays below 2^31, so the product stays below 2^46 and needs the 64-bit type.
        // From 42 the first state is 705894, and next(1024) returns 358.
        m_state = (m_state * 16807) % 2147483647;
        return static_cast<int>(m_state % range);
    }

  private:
    std::int64_t m_state = 42;
};

// A soft white disc, so both engines blend every pixel the same way.
std::vector<std::uint8_t> disc(int size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r;
            const float dy = static_cast<float>(y) + 0.5f - r;
            // Alpha is the distance from the pixel's centre to the rim, clamped to one pixel. For
            // size 4, pixel (1, 0) lies 1.58 from the middle, so edge is 0.42 and alpha 107; the
            // corner lies outside and gets 0.
            const float edge = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = 255;
            p[1] = 220;
            p[2] = 160;
            p[3] = static_cast<std::uint8_t>(std::lround(edge * 255));
        }
    }
    return rgba;
}

std::string pictureName(int pixels) {
    return "peer_" + std::to_string(pixels) + ".png";
}

}  // namespace

int peerSpritePixels(int sprites) {
    return sprites <= 200 ? 64 : 4;
}

bool writePeerPictures(const std::string& dir) {
    std::error_code ec;
    // An error here is not checked, because the picture write below then fails and returns false.
    std::filesystem::create_directories(dir, ec);
    for (int size : {64, 4}) {
        const std::vector<std::uint8_t> rgba = disc(size);
        const std::string path = (std::filesystem::path(dir) / pictureName(size)).string();
        if (stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4) == 0) return false;
    }
    return true;
}

void buildPeerScene(Engine& engine, int sprites) {
    const std::string picture = pictureName(peerSpritePixels(sprites));
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    ParkMiller random;
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::create(picture);
        s->setPosition(static_cast<float>(random.next(1024)), static_cast<float>(random.next(768)));
        // Braces evaluate left to right, so x is drawn before y; each lies in -60..60.
        const Vec2 d{static_cast<float>(random.next(121) - 60),
                     static_cast<float>(random.next(121) - 60)};
        // The second move undoes the first, so a sprite returns to its start every 2 s and does
        // not drift.
        s->runAction(act::repeatForever(
            act::sequence(act::ease(Ease::SineInOut, act::moveBy(1.0f, d)),
                          act::ease(Ease::SineInOut, act::moveBy(1.0f, {-d.x, -d.y})))));
        s->runAction(act::repeatForever(
            act::sequence(act::ease(Ease::SineInOut, act::scaleTo(0.75f, 1.5f)),
                          act::ease(Ease::SineInOut, act::scaleTo(0.75f, 1.0f)))));
        s->runAction(
            act::repeatForever(act::sequence(act::fadeTo(1.25f, 96), act::fadeTo(1.25f, 255))));
        s->runAction(act::repeatForever(act::rotateBy(2.0f, 360)));
        layer->addChild(s);
    }
    engine.director().runWithScene(scene);
}

}  // namespace fretbloom::bench
