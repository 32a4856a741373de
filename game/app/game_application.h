#pragma once
// The application object the platform starts: sets up the view and the design surface, runs
// the first screen, and stops or restarts the frames around background and foreground.

#include <string>

#include "engine/application.h"

class GameApplication : public fretbloom::engine::Application {
  public:
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initContextAttributes() override;
    [[nodiscard]] std::string stateLine() const override;
};
