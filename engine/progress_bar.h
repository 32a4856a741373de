#pragma once
// A picture shown in part: a bar that grows from its fill origin along its fill direction,
// or a radial sweep. Percent 0..100.

#include <string>
#include <vector>

#include "engine/node.h"

namespace fretbloom::engine {

class Image;

enum class ProgressType { Bar, Radial };

class ProgressBar : public Node {
  public:
    explicit ProgressBar(std::string file);
    static ProgressBar* create(const std::string& file);
    bool init() override;

    void setType(ProgressType t) { m_type = t; }
    [[nodiscard]] ProgressType type() const { return m_type; }
    // Fill origin in fractions of the picture: (0, y) grows from the left end.
    void setMidpoint(Vec2 m) { m_midpoint = m; }
    [[nodiscard]] Vec2 midpoint() const { return m_midpoint; }
    // Fill direction: (1, 0) fills horizontally only.
    void setBarChangeRate(Vec2 r) { m_rate = r; }
    [[nodiscard]] Vec2 barChangeRate() const { return m_rate; }
    void setPercentage(float p);
    [[nodiscard]] float percentage() const { return m_percent; }
    [[nodiscard]] const std::string& picture() const { return m_file; }

    [[nodiscard]] const char* kind() const override { return "progress"; }
    [[nodiscard]] std::string dumpDetails() const override;
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;
    void collectImages(std::vector<const Image*>& out) const override {
        if (m_image != nullptr) out.push_back(m_image);
    }

  private:
    std::string m_file;
    Image* m_image = nullptr;
    ProgressType m_type = ProgressType::Radial;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_rate{1.0f, 1.0f};
    float m_percent = 0;
};

}  // namespace fretbloom::engine
