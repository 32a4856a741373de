#pragma once
// A fresh headless engine per test, with a running scene to hang nodes on and the trace
// captured. Time moves only through advance().

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"

namespace fretbloom::engine::testing {

class EngineTest : public ::testing::Test {
  protected:
    explicit EngineTest(EngineConfig config = {"/nonexistent-resources", "", 1})
        : m_engine(std::make_unique<Engine>(std::move(config), &backend)) {
        m_engine->trace().setSink(&traceOut);
        scene = Scene::create();
        m_engine->director().runWithScene(scene);
        traceOut.str("");
    }

    // Runs n frames of 1/60 s.
    void advance(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_engine->frame();
    }
    void advanceSeconds(double s) { advance(static_cast<int>(s * 60.0 + 0.5)); }

    [[nodiscard]] Engine& eng() { return *m_engine; }
    [[nodiscard]] std::string trace() const { return traceOut.str(); }

    HeadlessBackend backend;
    std::ostringstream traceOut;

  private:
    std::unique_ptr<Engine> m_engine;

  protected:
    Scene* scene = nullptr;
};

// A folder of this process's own under the temporary folder: ctest runs cases in parallel.
inline std::filesystem::path scratchDir(const std::string& name) {
    auto d =
        std::filesystem::temp_directory_path() / ("fb-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
}

// An engine whose resources folder starts empty for each test and is removed after it.
class FilesTest : public EngineTest {
  protected:
    explicit FilesTest(const std::string& name)
        : EngineTest({scratchDir(name).string(), "", 1}), m_dir(scratchDir(name)) {}
    ~FilesTest() override {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    void write(const std::string& file, const std::string& bytes) const {
        std::ofstream(m_dir / file, std::ios::binary) << bytes;
    }
    [[nodiscard]] const std::filesystem::path& dir() const { return m_dir; }

  private:
    std::filesystem::path m_dir;
};

}  // namespace fretbloom::engine::testing
