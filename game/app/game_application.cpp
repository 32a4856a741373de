#include "game/app/game_application.h"

#include <memory>

#include "engine/director.h"
#include "engine/engine.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/trace.h"
#include "game/app/globals.h"

using namespace fretbloom::engine;

GameApplication::~GameApplication() = default;

void GameApplication::initContextAttributes() {
    View::setContextAttributes(ContextAttributes{8, 8, 8, 8, 24, 8});
}

bool GameApplication::applicationDidFinishLaunching() {
    Director& director = engine().director();
    if (director.view() == nullptr) director.setView(std::make_unique<View>("Plinkfield"));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60.0);
    director.setDesignResolution({1024, 768}, ResolutionPolicy::ExactFit);

    // Stand-in first scene until the start screen exists.
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Label* label = Label::create("Fretbloom: screens not built yet", "American Purpose.otf", 40);
    label->setPosition(512, 384);
    layer->addChild(label);
    engine().trace().line("placeholder", "\"no screens yet\"");
    director.runWithScene(scene);
    return true;
}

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
    return formatString(
        "whichLevel=%d whichmainlevelselect=%d cntLvlTap=%d isExitShow=%d isCartOpen=%d "
        "isPaymentOption=%d TotalPrice=%d PaymentType=%d isIphone5=%d",
        whichLevel, whichmainlevelselect, cntLvlTap, isExitShow ? 1 : 0, isCartOpen ? 1 : 0,
        isPaymentOption ? 1 : 0, TotalPrice, PaymentType, isIphone5 ? 1 : 0);
}
