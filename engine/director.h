#pragma once
// Runs one scene at a time. A replacement builds the new scene at once; at step (5) of the
// frame it becomes the running scene. Input of that frame still queued when it is asked for
// is dropped. With a fade, the old scene is frozen (drawn, not stepped) and no scene receives
// input until the fade ends. The director owns the running,
// incoming and outgoing scenes.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/types.h"

namespace fretbloom::engine {

class Node;
class Scene;

// The view the application creates at launch: its name titles the desktop window.
struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class View {
  public:
    explicit View(std::string name) : m_name(std::move(name)) {}
    [[nodiscard]] const std::string& name() const { return m_name; }

    static void setContextAttributes(const ContextAttributes& attrs) { s_attrs = attrs; }
    [[nodiscard]] static const ContextAttributes& contextAttributes() { return s_attrs; }

  private:
    std::string m_name;
    static inline ContextAttributes s_attrs;
};

enum class ResolutionPolicy { ExactFit };

class Director {
  public:
    Director();
    ~Director();

    void setView(std::unique_ptr<View> view) { m_view = std::move(view); }
    [[nodiscard]] View* view() const { return m_view.get(); }

    // The physical window in pixels, as told at launch (and on every resize).
    void setFrameSize(Size pixels) { m_frameSize = pixels; }
    [[nodiscard]] Size frameSize() const { return m_frameSize; }
    void setDesignResolution(Size points, ResolutionPolicy policy);
    [[nodiscard]] bool hasDesignResolution() const { return m_hasDesign; }
    // Design points once a design resolution is set, else the frame size.
    [[nodiscard]] Size winSize() const;
    // Window pixels to design points, y flipped so that y grows upwards.
    [[nodiscard]] Vec2 windowToDesign(Vec2 pixelsTopLeft) const;

    void setDisplayStats(bool on) { m_displayStats = on; }
    [[nodiscard]] bool displayStats() const { return m_displayStats; }
    void setAnimationInterval(double seconds) { m_interval = seconds; }
    [[nodiscard]] double animationInterval() const { return m_interval; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void replaceSceneWithFade(Scene* scene, float seconds, Color3B color = {0, 0, 0});

    [[nodiscard]] Scene* runningScene() const { return m_running.get(); }
    // A replacement was asked for in this frame and takes over at its step (5).
    [[nodiscard]] bool hasPendingScene() const { return m_pending != nullptr; }
    [[nodiscard]] Scene* outgoingScene() const { return m_outgoing.get(); }
    [[nodiscard]] Scene* pendingScene() const { return m_pending.get(); }
    // True once after a scene has left for good (replaced, or at the end of its fade out).
    [[nodiscard]] bool takeSceneLeft() { return std::exchange(m_sceneLeft, false); }
    [[nodiscard]] bool isFading() const { return m_fadeTicks > 0; }
    // Black overlay opacity 0..1 and whether the outgoing scene is the one drawn.
    [[nodiscard]] float fadeCover() const;
    [[nodiscard]] bool drawsOutgoing() const;
    [[nodiscard]] Color3B fadeColor() const { return m_fadeColor; }

    // The application ends itself; hosts stop after the current frame.
    void end();
    [[nodiscard]] bool hasEnded() const { return m_ended; }

    // Frames stop in the background. The hook runs as they stop (the engine cancels the
    // touches that are down).
    void stopAnimation() {
        if (m_animating && m_onStop) m_onStop();
        m_animating = false;
    }
    void setStopHook(std::function<void()> hook) { m_onStop = std::move(hook); }
    void startAnimation() { m_animating = true; }
    [[nodiscard]] bool isAnimating() const { return m_animating; }

    // Frame steps, called by the engine.
    void advanceFade();
    void commitPendingScene();
    void dropAll();

  private:
    void takeScene(Scene* scene, float fadeSeconds, Color3B color);

    std::unique_ptr<View> m_view;
    Size m_frameSize{1024, 768};
    Size m_designSize{1024, 768};
    bool m_hasDesign = false;
    bool m_displayStats = false;
    double m_interval = 1.0 / 60.0;
    std::unique_ptr<Scene> m_running;
    std::unique_ptr<Scene> m_pending;
    std::unique_ptr<Scene> m_outgoing;
    int m_pendingFadeTicks = 0;
    Color3B m_pendingColor;
    int m_fadeTicks = 0;  // total of the running fade
    int m_fadeElapsed = 0;
    Color3B m_fadeColor;
    bool m_ended = false;
    bool m_sceneLeft = false;
    bool m_animating = true;
    std::function<void()> m_onStop;
};

}  // namespace fretbloom::engine
