#pragma once
// The host activity stand-in: the two static methods the game calls through the bridge,
// answered at once and traced, and the view scaler's keys a host with a banner would write.

#include "host/options.h"

namespace fretbloom::engine {
class Engine;
}

namespace fretbloom::host {

void registerHostActivity(engine::Engine& engine);
void applyBannerOption(engine::Engine& engine, const HostOptions& options);

}  // namespace fretbloom::host
