#pragma once
// The engine context: owns the director, scheduler, dispatcher, audio, store, caches, random
// streams, trace and bridge registry, and runs a frame. One engine is current at a time
// (tests make a fresh one each); game code reaches it through engine().
//
// A frame: (1) deliver queued input; (2) step the running scene's actions; (3) per-frame
// callbacks; (4) due timers; (5) a requested scene becomes the running one; (6) draw, when a
// backend is given; then nodes that were removed or never added are freed.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/bridge.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/random.h"
#include "engine/render_queue.h"
#include "engine/scheduler.h"
#include "engine/store.h"
#include "engine/trace.h"

namespace fretbloom::engine {

class Application;
class Backend;
class FontCache;
class Node;
class ParticleCache;

struct EngineConfig {
    std::string resourcesDir = "resources";
    std::string storePath;  // empty: in memory
    std::uint64_t seed = 1;
    // Attached before anything is read, so that what the engine finds while it is made (a
    // damaged store file) is traced too.
    std::ostream* trace = nullptr;
    StoreMedium* storeMedium = nullptr;  // not owned; replaces the file when given
};

struct TouchPoint {
    int id = 0;
    Vec2 location;  // design points, y up
};

class Engine {
  public:
    Engine(EngineConfig config, Backend* backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine* current();

    // Calls the application's context attributes and launch; the first scene then runs.
    bool launch(Application& app);
    [[nodiscard]] Application* application() const { return m_app; }

    // Queued until the next frame's step (1). Dropped in the background and once the
    // application has ended.
    void queueTouches(TouchPhase phase, const std::vector<TouchPoint>& points);
    void queueKey(int keyCode, bool released = true);

    // One frame of 1/60 s. Does nothing while the director's animation is stopped.
    void frame();
    // Delivers the queued input now, as the next frame's step (1), for a host that reads
    // input between ticks: a sound that a touch plays starts at once, and what the touch
    // starts counts from that frame, as if frame() had delivered it. The next frame() goes on
    // from step (2), first delivering anything queued since.
    void deliverInputNow();
    // Draws the current frame (running scene and fade) through a backend.
    void render(Backend& backend);
    [[nodiscard]] std::uint64_t frameCount() const { return m_frame; }

    [[nodiscard]] Director& director() { return m_director; }
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }
    [[nodiscard]] EventDispatcher& dispatcher() { return m_dispatcher; }
    [[nodiscard]] Audio& audio() { return m_audio; }
    [[nodiscard]] Store& store() { return m_store; }
    [[nodiscard]] ImageCache& images() { return m_images; }
    [[nodiscard]] FontCache& fonts() { return *m_fonts; }
    [[nodiscard]] ParticleCache& particles() { return *m_particles; }
    [[nodiscard]] Random& random() { return m_random; }
    [[nodiscard]] Random& particleRandom() { return m_particleRandom; }
    [[nodiscard]] Trace& trace() { return m_trace; }
    [[nodiscard]] StaticMethodRegistry& bridge() { return m_bridge; }
    [[nodiscard]] Backend* backend() const { return m_backend; }
    [[nodiscard]] const EngineConfig& config() const { return m_config; }

    // Node pool: see autorelease() in node.h.
    void poolAdd(std::unique_ptr<Node> node);
    std::unique_ptr<Node> poolTake(Node* node);
    void graveyardAdd(std::unique_ptr<Node> node);
    void freeFrameGarbage();

  private:
    struct QueuedInput {
        bool isKey = false;
        TouchPhase phase = TouchPhase::Began;
        std::vector<TouchPoint> points;
        int keyCode = 0;
        bool released = true;
    };

    [[nodiscard]] bool takesInput() const;
    void deliverInput();
    // After a screen change: the picture cache keeps what the scenes still alive draw.
    void dropUnusedPictures();
    // Half-way through a fade the old scene is drawn no more: the backend may let go of the
    // textures of its pictures before the new scene's are made.
    void forgetOutgoingTextures();
    void cancelTouchesForBackground();
    void stepActions(Node* root);

    EngineConfig m_config;
    Backend* m_backend;
    Trace m_trace;
    Director m_director;
    Scheduler m_scheduler;
    EventDispatcher m_dispatcher;
    Audio m_audio;
    Store m_store;
    ImageCache m_images;
    std::unique_ptr<FontCache> m_fonts;
    std::unique_ptr<ParticleCache> m_particles;
    Random m_random;
    Random m_particleRandom;
    StaticMethodRegistry m_bridge;
    Application* m_app = nullptr;
    std::uint64_t m_frame = 0;
    bool m_frameBegun = false;  // deliverInputNow() ran step (1) of frame m_frame
    std::vector<QueuedInput> m_input;
    std::vector<std::unique_ptr<Touch>> m_activeTouches;
    std::vector<std::unique_ptr<Node>> m_pool;
    std::vector<std::unique_ptr<Node>> m_graveyard;
    // Kept between frames so that their storage is reused.
    std::vector<Node*> m_stepNodes;
    std::vector<Node*> m_stepStack;
    RenderQueue::Storage m_renderStorage;
    Engine* m_previous = nullptr;
};

// The current engine. Game code reaches every engine service through it.
[[nodiscard]] Engine& engine();

}  // namespace fretbloom::engine
