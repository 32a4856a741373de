#pragma once
// The whole interface between the engine core and a platform: draw textured triangles from
// RGBA images, present, and play sounds by engine-chosen id. Layout, transforms, batching,
// timing and input routing stay in the core; input, wall time and windows belong to the host.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/types.h"

namespace fretbloom::engine {

class Image;

// One corner of a triangle, in design points (y up) with texture coordinates in [0, 1]
// (v = 0 is the image's top row) and a premultiplied-free RGBA tint.
struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Color4B color;
};

// Indices of 16 bits, which every GLES2 device takes: a batch has at most kMaxBatchVertices.
using VertexIndex = std::uint16_t;
inline constexpr std::size_t kMaxBatchVertices = 65536;

// A run of triangles with one picture: indices [firstIndex, + indexCount), three a triangle,
// each counted from the batch's first vertex.
struct DrawBatch {
    const Image* image = nullptr;
    std::size_t firstVertex = 0;
    std::size_t vertexCount = 0;
    std::size_t firstIndex = 0;
    std::size_t indexCount = 0;
    // The picture is opaque and so is every tint: it can be drawn without blending.
    bool opaque = false;
};

// A frame's drawing, in order: every batch's vertices and indices lie in the two arrays, so
// that a GPU backend uploads them at once.
struct DrawList {
    std::span<const Vertex> vertices;
    std::span<const VertexIndex> indices;
    std::span<const DrawBatch> batches;

    [[nodiscard]] std::span<const Vertex> verticesOf(const DrawBatch& b) const {
        return vertices.subspan(b.firstVertex, b.vertexCount);
    }
    [[nodiscard]] std::span<const VertexIndex> indicesOf(const DrawBatch& b) const {
        return indices.subspan(b.firstIndex, b.indexCount);
    }
};

class Backend {
  public:
    virtual ~Backend() = default;

    // Graphics. A backend uploads an image the first time it is drawn and again whenever
    // image.generation() changes; image.id() is unique for the process. A clear colour with
    // alpha 0 says that opaque pictures cover the whole view: the clear may be skipped. Once
    // its texture holds a picture, a backend may let the image's own pixels go
    // (Image::releasePixels).
    virtual void beginFrame(Color4B clear) = 0;
    virtual void draw(const DrawList& list) = 0;
    virtual void endFrame() = 0;
    // The image with this id is gone; its texture may be released.
    virtual void forgetImage(std::uint64_t id) { (void)id; }

    // Audio. Ids come from the engine and are never reused; an unknown id is ignored. A
    // looping sound plays until it is stopped. Returns false when the file could not be
    // played (missing, undecodable, no device). A paused sound is not playing until resumed.
    virtual bool playSound(int id, const std::string& path, bool loop, float pitch, float pan,
                           float gain) = 0;
    // The file will be played soon: a backend may decode it ahead, off the main thread.
    virtual void preloadSound(const std::string& path) { (void)path; }
    // The screen changed: of the sounds decoded, a backend may let go of all but these (the
    // new screen's preloads) and those still playing.
    virtual void keepSounds(const std::vector<std::string>& paths) { (void)paths; }
    virtual void stopSound(int id) = 0;
    virtual void stopAllSounds() = 0;
    virtual void pauseAllSounds() = 0;
    virtual void resumeAllSounds() = 0;
    [[nodiscard]] virtual bool isSoundPlaying(int id) const = 0;

    // The engine ran `ticks` frames of 1/60 s. A backend that plays nothing for real (headless)
    // ends its sounds by this clock; one with a sound device has a clock of its own.
    virtual void advanceClock(int ticks) { (void)ticks; }
};

}  // namespace fretbloom::engine
