#include "host/host_activity.h"

#include "engine/engine.h"

namespace fretbloom::host {

namespace {
constexpr const char* kActivity = "com/lindenpeak/Fretbloom/AppActivity";
}

void registerHostActivity(engine::Engine& engine) {
    // A children's build is ad-free: both calls are answered at once and show nothing.
    for (const char* method : {"showInterstitial", "showMore"}) {
        engine.bridge().registerMethod(kActivity, method, "()V",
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
