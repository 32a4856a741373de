#pragma once
// Shots: the current frame drawn by SDL's software renderer into a 1024 x 768 picture, with
// no window and no display, and written as a PNG. Used by the headless runner's `shot` and
// by F12 in the desktop build.

#include <cstdint>
#include <string>
#include <vector>

namespace fretbloom::engine {

class Engine;

// RGBA rows top to bottom, like the window: the top row is design y = 768.
struct ShotPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Renders the engine's current frame at width x height pixels (exact fit). False, with the
// reason in *error when given, if SDL could not draw.
bool renderShot(Engine& engine, ShotPixels& out, std::string* error, int width = 1024,
                int height = 768);

// renderShot at 1024 x 768, written to pngPath.
bool writeShot(Engine& engine, const std::string& pngPath, std::string* error);

}  // namespace fretbloom::engine
