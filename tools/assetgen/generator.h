#pragma once
// Runs the manifest: checks every row first, then builds the files in parallel into a
// temporary folder and moves them into place; the stamp is written last, so a failed run never
// leaves a set that looks complete.

#include <string>
#include <vector>

#include "tools/assetgen/manifest.h"

namespace fretbloom::assetgen {

struct Options {
    std::string manifest;
    std::string outDir;
    std::string stamp;  // empty: no stamp
    std::string fontPath = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    unsigned jobs = 0;  // 0: one per hardware thread
    bool quiet = false;
};

// Checks a row's recipe without building it; "" when the row can be built.
std::string checkRow(const Row& row, const std::vector<Row>& all, const std::string& dataDir);

// Returns the process exit code; messages go to stderr.
int generate(const Options& options);

// One PNG with every picture of the manifest and its name, read from the built folder.
int writeContactSheet(const std::string& manifest, const std::string& builtDir,
                      const std::string& outPath, const std::string& fontPath);

}  // namespace fretbloom::assetgen
