// fretbloom: the desktop game, or the headless runner with --headless.

#include <filesystem>
#include <iostream>

#include "host/options.h"
#include "host/runner.h"

#if FB_HAVE_SDL && __has_include("host/desktop.h")
#define FB_DESKTOP 1
#include "host/desktop.h"
#endif

namespace {
// "resources" beside the executable, unless --resources says otherwise.
std::string defaultResources(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return (exe.parent_path() / "resources").string();
}
}  // namespace

int main(int argc, char** argv) {
    fretbloom::host::HostOptions options;
    std::string error;
    bool help = false;
    if (!fretbloom::host::parseOptions(argc, argv, options, error, help)) {
        // One line; the usage is what --help is for.
        std::cerr << "fretbloom: " << error << " (fretbloom --help lists the options)\n";
        return 1;
    }
    if (help) {
        std::cout << fretbloom::host::usage();
        return 0;
    }
    if (options.resourcesDir.empty()) options.resourcesDir = defaultResources(argv[0]);
    if (options.headless) return fretbloom::host::runHeadless(options);
#if FB_DESKTOP
    return fretbloom::host::runDesktop(options);
#else
    std::cerr << "fretbloom: this build has no desktop window; run with --headless --script FILE\n";
    return 1;
#endif
}
