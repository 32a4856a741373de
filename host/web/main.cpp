// fretbloom in the browser: the choices of the web host. The page passes its query as
// arguments (?seed=1&paused=1 becomes --seed 1 --paused); everything of the platform lives in
// engine/platform/web.
//   --seed N              the game's random numbers (default: from the clock)
//   --paused              no tick runs until the page's step hook asks for one (tests)
//   --banner top|bottom   act like a host that shows a banner; --banner-scale F

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/engine.h"
#include "engine/platform/web/web_host.h"
#include "engine/platform/web/web_store.h"
#include "engine/trace.h"
#include "game/app/game_application.h"
#include "host/session.h"

namespace {

using namespace fretbloom;

struct WebOptions {
    host::HostOptions host;
    bool paused = false;
};

bool parse(int argc, char** argv, WebOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--paused") {
            out.paused = true;
        } else if (host::isSharedOption(arg) && hasValue) {
            if (!host::readSharedOption(arg, argv[++i], out.host, error)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace

int main(int argc, char** argv) {
    WebOptions options;
    std::string error;
    if (!parse(argc, argv, options, error)) {
        // A bad address bar still plays: the game starts with the defaults.
        std::fprintf(stderr, "fretbloom: %s; starting with the defaults\n", error.c_str());
        options = {};
    }

    // The page lives until it is closed: nothing here is ever destroyed.
    auto* app = new GameApplication();
    app->initContextAttributes();
    auto* web = new engine::WebHost();
    if (!web->open(engine::View::contextAttributes())) return 1;

    auto* store = new engine::WebStore("fretbloom.store");
    engine::EngineConfig config;
    config.resourcesDir = "/resources";
    config.seed = options.host.seed.value_or(clockSeed());
    config.storeMedium = store;
    config.trace = &std::cout;  // the console: a damaged store text read at start is traced too
    auto* eng = new engine::Engine(config, web->backend());

    host::launchGame(*eng, *app, options.host, web->prepare(*eng));
    web->run({.background = [eng, app] { host::enterBackground(*eng, *app); },
              .foreground = [eng, app] { host::enterForeground(*eng, *app); }},
             options.paused);
    return 0;
}
