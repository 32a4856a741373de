#pragma once
// The monkey: seeded random input across the whole game on the virtual clock, as a child at a
// tablet gives it. Touches (mostly on what is drawn), drags, lists of several fingers with
// their ids, back keys, background and foreground, and waits, starting from launch or from
// any screen, with the game's invariants checked after every event and every frame. A seed
// gives the same run every time, so a failure replays exactly from its seed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/app/screen_flow.h"

namespace fbrel {

struct MonkeyConfig {
    std::uint64_t seed = 1;
    std::optional<ScreenId> from;  // none: from launch
    long events = 10000;
    std::string resourcesDir;
    std::string tracePath;  // the whole trace of every session, when set
};

struct MonkeyResult {
    bool ok = true;
    std::string failure;              // which invariant, at which event
    std::vector<std::string> recent;  // the last events and trace lines before it
    long events = 0;
    long frames = 0;
    long sessions = 0;
    long ends = 0;                        // sessions the game ended itself
    std::map<std::string, long> reached;  // "running X" lines by screen
};

MonkeyResult runMonkey(const MonkeyConfig& config);

// "launch" or a screen's class name, and back.
[[nodiscard]] std::string startName(const std::optional<ScreenId>& from);
[[nodiscard]] bool parseStart(const std::string& name, std::optional<ScreenId>& out);
// Every start point: launch, then each screen of the switchboard.
[[nodiscard]] std::vector<std::optional<ScreenId>> allStarts();

}  // namespace fbrel
