#pragma once
// What the platform calls on the game: launch, background, foreground, and the view's
// context attributes before any view is made.

#include <string>

namespace fretbloom::engine {

class Application {
  public:
    virtual ~Application() = default;
    virtual void initContextAttributes() {}
    // Returns true; builds and runs the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The runner's `state` line: "key=value ..." of the game's shared state.
    [[nodiscard]] virtual std::string stateLine() const { return {}; }
};

}  // namespace fretbloom::engine
