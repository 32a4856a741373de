/*
 * Runs the set-up for each class built on the frame, steered by its FrameRow, and filters its
 * touches. Every touch lambda asks passesGuard() before it calls the virtual handler. The claim
 * behind that answer is shared by all frames: one frame calls claimTouch(), and the others then
 * drop that finger. The scale factors come before the children and the content because both may
 * place sprites with them.
 */
#include "game/app/screen_frame.h"

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/app/view_scale.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"
#include "game/screens/setting_penal.h"

using namespace fretbloom::engine;

namespace {
// The claimed finger and the frame its claim was made in. A claim made in an earlier frame,
// or one whose touch has ended, gives way to the next touch of that finger.
struct Claim {
    int id = 0;
    std::uint64_t frame = 0;
    bool ended = false;
};
// Empty while no finger is claimed. There is one slot, so a new claim replaces the one before it.
std::optional<Claim> g_claim;
// Frames alive: when the last one goes (an engine torn down), so does a stale claim.
int g_frames = 0;

// Only the first touch of a list is compared, so a list led by another finger passes even if the
// claimed one comes later in it. The call also moves the claim on: a new press drops it, and an
// end or a cancel marks it.
bool passesGuard(TouchPhase phase, const std::vector<Touch*>& touches) {
    if (!g_claim || touches.empty() || touches.front()->id != g_claim->id) return true;
    if (phase == TouchPhase::Began) {
        // For a claim made in frame 120, a start of the same finger in frame 120 is still the
        // claimed press reaching another listener, and is dropped. A start in frame 121 is a new
        // press: the claim goes and the touch passes.
        if (g_claim->ended || g_claim->frame != engine().frameCount()) {
            g_claim.reset();
            return true;
        }
        return false;
    }
    // The claim is marked, not removed, because other frames' listeners may still receive this
    // same end and must drop it too.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) g_claim->ended = true;
    return false;
}
}  // namespace

ScreenFrame::ScreenFrame(FrameRow row) : m_row(std::move(row)) {
    setName(m_row.name);
    // Counted here and not in init(), so that a frame whose set-up fails is still balanced by its
    // destructor.
    ++g_frames;
}

ScreenFrame::~ScreenFrame() {
    if (--g_frames == 0) g_claim.reset();
}

// Call it while the press is being handled: the frame number stored here is what tells that press
// from a later one. An empty list leaves the present claim alone.
void ScreenFrame::claimTouch(const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    g_claim = Claim{touches.front()->id, engine().frameCount(), false};
}

bool ScreenFrame::init() {
    if (!Layer::init()) return false;

    if (m_row.writesRectads) {
        engine().store().setBool("rectads", false);
        engine().store().flush();
    }

    if (m_row.listeners) {
        auto keys = std::make_unique<KeyListener>();
        // The lambda holds a bare `this`, so the listener must not outlive the frame it is
        // registered with.
        keys->onKeyReleased = [this](int code, Event* event) { onKeyReleased(code, event); };
        engine().dispatcher().addListener(std::move(keys), this);
    }

    const Size win = engine().director().winSize();
    // The layout is drawn for 1024 by 768. A window of 1280 by 720 gives POSX 1.25, POSY 0.9375
    // and scaleAvg 1.09375.
    POSX = win.width / 1024.0f;
    POSY = win.height / 768.0f;
    scaleAvg = (POSX + POSY) / 2.0f;

    beforeCommonChildren();
    for (const auto& [kind, z] : m_row.commons) addCommonChild(kind, z);

    buildContent();

    if (m_row.listeners) {
        auto touches = std::make_unique<TouchListener>();
        touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
            if (passesGuard(TouchPhase::Began, t)) onTouchesBegan(t, e);
        };
        touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) {
            if (passesGuard(TouchPhase::Moved, t)) onTouchesMoved(t, e);
        };
        touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) {
            if (passesGuard(TouchPhase::Ended, t)) onTouchesEnded(t, e);
        };
        touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
            // A cancel shares the handler of an end, but the guard sees the real phase; both mark
            // the claim as ended.
            if (passesGuard(TouchPhase::Cancelled, t)) onTouchesEnded(t, e);
        };
        engine().dispatcher().addListener(std::move(touches), this);
    }

    if (m_row.perFrame) scheduleUpdate();
    // The switch belongs to the shared dispatcher, so finishing an overlay with touchOn set also
    // turns input on for everything else.
    if (m_row.touchOn) TouchOn();
    return true;
}

// A child that could not be made leaves its pointer null and the set-up goes on, so content must
// check these pointers before use.
void ScreenFrame::addCommonChild(CommonChild kind, int zOrder) {
    switch (kind) {
        case CommonChild::ViewScale:
            m_viewScale = ViewScale::create();
            if (m_viewScale != nullptr) {
                addChild(m_viewScale, zOrder);
                // Without a target the scaler's update() returns at once.
                m_viewScale->scaleView(this);
            }
            break;
        case CommonChild::Particle:
            m_particle = Particle::create();
            if (m_particle != nullptr) addChild(m_particle, zOrder);
            break;
        case CommonChild::Hint:
            m_hint = Hint::create();
            if (m_hint != nullptr) addChild(m_hint, zOrder);
            break;
        case CommonChild::SettingPenal:
            m_settingPenal = setting_penal::create();
            if (m_settingPenal != nullptr) addChild(m_settingPenal, zOrder);
            break;
    }
}

void ScreenFrame::TouchOn() {
    engine().dispatcher().setEnabled(true);
}

void ScreenFrame::TouchOff() {
    engine().dispatcher().setEnabled(false);
}

void ScreenFrame::onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void ScreenFrame::onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void ScreenFrame::onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {
    (void)touches;
    (void)event;
}

void ScreenFrame::onKeyReleased(int keyCode, Event* event) {
    (void)keyCode;
    (void)event;
}

// The list must not be empty, since its first element is read unchecked.
Vec2 ScreenFrame::firstTouchLocation(const std::vector<Touch*>& touches) const {
    return convertToNodeSpace(touches.front()->getLocation());
}

void ScreenFrame::traceScene(const ScreenFrame* screen) {
    if (screen != nullptr) engine().trace().line("scene", screen->name());
}

Scene* ScreenFrame::sceneHolding(ScreenFrame* screen) {
    Scene* scene = Scene::create();
    if (screen != nullptr) scene->addChild(screen, 0);
    return scene;
}

// Stops the per-frame callback and the timers so that neither runs on a screen that is being left.
void ScreenFrame::stopBeforeBackKeyDeparture() {
    engine().audio().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
}

Sprite* ScreenFrame::scaledSprite(const std::string& picture, Vec2 at, int z) {
    return scaledSprite(this, picture, at, z);
}

// Returns null, with nothing added, when the picture gives no sprite. The two axes scale
// separately, so a picture keeps its share of the window, not its proportions.
Sprite* ScreenFrame::scaledSprite(Node* parent, const std::string& picture, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(picture);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(POSX, POSY);
    parent->addChild(sprite, z);
    return sprite;
}
