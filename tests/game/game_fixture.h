#pragma once
// A fresh headless engine per test with the game's assets, the host activity's two methods,
// the trace captured and the shared globals back at their start values. Time moves only by
// whole frames of 1/60 s; launch is at frame 0.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/layer.h"
#include "engine/platform/headless/headless_backend.h"
#include "engine/sprite.h"
#include "game/app/game_application.h"
#include "game/app/globals.h"
#include "game/app/host_bridge.h"

namespace fbtest {

namespace fe = fretbloom::engine;

class GameTest : public ::testing::Test {
  protected:
    GameTest()
        : m_engine(
              std::make_unique<fe::Engine>(fe::EngineConfig{FB_RESOURCES_DIR, "", 1}, &backend)) {
        resetGlobals();
        m_engine->trace().setSink(&traceOut);
        for (const char* method : {"showInterstitial", "showMore"}) {
            m_engine->bridge().registerMethod(
                kHostActivityClass, method, kHostMethodSignature,
                [this, method] { m_engine->trace().line("host", method); });
        }
    }

    void launch(fe::Size window = {1024, 768}) {
        m_engine->director().setFrameSize(window);
        m_engine->launch(app);
    }

    void advance(int frames = 1) {
        for (int i = 0; i < frames; ++i) m_engine->frame();
    }
    [[nodiscard]] static int ticks(double seconds) {
        return static_cast<int>(std::lround(seconds * 60.0));
    }
    // The trace's time stamp of a frame.
    [[nodiscard]] static std::string stamp(std::uint64_t frame) {
        return fe::formatString("%.3f", static_cast<double>(frame) / 60.0);
    }
    // Runs frames until the frame count reaches `seconds` after `fromFrame`.
    void runTo(double seconds, int fromFrame = 0) {
        const auto target = static_cast<std::uint64_t>(fromFrame + ticks(seconds));
        while (m_engine->frameCount() < target) m_engine->frame();
    }

    // Touches and keys are queued and arrive with the next frame.
    void touch(fe::TouchPhase phase, float x, float y) {
        m_engine->queueTouches(phase, {{0, {x, y}}});
    }
    void tap(float x, float y) {
        touch(fe::TouchPhase::Began, x, y);
        advance();
        touch(fe::TouchPhase::Ended, x, y);
    }
    // A tap, and one more frame so that what it started has taken its first step.
    void tapAt(fe::Vec2 p) {
        tap(p.x, p.y);
        advance();
    }
    void backKey() { m_engine->queueKey(fe::kKeyBack, true); }

    [[nodiscard]] fe::Engine& eng() { return *m_engine; }
    [[nodiscard]] fe::Scene* scene() { return m_engine->director().runningScene(); }
    // The screen: the running scene's only child.
    [[nodiscard]] fe::Node* screenNode() {
        fe::Scene* s = scene();
        return (s == nullptr || s->children().empty()) ? nullptr : s->children().front().get();
    }
    template <class T>
    [[nodiscard]] T* screenAs() {
        return dynamic_cast<T*>(screenNode());
    }

    // The first sprite in drawing order under `root` showing `picture`.
    static fe::Sprite* findSprite(fe::Node* root, const std::string& picture) {
        if (auto* sprite = dynamic_cast<fe::Sprite*>(root);
            sprite != nullptr && sprite->picture() == picture) {
            return sprite;
        }
        for (const auto& child : root->children()) {
            if (fe::Sprite* found = findSprite(child.get(), picture)) return found;
        }
        return nullptr;
    }
    template <class T>
    static T* findChild(fe::Node* root) {
        for (const auto& child : root->children()) {
            if (auto* t = dynamic_cast<T*>(child.get())) return t;
        }
        return nullptr;
    }

    [[nodiscard]] std::vector<std::string> traceLines() const {
        std::vector<std::string> out;
        std::istringstream in(traceOut.str());
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    [[nodiscard]] bool traced(const std::string& line) const {
        for (const std::string& l : traceLines()) {
            if (l == line) return true;
        }
        return false;
    }
    // Whether a line starts with `prefix` (time stamp included).
    [[nodiscard]] bool tracedPrefix(const std::string& prefix) const {
        for (const std::string& l : traceLines()) {
            if (l.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }
    // Lines whose text after the time stamp contains `part`.
    [[nodiscard]] int tracedCount(const std::string& part) const {
        int n = 0;
        for (const std::string& l : traceLines()) {
            const auto space = l.find(' ');
            if (space != std::string::npos && l.find(part, space + 1) != std::string::npos) ++n;
        }
        return n;
    }

    fe::HeadlessBackend backend;
    std::ostringstream traceOut;
    GameApplication app;

  private:
    std::unique_ptr<fe::Engine> m_engine;
};

}  // namespace fbtest
