#include "game/app/screen_frame.h"

#include <memory>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "game/app/view_scale.h"
#include "game/effects/hint.h"
#include "game/effects/particle.h"

using namespace fretbloom::engine;

ScreenFrame::ScreenFrame(FrameRow row) : m_row(std::move(row)) {
    setName(m_row.name);
}

bool ScreenFrame::init() {
    if (!Layer::init()) return false;

    if (m_row.writesRectads) {
        engine().store().setBool("rectads", false);
        engine().store().flush();
    }

    if (m_row.listeners) {
        auto keys = std::make_unique<KeyListener>();
        keys->onKeyReleased = [this](int code, Event* event) { onKeyReleased(code, event); };
        engine().dispatcher().addListener(std::move(keys), this);
    }

    const Size win = engine().director().winSize();
    POSX = win.width / 1024.0f;
    POSY = win.height / 768.0f;
    scaleAvg = (POSX + POSY) / 2.0f;

    beforeCommonChildren();
    for (const auto& [kind, z] : m_row.commons) addCommonChild(kind, z);

    buildContent();

    if (m_row.listeners) {
        auto touches = std::make_unique<TouchListener>();
        touches->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesBegan(t, e);
        };
        touches->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesMoved(t, e);
        };
        touches->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesEnded(t, e);
        };
        touches->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
            onTouchesEnded(t, e);
        };
        engine().dispatcher().addListener(std::move(touches), this);
    }

    if (m_row.perFrame) scheduleUpdate();
    if (m_row.touchOn) TouchOn();
    return true;
}

void ScreenFrame::addCommonChild(CommonChild kind, int zOrder) {
    switch (kind) {
        case CommonChild::ViewScale:
            m_viewScale = ViewScale::create();
            if (m_viewScale != nullptr) {
                addChild(m_viewScale, zOrder);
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

Vec2 ScreenFrame::firstTouchLocation(const std::vector<Touch*>& touches) const {
    return convertToNodeSpace(touches.front()->getLocation());
}

void ScreenFrame::stopBeforeBackKeyDeparture() {
    engine().audio().stopAllEffects();
    unscheduleUpdate();
    unscheduleAllCallbacks();
}

Sprite* ScreenFrame::scaledSprite(const std::string& picture, Vec2 at, int z) {
    Sprite* sprite = Sprite::create(picture);
    if (sprite == nullptr) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(POSX, POSY);
    addChild(sprite, z);
    return sprite;
}
