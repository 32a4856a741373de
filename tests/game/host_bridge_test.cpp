/*
 * Calls the host through the engine's bridge without launching a scene. A registered method runs
 * once and leaves one trace line, while a call that differs in signature, class or name runs
 * nothing.
 */
#include "game/app/host_bridge.h"

#include "tests/game/game_fixture.h"

namespace fbtest {
namespace {

TEST_F(GameTest, HostCallReachesTheRegisteredMethodOnce) {
    callHostActivity("showInterstitial");
    EXPECT_EQ(traceLines(), std::vector<std::string>{"0.000 host showInterstitial"});
}

TEST_F(GameTest, FailedHostLookupDoesNothing) {
    // Removes the handlers the fixture registered, which would otherwise answer showMore.
    eng().bridge().clear();
    int wrong = 0;
    eng().bridge().registerMethod(kHostActivityClass, "showMore", "(I)V", [&] { ++wrong; });
    eng().bridge().registerMethod("com/lindenpeak/Fretbloom/Other", "showMore", "()V",
                                  [&] { ++wrong; });
    callHostActivity("showMore");
    callHostActivity("showNothing");
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(traceLines().empty());
}

}  // namespace
}  // namespace fbtest
