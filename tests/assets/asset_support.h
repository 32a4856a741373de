#pragma once
// Shared by the asset tests: the real manifest, picture sizes and running the generator.

#include <stb/stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "tests/temp_dir.h"
#include "tools/assetgen/manifest.h"

namespace fretbloom::assetgen::testing {

inline const std::vector<Row>& manifestRows() {
    static const std::vector<Row> rows = [] {
        std::string error;
        auto r = readManifest(FB_ASSET_MANIFEST, error);
        return r ? *r : std::vector<Row>{};
    }();
    return rows;
}

inline const Row* row(const std::string& name) {
    for (const Row& r : manifestRows())
        if (r.name == name) return &r;
    return nullptr;
}

struct Size {
    double w = 0, h = 0;
};

// The manifest size of a picture; zero when the row is missing (tests then fail on it).
inline Size sizeOf(const std::string& name) {
    const Row* r = row(name);
    return r ? Size{static_cast<double>(r->width), static_cast<double>(r->height)} : Size{};
}

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

inline RunResult runGenerator(const std::string& args) {
    RunResult result;
    const std::string command = std::string("\"") + FB_ASSETGEN_EXE + "\" " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe)) result.output += buf.data();
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

using fbtest::TempDir;

}  // namespace fretbloom::assetgen::testing
