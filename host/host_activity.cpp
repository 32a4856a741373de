#include "host/host_activity.h"

#include "engine/engine.h"
#include "game/app/host_bridge.h"

namespace fretbloom::host {

void registerHostActivity(engine::Engine& engine) {
    // A children's build is ad-free: both calls are answered at once and show nothing.
    for (const char* method : {"showInterstitial", "showMore"}) {
        engine.bridge().registerMethod(kHostActivityClass, method, kHostMethodSignature,
                                       [&engine, method] { engine.trace().line("host", method); });
    }
}

void applyBannerOption(engine::Engine& engine, const HostOptions& options) {
    if (options.banner.empty()) return;
    engine.store().hostSet("viewScale", true);
    engine.store().hostSet("banner_pos_top", options.banner == "top");
    engine.store().hostSet("scaleRate", options.bannerScale);
}

}  // namespace fretbloom::host
