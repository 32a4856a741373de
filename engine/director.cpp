/*
 * A scene moves through up to three slots: pending when asked for, running once committed, and
 * outgoing while a fade still draws it. takeScene fills the first, commitPendingScene shifts the
 * slots, and advanceFade counts ticks until the outgoing scene can go. The engine advances the
 * fade before it commits, so a new fade is first drawn with no ticks elapsed.
 */
#include "engine/director.h"

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/layer.h"

namespace fretbloom::engine {

namespace {
std::string sceneName(const Scene& scene) {
    if (!scene.name().empty()) return scene.name();
    if (!scene.children().empty() && !scene.children().front()->name().empty()) {
        return scene.children().front()->name();
    }
    return "Scene";
}

// The graveyard keeps the scene alive until the engine frees the frame's garbage, since the
// request may come from the scene's own code.
void retire(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    if (scene->isRunning()) scene->onExit();
    scene->cleanup();
    engine().graveyardAdd(std::move(scene));
}
}  // namespace

Director::Director() = default;

Director::~Director() {
    dropAll();
}

void Director::setDesignResolution(Size points, ResolutionPolicy policy) {
    (void)policy;  // exact fit is the only policy the game uses
    m_designSize = points;
    m_hasDesign = true;
}

Size Director::winSize() const {
    return m_hasDesign ? m_designSize : m_frameSize;
}

// With a 2048x1536 window and a 1024x768 design, pixel (512, 384) becomes (256, 576). A zero frame
// side gives a factor of 1 instead of a division by zero.
Vec2 Director::windowToDesign(Vec2 p) const {
    const Size design = winSize();
    const float sx = m_frameSize.width > 0 ? design.width / m_frameSize.width : 1.0f;
    const float sy = m_frameSize.height > 0 ? design.height / m_frameSize.height : 1.0f;
    return {p.x * sx, design.height - p.y * sy};
}

void Director::takeScene(Scene* scene, float fadeSeconds, Color3B color) {
    if (scene == nullptr) return;
    // Ownership comes from the engine's pool or graveyard. A scene found in neither, such as the
    // one already running, leaves the request without effect.
    std::unique_ptr<Node> owned = engine().poolTake(scene);
    if (!owned) return;
    // A second request in the same frame replaces the first.
    retire(std::move(m_pending));
    m_pending.reset(static_cast<Scene*>(owned.release()));
    m_pendingFadeTicks = secondsToTicks(fadeSeconds);
    m_pendingColor = color;
}

void Director::runWithScene(Scene* scene) {
    takeScene(scene, 0.0f, {});
    // Commits at once, so the first scene runs without waiting for a frame.
    commitPendingScene();
}

void Director::replaceScene(Scene* scene) {
    takeScene(scene, 0.0f, {});
}

void Director::replaceSceneWithFade(Scene* scene, float seconds, Color3B color) {
    takeScene(scene, seconds, color);
}

void Director::commitPendingScene() {
    if (!m_pending) return;
    // A fade still under way is cut short here: its outgoing scene leaves before the slot is
    // reused.
    m_sceneLeft = m_sceneLeft || m_outgoing != nullptr;
    retire(std::move(m_outgoing));
    if (m_pendingFadeTicks > 0 && m_running) {
        // Frozen: drawn during the first half of the fade, never stepped again.
        m_running->onExit();
        // m_sceneLeft stays unset for this scene until the fade ends, because its pictures are
        // still drawn.
        m_outgoing = std::move(m_running);
        m_fadeTicks = m_pendingFadeTicks;
        m_fadeElapsed = 0;
        m_fadeColor = m_pendingColor;
    } else {
        m_sceneLeft = m_sceneLeft || m_running != nullptr;
        retire(std::move(m_running));
        m_fadeTicks = 0;
    }
    m_running = std::move(m_pending);
    m_running->onEnter();
    engine().trace().line("running", sceneName(*m_running));
}

void Director::advanceFade() {
    if (m_fadeTicks == 0) return;
    if (++m_fadeElapsed >= m_fadeTicks) {
        m_fadeTicks = 0;
        m_fadeElapsed = 0;
        m_sceneLeft = m_sceneLeft || m_outgoing != nullptr;
        retire(std::move(m_outgoing));
    }
}

float Director::fadeCover() const {
    if (m_fadeTicks == 0) return 0.0f;
    const float half = static_cast<float>(m_fadeTicks) / 2.0f;
    const float e = static_cast<float>(m_fadeElapsed);
    // Over 60 ticks the cover is 0.5 at tick 15, 1 at tick 30 and 0.5 again at tick 45.
    return e < half ? e / half : 1.0f - (e - half) / half;
}

bool Director::drawsOutgoing() const {
    return m_fadeTicks > 0 && m_outgoing &&
           static_cast<float>(m_fadeElapsed) < static_cast<float>(m_fadeTicks) / 2.0f;
}

void Director::end() {
    if (m_ended) return;
    m_ended = true;
    engine().trace().line("end");
}

// Deletes directly, with no onExit, cleanup or graveyard; the engine's destructor calls it while
// the engine is still current.
void Director::dropAll() {
    m_pending.reset();
    m_outgoing.reset();
    m_running.reset();
}

}  // namespace fretbloom::engine
