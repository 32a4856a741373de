#pragma once
// The side-by-side workload, built the same way in bench/peer/main.lua: N sprites, each
// looping an eased move, a scale, a fade and a turn. Positions and moves come from the
// Park-Miller generator, which both languages compute exactly.

#include <string>

namespace fretbloom::engine {
class Engine;
}

namespace fretbloom::bench {

// 64-pixel sprites up to 200 of them, 4-pixel ones beyond, as the peer script chooses.
[[nodiscard]] int peerSpritePixels(int sprites);

// Writes the two sprite pictures into dir (created if missing); false when it cannot.
bool writePeerPictures(const std::string& dir);

// Runs a scene of `sprites` animated sprites in the engine; pictures come from its resources.
void buildPeerScene(engine::Engine& engine, int sprites);

}  // namespace fretbloom::bench
