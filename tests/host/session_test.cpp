#include "host/session.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/platform/headless/headless_backend.h"
#include "game/app/game_application.h"
#include "game/app/globals.h"

namespace fretbloom::host {
namespace {

// A host that keeps running after the game has ended (a page that stays open, a window
// being hidden as it closes) may still report trips to the background: they reach nothing.
TEST(Session, TripsToTheBackgroundAfterTheEndReachNothing) {
    resetGlobals();
    engine::HeadlessBackend backend;
    std::ostringstream trace;
    engine::Engine eng({FB_RESOURCES_DIR, "", 1, &trace}, &backend);
    GameApplication app;
    launchGame(eng, app, HostOptions{}, {1024, 768});
    for (int i = 0; i < 7 * 60; ++i) eng.frame();  // the title screen is up
    eng.queueKey(engine::kKeyBack);
    eng.frame();
    ASSERT_TRUE(eng.director().hasEnded()) << trace.str();
    const std::string atEnd = trace.str();
    enterBackground(eng, app);
    enterForeground(eng, app);
    EXPECT_EQ(trace.str(), atEnd);
}

}  // namespace
}  // namespace fretbloom::host
