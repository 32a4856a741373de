#pragma once
// A headless backend that keeps every batch of the last frame (which image, its triangles
// three corners each, in index order), so that tests can check what is drawn where instead of
// the properties that should make it so.

#include <algorithm>
#include <vector>

#include "engine/image.h"
#include "engine/platform/headless/headless_backend.h"

namespace fbtest {

class RecordingBackend : public fretbloom::engine::HeadlessBackend {
  public:
    struct Call {
        const fretbloom::engine::Image* image;
        std::vector<fretbloom::engine::Vertex> vertices;
        bool opaque;
    };

    void beginFrame(fretbloom::engine::Color4B c) override {
        calls.clear();
        clear = c;
        HeadlessBackend::beginFrame(c);
    }
    void draw(const fretbloom::engine::DrawList& list) override {
        for (const fretbloom::engine::DrawBatch& batch : list.batches) {
            const auto corners = list.verticesOf(batch);
            Call& call = calls.emplace_back(Call{batch.image, {}, batch.opaque});
            for (const auto index : list.indicesOf(batch)) call.vertices.push_back(corners[index]);
        }
        HeadlessBackend::draw(list);
    }

    // The box around vertices [from, from + n) of one call.
    static fretbloom::engine::Rect bounds(const std::vector<fretbloom::engine::Vertex>& v,
                                          std::size_t from, std::size_t n) {
        float l = 1e9f, b = 1e9f, r = -1e9f, t = -1e9f;
        for (std::size_t i = from; i < from + n && i < v.size(); ++i) {
            l = std::min(l, v[i].x);
            r = std::max(r, v[i].x);
            b = std::min(b, v[i].y);
            t = std::max(t, v[i].y);
        }
        return {l, b, r - l, t - b};
    }
    // Every vertex drawn with `image` in the last frame.
    [[nodiscard]] std::vector<fretbloom::engine::Vertex> verticesOf(
        const fretbloom::engine::Image* image) const {
        std::vector<fretbloom::engine::Vertex> out;
        for (const Call& c : calls) {
            if (c.image == image) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        }
        return out;
    }

    std::vector<Call> calls;
    fretbloom::engine::Color4B clear;  // the last frame's
};

}  // namespace fbtest
