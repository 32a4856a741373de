/*
 * Starts the game and stops or restarts frames and sound as it leaves and regains the foreground.
 * Launch runs in a fixed order: a view, the check of the physical window size, the design
 * resolution, then the first scene. stateLine() prints the shared globals for inspection.
 */
#include "game/app/game_application.h"

#include <memory>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/trace.h"
#include "game/app/globals.h"
#include "game/screens/start_screen.h"

using namespace fretbloom::engine;

GameApplication::~GameApplication() = default;

void GameApplication::initContextAttributes() {
    View::setContextAttributes(ContextAttributes{8, 8, 8, 8, 24, 8});
}

namespace {
// Window sizes in pixels, both orientations, of the phones whose settings button is smaller.
bool isIphone5Window(Size s) {
    static constexpr Size kSizes[] = {{480, 320}, {960, 640}, {1920, 320}, {568, 320}, {1136, 640},
                                      {320, 480}, {640, 960}, {320, 568},  {640, 1136}};
    for (const Size& k : kSizes) {
        // Needs an exact match in both width and height; a window one pixel off is not recognised.
        if (s == k) return true;
    }
    return false;
}
}  // namespace

// isIphone5 is only raised here, never lowered, so a second launch in the same process keeps it
// unless resetGlobals() runs first.
bool GameApplication::applicationDidFinishLaunching() {
    Director& director = engine().director();
    // A view that is already set is kept, so a host can supply its own beforehand.
    if (director.view() == nullptr) director.setView(std::make_unique<View>("Plinkfield"));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    // Still the physical window: the design surface is set only below.
    if (isIphone5Window(director.frameSize())) isIphone5 = true;
    // Set before the first scene is created, so that the scene is built against the 1024 by 768
    // surface.
    director.setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);
    director.runWithScene(StartScreen::createScene());
    return true;
}

// Stops music and effects as well as frames; each call here has its counterpart in
// applicationWillEnterForeground(), and the two must stay paired.
void GameApplication::applicationDidEnterBackground() {
    engine().director().stopAnimation();
    engine().audio().pauseBackgroundMusic();
    engine().audio().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground() {
    engine().director().startAnimation();
    engine().audio().resumeBackgroundMusic();
    engine().audio().resumeAllEffects();
}

std::string GameApplication::stateLine() const {
    // The names in the text and the arguments below must keep the same order: the values are all
    // ints, so the compiler cannot notice a swap.
    return formatString(
        "whichLevel=%d whichmainlevelselect=%d cntLvlTap=%d isExitShow=%d isCartOpen=%d "
        "isPaymentOption=%d TotalPrice=%d PaymentType=%d isIphone5=%d",
        whichLevel, whichmainlevelselect, cntLvlTap, isExitShow ? 1 : 0, isCartOpen ? 1 : 0,
        isPaymentOption ? 1 : 0, TotalPrice, PaymentType, isIphone5 ? 1 : 0);
}
