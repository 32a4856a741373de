// The desktop game as a parent starts it, on SDL's dummy drivers: no window to see, the same
// host, store file and trace.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/temp_dir.h"

namespace fretbloom::host {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Starts the desktop game with the options, lets it run until its trace shows the first screen,
// then closes it as the window manager would and returns the trace.
std::string runUntilFirstScreen(const std::vector<std::string>& options, const std::string& trace) {
    std::vector<std::string> args = {FB_BINARY, "--resources", FB_RESOURCES_DIR, "--trace", trace};
    args.insert(args.end(), options.begin(), options.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    // Only a bound on a broken run; the check itself does not depend on the time taken.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (readFile(trace).find("running StartScreen") == std::string::npos &&
           std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGTERM);  // SDL makes it the window's close
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return readFile(trace);
}

TEST(Desktop, ARunWithoutABannerIsNotSqueezedByTheBannerOfAnEarlierRun) {
    const fbtest::TempDir scratch("desktop-banner");
    const std::string store = (scratch.path() / "store").string();
    const std::string banner =
        runUntilFirstScreen({"--store", store, "--banner", "bottom", "--banner-scale", "0.5"},
                            (scratch.path() / "trace1").string());
    ASSERT_NE(banner.find("host set viewScale=true\n"), std::string::npos) << banner;
    ASSERT_NE(readFile(store).find("b viewScale 1\n"), std::string::npos) << readFile(store);

    const std::string next =
        runUntilFirstScreen({"--store", store}, (scratch.path() / "trace2").string());
    EXPECT_NE(next.find("0.000 host set viewScale=false\n"), std::string::npos) << next;
    EXPECT_NE(readFile(store).find("b viewScale 0\n"), std::string::npos) << readFile(store);
}

}  // namespace
}  // namespace fretbloom::host
