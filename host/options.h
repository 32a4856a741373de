#pragma once
// Command-line options shared by the desktop host and the headless runner.

#include <cstdint>
#include <optional>
#include <string>

namespace fretbloom::host {

struct HostOptions {
    bool headless = false;
    std::string script;
    std::string tracePath;
    std::string shotsDir = ".";
    std::string resourcesDir;  // empty: "resources" beside the executable
    std::string storePath;     // headless: empty means in memory
    std::optional<std::uint64_t> seed;
    int windowWidth = 1024;
    int windowHeight = 768;
    std::string banner;  // "", "top" or "bottom"
    float bannerScale = 0.9f;
};

// The options every host reads alike: --seed N, --banner top|bottom, --banner-scale F.
bool isSharedOption(const std::string& arg);
// Takes the value of one of them into `out`; false, with `error` set, when it is bad.
bool readSharedOption(const std::string& arg, const std::string& value, HostOptions& out,
                      std::string& error);

}  // namespace fretbloom::host
