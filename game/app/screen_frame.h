#pragma once
// The frame every screen and overlay of the game is built on. Its set-up runs, in order: the
// layer's own set-up; "rectads" written false and flushed for the host side; a key listener;
// the scale factors; the common children; the class's own content; a touch listener; the
// per-frame callback; input switched on. A class states only where it differs, in its
// FrameRow. The node tree owns the class and its children; the frame keeps plain pointers.

#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/events.h"
#include "engine/layer.h"
#include "engine/trace.h"

class Hint;
class Particle;
class ViewScale;
class setting_penal;

namespace fretbloom::engine {
class Sprite;
}

// The common children a class adds before its content, in the order its row lists them.
enum class CommonChild { ViewScale, Particle, Hint, SettingPenal };

// One row of the frame table: where a class differs from the common set-up.
struct FrameRow {
    const char* name = "";  // the class name, for the trace
    bool writesRectads = true;
    bool listeners = true;  // a key listener before the content, a touch listener after
    std::vector<std::pair<CommonChild, int>> commons;  // kind and z-order
    bool perFrame = true;
    bool touchOn = true;
};

class ScreenFrame : public fretbloom::engine::Layer {
  public:
    // The whole set-up, with buildContent() in the middle.
    bool init() override;

    // The one input switch of the whole application; safe from any callback.
    void TouchOn();
    void TouchOff();

    virtual void onTouchesBegan(const std::vector<fretbloom::engine::Touch*>& touches,
                                fretbloom::engine::Event* event);
    virtual void onTouchesMoved(const std::vector<fretbloom::engine::Touch*>& touches,
                                fretbloom::engine::Event* event);
    // A cancelled touch arrives here too.
    virtual void onTouchesEnded(const std::vector<fretbloom::engine::Touch*>& touches,
                                fretbloom::engine::Event* event);
    virtual void onKeyReleased(int keyCode, fretbloom::engine::Event* event);

    // The touch that answers a popup reaches nothing else from its start to its end: the frame
    // drops every touch list whose first touch is claimed, until that finger next goes down.
    static void claimTouch(const std::vector<fretbloom::engine::Touch*>& touches);

    float POSX = 0;
    float POSY = 0;
    float scaleAvg = 0;

  protected:
    explicit ScreenFrame(FrameRow row);
    ~ScreenFrame() override;

    // Work a class does once its scale factors are known, before its common children.
    virtual void beforeCommonChildren() {}
    virtual void buildContent() {}
    // The first touch of the list, in this layer's own coordinates.
    [[nodiscard]] fretbloom::engine::Vec2 firstTouchLocation(
        const std::vector<fretbloom::engine::Touch*>& touches) const;
    // What every back-key departure does first.
    void stopBeforeBackKeyDeparture();
    // Traces "scene NAME" for a screen whose set-up finished; none passes through.
    static void traceScene(const ScreenFrame* screen);
    // A new scene holding the screen at z-order 0; without it when the screen failed.
    static fretbloom::engine::Scene* sceneHolding(ScreenFrame* screen);
    // A "scaled" sprite: at `at`, scale (POSX, POSY), added to this layer at z-order `z`.
    fretbloom::engine::Sprite* scaledSprite(const std::string& picture, fretbloom::engine::Vec2 at,
                                            int z = 0);
    // The same, added to `parent` (a layer of this class's own).
    fretbloom::engine::Sprite* scaledSprite(fretbloom::engine::Node* parent,
                                            const std::string& picture, fretbloom::engine::Vec2 at,
                                            int z = 0);

    ViewScale* m_viewScale = nullptr;
    Particle* m_particle = nullptr;
    Hint* m_hint = nullptr;
    setting_penal* m_settingPenal = nullptr;

  private:
    void addCommonChild(CommonChild kind, int zOrder);

    FrameRow m_row;
};

// A full-window class that is a child of another: the frame's factory only.
template <class T>
class Overlay : public ScreenFrame {
  public:
    // None when allocation or set-up fails.
    static T* create() { return fretbloom::engine::makeNode<T>(); }

  protected:
    using ScreenFrame::ScreenFrame;
};

// A screen: the only child of its own scene.
template <class T>
class Screen : public ScreenFrame {
  public:
    // None when allocation or set-up fails.
    static T* create() {
        T* screen = fretbloom::engine::makeNode<T>();
        traceScene(screen);
        return screen;
    }
    // A scene holding the new screen at z-order 0; without it when the screen failed.
    static fretbloom::engine::Scene* createScene() { return sceneHolding(create()); }

  protected:
    using ScreenFrame::ScreenFrame;
};
