#pragma once
// A particle emitter read from a property-list file in the common particle-editor keys.
// Particles live in the emitter's parent space; random draws come from the engine's particle
// stream, so bursts never shift the game's numbers. An emitter whose duration is over and
// whose particles are gone removes itself.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node.h"
#include "engine/particle_config.h"

namespace fretbloom::engine {

class Image;

// Reads the keys it knows, each held to its range; false when the file cannot be read or
// parsed.
bool loadParticleConfig(const std::string& path, ParticleConfig& out);

// Particle files by name, each read once; one that cannot be read is reported once.
class ParticleCache {
  public:
    explicit ParticleCache(std::string resourcesDir) : m_dir(std::move(resourcesDir)) {}
    // nullptr when the file cannot be read.
    [[nodiscard]] const ParticleConfig* get(const std::string& file);
    // Every file asked for so far, unreadable ones included.
    [[nodiscard]] std::vector<std::string> names() const;

  private:
    std::string m_dir;
    std::unordered_map<std::string, std::unique_ptr<ParticleConfig>> m_configs;
};

class ParticleSystem : public Node {
  public:
    explicit ParticleSystem(std::string plistFile);
    static ParticleSystem* create(const std::string& plistFile);
    bool init() override;

    void setDuration(float seconds);
    [[nodiscard]] float duration() const { return m_config.duration; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(m_particles.size()); }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const std::string& file() const { return m_file; }
    [[nodiscard]] const ParticleConfig& config() const { return m_config; }

    [[nodiscard]] const char* kind() const override { return "particles"; }
    [[nodiscard]] std::string dumpDetails() const override;
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;
    void collectImages(std::vector<const Image*>& out) const override {
        if (m_image != nullptr) out.push_back(m_image);
    }
    void stepFrame(int ticks) override;

  private:
    struct Particle {
        Vec2 pos;
        Vec2 velocity;
        Color4F color, colorDelta;
        float size, sizeDelta;
        float rotation, rotationDelta;
        float life;  // seconds left
    };
    void emitOne();

    std::string m_file;
    ParticleConfig m_config;
    Image* m_image = nullptr;
    std::vector<Particle> m_particles;
    float m_elapsed = 0;
    float m_emitCarry = 0;
    bool m_active = true;
};

}  // namespace fretbloom::engine
