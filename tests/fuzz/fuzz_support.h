#pragma once
// What the fuzz targets share: a scratch folder of the process's own that stands in for the
// resources folder, one file in it that each input is written to (the readers under test read
// files by name, as the game does), and an engine whose trace goes nowhere.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"

namespace fbfuzz {

namespace fe = fretbloom::engine;

inline const std::string& scratchDir() {
    // Made once and never freed, so that the clean-up at exit can still read it.
    static const std::string* dir = [] {
        const char* shm = "/dev/shm";
        std::error_code ec;
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / "fretbloom-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        auto* made = new std::string(pattern);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDir(), ignored);
        });
        return made;
    }();
    return *dir;
}

// Writes the input as `name` in the scratch folder and returns its path.
inline std::string writeInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = scratchDir() + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// A headless engine on the scratch folder, its trace dropped.
class QuietEngine {
  public:
    QuietEngine() : m_sink(nullptr), m_engine(fe::EngineConfig{scratchDir(), "", 1}, &m_backend) {
        m_engine.trace().setSink(&m_sink);
    }
    fe::Engine& eng() { return m_engine; }

  private:
    std::ostream m_sink;  // no buffer: every line is dropped
    fe::HeadlessBackend m_backend;
    fe::Engine m_engine;
};

}  // namespace fbfuzz
