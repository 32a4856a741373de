#pragma once
// A particle emitter read from a property-list file in the common particle-editor keys.
// Particles live in the emitter's parent space; random draws come from the engine's particle
// stream, so bursts never shift the game's numbers. An emitter whose duration is over and
// whose particles are gone removes itself.

#include <string>
#include <vector>

#include "engine/node.h"

namespace fretbloom::engine {

class Image;

struct ParticleConfig {
    std::string texture;
    int maxParticles = 100;
    float duration = -1;  // seconds, -1 forever
    float lifespan = 1, lifespanVariance = 0;
    float speed = 100, speedVariance = 0;
    float angle = 90, angleVariance = 0;
    Vec2 gravity;
    Vec2 sourceVariance;
    Color4F startColor, startColorVariance, finishColor, finishColorVariance;
    float startSize = 32, startSizeVariance = 0, finishSize = -1, finishSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    float emissionRate = 0;  // per second; derived from maxParticles / lifespan when absent
};

// Reads the keys it knows; false when the file cannot be read or parsed.
bool loadParticleConfig(const std::string& path, ParticleConfig& out);

class ParticleSystem : public Node {
  public:
    ParticleSystem();
    static ParticleSystem* create(const std::string& plistFile);

    void setDuration(float seconds);
    [[nodiscard]] float duration() const { return m_config.duration; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(m_particles.size()); }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] const std::string& file() const { return m_file; }
    [[nodiscard]] const ParticleConfig& config() const { return m_config; }

    [[nodiscard]] const char* kind() const override { return "particles"; }
    [[nodiscard]] std::string dumpDetails() const override;
    void draw(RenderQueue& queue, const Affine& world, float opacity) const override;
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
