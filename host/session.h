#pragma once
// The steps of the game's life that every host takes alike: the host activity and the banner
// option before launch, the physical window size, the launch itself, and the trace line that
// goes with each trip to the background and back.

#include "engine/types.h"
#include "host/options.h"

class GameApplication;

namespace fretbloom::engine {
class Engine;
}

namespace fretbloom::host {

// Registers the host activity, writes the banner's store keys, tells the director the window
// size in pixels and launches the application (its first scene runs).
void launchGame(engine::Engine& engine, GameApplication& app, const HostOptions& options,
                engine::Size window);
// Both do nothing once the game has ended.
void enterBackground(engine::Engine& engine, GameApplication& app);
void enterForeground(engine::Engine& engine, GameApplication& app);

}  // namespace fretbloom::host
