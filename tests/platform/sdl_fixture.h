#pragma once
// A fresh engine drawing through an SdlBackend on SDL's software renderer (no window, no
// display), with a temporary resources folder that the test fills with tiny pictures and
// sounds of its own. The trace goes to a string so tests can read the log.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/sdl/sdl_audio.h"
#include "engine/platform/sdl/sdl_backend.h"
#include "tests/temp_dir.h"

namespace fretbloom::engine::testing {

class SdlFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the engine; call once, after any audio set-up the test wants.
    void makeEngine(int width = 1024, int height = 768, SdlAudio* audio = nullptr);
    // Runs the scene as the first one and takes one frame so that it is running.
    void run(Scene* scene);

    void writePng(const std::string& name, int w, int h, Color4B color) const;
    void writeFile(const std::string& name, const std::string& bytes) const;
    // A mono 16-bit WAV of a sine tone.
    void writeWav(const std::string& name, int millis) const;
    [[nodiscard]] std::string path(const std::string& name) const {
        return (m_dir / name).string();
    }
    [[nodiscard]] std::string traceText() const { return m_trace.str(); }
    [[nodiscard]] int countInTrace(const std::string& needle) const;

    std::unique_ptr<fbtest::TempDir> m_scratch;
    std::filesystem::path m_dir;
    std::ostringstream m_trace;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::unique_ptr<SdlBackend> m_backend;
    std::unique_ptr<Engine> m_engine;
};

}  // namespace fretbloom::engine::testing
