/*
 * Shows a splash of fixed length and then fades to the title screen. The progress bar follows the
 * clock and measures no loading: it fills in 5.0 s and the departure is set for 5.1 s, so the two
 * times must change together. The timer picture and the three caption dots loop on their own
 * beside it.
 */
#include "game/screens/start_screen.h"

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/progress_bar.h"
#include "engine/sprite.h"
#include "game/app/screen_flow.h"

using namespace fretbloom::engine;
namespace act = fretbloom::engine::actions;

namespace {
// The view scaler's own set-up switches input on; the splash does not.
const FrameRow kRow{.name = "StartScreen",
                    .writesRectads = true,
                    .listeners = true,
                    .commons = {{CommonChild::ViewScale, 100}},
                    .perFrame = true,
                    .touchOn = false};
}  // namespace

StartScreen::StartScreen() : Screen(kRow) {}

void StartScreen::buildContent() {
    const Size win = engine().director().winSize();
    m_winWidth = win.width;
    m_winHeight = win.height;

    m_background = scaledSprite("StartScreen_BG.png", {m_winWidth / 2, m_winHeight / 2});

    m_timer = scaledSprite("StartScreen_Timer6.png", {POSX * 519, POSY * 590});
    std::vector<std::string> frames;
    for (int i = 1; i <= 6; ++i) frames.push_back(formatString("StartScreen_Timer%d.png", i));
    // Six frames at 0.3 s make a cycle of 1.8 s.
    m_timer->runAction(
        act::repeatForever(act::sequence(act::delay(0), act::animate(frames, 0.3f))));

    m_caption = scaledSprite("Loading_loading.png", {POSX * 512, POSY * 492});

    m_dotPoints[0] = {POSX * 585, POSY * 485};
    m_dotPoints[1] = {POSX * 595, POSY * 485};
    m_dotPoints[2] = {POSX * 603, POSY * 485};
    for (int i = 0; i < 3; ++i) {
        m_dots[i] = Sprite::create("Loading_dot_animation.png");
        m_dots[i]->setPosition(m_dotPoints[i]);
        // The dots start invisible; their sequences below scale them up one after another.
        m_dots[i]->setScale(0);
        addChild(m_dots[i], 0);
    }

    m_icon = scaledSprite("StartScreen_Icon.png", {POSX * 512, POSY * 317});
    m_progressBack = scaledSprite("StartScreen_ProgressBack.png", {POSX * 511, POSY * 73});

    m_progress = ProgressBar::create("StartScreen_ProgressFront.png");
    m_progress->setType(ProgressType::Bar);
    // Anchored at its lower right corner, so the position below, in the space of the bar's
    // background, gives where that corner sits.
    m_progress->setAnchorPoint({1, 0});
    m_progress->setBarChangeRate({1, 0});
    m_progress->setMidpoint({0, 1});
    m_progress->setPercentage(0);
    m_progress->setPosition(485 * POSX, POSY);
    m_progressBack->addChild(m_progress, 3);

    // Dot i shows at i + 0.1 s; all three shrink together at 4.1 s.
    for (int i = 1; i <= 3; ++i) {
        const auto f = static_cast<float>(i);
        // The second delay makes up for the first, so the cycles are equally long: for dot 2, 2 +
        // 0.1 + 2 = 4.1 s.
        m_dots[i - 1]->runAction(act::repeatForever(
            act::sequence(act::delay(f), act::scaleTo(0.1f, 1), act::delay(4 - f),
                          act::callFunc([this] { dotAction(); }))));
    }

    m_progress->runAction(act::sequence(act::delay(0), act::progressFromTo(5.0f, 0, 100)));

    // The extra 0.1 s lets the bar reach 100 before the fade begins.
    scheduleOnce([this] { levelRedirect(); }, 5.1f, "levelRedirect");
}

void StartScreen::levelRedirect() {
    engine().director().replaceSceneWithFade(createSceneFor(ScreenId::Main), 0.5f);
}

// Each dot's sequence ends by calling this, so it runs three times per cycle. The repeats do no
// harm, as every call shrinks the dots towards the same scale, 0.
void StartScreen::dotAction() {
    for (Sprite* dot : m_dots) dot->runAction(act::scaleTo(0.1f, 0));
}
