// monkey: seeded random input across the whole game, with its invariants checked after every
// event. ./test runs a fixed share of it per start; before a release, run it long:
//     build/tests/reliability/monkey --from all --events 5000000
// A failure prints its seed and the command that replays it exactly.

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "tests/reliability/monkey.h"

namespace {

bool toNumber(const std::string& s, std::uint64_t& out) {
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoull(s);
    return true;
}

int usage(const std::string& why) {
    std::cerr << "monkey: " << why << "\n"
              << "usage: monkey [--seed N] [--from launch|all|SCREEN] [--events N]\n"
              << "              [--resources DIR] [--trace FILE]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = static_cast<std::uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count() % 1000000000);
    std::uint64_t events = 200000;
    std::string from = "all";
    fbrel::MonkeyConfig config;
    config.resourcesDir = FB_RESOURCES_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage("option " + arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--seed") {
            if (!toNumber(value, seed)) return usage("bad --seed '" + value + "'");
        } else if (arg == "--events") {
            if (!toNumber(value, events) || events == 0)
                return usage("bad --events '" + value + "'");
        } else if (arg == "--from") {
            from = value;
        } else if (arg == "--resources") {
            config.resourcesDir = value;
        } else if (arg == "--trace") {
            config.tracePath = value;
        } else {
            return usage("unknown option '" + arg + "'");
        }
    }
    std::vector<std::optional<ScreenId>> starts;
    if (from == "all") {
        starts = fbrel::allStarts();
    } else {
        std::optional<ScreenId> one;
        if (!fbrel::parseStart(from, one)) return usage("no start '" + from + "'");
        starts.push_back(one);
    }
    // Each start gets its share of the events and a seed of its own, printed before it runs,
    // so that even a crash leaves the line that replays it.
    const auto share = static_cast<long>((events + starts.size() - 1) / starts.size());
    long total = 0;
    for (std::size_t k = 0; k < starts.size(); ++k) {
        config.seed = seed + k;
        config.from = starts[k];
        config.events = share;
        const std::string name = fbrel::startName(starts[k]);
        const std::string replay = "monkey --seed " + std::to_string(config.seed) + " --from " +
                                   name + " --events " + std::to_string(share);
        std::cout << "monkey: " << replay << std::endl;
        const auto t0 = std::chrono::steady_clock::now();
        const fbrel::MonkeyResult r = fbrel::runMonkey(config);
        const double secs =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        total += r.events;
        if (!r.ok) {
            std::cout << "monkey: FAILED: " << r.failure << "\n";
            for (const std::string& line : r.recent) std::cout << "    " << line << "\n";
            std::cout << "monkey: replay with: " << replay << " [--trace FILE]" << std::endl;
            return 1;
        }
        std::cout << "monkey: from " << name << ": " << r.events << " events, " << r.frames
                  << " frames (" << r.frames / 60 << " s of game time), " << r.sessions
                  << " sessions, " << r.ends << " ended by the game, " << secs << " s\n"
                  << "monkey:   screens reached:";
        for (const auto& [screen, n] : r.reached) std::cout << " " << screen << " " << n;
        std::cout << std::endl;
    }
    std::cout << "monkey: " << total << " events, every invariant held" << std::endl;
    return 0;
}
