/*
 * Turns property-list files into emitter settings, then simulates and draws the particles they
 * describe. ParticleCache::get calls loadParticleConfig once per file name, and init copies the
 * result into the node, so setDuration changes one emitter and not the shared settings. Each
 * stepFrame first emits through emitOne, then moves and ages the particles, drops the expired ones
 * and finally removes a finished emitter. draw only reads the particles and queues one quad for
 * each.
 */
#include "engine/particles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>

#include <pugixml.hpp>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/render_queue.h"
#include "engine/trace.h"

namespace fretbloom::engine {

// Works on a local config and assigns out at the very end, so a false return leaves the caller's
// settings as they were.
bool loadParticleConfig(const std::string& path, ParticleConfig& out) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    const pugi::xml_node dict = doc.child("plist").child("dict");
    if (!dict) return false;
    std::map<std::string, std::string> kv;
    // A plist dict is a flat run of siblings, each key followed by its value. A key with nothing
    // after it ends the loop, and a repeated key takes the last value.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        const pugi::xml_node value = key.next_sibling();
        if (!value) break;
        kv[key.text().as_string()] = value.text().as_string();
    }
    ParticleConfig c;
    if (const auto it = kv.find(kParticleTextureKey); it != kv.end()) c.texture = it->second;
    for (const ParticleKey& key : kParticleKeys) {
        const auto it = kv.find(key.name);
        if (it == kv.end()) continue;
        const char* text = it->second.c_str();
        char* used = nullptr;
        const double v = std::strtod(text, &used);  // out of range gives +-inf: held below
        // Trailing text is ignored, so "12abc" reads as 12. NaN must be dropped before the clamp,
        // which would let it through because all its comparisons are false.
        if (used == text || std::isnan(v)) continue;
        key.set(c, std::clamp(v, key.low, key.high));
    }
    // An explicit 0 counts as absent too. The defaults give 100 / 1 = 100 a second; a lifespan of
    // 0 is divided as 0.01, giving 10000.
    if (c.emissionRate <= 0)
        c.emissionRate = static_cast<float>(c.maxParticles) / std::max(0.01f, c.lifespan);
    out = c;
    return true;
}

ParticleSystem::ParticleSystem(std::string plistFile) : m_file(std::move(plistFile)) {
    setAnchorPoint({0.5f, 0.5f});
}

const ParticleConfig* ParticleCache::get(const std::string& file) {
    // A failed load is stored as a null entry, so later calls find it and neither reopen nor
    // report the file. The returned pointer survives rehashing, since the map holds the config
    // through a unique_ptr.
    const auto it = m_configs.find(file);
    if (it != m_configs.end()) return it->second.get();
    const std::string path = (std::filesystem::path(m_dir) / file).string();
    auto config = std::make_unique<ParticleConfig>();
    if (!loadParticleConfig(path, *config)) {
        reportMissingAsset(file, path);
        config.reset();
    }
    return m_configs.emplace(file, std::move(config)).first->second.get();
}

std::vector<std::string> ParticleCache::names() const {
    std::vector<std::string> out;
    for (const auto& [name, config] : m_configs) out.push_back(name);
    return out;
}

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return makeNode<ParticleSystem>(plistFile);
}

bool ParticleSystem::init() {
    if (const ParticleConfig* config = engine().particles().get(m_file)) {
        m_config = *config;
    } else {
        // The placeholder burst: a few magenta squares, so the spot still shows.
        m_config.maxParticles = 8;
        // 30 a second for 0.3 s makes about 9 particles due, and the limit of 8 holds the burst to
        // that.
        m_config.duration = 0.3f;
        m_config.lifespan = 0.6f;
        m_config.speed = 80;
        m_config.angleVariance = 180;
        m_config.startSize = 16;
        m_config.emissionRate = 30;
    }
    m_image = m_config.texture.empty() ? engine().images().white()
                                       : engine().images().get(m_config.texture);
    return true;
}

void ParticleSystem::setDuration(float seconds) {
    m_config.duration = seconds;
}

std::string ParticleSystem::dumpDetails() const {
    return formatString("file=\"%s\" count=%d active=%d ", m_file.c_str(), particleCount(),
                        m_active ? 1 : 0);
}

// The order of the random draws is part of the result: braced lists evaluate left to right, so x
// is drawn before y. Adding, dropping or moving a draw shifts every later value of the shared
// particle stream.
void ParticleSystem::emitOne() {
    Random& r = engine().particleRandom();
    const ParticleConfig& c = m_config;
    Particle p{};
    p.pos = {c.sourceVariance.x * r.signedUnit(), c.sourceVariance.y * r.signedUnit()};
    const float angle =
        (c.angle + c.angleVariance * r.signedUnit()) * std::numbers::pi_v<float> / 180.0f;
    const float speed = c.speed + c.speedVariance * r.signedUnit();
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor of 0.05 s keeps the divisions by life below finite, even for a lifespan of 0.
    p.life = std::max(0.05f, c.lifespan + c.lifespanVariance * r.signedUnit());
    auto vary = [&](const Color4F& base, const Color4F& var) {
        return Color4F{std::clamp(base.r + var.r * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.g + var.g * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.b + var.b * r.signedUnit(), 0.0f, 1.0f),
                       std::clamp(base.a + var.a * r.signedUnit(), 0.0f, 1.0f)};
    };
    p.color = vary(c.startColor, c.startColorVariance);
    const Color4F end = vary(c.finishColor, c.finishColorVariance);
    // Deltas are per second and reach the end value as life runs out: a size going from 32 to 0
    // over 2 s changes by -16 a second.
    p.colorDelta = {(end.r - p.color.r) / p.life, (end.g - p.color.g) / p.life,
                    (end.b - p.color.b) / p.life, (end.a - p.color.a) / p.life};
    p.size = std::max(0.0f, c.startSize + c.startSizeVariance * r.signedUnit());
    const float endSize =
        c.finishSize < 0 ? p.size
                         : std::max(0.0f, c.finishSize + c.finishSizeVariance * r.signedUnit());
    p.sizeDelta = (endSize - p.size) / p.life;
    p.rotation = c.rotationStart + c.rotationStartVariance * r.signedUnit();
    const float endRot = c.rotationEnd + c.rotationEndVariance * r.signedUnit();
    p.rotationDelta = (endRot - p.rotation) / p.life;
    m_particles.push_back(p);
}

void ParticleSystem::stepFrame(int ticks) {
    const float dt = static_cast<float>(ticks) / 60.0f;
    if (m_active) {
        // The fraction of a particle is carried between frames: 30 a second adds 0.5 a tick, so
        // one appears every second tick. Particles due while the emitter is full are dropped, not
        // carried over.
        m_emitCarry += m_config.emissionRate * dt;
        const float due = std::floor(m_emitCarry);
        m_emitCarry -= due;
        const int room = m_config.maxParticles - particleCount();
        for (int i = std::min(room, static_cast<int>(due)); i > 0; --i) emitOne();
        m_elapsed += dt;
        // Tested after emitting, so a duration of 0 still emits for one step. A negative duration
        // never ends.
        if (m_config.duration >= 0 && m_elapsed >= m_config.duration) m_active = false;
    }
    for (Particle& p : m_particles) {
        p.life -= dt;
        // Velocity is updated before position, so gravity already acts on this step's movement.
        // Particles emitted above are stepped here too.
        p.velocity = p.velocity + m_config.gravity * dt;
        p.pos = p.pos + p.velocity * dt;
        p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
                   p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
        p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
        p.rotation += p.rotationDelta * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.life <= 0; });
    // Kept last because it detaches this node; the memory lasts until the end of the frame.
    if (!m_active && m_particles.empty()) removeFromParent(true);
}

void ParticleSystem::draw(RenderQueue& queue, const Affine& world, float opacity) const {
    if (m_image == nullptr) return;
    for (const Particle& p : m_particles) {
        const double rad = static_cast<double>(p.rotation) * std::numbers::pi / 180.0;
        const double cs = std::cos(rad), sn = std::sin(rad);
        const float half = p.size / 2;
        const Affine local{cs, -sn, sn, cs, p.pos.x, p.pos.y};
        // Clamped before the conversion, since a float outside the byte's range has no defined
        // result. The node's opacity scales alpha alone.
        const Color4B tint{
            static_cast<std::uint8_t>(std::clamp(p.color.r, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.g, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.b, 0.0f, 1.0f) * 255),
            static_cast<std::uint8_t>(std::clamp(p.color.a * opacity, 0.0f, 1.0f) * 255)};
        queue.quad(*m_image, world * local, {-half, -half, p.size, p.size}, 0, 0, 1, 1, tint);
    }
}

}  // namespace fretbloom::engine
