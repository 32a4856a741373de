#pragma once
// A fresh headless engine per test, with a running scene to hang nodes on and the trace
// captured. Time moves only through advance().

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "tests/temp_dir.h"

namespace fretbloom::engine::testing {

// Notes which images the engine let go of, as a GPU backend drops their textures then.
class ForgetfulBackend : public HeadlessBackend {
  public:
    void forgetImage(std::uint64_t id) override { forgotten.push_back(id); }
    std::vector<std::uint64_t> forgotten;
};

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

    ForgetfulBackend backend;
    std::ostringstream traceOut;

  private:
    std::unique_ptr<Engine> m_engine;

  protected:
    Scene* scene = nullptr;
};

// Holds the folder so that it exists before the engine that reads it is made.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& tag) : folder(tag) {}
    fbtest::TempDir folder;
};

// An engine whose resources folder starts empty for each test and is removed after it.
class FilesTest : private ScratchFolder, public EngineTest {
  protected:
    explicit FilesTest(const std::string& tag)
        : ScratchFolder(tag), EngineTest({folder.path().string(), "", 1}) {}
    void write(const std::string& file, const std::string& bytes) const {
        std::ofstream(folder.path() / file, std::ios::binary) << bytes;
    }
    [[nodiscard]] const std::filesystem::path& dir() const { return folder.path(); }
};

}  // namespace fretbloom::engine::testing
