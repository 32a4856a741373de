#include "engine/engine.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <iostream>
#include <unordered_set>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/font.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "engine/particles.h"
#include "engine/platform/backend.h"
#include "engine/render_queue.h"

namespace fretbloom::engine {

namespace {
Engine* g_current = nullptr;

struct DrawState {
    Affine world;
    float opacity = 1;
};

void drawTree(const Node& root, RenderQueue& queue) {
    walkDrawingOrder(
        root, DrawState{},
        [](const Node& node, const DrawState& parent) -> std::optional<DrawState> {
            if (!node.isVisible()) return std::nullopt;
            return DrawState{parent.world * node.nodeToParentTransform(),
                             parent.opacity * static_cast<float>(node.opacity()) / 255.0f};
        },
        [&](const Node& node, const DrawState& s) { node.draw(queue, s.world, s.opacity); });
}
}  // namespace

Engine* Engine::current() {
    return g_current;
}

Engine& engine() {
    if (g_current == nullptr) {
        std::cerr << "fretbloom: engine used before it was made\n";
        std::abort();
    }
    return *g_current;
}

Engine::Engine(EngineConfig config, Backend* backend)
    : m_config(std::move(config)),
      m_backend(backend),
      m_trace(m_config.trace),
      m_audio(backend, &m_trace, m_config.resourcesDir),
      m_store(m_config.storePath, &m_trace, m_config.storeMedium),
      m_images(m_config.resourcesDir),
      m_random(m_config.seed, 54),
      m_particleRandom(m_config.seed, 1013) {
    m_previous = g_current;
    g_current = this;
    m_fonts = std::make_unique<FontCache>(m_config.resourcesDir, &m_trace);
    m_particles = std::make_unique<ParticleCache>(m_config.resourcesDir);
    m_director.setStopHook([this] { cancelTouchesForBackground(); });
    m_scheduler.setHaltCheck([this] { return m_director.hasEnded(); });
    m_trace.setClock([this] { return m_frame; });
}

Engine::~Engine() {
    // Nodes go first, while the services their destructors reach are still here.
    m_director.dropAll();
    m_pool.clear();
    m_graveyard.clear();
    g_current = m_previous;
}

bool Engine::launch(Application& app) {
    m_app = &app;
    app.initContextAttributes();
    const bool ok = app.applicationDidFinishLaunching();
    freeFrameGarbage();
    return ok;
}

bool Engine::takesInput() const {
    return m_director.isAnimating() && !m_director.hasEnded();
}

void Engine::queueTouches(TouchPhase phase, const std::vector<TouchPoint>& points) {
    if (points.empty() || !takesInput()) return;
    // Fingers queued before one frame arrive as one list; a finger already in that list
    // starts a new one, so each finger's own events keep their order.
    if (!m_input.empty() && !m_input.back().isKey && m_input.back().phase == phase) {
        std::vector<TouchPoint>& list = m_input.back().points;
        const bool fresh = std::none_of(points.begin(), points.end(), [&](const TouchPoint& p) {
            return std::any_of(list.begin(), list.end(),
                               [&](const TouchPoint& q) { return q.id == p.id; });
        });
        if (fresh) {
            list.insert(list.end(), points.begin(), points.end());
            return;
        }
    }
    QueuedInput in;
    in.phase = phase;
    in.points = points;
    m_input.push_back(std::move(in));
}

void Engine::queueKey(int keyCode, bool released) {
    if (!takesInput()) return;
    QueuedInput in;
    in.isKey = true;
    in.keyCode = keyCode;
    in.released = released;
    m_input.push_back(std::move(in));
}

void Engine::deliverInput() {
    std::vector<QueuedInput> queued;
    queued.swap(m_input);
    for (const QueuedInput& in : queued) {
        if (m_director.hasEnded()) return;
        // A scene that asked to be replaced has left: the rest of the frame's input is not its.
        if (m_director.hasPendingScene()) return;
        Scene* scene = m_director.runningScene();
        const bool blocked = m_director.isFading();
        if (in.isKey) {
            m_dispatcher.dispatchKey(scene, in.keyCode, in.released, blocked);
            continue;
        }
        std::vector<Touch*> touches;
        for (const TouchPoint& p : in.points) {
            auto it = std::find_if(m_activeTouches.begin(), m_activeTouches.end(),
                                   [&](const std::unique_ptr<Touch>& t) { return t->id == p.id; });
            if (it == m_activeTouches.end()) {
                auto t = std::make_unique<Touch>();
                t->id = p.id;
                t->location = t->previous = t->start = p.location;
                m_activeTouches.push_back(std::move(t));
                it = m_activeTouches.end() - 1;
            } else if (in.phase == TouchPhase::Began) {
                (*it)->start = (*it)->previous = (*it)->location = p.location;
            } else {
                (*it)->previous = (*it)->location;
                (*it)->location = p.location;
            }
            touches.push_back(it->get());
        }
        m_dispatcher.dispatchTouches(scene, in.phase, touches, blocked);
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled) {
            for (const TouchPoint& p : in.points) {
                std::erase_if(m_activeTouches,
                              [&](const std::unique_ptr<Touch>& t) { return t->id == p.id; });
            }
        }
    }
}

void Engine::cancelTouchesForBackground() {
    // What was queued for the frame that will not run is dropped; the fingers that were down
    // end as cancelled in the first frame after the foreground.
    m_input.clear();
    if (m_activeTouches.empty()) return;
    QueuedInput cancel;
    cancel.phase = TouchPhase::Cancelled;
    for (const auto& t : m_activeTouches) cancel.points.push_back({t->id, t->location});
    m_input.push_back(std::move(cancel));
}

void Engine::stepActions(Node* root) {
    // Snapshot of the tree: callbacks may add or remove nodes; removed ones live to frame end.
    std::vector<Node*>& nodes = m_stepNodes;
    std::vector<Node*>& stack = m_stepStack;
    nodes.clear();
    stack.assign(1, root);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        nodes.push_back(n);
        const auto& children = n->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(it->get());
    }
    // Large trees do not fit in the cache, and the step is a chain of loads: node, its action
    // list, the leaves that list points to, the node again. Each link is fetched a few nodes
    // ahead of the one before it, so that the waits overlap instead of coming one by one.
    const std::size_t total = nodes.size();
    auto fetch = [](const void* p, std::size_t bytes) {
        for (std::size_t at = 0; at < bytes; at += 64)
            __builtin_prefetch(static_cast<const char*>(p) + at, 1);
    };
    for (std::size_t k = 0; k < total; ++k) {
        if (k + 32 < total) fetch(nodes[k + 32], 128);
        if (k + 16 < total) {
            const auto& ahead = nodes[k + 16]->m_actions;
            if (!ahead.empty()) fetch(ahead.data(), ahead.size() * sizeof(RunningAction));
        }
        if (k + 8 < total) {
            for (const RunningAction& e : nodes[k + 8]->m_actions) {
                if (e.hot != nullptr && e.track.kind == ActionTrack::Kind::None) fetch(e.hot, 128);
            }
        }
        Node* n = nodes[k];
        if (m_director.hasEnded()) return;
        if (!n->isRunning()) continue;
        ++n->m_iteratingActions;
        const std::size_t count = n->m_actions.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (m_director.hasEnded()) break;
            RunningAction& e = n->m_actions[i];
            if (e.stopped || e.firstFrame > m_frame || !n->isRunning()) continue;
            // Mid-way through a leaf nothing but the leaf changes: skip the chain around it.
            if (e.hotTicks > 0) {
                --e.hotTicks;
                if (e.track.kind == ActionTrack::Kind::None) {
                    e.hot->stepMidway();
                } else {
                    // Not even the leaf: it hears of the ticks once the run is over.
                    e.track.advance(*n);
                    if (e.hotTicks == 0) e.hot->setElapsedTicks(e.track.elapsed);
                }
                continue;
            }
            Action* a = e.action.get();
            a->step(1);
            // The step may have run callbacks that started actions: look the entry up again.
            RunningAction& after = n->m_actions[i];
            if (a->isDone()) {
                after.stopped = a->stopped = true;
            } else if (!after.stopped) {
                after.hot = a->activeLeaf(after.hotTicks);
                if (after.hot == nullptr) after.hotTicks = 0;
                after.track = after.hot != nullptr && after.hot->target() == n ? after.hot->track()
                                                                               : ActionTrack{};
            }
        }
        --n->m_iteratingActions;
        std::erase_if(n->m_actions, [](const RunningAction& a) { return a.stopped; });
        if (n->isRunning()) n->stepFrame(1);
    }
}

void Engine::deliverInputNow() {
    if (m_input.empty() || !takesInput()) return;
    if (!m_frameBegun) ++m_frame;
    m_frameBegun = true;
    deliverInput();
}

void Engine::frame() {
    if (!m_director.isAnimating() || m_director.hasEnded()) return;
    if (!m_frameBegun) ++m_frame;
    m_frameBegun = false;
    if (m_backend != nullptr) m_backend->advanceClock(1);
    // An application that ends during a step runs none of the later ones.
    deliverInput();
    if (!m_director.hasEnded()) {
        const bool drewOutgoing = m_director.drawsOutgoing();
        m_director.advanceFade();
        if (drewOutgoing && !m_director.drawsOutgoing()) forgetOutgoingTextures();
        if (Scene* scene = m_director.runningScene()) stepActions(scene);
    }
    if (!m_director.hasEnded()) m_scheduler.runUpdates(m_frame, 1.0f / 60.0f);
    if (!m_director.hasEnded()) m_scheduler.runTimers(m_frame);
    if (!m_director.hasEnded()) m_director.commitPendingScene();
    freeFrameGarbage();
    if (m_director.takeSceneLeft()) {
        dropUnusedPictures();
        m_audio.screenChanged();
    }
}

namespace {
std::vector<const Image*> imagesOf(std::initializer_list<const Scene*> scenes) {
    std::vector<const Image*> images;
    std::vector<const Node*> stack;
    for (const Scene* scene : scenes) {
        if (scene != nullptr) stack.push_back(scene);
    }
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        n->collectImages(images);
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
    return images;
}
}  // namespace

void Engine::dropUnusedPictures() {
    m_images.dropUnused(imagesOf(
        {m_director.runningScene(), m_director.outgoingScene(), m_director.pendingScene()}));
}

void Engine::forgetOutgoingTextures() {
    if (m_backend == nullptr) return;
    const std::vector<const Image*> drawn =
        imagesOf({m_director.runningScene(), m_director.pendingScene()});
    const std::unordered_set<const Image*> keep(drawn.begin(), drawn.end());
    for (const Image* image : imagesOf({m_director.outgoingScene()})) {
        if (keep.count(image) == 0) m_backend->forgetImage(image->id());
    }
}

void Engine::render(Backend& backend) {
    // The calls are gathered first, so that the backend knows whether the clear will show.
    const Size view = m_director.winSize();
    RenderQueue queue(backend, {0, 0, view.width, view.height}, m_renderStorage);
    const Scene* scene =
        m_director.drawsOutgoing() ? m_director.outgoingScene() : m_director.runningScene();
    if (scene != nullptr) drawTree(*scene, queue);
    const float cover = m_director.fadeCover();
    if (cover > 0) {
        queue.quad(*m_images.white(), Affine{}, {0, 0, view.width, view.height}, 0, 0, 1, 1,
                   tintOf(m_director.fadeColor(), cover));
    }
    backend.beginFrame({0, 0, 0, static_cast<std::uint8_t>(queue.covered() ? 0 : 255)});
    queue.flush();
    backend.endFrame();
}

void Engine::poolAdd(std::unique_ptr<Node> node) {
    m_pool.push_back(std::move(node));
}

std::unique_ptr<Node> Engine::poolTake(Node* node) {
    for (auto* list : {&m_pool, &m_graveyard}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == node) {
                std::unique_ptr<Node> owned = std::move(*it);
                list->erase(it);
                return owned;
            }
        }
    }
    return nullptr;
}

void Engine::graveyardAdd(std::unique_ptr<Node> node) {
    m_graveyard.push_back(std::move(node));
}

void Engine::freeFrameGarbage() {
    // Destructors may remove more nodes; keep going until nothing is left.
    while (!m_pool.empty() || !m_graveyard.empty()) {
        std::vector<std::unique_ptr<Node>> doomed;
        doomed.swap(m_pool);
        for (auto& n : m_graveyard) doomed.push_back(std::move(n));
        m_graveyard.clear();
        doomed.clear();
    }
}

}  // namespace fretbloom::engine
